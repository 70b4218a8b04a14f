#!/usr/bin/env python3
"""The layer check passes on the tree and fails on each include cycle the
tree once had, on an unknown folder and on SDL below app/."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "check_layers.py"


def run_check(src):
    return subprocess.run([sys.executable, str(CHECK), str(src)], capture_output=True, text=True)


def make_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


class CheckLayers(unittest.TestCase):
    def test_tree_passes(self):
        result = run_check(ROOT / "src")
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_rejects_each_former_cycle_and_bad_include(self):
        cases = {
            "pipeline and raster": {
                "pipeline/raster_stage.cpp": '#include "raster/mode_rows.h"\n',
                "raster/mode_rows.h": '#include "pipeline/raster_stage.h"\n',
                "pipeline/raster_stage.h": "",
            },
            "io and mesh": {
                "io/object_file.cpp": '#include "mesh/unit_box.h"\n',
                "mesh/unit_box.h": "",
            },
            "pipeline and shading": {
                "shading/shadow_pass.cpp": '#include "pipeline/raster_stage.h"\n',
                "pipeline/raster_stage.h": "",
            },
            "unknown folder": {"extras/thing.h": '#include "core/scene.h"\n', "core/scene.h": ""},
            "SDL below app": {"core/window.cpp": "#include <SDL2/SDL.h>\n"},
        }
        for name, files in cases.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                make_tree(pathlib.Path(tmp), files)
                result = run_check(tmp)
                self.assertEqual(result.returncode, 1, result.stdout)

    def test_downward_and_own_folder_includes_pass(self):
        with tempfile.TemporaryDirectory() as tmp:
            make_tree(pathlib.Path(tmp), {
                "app/main.cpp": '#include "pipeline/frame.h"\n#include "app/panel.h"\n#include <SDL.h>\n',
                "app/panel.h": "",
                "pipeline/frame.h": '#include "raster/fill.h"\n#include "core/scene.h"\n',
                "raster/fill.h": '#include <vector>\n',
                "core/scene.h": "",
            })
            self.assertEqual(run_check(tmp).returncode, 0)


if __name__ == "__main__":
    unittest.main()
