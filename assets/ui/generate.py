#!/usr/bin/env python3
"""Writes the UI art SVGs of this folder: ui/<Folder>/<name>.svg for resource "<Folder>/<name>".

The SVGs are the sources the build rasterises; this script is how they are drawn. Edit the
modules in gen/ and run it again (python3 assets/ui/generate.py), then commit both.
"""

import pathlib
import sys

sys.dont_write_bytecode = True
HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "gen"))

import buttons  # noqa: E402
import misc  # noqa: E402
import tiles  # noqa: E402
import words  # noqa: E402

MODULES = [buttons, tiles, words, misc]


def main():
    written = 0
    for module in MODULES:
        for name, text in module.sprites().items():
            path = HERE / f"{name}.svg"
            path.parent.mkdir(parents=True, exist_ok=True)
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                path.write_text(text, encoding="utf-8")
                written += 1
    print(f"{written} SVG files updated")


if __name__ == "__main__":
    main()
