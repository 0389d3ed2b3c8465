"""Window artwork: background, close button, application icon, abort glyph."""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from common import (SANS, SANS_B, Canvas, fbm, font, hgradient, mix, ridge,
                    rounded_rect_pts, text_w, threshold, up, vgradient, wrap)

W, H = 787, 538

EDGE = (9, 20, 36)
NAVY_TOP = (9, 22, 44)
NAVY_BOT = (20, 50, 86)
ICE_LINE = (118, 168, 214)
TEXT_DARK = (28, 44, 64)
TEXT_SOFT = (70, 92, 118)
PANEL_FRAME = (150, 163, 178)

HEADER = (1, 1, 786, 59)          # rows 1..58
FOOTER_TOP = 511


def _plane(cx, cy, scale, angle):
    """Top view of a small aircraft, nose along angle (degrees, 0 = up)."""
    parts = [
        [(0, -10), (1.1, -8.2), (1.25, 6), (0.6, 10), (-0.6, 10), (-1.25, 6), (-1.1, -8.2)],
        [(1.0, -2.2), (10.5, 1.6), (10.5, 3.2), (1.0, 1.6)],
        [(-1.0, -2.2), (-10.5, 1.6), (-10.5, 3.2), (-1.0, 1.6)],
        [(0.8, 6.6), (4.6, 8.9), (4.6, 10.0), (0.6, 9.4)],
        [(-0.8, 6.6), (-4.6, 8.9), (-4.6, 10.0), (-0.6, 9.4)],
    ]
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    out = []
    for p in parts:
        out.append([(cx + (x * ca - y * sa) * scale, cy + (x * sa + y * ca) * scale) for x, y in p])
    return out


