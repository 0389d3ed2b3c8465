#!/usr/bin/env python3
"""Draws every picture of the config tool into app/res/.

    /usr/bin/python3 tools/artwork/generate.py [output-dir]

The results are committed, so the build never needs this script.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import common  # noqa: E402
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

    # The same drawings for displays at twice the pixel density; the icon has its own sizes.
    for factor in (2,):
        common.set_scale(factor)
        suffix = "_%dx" % factor

        def scaled(name):
            stem, ext = os.path.splitext(name)
            return path(stem + suffix + ext)

        save_jpeg(ui.background(), scaled("background.jpg"))
        save_bmp(ui.close_button(), scaled("close.bmp"))
        save_bmp(ui.abort_glyph_drawn(16 * factor), scaled("abort_glyph.bmp"))
        for name, im in previews.all_previews():
            save_jpeg(im, scaled(name))
    common.set_scale(1)

if __name__ == "__main__":
    main()
