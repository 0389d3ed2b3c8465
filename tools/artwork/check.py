#!/usr/bin/env python3
"""Checks the artwork: the generator is byte-for-byte reproducible, the
committed files match it, and every file has the size and format the
program expects.

    /usr/bin/python3 tools/artwork/check.py
"""
import filecmp
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "..", "app", "res")

EXPECTED = {
    "background.jpg": (787, 538),
    "preview_season_early_mcmurdo.jpg": (200, 200),
    "preview_season_early_zuchelli.jpg": (200, 200),
    "preview_season_late_mcmurdo.jpg": (200, 200),
    "preview_season_late_zuchelli.jpg": (200, 200),
    "preview_lights_on.jpg": (200, 144),
    "preview_lights_off.jpg": (200, 144),
    "preview_lod_85.jpg": (200, 133),
    "preview_lod_45.jpg": (200, 133),
    "preview_static_on.jpg": (200, 129),
    "preview_static_off.jpg": (200, 129),
}
ICON_SIZES = [16, 24, 32, 48, 64, 72, 96, 128]
# Drawn again at these scales (the icon has sizes of its own); "_2x" before the extension.
SCALES = [2]
# Bytes at most: the background, a preview. They all go into the exe.
JPEG_LIMITS = {1: (120000, 20000), 2: (200000, 60000)}
BMPS = {"close.bmp": ((32, 30), 8), "abort_glyph.bmp": ((16, 16), 24)}


def scaled_name(name, factor):
    if factor == 1:
        return name
    stem, ext = os.path.splitext(name)
    return "%s_%dx%s" % (stem, factor, ext)

errors = []


def fail(msg):
    errors.append(msg)


def check_jpeg(path, size, factor):
    data = open(path, "rb").read()
    im = Image.open(path)
    if im.size != size:
        fail("%s: size %s, want %s" % (path, im.size, size))
    if "progressive" in im.info or "progression" in im.info:
        fail("%s: progressive JPEG" % path)
    if "exif" in im.info:
        fail("%s: carries EXIF" % path)
    limit = JPEG_LIMITS[factor][0 if size == (787 * factor, 538 * factor) else 1]
    if len(data) > limit:
        fail("%s: %d bytes, limit %d" % (path, len(data), limit))


def check_bmp(path, size, bpp):
    data = open(path, "rb").read()
    hdr, w, h, planes, bits = struct.unpack_from("<IiiHH", data, 14)
    if data[:2] != b"BM" or hdr != 40:
        fail("%s: not a BITMAPINFOHEADER bitmap" % path)
    if (w, h) != size or bits != bpp:
        fail("%s: %dx%d %d bpp, want %dx%d %d bpp" % (path, w, h, bits, size[0], size[1], bpp))


def check_ico(path):
    data = open(path, "rb").read()
    _, typ, count = struct.unpack_from("<HHH", data, 0)
    sizes = []
    for i in range(count):
        w, h, _, _, _, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        w, h = w or 256, h or 256
        sizes.append(w)
        blob = data[offset:offset + length]
        if bits != 32 or w != h:
            fail("%s: entry %dx%d at %d bpp" % (path, w, h, bits))
        if blob[:8] == b"\x89PNG\r\n\x1a\n":
            if w < 64:
                fail("%s: %d px entry is PNG" % (path, w))
        elif struct.unpack_from("<IiiHH", blob, 0)[4] != 32:
            fail("%s: %d px DIB entry is not 32 bpp" % (path, w))
    if typ != 1 or sizes != ICON_SIZES:
        fail("%s: sizes %s, want %s" % (path, sizes, ICON_SIZES))
    if len(data) > 120000:
        fail("%s: %d bytes" % (path, len(data)))


def main():
    for factor in [1] + SCALES:
        for name, (w, h) in EXPECTED.items():
            check_jpeg(os.path.join(RES, scaled_name(name, factor)), (w * factor, h * factor), factor)
        for name, ((w, h), bpp) in BMPS.items():
            check_bmp(os.path.join(RES, scaled_name(name, factor)), (w * factor, h * factor), bpp)
        glyph_name = scaled_name("abort_glyph.bmp", factor)
        glyph = Image.open(os.path.join(RES, glyph_name)).convert("RGB")
        if glyph.getpixel((0, 0)) != (255, 0, 255):
            fail("%s: corner is not the magenta key colour" % glyph_name)
        # Hard edges only: a colour blended with the key would show as a pink fringe.
        if len(glyph.getcolors()) != 4:
            fail("%s: %d colours, want the key and three reds" % (glyph_name, len(glyph.getcolors())))
    check_ico(os.path.join(RES, "app.ico"))

    gen = os.path.join(HERE, "generate.py")
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        subprocess.check_call([sys.executable, gen, a])
        subprocess.check_call([sys.executable, gen, b])
        names = sorted(os.listdir(a))
        expected = sorted([scaled_name(n, f) for n in list(EXPECTED) + list(BMPS) for f in [1] + SCALES]
                          + ["app.ico"])
        if names != expected:
            fail("generator wrote %s" % names)
        for n in names:
            if not filecmp.cmp(os.path.join(a, n), os.path.join(b, n), shallow=False):
                fail("%s: differs between two runs" % n)
            committed = os.path.join(RES, n)
            if not os.path.exists(committed) or not filecmp.cmp(os.path.join(a, n), committed, shallow=False):
                fail("%s: committed file is not what the generator makes" % n)

    for e in errors:
        print("FAIL", e)
    print("ok" if not errors else "%d problem(s)" % len(errors))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