def draw_logo(cv, cx, cy, r):
    s = cv.s
    size = cv.size
    # soft glow behind the roundel
    g = cv.mask()
    ImageDraw.Draw(g).ellipse([(cx - r - 3) * s, (cy - r - 3) * s, (cx + r + 3) * s, (cy + r + 3) * s], fill=70)
    g = g.filter(ImageFilter.GaussianBlur(3 * s))
    cv.paste((90, 160, 225), g)

    # ring
    m = cv.mask()
    ImageDraw.Draw(m).ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=255)
    # the ring gradient has to run across the roundel, not the whole canvas
    ring = vgradient(int(2 * r * s) + 2, int(2 * r * s) + 2, [(0, (238, 246, 253)), (1, (96, 138, 186))])
    full = Image.new("RGB", size)
    full.paste(ring, (int((cx - r) * s), int((cy - r) * s)))
    cv.paste(full, m)

    # inner night sky
    ri = r - 3
    sky = vgradient(int(2 * ri * s) + 2, int(2 * ri * s) + 2,
                    [(0, (12, 34, 72)), (0.55, (34, 84, 140)), (1, (70, 130, 185))])
    full = Image.new("RGB", size)
    full.paste(sky, (int((cx - ri) * s), int((cy - ri) * s)))
    disc = cv.mask()
    ImageDraw.Draw(disc).ellipse([(cx - ri) * s, (cy - ri) * s, (cx + ri) * s, (cy + ri) * s], fill=255)
    cv.paste(full, disc)

    # a faint aurora ribbon inside
    au = cv.mask()
    ImageDraw.Draw(au).arc([(cx - ri * 1.6) * s, (cy - ri * 0.55) * s, (cx + ri * 1.1) * s, (cy + ri * 1.9) * s],
                           200, 300, fill=120, width=int(3 * s))
    au = au.filter(ImageFilter.GaussianBlur(1.6 * s))
    cv.paste((90, 230, 190), ImageChops.multiply(au, disc))

    # stars
    d = cv.draw()
    for sx, sy, sr in ((cx - 9, cy - 12, 0.7), (cx - 3, cy - 16, 0.5), (cx + 10, cy - 9, 0.45),
                       (cx - 13, cy - 3, 0.45)):
        d.ellipse([(sx - sr) * s, (sy - sr) * s, (sx + sr) * s, (sy + sr) * s], fill=(230, 240, 255))

    # ice cap with a couple of nunataks
    cap = cv.mask()
    cd = ImageDraw.Draw(cap)
    cd.ellipse([(cx - ri * 1.5) * s, (cy + ri * 0.28) * s, (cx + ri * 1.5) * s, (cy + ri * 2.6) * s], fill=255)
    cd.polygon(cv.pts([(cx - 12, cy + 8), (cx - 7, cy + 1.5), (cx - 4, cy + 4), (cx - 1, cy + 0.5),
                       (cx + 5, cy + 8)]), fill=255)
    cap = ImageChops.multiply(cap, disc)
    shade = Image.new("RGB", size, (246, 250, 255))
    cv.paste(shade, cap)
    # shadow side of the peaks
    sh = cv.mask()
    ImageDraw.Draw(sh).polygon(cv.pts([(cx - 7, cy + 1.5), (cx - 4, cy + 4), (cx - 5, cy + 8.5),
                                       (cx - 6.5, cy + 8.5)]), fill=150)
    ImageDraw.Draw(sh).polygon(cv.pts([(cx - 1, cy + 0.5), (cx + 5, cy + 8), (cx + 2, cy + 8.5),
                                       (cx + 0.5, cy + 5)]), fill=150)
    cv.paste((150, 182, 215), ImageChops.multiply(sh, disc))
    # a blue rim along the bottom of the cap
    rim = cv.mask()
    ImageDraw.Draw(rim).ellipse([(cx - ri * 1.5) * s, (cy + ri * 0.72) * s, (cx + ri * 1.5) * s,
                                 (cy + ri * 3.2) * s], fill=110)
    rim = rim.filter(ImageFilter.GaussianBlur(1.5 * s))
    cv.paste((150, 190, 228), ImageChops.multiply(rim, disc))

    # the aircraft climbing away over the cap
    for p in _plane(cx + 5.5, cy - 5.5, 0.62, 48):
        cv.shadow(p, offset=(0.8, 0.8), blur=0.6, opacity=110, color=(5, 15, 35))
    d = cv.draw()
    for p in _plane(cx + 5.5, cy - 5.5, 0.62, 48):
        d.polygon(cv.pts(p), fill=(255, 255, 255))

    # thin dark line between ring and sky
    d.ellipse([(cx - ri) * s, (cy - ri) * s, (cx + ri) * s, (cy + ri) * s], outline=(20, 45, 80), width=max(1, s // 2))
    d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], outline=(16, 34, 60), width=max(1, s // 2))


def draw_title(cv, x, y):
    s = cv.s
    f = font(SANS_B, 31 * s)
    m = cv.mask()
    d = ImageDraw.Draw(m)
    cx = x * s
    for ch in "Zorvanta":
        d.text((cx, y * s), ch, font=f, fill=255)
        cx += f.getlength(ch) + 1.1 * s
    sh = ImageChops.offset(m, int(1.2 * s), int(1.5 * s)).filter(ImageFilter.GaussianBlur(1.3 * s))
    cv.paste((2, 8, 20), sh.point(lambda v: v * 200 // 255))
    bb = m.getbbox()
    grad = vgradient(cv.size[0], bb[3] - bb[1] + 2, [(0, (255, 255, 255)), (0.55, (226, 240, 252)),
                                                    (1, (150, 198, 240))])
    full = Image.new("RGB", cv.size)
    full.paste(grad, (0, bb[1]))
    cv.paste(full, m)
    return bb[2] / s


def background():
    s = 3
    cv = Canvas(W, H, s, EDGE)
    size = cv.size
    d = cv.draw()

    # body: pale ice to white, the same behind the column and around the panels
    body = vgradient(size[0], size[1], [(0, (205, 223, 239)), (0.35, (229, 239, 247)), (1, (249, 251, 253))])
    m = cv.mask()
    ImageDraw.Draw(m).rectangle(cv.box((1, 59, 786, FOOTER_TOP)), fill=255)
    cv.paste(body, m)

    # faint ice texture over the body so the gradient does not look flat
    tex = fbm(size[0] // 4, size[1] // 4, 11, 40, 4, aspect=2.5).resize(size, Image.BICUBIC)
    tm = ImageChops.multiply(threshold(tex, 120, 255), m).point(lambda v: v * 40 // 255)
    cv.paste((255, 255, 255), tm)

    # distant ice ridge at the bottom of the left column
    rl = ridge(1, 245, 478, 14, 7, depth=6, peaks=[(70, 22, 28), (180, 14, 35)])
    pts = rl + [(245, FOOTER_TOP), (1, FOOTER_TOP)]
    rm = cv.poly_mask(pts)
    cv.paste(vgradient(size[0], size[1], [(0, (214, 229, 243)), (0.86, (212, 228, 242)), (0.95, (232, 241, 249)),
                                           (1, (240, 246, 251))]), rm)
    rl2 = ridge(1, 245, 492, 9, 19, depth=6, peaks=[(130, 12, 30)])
    rm2 = cv.poly_mask(rl2 + [(245, FOOTER_TOP), (1, FOOTER_TOP)])
    cv.paste((226, 237, 247), rm2)

    # header band
    hdr = vgradient(size[0], 59 * s, [(0, NAVY_TOP), (0.7, (16, 40, 72)), (1, NAVY_BOT)])
    hm = cv.mask()
    ImageDraw.Draw(hm).rectangle(cv.box(HEADER), fill=255)
    full = Image.new("RGB", size)
    full.paste(hdr, (0, 0))
    cv.paste(full, hm)

    # aurora: a few soft curtains, fading out before the close button
    au = cv.mask()
    ad = ImageDraw.Draw(au)
    rng = random.Random(5)
    for i in range(70):
        x = 260 + i * 6.4
        base = 30 + 10 * math.sin(x / 55.0) + 4 * math.sin(x / 17.0)
        h = 16 + 8 * math.sin(x / 31.0 + 1) + rng.uniform(-3, 3)
        ad.line([(x * s, (base + 6) * s), ((x + 3) * s, (base - h) * s)], fill=rng.randrange(90, 170), width=int(4 * s))
    au = au.filter(ImageFilter.GaussianBlur(5 * s))
    fade = hgradient(size[0], size[1], [(0, (0,)), (250 / W, (0,)), (400 / W, (255,)), (600 / W, (255,)),
                                        (715 / W, (0,)), (1, (0,))], mode="L")
    au = ImageChops.multiply(ImageChops.multiply(au, fade), hm)
    cv.paste((70, 214, 170), au.point(lambda v: v * 120 // 255))
    au2 = ImageChops.offset(au, 0, int(-6 * s)).filter(ImageFilter.GaussianBlur(4 * s))
    cv.paste((120, 110, 220), ImageChops.multiply(au2, hm).point(lambda v: v * 45 // 255))

    # stars
    rng = random.Random(17)
    for _ in range(55):
        x = rng.uniform(225, 738)
        y = rng.uniform(4, 42 if x > 280 else 30)
        r = rng.choice((0.35, 0.45, 0.55, 0.7))
        c = mix((120, 150, 190), (235, 242, 255), rng.random())
        d.ellipse([(x - r) * s, (y - r) * s, (x + r) * s, (y + r) * s], fill=c)

    # low mountains along the header's bottom edge
    for seed, base, rough, col, x0, x1 in ((3, 50, 9, (26, 58, 96), 230, 742), (8, 54, 5, (30, 66, 106), 200, 742)):
        rl = ridge(x0, x1, base, rough, seed, depth=7)
        mm = cv.poly_mask(rl + [(x1, 59), (x0, 59)])
        ends = hgradient(size[0], size[1], [(0, (0,)), (x0 / W, (0,)), ((x0 + 60) / W, (255,)),
                                            ((x1 - 50) / W, (255,)), (x1 / W, (0,)), (1, (0,))], mode="L")
        cv.paste(col, ImageChops.multiply(mm, ends))
    # moonlit snow on the ridge crests
    rl = ridge(230, 742, 50, 9, 3, depth=7)
    crest = cv.mask()
    ImageDraw.Draw(crest).line(cv.pts(rl), fill=120, width=int(1.0 * s))
    crest = crest.filter(ImageFilter.GaussianBlur(0.6 * s))
    ends = hgradient(size[0], size[1], [(0, (0,)), (290 / W, (0,)), (380 / W, (255,)), (680 / W, (255,)),
                                        (735 / W, (0,)), (1, (0,))], mode="L")
    cv.paste((120, 165, 210), ImageChops.multiply(crest, ends))

    # ice-blue rule under the header
    d = cv.draw()
    d.rectangle(cv.box((1, 58, 786, 59)), fill=(58, 98, 142))
    d.rectangle([1 * s, 58 * s, 786 * s - 1, 58 * s + s // 2], fill=ICE_LINE)

    draw_logo(cv, 31, 30, 24)
    draw_title(cv, 64, 2)

    # footer band
    foot = vgradient(size[0], (H - 1 - FOOTER_TOP) * s, [(0, (22, 50, 84)), (1, (11, 26, 48))])
    full = Image.new("RGB", size)
    full.paste(foot, (0, FOOTER_TOP * s))
    fm = cv.mask()
    ImageDraw.Draw(fm).rectangle(cv.box((1, FOOTER_TOP, 786, H - 1)), fill=255)
    cv.paste(full, fm)
    d.rectangle(cv.box((1, FOOTER_TOP, 786, FOOTER_TOP + 1)), fill=(82, 130, 180))

    # notice box at the top of the left column
    box = rounded_rect_pts(23, 63, 240, 119, 5)
    cv.shadow(box, offset=(0.6, 1.2), blur=1.6, opacity=60, color=(40, 70, 110))
    bm = cv.poly_mask(box)
    cv.paste((255, 255, 255), bm)
    d.line(cv.pts(box + box[:1]), fill=(146, 178, 208), width=s)
    # small blue accent bar along the box's left edge
    acc = cv.poly_mask(rounded_rect_pts(23, 63, 240, 119, 5))
    strip = cv.mask()
    ImageDraw.Draw(strip).rectangle(cv.box((23, 63, 26, 119)), fill=255)
    cv.paste((52, 118, 190), ImageChops.multiply(acc, strip))
    # info symbol
    ix, iy = 36, 77
    d.ellipse([(ix - 7) * s, (iy - 7) * s, (ix + 7) * s, (iy + 7) * s], fill=(52, 118, 190))
    d.ellipse([(ix - 1.2) * s, (iy - 4.6) * s, (ix + 1.2) * s, (iy - 2.2) * s], fill=(255, 255, 255))
    d.rounded_rectangle([(ix - 1.1) * s, (iy - 1) * s, (ix + 1.1) * s, (iy + 4.6) * s], radius=s // 2,
                        fill=(255, 255, 255))

    # separator across the column
    d.rectangle(cv.box((12, 323, 234, 324)), fill=(160, 184, 208))
    d.rectangle(cv.box((12, 324, 234, 325)), fill=(255, 255, 255))

    # small snowflake bullets for the notes below the separator
    notes_y = [338, 372, 406, 440]
    for y in notes_y:
        bx, by = 19, y + 6
        for k in range(3):
            a = math.radians(90 + 60 * k)
            dx, dy = 4.2 * math.cos(a), 4.2 * math.sin(a)
            d.line([((bx - dx) * s, (by - dy) * s), ((bx + dx) * s, (by + dy) * s)], fill=(62, 128, 196),
                   width=int(1.1 * s))
        d.ellipse([(bx - 1.2) * s, (by - 1.2) * s, (bx + 1.2) * s, (by + 1.2) * s], fill=(62, 128, 196))

    # content panel and button strip
    panel = rounded_rect_pts(245, 65, 780, 439.5, 6)
    cv.shadow(panel, offset=(0.8, 1.4), blur=2.0, opacity=55, color=(40, 70, 110))
    cv.paste((255, 255, 255), cv.poly_mask(panel))
    d.line(cv.pts(panel + panel[:1]), fill=PANEL_FRAME, width=s)
    strip = rounded_rect_pts(245, 439, 780, 509.5, 6)
    cv.shadow(strip, offset=(0.8, 1.4), blur=2.0, opacity=55, color=(40, 70, 110))
    sg = vgradient(size[0], size[1], [(0, (246, 247, 249)), (439 / H, (246, 247, 249)), (509 / H, (224, 229, 235)),
                                      (1, (224, 229, 235))])
    cv.paste(sg, cv.poly_mask(strip))
    d.line(cv.pts(strip + strip[:1]), fill=PANEL_FRAME, width=s)

    # outer dark edge
    d.rectangle([0, 0, size[0] - 1, size[1] - 1], outline=EDGE, width=s)

    im = cv.result()

    # small text is drawn at final size so the hinting keeps it crisp
    d = ImageDraw.Draw(im)
    sub = "Antarctic Airfields \u2013 config tool"
    fs = font(SANS, up(13))
    x = up(66)
    for ch in sub:
        d.text((x, up(38)), ch, font=fs, fill=(168, 204, 238))
        x += fs.getlength(ch) + up(0.6)

    f = font(SANS, up(11))
    lines = wrap("Choose your options on the right and press \u2018Apply current settings\u2019. "
                 "Start the simulator afterwards.", f, up(186))
    y = 66 + (52 - 13 * len(lines)) // 2
    for ln in lines:
        d.text((up(50), up(y)), ln, font=f, fill=TEXT_DARK)
        y += 13

    fb = font(SANS_B, up(11))
    notes = [("Season", "early: Oct \u2013 Dec, late: Jan \u2013 Mar"),
             ("Static aircraft", "parked at 12 stations"),
             ("LOD radius", "higher values sharpen distant terrain"),
             ("Approach lights", "shown on the ice runways at night")]
    for (head, body_txt), y in zip(notes, notes_y):
        d.text((up(29), up(y)), head, font=fb, fill=TEXT_DARK)
        d.text((up(29), up(y + 14)), body_txt, font=f, fill=TEXT_SOFT)

    ff = font(SANS, up(11))
    d.text((up(10), up(518)), "\u00a9 Zorvanta scenery  \u00b7  for simulation use only, not for real-world navigation",
           font=ff, fill=(160, 190, 222))
    vt = "v2.0"
    d.text((up(777) - text_w(vt, fb), up(518)), vt, font=fb, fill=(160, 190, 222))
    return im


# ---------------------------------------------------------------- close button

def close_button():
    w, h, s = 32, 30, 8
    cv = Canvas(w, h, s)
    face = vgradient(w * s, h * s, [(0, (52, 92, 150)), (0.5, (30, 64, 116)), (1, (16, 40, 80))])
    cv.im.paste(face, (0, 0))
    d = cv.draw()
    # bevel: light top/left, dark bottom/right, dark outer rim
    d.rectangle([0, 0, w * s - 1, h * s - 1], outline=(6, 16, 34), width=s)
    d.line([(s, s + s // 2), ((w - 1) * s, s + s // 2)], fill=(118, 160, 214), width=s)
    d.line([(s + s // 2, s), (s + s // 2, (h - 1) * s)], fill=(84, 126, 184), width=s)
    d.line([(s, (h - 1) * s - s // 2), ((w - 1) * s, (h - 1) * s - s // 2)], fill=(10, 26, 54), width=s)
    d.line([((w - 1) * s - s // 2, s), ((w - 1) * s - s // 2, (h - 1) * s)], fill=(12, 30, 60), width=s)
    # glossy upper half
    gm = Image.new("L", cv.size, 0)
    ImageDraw.Draw(gm).rectangle([2 * s, 2 * s, (w - 2) * s, (h // 2) * s], fill=34)
    cv.paste((255, 255, 255), gm)
    # the X with a soft drop shadow
    cx, cy, a, t = w / 2, h / 2, 6.2, 2.6
    xm = Image.new("L", cv.size, 0)
    xd = ImageDraw.Draw(xm)
    for (x0, y0, x1, y1) in ((cx - a, cy - a, cx + a, cy + a), (cx - a, cy + a, cx + a, cy - a)):
        xd.line([(x0 * s, y0 * s), (x1 * s, y1 * s)], fill=255, width=int(t * s))
        for (ex, ey) in ((x0, y0), (x1, y1)):
            xd.ellipse([(ex - t / 2) * s, (ey - t / 2) * s, (ex + t / 2) * s, (ey + t / 2) * s], fill=255)
    sh = ImageChops.offset(xm, s, s).filter(ImageFilter.GaussianBlur(s * 0.8))
    cv.paste((4, 12, 30), sh.point(lambda v: v * 170 // 255))
    cv.paste((255, 255, 255), xm)
    im = cv.result()
    return im.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


# ---------------------------------------------------------------- application icon

def floppy(n):
    """A red floppy disk, with geometry snapped to whole pixels of the target size."""
    s = 8
    img = Image.new("RGBA", (n * s, n * s), (0, 0, 0, 0))

    def px(v):
        return int(round(v * n))

    def B(x0, y0, x1, y1):
        return [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1]

    small = n <= 24
    m = 1 if n < 48 else px(1 / 32)
    x0, y0, x1, y1 = m, m, n - m, n - m
    r = 1 if n <= 24 else max(1.5, n / 24)
    cut = max(2, px(0.13))
    line = 1 if n < 64 else 2

    body = [(x0 + r, y0), (x1 - cut, y0), (x1, y0 + cut), (x1, y1 - r), (x1 - r, y1), (x0 + r, y1), (x0, y1 - r),
            (x0, y0 + r)]
    body = [(min(x * s, n * s - 1), min(y * s, n * s - 1)) for x, y in body]
    body = [(x - 1 if x == x1 * s else x, y - 1 if y == y1 * s else y) for x, y in body]

    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).polygon(body, fill=255)
    if r > 1:
        # round the three square corners a little more
        mk = Image.new("L", img.size, 0)
        md = ImageDraw.Draw(mk)
        md.rounded_rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius=int(r * s), fill=255)
        md.rectangle([(x1 - cut - r) * s, y0 * s, x1 * s, (y0 + cut + r) * s], fill=255)
        mask = ImageChops.multiply(mask, mk)

    red = vgradient(n * s, n * s, [(0, (236, 64, 58)), (0.5, (206, 30, 34)), (1, (160, 14, 24))])
    rgba = Image.new("RGBA", img.size, (0, 0, 0, 0))
    rgba.paste(red, (0, 0), mask)
    d = ImageDraw.Draw(rgba)

    # sheen across the upper left of the body
    if not small:
        gl = Image.new("L", img.size, 0)
        ImageDraw.Draw(gl).polygon([(x0 * s, y0 * s), (x1 * 0.7 * s, y0 * s), (x0 * s, y1 * 0.65 * s)], fill=46)
        gl = ImageChops.multiply(gl.filter(ImageFilter.GaussianBlur(n * s / 12)), mask)
        rgba.paste((255, 255, 255, 255), (0, 0), gl)

    # metal shutter at the top
    sx0, sx1 = px(0.27), px(0.76)
    sy1 = px(0.38) if not small else (6 if n == 16 else 9)
    if n == 16:
        sx0, sx1 = 4, 12
    metal = vgradient(n * s, n * s, [(0, (236, 240, 244)), (0.35, (198, 205, 214)), (1, (150, 158, 168))])
    sm = Image.new("L", img.size, 0)
    ImageDraw.Draw(sm).rectangle(B(sx0, y0, sx1, sy1), fill=255)
    rgba.paste(metal, (0, 0), sm)
    d.rectangle(B(sx0, y0, sx1, sy1), outline=(92, 98, 110), width=line * s)
    # the window in the shutter
    if n == 16:
        wx0, wx1, wy0, wy1 = 9, 11, 2, 5
    else:
        wx0, wx1 = px(0.57), px(0.68)
        wy0, wy1 = y0 + max(1, px(0.06)), sy1 - max(1, px(0.06))
    d.rectangle(B(wx0, wy0, wx1, wy1), fill=(52, 56, 66))
    if n >= 48:
        d.rectangle(B(wx0, wy0, wx1, wy0 + 1), fill=(28, 30, 36))

    # label
    if n == 16:
        lx0, lx1, ly0 = 3, 13, 8
    else:
        lx0, lx1, ly0 = px(0.19), n - px(0.19), px(0.5)
    ly1 = y1 if n < 48 else y1 - line
    lab = vgradient(n * s, n * s, [(0, (255, 255, 255)), (1, (232, 234, 238))])
    lm = Image.new("L", img.size, 0)
    if n >= 48:
        ImageDraw.Draw(lm).rounded_rectangle(B(lx0, ly0, lx1, ly1), radius=int(max(1, n / 48) * s), fill=255)
    else:
        ImageDraw.Draw(lm).rectangle(B(lx0, ly0, lx1, ly1), fill=255)
    rgba.paste(lab, (0, 0), lm)
    if n >= 24:
        # coloured header stripe and ruled lines on the label
        stripe = max(1, px(0.045))
        d.rectangle(B(lx0 + (line if n >= 48 else 0), ly0 + (line if n >= 48 else 0), lx1 - (line if n >= 48 else 0),
                      ly0 + stripe + (line if n >= 48 else 0)), fill=(58, 112, 190))
        gap = max(2, px(0.09))
        yy = ly0 + stripe + gap + (1 if n >= 48 else 0)
        while yy < ly1 - gap / 2:
            d.rectangle(B(lx0 + max(1, px(0.06)), yy, lx1 - max(1, px(0.06)), yy + max(1, line - (n < 96))),
                        fill=(186, 196, 210))
            yy += gap
    if n >= 48:
        d.rounded_rectangle(B(lx0, ly0, lx1, ly1), radius=int(max(1, n / 48) * s), outline=(150, 30, 36),
                            width=s)

    # dark outline around the whole disk
    om = Image.new("L", img.size, 0)
    ImageDraw.Draw(om).polygon(body, fill=255)
    inner = mask.filter(ImageFilter.MinFilter(2 * line * s + 1))
    edge = ImageChops.subtract(mask, inner)
    rgba.paste((112, 8, 16, 255), (0, 0), edge)
    rgba.putalpha(mask)

    return rgba.resize((n, n), Image.LANCZOS if n >= 48 else Image.BOX)


def app_icon():
    return [floppy(n) for n in (16, 24, 32, 48, 64, 72, 96, 128)]


# ---------------------------------------------------------------- abort glyph

ABORT = [
    "................",
    "................",
    "..rr........rr..",
    ".rRRr......rRRr.",
    ".rRLRr....rRLRr.",
    "..rRLRr..rRLRr..",
    "...rRLRrrRLRr...",
    "....rRLRRLRr....",
    ".....rRRRRr.....",
    "....rRRRRRRr....",
    "...rRRRrrRRRr...",
    "..rRRRr..rRRRr..",
    ".rRRRr....rRRRr.",
    ".rRRr......rRRr.",
    "..rr........rr..",
    "................",
]


def abort_glyph():
    colours = {".": (255, 0, 255), "r": (128, 0, 0), "R": (220, 16, 16), "L": (255, 96, 80)}
    im = Image.new("RGB", (16, 16))
    px = im.load()
    for y, row in enumerate(ABORT):
        for x, ch in enumerate(row):
            px[x, y] = colours[ch]
    return im


GLYPH_COLOURS = {".": (255, 0, 255), "r": (128, 0, 0), "R": (220, 16, 16), "L": (255, 96, 80)}


def _segment_distance(x, y, a, b):
    """Distance from (x, y) to the segment a-b, and where along it (0..1) the nearest point lies."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - a[0] - t * dx, y - a[1] - t * dy), t


def abort_glyph_drawn(n):
    """The abort glyph drawn from its geometry at n x n pixels, hard-edged because magenta is its key.

    The 16 px glyph keeps its hand-set pixels; this draws the same cross at larger sizes."""
    f = n / 16.0
    bars = (((3.2, 3.2), (12.8, 12.8)), ((12.8, 3.2), (3.2, 12.8)))
    rows = []
    for py in range(n):
        row = ""
        for px in range(n):
            x, y = (px + 0.5) / f, (py + 0.5) / f
            d, t = min(_segment_distance(x, y, a, b) for a, b in bars)
            if d < 0.4 and y < 7.6 and t < 0.46:
                row += "L"       # the light edge on the two upper arms
            elif d < 1.1:
                row += "R"
            elif d < 1.8:
                row += "r"
            else:
                row += "."
        rows.append(row)
    im = Image.new("RGB", (n, n))
    pxs = im.load()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            pxs[x, y] = GLYPH_COLOURS[ch]
    return im
