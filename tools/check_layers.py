#!/usr/bin/env python3
"""Checks that the source folders include one another one way only.

Each folder of src/ may include its own headers and those of the folders
below it in LAYERS; an include of a folder above, a folder missing from
LAYERS, or SDL outside app/ is an error. docs/ARCHITECTURE.md draws the
same order. Usage: check_layers.py [SRC_DIR]; exits 1 and lists every
offending line when the order is broken.
"""

import pathlib
import re
import sys

# bottom first
LAYERS = ["core", "io", "raster", "texture", "shading", "mesh", "geometry", "edit", "pipeline", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def folder_problems(src):
    rank = {name: i for i, name in enumerate(LAYERS)}
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in rank:
            problems.append(f"{path}: folder '{folder}' has no place in the layer order")
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target.startswith("SDL") and folder != "app":
                problems.append(f"{path}:{number}: only app/ may include {target}")
            parts = target.split("/")
            if len(parts) < 2 or not (src / parts[0]).is_dir():
                continue
            if parts[0] not in rank:
                problems.append(f"{path}:{number}: includes '{target}' from a folder outside the layer order")
            elif rank[parts[0]] > rank[folder]:
                problems.append(f"{path}:{number}: {folder}/ includes {target}, a layer above it")
    return problems


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src")
    problems = folder_problems(src)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layer order (bottom first): {' < '.join(LAYERS)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
