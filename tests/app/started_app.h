#pragma once
// The program started on the one-triangle ASC file on an 800 x 600 recording
// platform, for tests of the frame loop and the commands.

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/startup.h"
#include "test_platform.h"

class StartedApp : public ::testing::Test {
  protected:
    void SetUp() override {
        app.platform = &platform;
        StartupOptions options;
        options.object_file = dir.write("o.asc", kTriangleAsc);
        options.seed = 1;
        ASSERT_EQ(start_up(app, options), StartupResult::kRun);
    }
    void TearDown() override { shut_down(app); }

    ScratchDir dir;
    RecordingPlatform platform{800, 600};
    App app;
};
