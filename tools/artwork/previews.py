"""Preview pictures for the option groups.

Each pair is drawn by one function with a flag, so both pictures of a pair
show exactly the same scene apart from the option being previewed.
"""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import common
from common import (SANS_B, SANS_I, Canvas, catmull, ellipse_pts, fbm, font, halo_text,
                    hillshade, mix, ridge, roughen, rotated_rect, rounded_rect_pts, text_w, threshold, tint,
                    up, vgradient)

MARK_RED = (214, 28, 32)
POINTER_BLUE = (28, 92, 196)


# ---------------------------------------------------------------- map parts

def land_texture(size, seed, snow=0.5):
    """Volcanic rock with snow fields and relief shading."""
    w, h = size
    height = fbm(w, h, seed, w / 4, 7, gain=0.55)
    rock = tint(fbm(w, h, seed + 1, w / 30, 4), (70, 60, 54), (150, 134, 118), (110, 97, 86))
    snowmask = threshold(fbm(w, h, seed + 2, w / 9, 6, gain=0.6), int(255 * (1 - snow)) - 16,
                         int(255 * (1 - snow)) + 16)
    snowc = tint(fbm(w, h, seed + 3, w / 12, 3), (218, 228, 240), (252, 253, 255))
    base = rock.copy()
    base.paste(snowc, (0, 0), snowmask)
    shade = hillshade(height, strength=0.05, dx=max(1, w // 260), dy=max(1, w // 260))
    return ImageChops.overlay(base, Image.merge("RGB", (shade, shade, shade)))


def paint_land(cv, pts, seed, snow):
    """Land with a snow-free rocky rim along the coast and a shadow on the ice."""
    cv.shadow(pts, offset=(1.0, 1.2), blur=1.4, opacity=90, color=(40, 60, 90))
    lm = cv.poly_mask(pts)
    cv.paste(land_texture(cv.size, seed, snow), lm)
    inner = lm.filter(ImageFilter.GaussianBlur(1.6 * cv.s)).point(lambda v: 255 if v > 250 else v * v // 255)
    rim = ImageChops.subtract(lm, inner).point(lambda v: min(255, v * 3))
    patches = threshold(fbm(cv.size[0], cv.size[1], seed + 8, cv.size[0] / 30, 4), 70, 130)
    rim = ImageChops.multiply(rim, patches)
    rock = tint(fbm(cv.size[0], cv.size[1], seed + 9, cv.size[0] / 40, 3), (62, 52, 46), (124, 108, 94))
    cv.paste(rock, rim)
    line = cv.mask()
    ImageDraw.Draw(line).line(cv.pts(pts + pts[:1]), fill=150, width=max(1, cv.s // 2))
    cv.paste((70, 80, 96), line.filter(ImageFilter.GaussianBlur(cv.s / 4)))
    return lm


def sea_ice_texture(size, seed):
    w, h = size
    base = tint(fbm(w, h, seed, w / 6, 5), (176, 198, 220), (222, 233, 243))
    # refrozen leads: thin darker wandering lines
    d = ImageDraw.Draw(base)
    rng = random.Random(seed)
    for _ in range(16):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        a = rng.uniform(0, math.pi)
        pts = [(x, y)]
        for _ in range(14):
            a += rng.uniform(-0.5, 0.5)
            x += math.cos(a) * w / 40
            y += math.sin(a) * w / 40
            pts.append((x, y))
        d.line(pts, fill=(186, 204, 222), width=max(1, w // 300))
    return base.filter(ImageFilter.GaussianBlur(w / 800))


def shelf_texture(size, seed):
    """Permanent ice: whiter, streaked by wind (sastrugi)."""
    w, h = size
    streak = fbm(w, h, seed, w / 5, 5, aspect=6.0)
    return tint(streak, (222, 232, 243), (250, 252, 255))


def water_texture(size, seed):
    w, h = size
    n = fbm(w, h, seed, w / 8, 4, aspect=3.0)
    return tint(n, (20, 58, 108), (44, 96, 150), (30, 74, 128))


def floes(cv, region_mask, seed, count, rmin, rmax):
    """Small drifting ice floes, clipped to a region."""
    rng = random.Random(seed)
    m = cv.mask()
    d = ImageDraw.Draw(m)
    for _ in range(count):
        x, y = rng.uniform(0, cv.w), rng.uniform(0, cv.h)
        r = rng.uniform(rmin, rmax)
        pts = [(x + r * rng.uniform(0.6, 1.0) * math.cos(a), y + r * rng.uniform(0.6, 1.0) * math.sin(a))
               for a in [i * 2 * math.pi / 7 for i in range(7)]]
        d.polygon(cv.pts(pts), fill=230)
    m = ImageChops.multiply(m, region_mask)
    cv.paste((214, 228, 240), m)


def station(cv, x, y, seed, angle=20):
    """A cluster of small buildings seen from above."""
    rng = random.Random(seed)
    cols = [(214, 96, 40), (190, 62, 48), (226, 226, 220), (120, 130, 140), (230, 180, 60), (200, 205, 210)]
    blocks = []
    for i in range(11):
        bx = x + rng.uniform(-4.5, 4.5)
        by = y + rng.uniform(-3.5, 3.5)
        blocks.append((bx, by, rng.uniform(1.6, 3.0), rng.uniform(1.1, 1.8), rng.choice(cols)))
    for bx, by, bl, bw, c in blocks:
        cv.shadow(rotated_rect(bx, by, bl, bw, angle + 90), offset=(0.5, 0.5), blur=0.3, opacity=120)
    d = cv.draw()
    for bx, by, bl, bw, c in blocks:
        d.polygon(cv.pts(rotated_rect(bx, by, bl, bw, angle + 90)), fill=c)


def runway(cv, cx, cy, length, width, angle, surface=(250, 252, 255)):
    r = rotated_rect(cx, cy, length, width, angle)
    cv.shadow(r, offset=(0.4, 0.4), blur=0.6, opacity=60, color=(60, 90, 120))
    d = cv.draw()
    d.polygon(cv.pts(r), fill=surface)
    # edge markers along both sides
    a = math.radians(angle)
    ux, uy = math.sin(a), -math.cos(a)
    vx, vy = -uy, ux
    n = int(length / 3)
    s = cv.s
    for i in range(n + 1):
        t = -length / 2 + i * length / n
        for side in (-1, 1):
            px = cx + ux * t + vx * side * (width / 2 + 0.5)
            py = cy + uy * t + vy * side * (width / 2 + 0.5)
            d.ellipse([(px - 0.35) * s, (py - 0.35) * s, (px + 0.35) * s, (py + 0.35) * s], fill=(40, 40, 50))


def pin(cv, x, y, colour=MARK_RED):
    """Map pin whose point touches (x, y)."""
    s = cv.s
    r = 4.2
    hx, hy = x, y - 9.5
    shape = ellipse_pts(hx, hy, r, r, 40, 145, 395) + [(x, y)]
    sh = [(px + 1.6, py + 0.8) for px, py in shape]
    cv.shadow(sh, offset=(0, 0), blur=1.0, opacity=110)
    grad = vgradient(cv.size[0], cv.size[1], [(0, mix(colour, (255, 255, 255), 0.12)), (1, mix(colour, (0, 0, 0), 0.3))])
    full = Image.new("RGB", cv.size)
    full.paste(grad.crop((0, 0, cv.size[0], int(14 * s))), (0, int((hy - r) * s)))
    cv.paste(full, cv.poly_mask(shape))
    d = cv.draw()
    d.line(cv.pts(shape + shape[:1]), fill=mix(colour, (0, 0, 0), 0.5), width=max(1, s // 3))
    d.ellipse([(hx - 1.6) * s, (hy - 1.6) * s, (hx + 1.6) * s, (hy + 1.6) * s], fill=(255, 255, 255))


def north_arrow(cv, x, y, colour=(40, 60, 90)):
    d = cv.draw()
    d.polygon(cv.pts([(x, y - 6), (x + 3, y + 3), (x, y + 1.2)]), fill=colour)
    d.polygon(cv.pts([(x, y - 6), (x - 3, y + 3), (x, y + 1.2)]), fill=mix(colour, (255, 255, 255), 0.55))


def title_box(im, x, y, txt, colour=(20, 36, 60), border=None):
    """Rounded label box drawn at final size; positions in 1x pixels."""
    f = font(SANS_B, up(11))
    w = int(text_w(txt, f) / common.SCALE) + 10
    cv = Canvas(im.width // common.SCALE, im.height // common.SCALE, 4)
    cv.im = im.resize(cv.size, Image.BICUBIC)
    box = rounded_rect_pts(x, y, x + w, y + 16, 3.5)
    cv.shadow(box, offset=(0.6, 1.0), blur=1.2, opacity=90)
    m = cv.poly_mask(box)
    cv.paste((255, 255, 255), m.point(lambda v: v * 235 // 255))
    cv.draw().line(cv.pts(box + box[:1]), fill=border or (120, 140, 165), width=4 if border else 3)
    small = cv.result()
    # keep the untouched picture outside the box sharp
    region = Image.new("L", im.size, 0)
    ImageDraw.Draw(region).rectangle([up(x - 3), up(y - 3), up(x + w + 4), up(y + 20)], fill=255)
    im.paste(small, (0, 0), region)
    ImageDraw.Draw(im).text((up(x + 5), up(y + 2)), txt, font=f, fill=colour)
    return (x, y, x + w, y + 16)


def mark_label(im, x, y, txt, anchor="lm"):
    halo_text(im, (x, y), txt, font(SANS_B, up(10)), (150, 10, 16), (255, 255, 255), anchor=anchor)


# ---------------------------------------------------------------- McMurdo

MCM_LAND = [(112, -6), (206, -6), (206, 76), (186, 79), (166, 82), (148, 84), (132, 86), (120, 90), (110, 98),
            (101, 108), (94, 117), (88, 124), (82, 130), (77, 129), (76, 124), (80, 116), (86, 104), (92, 90),
            (98, 74), (102, 56), (106, 36), (109, 16)]
MCM_SHELF_EDGE = [(78, 130), (62, 135), (44, 139), (26, 145), (8, 150), (-6, 154)]
MCM_STATION = (87, 110)


def mcmurdo_base(late):
    cv = Canvas(200, 200, 4)
    size = cv.size
    land_pts = catmull(roughen(MCM_LAND, 41, 0.16, 4), steps=3)
    tip = MCM_LAND.index((82, 130))
    sound = [(-6, -6), MCM_LAND[0]] + MCM_LAND[tip:][::-1] + MCM_SHELF_EDGE[1:]
    sound = roughen(sound, 44, 0.03, 3)
    sound_mask = cv.poly_mask(sound)

    if late:
        shelf = tint(fbm(size[0], size[1], 51, 120, 4, aspect=5.0), (226, 236, 246), (246, 250, 253))
        cv.im.paste(shelf, (0, 0))
        sand = tint(fbm(size[0], size[1], 52, 160, 4), (218, 196, 150), (238, 222, 184))
        cv.paste(sand, sound_mask)
        # dashed boundary between the two ice types
        d = cv.draw()
        edge = catmull(MCM_SHELF_EDGE, closed=False, steps=10)
        for i in range(0, len(edge) - 1, 2):
            d.line(cv.pts(edge[i:i + 2]), fill=(150, 130, 100), width=3)
    else:
        cv.im.paste(shelf_texture(size, 51), (0, 0))
        cv.paste(sea_ice_texture(size, 52), sound_mask)
        # pressure ridge where the sea ice meets the shelf
        d = cv.draw()
        edge = catmull(MCM_SHELF_EDGE, closed=False, steps=10)
        d.line(cv.pts(edge), fill=(236, 244, 250), width=6)
        d.line(cv.pts([(x + 0.6, y + 0.8) for x, y in edge]), fill=(170, 190, 210), width=3)

    # land with a soft shadow on the ice
    paint_land(cv, land_pts, 61, 0.5)
    # Observation Hill near the tip
    hill = ellipse_pts(84, 122, 3.8, 3.2)
    cv.paste((96, 84, 76), cv.poly_mask(hill, blur=0.8))
    cv.paste((124, 110, 98), cv.poly_mask(ellipse_pts(83.2, 121.2, 2.0, 1.6), blur=0.6))
    station(cv, *MCM_STATION, seed=3, angle=30)
    # ice road from the station out onto the shelf
    d = cv.draw()
    road = catmull([(89, 114), (92, 121), (96, 127), (108, 133), (126, 137)], closed=False, steps=8)
    d.line(cv.pts(road), fill=(150, 140, 130) if not late else (130, 120, 110), width=3)
    north_arrow(cv, 190, 190, (50, 70, 100))
    return cv


def mcmurdo_early():
    cv = mcmurdo_base(False)
    rx, ry = 58, 104
    runway(cv, rx, ry, 42, 4.2, 35)
    pin(cv, rx, ry)
    im = cv.result()
    mark_label(im, rx - 6, ry - 10, "NZIR", anchor="rm")
    title_box(im, 6, 6, "McMurdo Station")
    return im


def mcmurdo_late():
    cv = mcmurdo_base(True)
    wd = (134, 136)
    pg = (58, 178)
    runway(cv, wd[0], wd[1], 26, 3.2, 100, surface=(255, 255, 255))
    runway(cv, pg[0], pg[1], 30, 3.2, 150, surface=(255, 255, 255))
    pin(cv, *wd)
    pin(cv, *pg)
    im = cv.result()
    box = title_box(im, 6, 6, "McMurdo Station", colour=POINTER_BLUE, border=POINTER_BLUE)
    # pointer from the title to the station, drawn supersampled
    cv2 = Canvas(200, 200, 4)
    cv2.im = im.resize(cv2.size, Image.BICUBIC)
    d = cv2.draw()
    sx, sy = MCM_STATION
    start = ((box[0] + box[2]) / 2 + 8, box[3] + 0.5)
    path = catmull([start, (start[0] + 6, start[1] + 40), (sx - 10, sy - 20), (sx - 1.5, sy - 2.5)], closed=False,
                   steps=10)
    d.line(cv2.pts(path), fill=(255, 255, 255), width=9)
    d.line(cv2.pts(path), fill=POINTER_BLUE, width=5)
    d.ellipse([(sx - 2.2) * 4, (sy - 2.2) * 4, (sx + 2.2) * 4, (sy + 2.2) * 4], outline=POINTER_BLUE, width=5)
    over = cv2.result()
    region = Image.new("L", im.size, 0)
    rd = ImageDraw.Draw(region)
    rd.line([(up(x), up(y)) for x, y in path], fill=255, width=up(6))
    rd.ellipse([up(sx - 5), up(sy - 5), up(sx + 5), up(sy + 5)], fill=255)
    region = region.filter(ImageFilter.MaxFilter(up(2) + 1))
    im.paste(over, (0, 0), region)
    f = font(SANS_I, up(11))
    halo_text(im, (10, 66), "annual sea ice", f, (110, 84, 40), (246, 238, 214))
    halo_text(im, (108, 166), "permanent ice", f, (46, 78, 120), (250, 252, 255))
    mark_label(im, wd[0] + 6, wd[1] - 10, "NZWD")
    mark_label(im, pg[0] + 6, pg[1] - 10, "NZPG")
    return im


# ---------------------------------------------------------------- Terra Nova Bay

TNB_LAND = [(-6, -6), (166, -6), (158, 8), (146, 20), (132, 30), (120, 40), (110, 52), (102, 64), (96, 74),
            (100, 80), (108, 86), (112, 93), (104, 97), (93, 94), (86, 99), (76, 107), (62, 117), (48, 128),
            (32, 139), (16, 150), (-6, 162)]
TNB_WATER = [(206, 72), (186, 88), (172, 110), (160, 138), (148, 160), (136, 184), (128, 206), (206, 206)]
TNB_TONGUE = [(146, 20), (160, 28), (178, 38), (196, 44), (200, 50), (192, 54), (174, 48), (156, 40), (140, 30)]
TNB_STATION = (101, 88)


def zuchelli(late):
    cv = Canvas(200, 200, 4)
    size = cv.size
    cv.im.paste(sea_ice_texture(size, 71), (0, 0))
    # open water with a ragged ice edge and a few floes
    water = catmull(roughen(TNB_WATER, 73, 0.1, 4), steps=2)
    wm = cv.poly_mask(water)
    cv.paste(water_texture(size, 74), wm)
    floes(cv, wm, 75, 26, 0.6, 2.2)
    edge_line = cv.mask()
    ImageDraw.Draw(edge_line).line(cv.pts(water[:-2]), fill=160, width=6)
    cv.paste((240, 246, 250), edge_line.filter(ImageFilter.GaussianBlur(2)))

    # glacier tongue reaching into the bay
    tongue = catmull(roughen(TNB_TONGUE, 76, 0.06, 3), steps=3)
    cv.shadow(tongue, offset=(1, 1.2), blur=1.2, opacity=90, color=(40, 60, 90))
    cv.paste(shelf_texture(size, 77), cv.poly_mask(tongue))

    land = catmull(roughen(TNB_LAND, 78, 0.16, 4), steps=3)
    lm = paint_land(cv, land, 79, 0.46)
    # glaciers flowing down to the coast
    gl = cv.mask()
    gd = ImageDraw.Draw(gl)
    for path, wdt in (([(30, -4), (48, 30), (70, 48), (96, 60)], 14), ([(100, -4), (118, 14), (140, 22)], 12),
                      ([(-4, 60), (20, 90), (40, 120)], 12)):
        gd.line(cv.pts(catmull(path, closed=False, steps=8)), fill=210, width=wdt * 4, joint="curve")
    gl = ImageChops.multiply(gl.filter(ImageFilter.GaussianBlur(8)), lm)
    cv.paste(shelf_texture(size, 80), gl)
    # Enigma Lake, frozen
    lake = catmull(roughen(ellipse_pts(52, 70, 6.5, 3.2, 10), 81, 0.1, 2), steps=3)
    cv.paste((170, 206, 232), cv.poly_mask(lake, blur=0.3))
    cv.paste((200, 226, 244), cv.poly_mask(ellipse_pts(51, 69, 4, 1.6, 16), blur=0.8))

    station(cv, *TNB_STATION, seed=12, angle=-35)
    north_arrow(cv, 190, 188, (235, 242, 250))

    if late:
        aq33, aq34 = (86, 28), (48, 76)
        runway(cv, aq33[0], aq33[1], 16, 2.2, 70, surface=(245, 246, 248))
        runway(cv, aq34[0], aq34[1] + 1, 14, 2.2, 110, surface=(245, 246, 248))
        pin(cv, *aq33)
        pin(cv, *aq34)
    else:
        r1, r2 = (128, 116), (112, 142)
        runway(cv, r1[0], r1[1], 36, 3.8, 58)
        runway(cv, r2[0], r2[1], 30, 3.8, 104)
        pin(cv, *r1)
        pin(cv, *r2)

    im = cv.result()
    if late:
        mark_label(im, aq33[0] + 6, aq33[1] - 10, "AQ33")
        mark_label(im, aq34[0] - 6, aq34[1] - 10, "AQ34", anchor="rm")
    else:
        mark_label(im, r1[0] + 6, r1[1] - 10, "NZTB")
        mark_label(im, r2[0] - 6, r2[1] - 10, "NZTB", anchor="rm")
    title_box(im, 6, 178, "Mario Zuchelli Station")
    return im


# ---------------------------------------------------------------- night runway

def night_runway(lit):
    w, h, s = 200, 144, 4
    cv = Canvas(w, h, s)
    size = cv.size
    hz = 60
    sky = vgradient(size[0], hz * s + s, [(0, (5, 9, 22)), (0.7, (14, 24, 46)), (1, (30, 46, 74))])
    cv.im.paste(sky, (0, 0))
    # a faint aurora
    au = cv.mask()
    ad = ImageDraw.Draw(au)
    for i in range(40):
        x = 20 + i * 4.2
        base = 34 + 8 * math.sin(x / 30.0)
        ad.line([(x * s, base * s), ((x + 2) * s, (base - 18 - 6 * math.sin(x / 13.0)) * s)], fill=130,
                width=3 * s)
    au = au.filter(ImageFilter.GaussianBlur(4 * s))
    cv.paste((60, 200, 150), au.point(lambda v: v * 60 // 255))
    rng = random.Random(23)
    d = cv.draw()
    for _ in range(70):
        x, y = rng.uniform(0, w), rng.uniform(0, hz - 8)
        r = rng.choice((0.3, 0.4, 0.5, 0.65))
        d.ellipse([(x - r) * s, (y - r) * s, (x + r) * s, (y + r) * s], fill=mix((90, 110, 150), (240, 245, 255),
                                                                                  rng.random()))
    # distant mountains, faintly moonlit
    far = ridge(-2, 202, hz - 6, 7, 31, depth=7, peaks=[(40, 8, 14), (150, 10, 18)])
    cv.paste((28, 40, 62), cv.poly_mask(far + [(202, hz + 1), (-2, hz + 1)]))
    crest = cv.mask()
    ImageDraw.Draw(crest).line(cv.pts(far), fill=150, width=s)
    cv.paste((90, 110, 145), crest.filter(ImageFilter.GaussianBlur(s * 0.6)))
    near = ridge(-2, 202, hz - 1, 3, 32, depth=6)
    cv.paste((34, 48, 72), cv.poly_mask(near + [(202, hz + 1), (-2, hz + 1)]))

    # snow plain
    ground = vgradient(size[0], size[1] - hz * s, [(0, (44, 58, 84)), (1, (78, 94, 122))])
    gtex = fbm(size[0], size[1] - hz * s, 33, 120, 4, aspect=5.0)
    ground = ImageChops.overlay(ground, Image.merge("RGB", [gtex.point(lambda v: 108 + v * 40 // 255)] * 3))
    cv.im.paste(ground, (0, hz * s))

    vx = 100.0

    def at(depth, side):
        """Ground point: depth 0 = bottom edge, 1 = horizon; side in runway half-widths."""
        y = hz + (h - hz) * (1 - depth)
        half = 64 * (1 - depth)
        return vx + side * half, y

    def depth_at(z):
        """Depth for a distance z along the runway (perspective)."""
        return 1 - 1 / (1 + z)

    # groomed runway surface
    far_end = depth_at(40)
    rw = [at(0, -1), at(0, 1), at(far_end, 1), at(far_end, -1)]
    cv.paste(vgradient(size[0], size[1], [(0, (0, 0, 0)), (hz / h, (70, 86, 114)), (1, (112, 128, 156))]),
             cv.poly_mask(rw))
    grain = fbm(size[0], size[1], 34, 40, 4, aspect=6.0)
    cv.paste((126, 140, 166), ImageChops.multiply(threshold(grain, 140, 230).point(lambda v: v * 70 // 255),
                                                  cv.poly_mask(rw)))
    # snow berms along the edges
    d = cv.draw()
    for side in (-1.08, 1.08):
        d.line(cv.pts([at(0, side), at(far_end, side)]), fill=(36, 48, 70), width=int(1.6 * s))
    # tracks in the snow
    for side in (-0.35, 0.3):
        d.line(cv.pts([at(0, side), at(far_end, side)]), fill=(96, 112, 140), width=2 * s)

    # approach light bar across the runway, and a flashing light ahead of it
    z_bar = 1.3
    bar_depth = depth_at(z_bar)
    lamps = []
    for i in range(11):
        side = -1.25 + i * 0.25
        lamps.append(at(bar_depth, side))
    strobe = at(depth_at(0.75), 0)
    edge = [at(depth_at(z), side) for z in (1.9, 2.6, 3.5, 4.8, 6.6, 9.5, 14, 22) for side in (-1.05, 1.05)]

    # fixtures (visible whether lit or not)
    for x, y in lamps:
        sc = 1 - bar_depth
        d.rectangle([(x - 1.2 * sc) * s, (y - 2.2 * sc) * s, (x + 1.2 * sc) * s, y * s], fill=(24, 26, 32))
    d.line(cv.pts([(lamps[0][0], lamps[0][1] - 0.4), (lamps[-1][0], lamps[-1][1] - 0.4)]), fill=(24, 26, 32),
           width=s)
    x, y = strobe
    d.rectangle([(x - 1.6) * s, (y - 3.2) * s, (x + 1.6) * s, y * s], fill=(22, 24, 30))
    d.ellipse([(x - 1.8) * s, (y - 4.6) * s, (x + 1.8) * s, (y - 1.8) * s], fill=(58, 62, 72) if not lit else
              (255, 255, 255))
    for x, y in edge:
        sc = (y - hz) / (h - hz)
        d.ellipse([(x - 1.2 * sc) * s, (y - 1.4 * sc) * s, (x + 1.2 * sc) * s, y * s], fill=(30, 32, 40))

    if lit:
        light = Image.new("RGB", size, (0, 0, 0))
        ld = ImageDraw.Draw(light)
        amber = (255, 176, 58)
        # pool of light on the snow around the bar
        bx0, bx1 = lamps[0][0], lamps[-1][0]
        by = lamps[0][1]
        ld.ellipse([(bx0 - 10) * s, (by - 5) * s, (bx1 + 10) * s, (by + 9) * s], fill=(120, 74, 22))
        x, y = strobe
        ld.ellipse([(x - 18) * s, (y - 6) * s, (x + 18) * s, (y + 7) * s], fill=(60, 66, 86))
        light = light.filter(ImageFilter.GaussianBlur(7 * s))
        ld = ImageDraw.Draw(light)
        # halos
        halo = Image.new("RGB", size, (0, 0, 0))
        hd = ImageDraw.Draw(halo)
        for lx, ly in lamps:
            hd.ellipse([(lx - 5) * s, (ly - 6.5) * s, (lx + 5) * s, (ly + 3.5) * s], fill=(150, 90, 20))
        for ex, ey in edge:
            sc = (ey - hz) / (h - hz)
            hd.ellipse([(ex - 4 * sc) * s, (ey - 4.5 * sc) * s, (ex + 4 * sc) * s, (ey + 2.5 * sc) * s],
                       fill=(120, 70, 16))
        hd.ellipse([(x - 7) * s, (y - 10) * s, (x + 7) * s, (y + 4) * s], fill=(170, 190, 230))
        halo = halo.filter(ImageFilter.GaussianBlur(2.5 * s))
        light = ImageChops.add(light, halo)
        star = Image.new("RGB", size, (0, 0, 0))
        sd = ImageDraw.Draw(star)
        sd.line([((x - 12) * s, (y - 3.2) * s), ((x + 12) * s, (y - 3.2) * s)], fill=(90, 100, 130), width=s)
        star = star.filter(ImageFilter.GaussianBlur(0.8 * s))
        light = ImageChops.add(light, star)
        cv.im = ImageChops.screen(cv.im, light)
        d = cv.draw()
        for lx, ly in lamps:
            sc = 1 - bar_depth
            d.ellipse([(lx - 1.3 * sc) * s, (ly - 2.6 * sc) * s, (lx + 1.3 * sc) * s, (ly - 0.4 * sc) * s],
                      fill=(255, 226, 150))
        for ex, ey in edge:
            sc = (ey - hz) / (h - hz)
            r = max(0.35, 0.9 * sc)
            d.ellipse([(ex - r) * s, (ey - 1.6 * r) * s, (ex + r) * s, ey * s], fill=(255, 214, 130))
        d.ellipse([(x - 2.2) * s, (y - 5.4) * s, (x + 2.2) * s, (y - 1.0) * s], fill=(255, 255, 255))
    return cv.result()


# ---------------------------------------------------------------- mountains from the air

def _ridge_columns(line, width, s):
    """Ridge height (in canvas pixels) for every canvas column."""
    out = []
    j = 0
    for X in range(width):
        x = X / s
        while j < len(line) - 2 and line[j + 1][0] < x:
            j += 1
        (x0, y0), (x1, y1) = line[j], line[j + 1]
        t = (x - x0) / (x1 - x0) if x1 != x0 else 0
        out.append((y0 + (y1 - y0) * t) * s)
    return out


def mountain_layer(W, H, s, line, seed, base, detail):
    """Snow face of one range: lit where the slope faces the sun (left), blue shade elsewhere."""
    cols = _ridge_columns(line, W, s)
    k = max(2, int(detail * s / 3))
    row = Image.new("L", (W, 1))
    px = row.load()
    for X in range(W):
        a, b = cols[max(0, X - k)], cols[min(W - 1, X + k)]
        slope = (b - a) / (2.0 * k)
        px[X, 0] = int(max(0, min(255, 150 - slope * 260)))
    shade = row.resize((W, H), Image.NEAREST)
    # let the light/shadow boundaries run down the faces at an angle
    kk = 0.55
    shade = shade.transform((W, H), Image.AFFINE, (1, -kk, kk * base * s, 0, 1, 0), Image.BILINEAR)
    gully = fbm(W, H, seed, detail * s * 0.6, 4, aspect=0.18)
    shade = ImageChops.overlay(shade, gully.point(lambda v: 90 + v * 76 // 255))
    shade = shade.filter(ImageFilter.GaussianBlur(0.6 * s))
    snow = tint(shade, (104, 130, 176), (255, 255, 255), (200, 216, 238))
    rockm = ImageChops.multiply(threshold(fbm(W, H, seed + 1, detail * s * 0.5, 5, aspect=0.35), 170, 205),
                                ImageChops.invert(threshold(shade, 110, 150)))
    snow.paste(tint(shade, (50, 54, 66), (118, 116, 122)), (0, 0), rockm)
    return snow


def mountains(blurred):
    w, h, s = 200, 133, 3
    W, H = w * s, h * s
    img = vgradient(W, H, [(0, (52, 110, 192)), (0.26, (118, 168, 222)), (0.34, (196, 218, 238)),
                           (1, (200, 220, 238))])
    haze = (206, 222, 240)
    # far to near: base line, roughness, haze, detail (feature size), blur radius at the lower setting
    layers = [
        (40, 10, 0.40, 4, 2.6),
        (52, 12, 0.30, 6, 2.0),
        (68, 15, 0.24, 9, 1.3),
        (90, 20, 0.12, 13, 0.7),
        (120, 26, 0.0, 18, 0.0),
    ]
    for i, (base, rough, hz, det, blur) in enumerate(layers):
        seed = 90 + i * 7
        rng = random.Random(seed)
        line = ridge(-4, w + 4, base, rough, seed, depth=8,
                     peaks=[(rng.uniform(20, 180), rough * 0.8, det * 2.5)])
        m = Image.new("L", (W, H), 0)
        ImageDraw.Draw(m).polygon([(x * s, y * s) for x, y in line] + [((w + 4) * s, H), (-4 * s, H)], fill=255)
        tex = mountain_layer(W, H, s, line, seed + 1, base, det)
        # valleys at the foot of each range sink into haze
        fog = vgradient(W, H, [(0, (0,)), (max(0, (base - 6) / h), (0,)), (min(1, (base + 12) / h), (120,)),
                               (1, (150,))], mode="L")
        tex.paste(Image.new("RGB", (W, H), haze), (0, 0), fog)
        if hz:
            tex = Image.blend(tex, Image.new("RGB", (W, H), haze), hz)
        if blurred and blur:
            tex = tex.filter(ImageFilter.GaussianBlur(blur * s))
            m = m.filter(ImageFilter.GaussianBlur(blur * s * 0.6))
        img.paste(tex, (0, 0), m)
    return img.resize((up(w), up(h)), Image.LANCZOS)


# ---------------------------------------------------------------- apron with shelters

def aircraft(cv, x, y, L):
    """Side view of a grey four-engined high-wing transport, nose to the left.

    (x, y) is the nose tip at the fuselage centre line; L the length.
    """
    u = L / 100.0

    def P(pts):
        return [(x + px * u, y + py * u) for px, py in pts]

    grey = (150, 156, 164)
    dark = (96, 102, 112)
    light = (196, 201, 208)
    d = cv.draw()
    # far-side engines and propellers peek out behind the near ones
    for ex in (25, 39):
        d.polygon(cv.pts(P([(ex - 1, -9.8), (ex + 9, -9.8), (ex + 11, -8.2), (ex + 9, -6.2), (ex - 1, -6.2)])),
                  fill=dark)
        pm = cv.mask()
        ImageDraw.Draw(pm).ellipse(cv.box(P([(ex - 2.6, -17.5), (ex - 1.2, 1.0)])[0] +
                                          P([(ex - 2.6, -17.5), (ex - 1.2, 1.0)])[1]), fill=80)
        cv.paste((70, 74, 84), pm.filter(ImageFilter.GaussianBlur(0.4 * cv.s)))
    d = cv.draw()
    # fuselage with an upswept tail
    body = [(0, 0), (1.5, -3.4), (5, -5.6), (10, -6.6), (70, -6.6), (84, -7.6), (98, -9), (99, -7.6), (86, -1.5),
            (72, 2.8), (62, 4.4), (10, 4.4), (4, 3.4), (1, 1.8)]
    cv.shadow(P(body), offset=(0, 2.0 * u * 6), blur=2.2, opacity=70, color=(60, 70, 90))
    grad = vgradient(cv.size[0], int(20 * u * cv.s) + 2, [(0, light), (0.45, grey), (1, dark)])
    full = Image.new("RGB", cv.size)
    full.paste(grad, (0, int((y - 10 * u) * cv.s)))
    cv.paste(full, cv.poly_mask(P(body)))
    d = cv.draw()
    # cockpit windows, a cabin door and windows
    d.polygon(cv.pts(P([(2.6, -2.8), (5.5, -5.0), (9, -5.5), (9, -3.4), (3.4, -2.2)])), fill=(34, 44, 58))
    d.rectangle(cv.box(P([(17, -3.4), (19.2, 2.6)])[0] + P([(17, -3.4), (19.2, 2.6)])[1]), fill=dark)
    for k in range(7):
        wx = 28 + k * 5.5
        d.ellipse(cv.box(P([(wx, -3.2), (wx + 1.6, -1.6)])[0] + P([(wx, -3.2), (wx + 1.6, -1.6)])[1]),
                  fill=(52, 62, 76))
    # a stripe for some colour
    d.polygon(cv.pts(P([(6, 0.4), (70, 0.4), (82, -2.3), (82, -1.2), (70, 1.4), (6, 1.4)])), fill=(176, 42, 44))
    # vertical fin and tailplane
    fin = [(80, -7.4), (88, -26), (95, -26), (99, -9)]
    grad = vgradient(cv.size[0], int(20 * u * cv.s) + 2, [(0, light), (1, grey)])
    full = Image.new("RGB", cv.size)
    full.paste(grad, (0, int((y - 27 * u) * cv.s)))
    cv.paste(full, cv.poly_mask(P(fin)))
    d = cv.draw()
    d.line(cv.pts(P(fin)), fill=dark, width=max(1, cv.s // 2))
    d.polygon(cv.pts(P([(84, -18.5), (99, -18.8), (99.5, -17.2), (86, -16.6)])), fill=dark)
    d.polygon(cv.pts(P([(88.5, -25.8), (95, -25.8), (95.5, -24), (89.2, -24)])), fill=(176, 42, 44))
    # high wing on top of the fuselage
    d.polygon(cv.pts(P([(24, -6.6), (28, -10.6), (54, -10.6), (56, -8.6), (52, -6.6)])), fill=grey)
    d.line(cv.pts(P([(27, -10.0), (55, -10.0)])), fill=light, width=max(1, cv.s // 2))
    # near-side engines hanging under the wing with their propellers
    for ex in (20, 34):
        nac = [(ex, -8.2), (ex + 12, -8.2), (ex + 15, -6.2), (ex + 12, -2.6), (ex + 2, -2.4), (ex - 0.5, -4.8)]
        d.polygon(cv.pts(P(nac)), fill=grey)
        d.line(cv.pts(P([(ex + 1, -6.5), (ex + 12, -6.5)])), fill=light, width=max(1, cv.s // 2))
        d.ellipse(cv.box(P([(ex - 2.3, -6.4), (ex + 0.3, -3.8)])[0] + P([(ex - 2.3, -6.4), (ex + 0.3, -3.8)])[1]),
                  fill=dark)
        # propeller disc seen edge-on
        pm = cv.mask()
        ImageDraw.Draw(pm).ellipse(cv.box(P([(ex - 2.2, -14.2), (ex - 0.6, 4.0)])[0] +
                                          P([(ex - 2.2, -14.2), (ex - 0.6, 4.0)])[1]), fill=110)
        cv.paste((60, 64, 72), pm.filter(ImageFilter.GaussianBlur(0.4 * cv.s)))
        d = cv.draw()
    # skis on the landing gear
    for gx, gw in ((8, 6), (46, 14)):
        d.line(cv.pts(P([(gx + gw / 2, 4.4), (gx + gw / 2, 8.2)])), fill=(60, 64, 72), width=max(1, cv.s // 2) * 2)
        d.rounded_rectangle(cv.box(P([(gx, 8), (gx + gw, 9.6)])[0] + P([(gx, 8), (gx + gw, 9.6)])[1]),
                            radius=cv.s, fill=(70, 74, 84))


def shelter(cv, x, y, wdt, depth, ht, colour):
    """Arched shelter in a three-quarter view: front arch at (x, y) (base-left), body going back to the right."""
    s = cv.s
    dx, dy = depth, -depth * 0.28
    front = ellipse_pts(x + wdt / 2, y, wdt / 2, ht, 40, 180, 360)
    back = [(px + dx, py + dy) for px, py in front]
    body = front + back[::-1]
    cv.shadow([(x + 2, y), (x + wdt + dx + 6, y + dy + 0.5), (x + wdt + dx + 10, y + 3), (x + 4, y + 4)],
              offset=(0, 0), blur=1.6, opacity=80, color=(70, 90, 120))
    # the curved roof: light on top, darker toward the ground on the far side
    roof = Image.new("RGB", cv.size)
    grad = vgradient(cv.size[0], int((ht + depth) * s) + 2, [(0, mix(colour, (255, 255, 255), 0.35)),
                                                             (0.6, colour), (1, mix(colour, (0, 0, 0), 0.35))])
    roof.paste(grad, (0, int((y + dy - ht) * s)))
    hull = [(px, py) for px, py in ellipse_pts(x + wdt / 2 + dx, y + dy, wdt / 2, ht, 40, 180, 360)]
    cv.paste(roof, cv.poly_mask(front[:1] + hull + [(x + wdt, y)] + front[::-1]))
    cv.paste(roof, cv.poly_mask(body))
    d = cv.draw()
    # ribs along the roof
    for k in range(1, 7):
        t = k / 7.0
        rib = [(px + dx * t, py + dy * t) for px, py in front]
        d.line(cv.pts(rib), fill=mix(colour, (0, 0, 0), 0.2), width=max(1, s // 3))
    # front face, in shade
    fm = cv.poly_mask(front)
    cv.paste(mix(colour, (0, 0, 0), 0.38), fm)
    d = cv.draw()
    d.line(cv.pts(front), fill=mix(colour, (0, 0, 0), 0.55), width=max(1, s // 2))
    # door
    dw = wdt * 0.34
    d.rectangle(cv.box((x + wdt / 2 - dw / 2, y - ht * 0.62, x + wdt / 2 + dw / 2, y)), fill=(214, 218, 222))
    d.line(cv.pts([(x + wdt / 2, y - ht * 0.62), (x + wdt / 2, y)]), fill=(150, 156, 164), width=max(1, s // 2))
    # snow drift along the side
    drift = [(x, y + 0.2), (x + wdt + dx, y + dy + 0.2), (x + wdt + dx + 2, y + dy + 1.2), (x + 2, y + 1.6)]
    d.polygon(cv.pts(drift), fill=(236, 242, 248))


def tracked_vehicle(cv, x, y, colour):
    d = cv.draw()
    cv.shadow([(x - 1, y), (x + 17, y), (x + 19, y + 2), (x + 1, y + 2)], offset=(0, 0), blur=0.8, opacity=90,
              color=(70, 90, 120))
    d.rounded_rectangle(cv.box((x, y - 3.2, x + 17, y + 0.5)), radius=cv.s * 1.5, fill=(36, 38, 44))
    for k in range(5):
        wx = x + 2 + k * 3.3
        d.ellipse(cv.box((wx - 1.2, y - 2.6, wx + 1.2, y - 0.2)), fill=(90, 94, 102))
    cab = [(x + 1, y - 3.2), (x + 1, y - 9), (x + 3, y - 11), (x + 10, y - 11), (x + 11, y - 8), (x + 16, y - 7.5),
           (x + 16.5, y - 3.2)]
    grad = vgradient(cv.size[0], int(9 * cv.s), [(0, mix(colour, (255, 255, 255), 0.3)), (1, mix(colour, (0, 0, 0), 0.2))])
    full = Image.new("RGB", cv.size)
    full.paste(grad, (0, int((y - 11) * cv.s)))
    cv.paste(full, cv.poly_mask(cab))
    d = cv.draw()
    d.polygon(cv.pts([(x + 3.6, y - 10), (x + 9.4, y - 10), (x + 10.2, y - 7.8), (x + 3.2, y - 7.8)]),
              fill=(40, 56, 76))
    d.line(cv.pts([(x + 2, y - 5.6), (x + 16, y - 5.6)]), fill=(250, 250, 250), width=max(1, cv.s // 2))


def pickup(cv, x, y, colour):
    d = cv.draw()
    cv.shadow([(x - 1, y), (x + 15, y), (x + 17, y + 1.6), (x + 1, y + 1.6)], offset=(0, 0), blur=0.8, opacity=90,
              color=(70, 90, 120))
    body = [(x, y - 1.5), (x, y - 5), (x + 4, y - 5.4), (x + 6, y - 8.6), (x + 10.5, y - 8.6), (x + 11.5, y - 5.2),
            (x + 15, y - 5), (x + 15, y - 1.5)]
    grad = vgradient(cv.size[0], int(9 * cv.s), [(0, mix(colour, (255, 255, 255), 0.35)), (1, mix(colour, (0, 0, 0), 0.25))])
    full = Image.new("RGB", cv.size)
    full.paste(grad, (0, int((y - 9) * cv.s)))
    cv.paste(full, cv.poly_mask(body))
    d = cv.draw()
    d.polygon(cv.pts([(x + 6.6, y - 7.9), (x + 10, y - 7.9), (x + 10.8, y - 5.4), (x + 5.4, y - 5.4)]), fill=(40, 56, 76))
    for wx in (x + 3.2, x + 11.8):
        d.ellipse(cv.box((wx - 2, y - 3.6, wx + 2, y + 0.4)), fill=(30, 32, 36))
        d.ellipse(cv.box((wx - 0.8, y - 2.4, wx + 0.8, y - 0.8)), fill=(120, 124, 130))


def apron(with_aircraft):
    w, h, s = 200, 129, 4
    cv = Canvas(w, h, s)
    size = cv.size
    hz = 64
    cv.im.paste(vgradient(size[0], size[1], [(0, (96, 146, 206)), (0.42, (176, 204, 232)), (0.5, (214, 228, 242)),
                                             (1, (214, 228, 242))]), (0, 0))
    # thin high cloud
    cl = fbm(size[0], hz * s, 101, 160, 4, aspect=4.0)
    cm = Image.new("L", size, 0)
    cm.paste(threshold(cl, 150, 250).point(lambda v: v * 110 // 255), (0, 0))
    cv.paste((246, 249, 252), cm)
    # distant snowy hills
    far = ridge(-2, 202, hz - 7, 6, 102, depth=7, peaks=[(30, 9, 16), (120, 6, 20), (180, 11, 14)])
    m = cv.poly_mask(far + [(202, hz + 1), (-2, hz + 1)])
    hill = tint(hillshade(fbm(size[0], size[1], 103, 60, 5), 0.08), (150, 170, 200), (244, 248, 252), (214, 226, 240))
    cv.paste(Image.blend(hill, Image.new("RGB", size, (206, 220, 238)), 0.35), m)
    # snow apron
    ground = vgradient(size[0], size[1], [(0, (0, 0, 0)), (hz / h, (226, 234, 243)), (1, (246, 249, 252))])
    gm = cv.mask()
    ImageDraw.Draw(gm).rectangle(cv.box((0, hz, w, h)), fill=255)
    cv.paste(ground, gm)
    streak = fbm(size[0], size[1], 104, 90, 4, aspect=8.0)
    cv.paste((200, 214, 232), ImageChops.multiply(threshold(streak, 150, 240).point(lambda v: v * 90 // 255), gm))
    d = cv.draw()
    # vehicle tracks
    for pts in (((0, 120), (60, 96), (120, 84), (200, 80)), ((20, 129), (90, 100), (200, 90))):
        d.line(cv.pts(catmull(list(pts), closed=False, steps=10)), fill=(206, 218, 232), width=int(1.4 * s))

    if with_aircraft:
        aircraft(cv, 36, 64, 132)

    shelter(cv, 6, 86, 30, 24, 17, (36, 98, 178))
    shelter(cv, 118, 88, 34, 26, 19, (30, 88, 168))
    tracked_vehicle(cv, 74, 100, (232, 110, 34))
    pickup(cv, 160, 108, (196, 36, 40))
    # flag line in the foreground
    for fx, fy in ((20, 118), (62, 114), (104, 110), (146, 106), (188, 102)):
        d = cv.draw()
        d.line(cv.pts([(fx, fy), (fx, fy - 8)]), fill=(60, 60, 66), width=max(1, s // 2))
        d.polygon(cv.pts([(fx, fy - 8), (fx + 3.2, fy - 7), (fx, fy - 6)]), fill=(28, 30, 36) if fx % 2 else
                  (214, 30, 36))
    return cv.result()


# ---------------------------------------------------------------- all of them

def all_previews():
    return [
        ("preview_season_early_mcmurdo.jpg", mcmurdo_early()),
        ("preview_season_early_zuchelli.jpg", zuchelli(False)),
        ("preview_season_late_mcmurdo.jpg", mcmurdo_late()),
        ("preview_season_late_zuchelli.jpg", zuchelli(True)),
        ("preview_lights_on.jpg", night_runway(True)),
        ("preview_lights_off.jpg", night_runway(False)),
        ("preview_lod_85.jpg", mountains(False)),
        ("preview_lod_45.jpg", mountains(True)),
        ("preview_static_on.jpg", apron(True)),
        ("preview_static_off.jpg", apron(False)),
    ]
