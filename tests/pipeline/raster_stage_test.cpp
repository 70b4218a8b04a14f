#include <gtest/gtest.h>

#include "pipeline/raster_stage.h"

// The band counts the row-band modes draw in: four a worker with several
// workers; with one, bands of 32 rows only in the mapped modes 3 to 8 of a
// view with 64 pixels or more a face, so that the one-worker frames of the
// picture tests (fewer pixels a face) and of modes 0 to 2 stay one band.
TEST(RasterStage, BandCountByWorkersModeAndPixelsAFace) {
    struct Case {
        int workers, mode, faces, width, height, bands;
    };
    for (const Case& c : {
             Case{4, 2, 1000, 1520, 980, 16},
             Case{300, 2, 1000, 160, 120, 120}, // at most one a row
             Case{1, 2, 1000, 1520, 980, 1}, Case{1, 0, 1000, 1520, 980, 1},
             Case{1, 9, 1000, 1520, 980, 1}, Case{1, 3, 1000, 1520, 980, 30},
             Case{1, 8, 23275, 1520, 980, 30}, // 64.0 pixels a face
             Case{1, 8, 23276, 1520, 980, 1},
             Case{1, 5, 320, 160, 120, 1}, // the mode pictures' ellipsoid
             Case{1, 5, 10, 160, 20, 1},   // fewer than 32 rows
         }) {
        Scene scene;
        scene.render_width = c.width;
        scene.render_height = c.height;
        scene.face_count = c.faces;
        EXPECT_EQ(band_count(scene, c.mode, c.workers), c.bands)
            << c.workers << " " << c.mode << " " << c.faces;
    }
}
