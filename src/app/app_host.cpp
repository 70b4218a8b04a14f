/*
 * Passes the scene's messages to the platform and the status strip, and drops them while
 * app_.platform is null.
 */
#include "app/app_host.h"

#include "app/app.h"
#include "app/text.h"

void AppHost::message_box(const char* text, bool error_icon) {
    if (app_.platform) app_.platform->message_box(text, error_icon);
}

void AppHost::show_progress(const char* message) {
    // The :: reaches the free function, which this member's name would hide.
    if (app_.platform) ::show_progress(app_, message);
}

void AppHost::blank_progress() {
    if (app_.platform) app_.platform->blank(0, 0, app_.scene.render_width, kStripHeight);
}
