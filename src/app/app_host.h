#pragma once
// The scene's host inside the program: message boxes through the platform and
// progress messages in the status strip.

#include "core/scene.h"

struct App;

class AppHost : public SceneHost {
  public:
    explicit AppHost(App& app) : app_(app) {}
    void message_box(const char* text, bool error_icon) override;
    void show_progress(const char* message) override;
    void blank_progress() override;

  private:
    App& app_;
};
