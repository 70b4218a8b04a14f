#include <gtest/gtest.h>

#include <vector>

#include "app/commands.h"
#include "pipeline/render_frame.h"
#include "raster/bump_slopes.h"
#include "started_app.h"
#include "texture/bump_map.h"

namespace {

// The program started on the one-triangle file, drawing it in "bump mapping".
class BumpCommands : public StartedApp {
  protected:
    void SetUp() override {
        StartedApp::SetUp();
        app.scene.zoom_scale = 200.0f;
        app.panel.button(kDrawModel).state = 4;
    }
    void run(ButtonId id, uint8_t state) {
        app.panel.button(id).state = state;
        app.panel.command_id = id;
        run_command(app);
    }
    std::vector<uint32_t> draw() {
        render_frame(app.scene, app.panel);
        const uint32_t* frame = app.scene.frame_buffer.data();
        return {frame, frame + app.scene.render_width * app.scene.render_height};
    }
};

} // namespace

// The bump spans read bump_slopes: after each command that rebuilds the
// bump_map, the picture is the one drawn from slopes built afresh from the
// new heights, and it differs from the picture before the command.
TEST_F(BumpCommands, EveryNewBumpMapIsDrawnWithItsOwnSlopes) {
    const struct {
        ButtonId id;
        uint8_t state;
    } commands[] = {{kBumps, kBumpsTexture}, {kTexture, kTextureXor}, {kBumps, kBumpsRandom}};
    std::vector<uint32_t> before = draw();
    for (const auto& c : commands) {
        run(c.id, c.state);
        const std::vector<uint32_t> after = draw();
        build_bump_slopes(app.scene.bump_map.data(), app.scene.bump_slopes.data());
        EXPECT_EQ(after, draw()) << c.id;
        EXPECT_NE(after, before) << c.id;
        before = after;
    }
}
