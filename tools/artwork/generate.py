#!/usr/bin/env python3
"""Draws every picture of the config tool into app/res/.

    /usr/bin/python3 tools/artwork/generate.py [output-dir]

The results are committed, so the build never needs this script.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from common import save_bmp, save_ico, save_jpeg  # noqa: E402
import previews  # noqa: E402
import ui  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "res")
    os.makedirs(out, exist_ok=True)

    def path(name):
        return os.path.join(out, name)

    save_jpeg(ui.background(), path("background.jpg"))
    save_bmp(ui.close_button(), path("close.bmp"))
    save_ico(ui.app_icon(), path("app.ico"))
    save_bmp(ui.abort_glyph(), path("abort_glyph.bmp"))

    for name, im in previews.all_previews():
        save_jpeg(im, path(name))


if __name__ == "__main__":
    main()
