#pragma once
// The program started on the one-triangle ASC file on an 800 x 600 recording
// platform, for tests of the frame loop and the commands.

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/startup.h"
#include "test_platform.h"

// Starts `app` on `platform` with the one-triangle file written into `dir`
// and seed 1.
inline StartupResult start_on_triangle(App& app, Platform& platform, const ScratchDir& dir) {
    app.platform = &platform;
    StartupOptions options;
    options.object_file = dir.write("o.asc", kTriangleAsc);
    options.seed = 1;
    return start_up(app, options);
}

class StartedApp : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(start_on_triangle(app, platform, dir), StartupResult::kRun); }
    void TearDown() override { shut_down(app); }

    ScratchDir dir;
    RecordingPlatform platform{800, 600};
    App app;
};

// The same started program outside a fixture, on a platform of type P; shut
// down at the end of the scope.
template <typename P> struct StartedOn {
    ScratchDir dir;
    P platform{800, 600};
    App app;
    StartedOn() { EXPECT_EQ(start_on_triangle(app, platform, dir), StartupResult::kRun); }
    ~StartedOn() { shut_down(app); }
    StartedOn(const StartedOn&) = delete;
    StartedOn& operator=(const StartedOn&) = delete;
};
