"""Shared drawing helpers for the artwork generator.

Everything here must stay deterministic: the only randomness comes from
random.Random instances seeded with fixed numbers.
"""
import io
import math
import os
import random
import struct

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

FONT_DIRS = (
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/liberation",
)

_font_cache = {}

# Output scale: 1 for the pictures at 96 dpi, 2 for the same drawings at twice the size. Drawing
# coordinates stay in 1x pixels; only the final reduction and what is drawn after it scale.
SCALE = 1


def set_scale(factor):
    global SCALE
    SCALE = factor


def up(v):
    """A 1x length or position at the output scale."""
    return v * SCALE


def font(name, size):
    key = (name, size)
    if key not in _font_cache:
        for d in FONT_DIRS:
            p = os.path.join(d, name)
            if os.path.exists(p):
                _font_cache[key] = ImageFont.truetype(p, size)
                break
        else:
            raise SystemExit("font %s not found: apt-get install fonts-dejavu-core fonts-liberation" % name)
    return _font_cache[key]


SANS = "LiberationSans-Regular.ttf"
SANS_B = "LiberationSans-Bold.ttf"
SANS_I = "LiberationSans-Italic.ttf"
DV = "DejaVuSans.ttf"
DV_B = "DejaVuSans-Bold.ttf"


# ---------------------------------------------------------------- colours

def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def ramp(stops, t):
    """Colour at t along [(pos, colour), ...] sorted by pos."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 0)
    return stops[-1][1]


def vgradient(w, h, stops, mode="RGB"):
    col = Image.new(mode, (1, h))
    px = col.load()
    for y in range(h):
        c = ramp(stops, y / (h - 1) if h > 1 else 0)
        px[0, y] = c if mode != "L" else c[0]
    return col.resize((w, h), Image.NEAREST)


def hgradient(w, h, stops, mode="RGB"):
    return vgradient(h, w, stops, mode).transpose(Image.TRANSPOSE)


def radial_mask(w, h, cx, cy, rx, ry, inner=255, outer=0):
    """Soft elliptical falloff (L image), drawn small and scaled up for speed."""
    sw, sh = max(2, w // 4), max(2, h // 4)
    m = Image.new("L", (sw, sh))
    px = m.load()
    for y in range(sh):
        for x in range(sw):
            dx = (x * 4 + 2 - cx) / rx
            dy = (y * 4 + 2 - cy) / ry
            d = min(1.0, math.sqrt(dx * dx + dy * dy))
            t = 1 - d
            t = t * t * (3 - 2 * t)
            px[x, y] = int(round(outer + (inner - outer) * t))
    return m.resize((w, h), Image.BICUBIC)


# ---------------------------------------------------------------- noise

def value_noise(w, h, seed, cell):
    rng = random.Random(seed)
    gw, gh = int(w / cell) + 3, int(h / cell) + 3
    small = Image.frombytes("L", (gw, gh), bytes(rng.randrange(256) for _ in range(gw * gh)))
    big = small.resize((int(gw * cell), int(gh * cell)), Image.BICUBIC)
    ox, oy = int(cell), int(cell)
    return big.crop((ox, oy, ox + w, oy + h))


def fbm(w, h, seed, cell, octaves=5, gain=0.5, aspect=1.0):
    """Fractal noise as a normalised L image. aspect > 1 stretches features horizontally."""
    acc = None
    total = 0.0
    amp = 1.0
    for i in range(octaves):
        c = max(1.0, cell / (2 ** i))
        if aspect != 1.0:
            n = value_noise(int(w / aspect) + 1, h, seed * 131 + i, c).resize((w, h), Image.BICUBIC)
        else:
            n = value_noise(w, h, seed * 131 + i, c)
        total += amp
        acc = n if acc is None else Image.blend(acc, n, amp / total)
        amp *= gain
    return ImageOps.autocontrast(acc, cutoff=0.5)


def hillshade(height, strength=0.25, dx=2, dy=2):
    """Light from the upper left; strength < 1 amplifies the slopes."""
    shifted = ImageChops.offset(height, dx, dy)
    s = ImageChops.subtract(shifted, height, scale=strength, offset=128)
    # offset() wraps around; fade the seam rows/columns to neutral
    d = ImageDraw.Draw(s)
    d.rectangle([0, 0, s.width, dy], fill=128)
    d.rectangle([0, 0, dx, s.height], fill=128)
    return s


def tint(gray, dark, light, mid=None):
    if mid is None:
        return ImageOps.colorize(gray, dark, light)
    return ImageOps.colorize(gray, dark, light, mid)


def threshold(gray, lo, hi):
    """Smooth step mask: 0 below lo, 255 above hi."""
    lut = []
    for v in range(256):
        t = (v - lo) / float(hi - lo) if hi != lo else (1.0 if v >= lo else 0.0)
        t = max(0.0, min(1.0, t))
        lut.append(int(round(255 * t * t * (3 - 2 * t))))
    return gray.point(lut)


def scale_mask(mask, factor):
    return mask.point(lambda v: int(v * factor))


# ---------------------------------------------------------------- geometry

def catmull(pts, closed=True, steps=8):
    """Smooth curve through the points."""
    n = len(pts)
    out = []
    rng_end = n if closed else n - 1
    for i in range(rng_end):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        for s in range(steps):
            t = s / float(steps)
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2
                       + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2
                       + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, y))
    if not closed:
        out.append(pts[-1])
    return out


def roughen(pts, seed, amp=0.18, depth=4, closed=True):
    """Midpoint displacement along each edge, for natural coast lines."""
    rng = random.Random(seed)
    cur = list(pts)
    for _ in range(depth):
        nxt = []
        n = len(cur)
        for i in range(n if closed else n - 1):
            a, b = cur[i], cur[(i + 1) % n]
            nxt.append(a)
            dx, dy = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(dx, dy)
            off = rng.uniform(-1, 1) * amp * ln
            mx = (a[0] + b[0]) / 2 - dy / (ln or 1) * off
            my = (a[1] + b[1]) / 2 + dx / (ln or 1) * off
            nxt.append((mx, my))
        if not closed:
            nxt.append(cur[-1])
        cur = nxt
    return cur


def ridge(x0, x1, y_base, rough, seed, depth=7, peaks=None):
    """A mountain ridge line from x0 to x1 by midpoint displacement."""
    rng = random.Random(seed)
    n = 2 ** depth
    ys = [0.0] * (n + 1)
    ys[0] = y_base + rng.uniform(-rough, rough) * 0.5
    ys[n] = y_base + rng.uniform(-rough, rough) * 0.5
    step = n
    r = rough
    while step > 1:
        half = step // 2
        for i in range(half, n, step):
            ys[i] = (ys[i - half] + ys[i + half]) / 2 + rng.uniform(-r, r)
        r *= 0.55
        step = half
    if peaks:
        for (px, ph, pw) in peaks:
            for i in range(n + 1):
                x = x0 + (x1 - x0) * i / n
                d = (x - px) / pw
                ys[i] -= ph * math.exp(-d * d)
    return [(x0 + (x1 - x0) * i / n, ys[i]) for i in range(n + 1)]


def rotated_rect(cx, cy, length, width, angle_deg):
    a = math.radians(angle_deg)
    ux, uy = math.sin(a), -math.cos(a)     # along (0 deg = north)
    vx, vy = -uy, ux                       # across
    hl, hw = length / 2, width / 2
    return [(cx + ux * hl + vx * hw, cy + uy * hl + vy * hw),
            (cx - ux * hl + vx * hw, cy - uy * hl + vy * hw),
            (cx - ux * hl - vx * hw, cy - uy * hl - vy * hw),
            (cx + ux * hl - vx * hw, cy + uy * hl - vy * hw)]


# ---------------------------------------------------------------- supersampled canvas

class Canvas:
    """An RGB image drawn at s times the final size; coordinates are final pixels."""

    def __init__(self, w, h, s=4, bg=(0, 0, 0)):
        self.w, self.h, self.s = w, h, s
        self.im = Image.new("RGB", (w * s, h * s), bg)

    @property
    def size(self):
        return self.im.size

    def pts(self, pts):
        s = self.s
        return [(x * s, y * s) for x, y in pts]

    def box(self, b):
        s = self.s
        return [b[0] * s, b[1] * s, b[2] * s - 1, b[3] * s - 1]

    def mask(self):
        return Image.new("L", self.im.size, 0)

    def draw(self, im=None):
        return ImageDraw.Draw(im if im is not None else self.im)

    def poly_mask(self, pts, blur=0):
        m = self.mask()
        ImageDraw.Draw(m).polygon(self.pts(pts), fill=255)
        if blur:
            m = m.filter(ImageFilter.GaussianBlur(blur * self.s))
        return m

    def paste(self, fill, mask):
        if isinstance(fill, tuple):
            fill = Image.new("RGB", self.im.size, fill)
        self.im.paste(fill, (0, 0), mask)

    def layer(self, img, alpha=255):
        """Composite an RGBA image of canvas size."""
        if alpha != 255:
            a = img.getchannel("A").point(lambda v: v * alpha // 255)
            img = img.copy()
            img.putalpha(a)
        self.im.paste(img.convert("RGB"), (0, 0), img.getchannel("A"))

    def shadow(self, pts, offset=(1, 1), blur=1.5, opacity=90, color=(0, 0, 0)):
        m = self.mask()
        ImageDraw.Draw(m).polygon(self.pts([(x + offset[0], y + offset[1]) for x, y in pts]), fill=opacity)
        m = m.filter(ImageFilter.GaussianBlur(blur * self.s))
        self.paste(color, m)

    def result(self):
        return self.im.resize((self.w * SCALE, self.h * SCALE), Image.LANCZOS)


def ellipse_pts(cx, cy, rx, ry, n=48, a0=0.0, a1=360.0):
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def rounded_rect_pts(x0, y0, x1, y1, r, n=8):
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(n + 1):
            a = math.radians(a0 + 90 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------- text (drawn at final size)

def text_w(txt, f):
    return f.getlength(txt)


def wrap(txt, f, width):
    lines, cur = [], ""
    for word in txt.split():
        cand = word if not cur else cur + " " + word
        if text_w(cand, f) <= width:
            cur = cand
        else:
            lines.append(cur)
            cur = word
    if cur:
        lines.append(cur)
    return lines


def halo_text(im, xy, txt, f, fill, halo, width=1, anchor="la"):
    """Text with a soft surround so it stays readable on busy backgrounds.

    xy is in 1x pixels; f is a font already at the output scale."""
    xy = (up(xy[0]), up(xy[1]))
    d = ImageDraw.Draw(im)
    m = Image.new("L", im.size, 0)
    ImageDraw.Draw(m).text(xy, txt, font=f, fill=255, anchor=anchor, stroke_width=up(width), stroke_fill=255)
    m = m.filter(ImageFilter.GaussianBlur(up(0.6))).point(lambda v: min(255, v * 2))
    im.paste(Image.new("RGB", im.size, halo), (0, 0), m)
    d.text(xy, txt, font=f, fill=fill, anchor=anchor)


# ---------------------------------------------------------------- writers

def save_jpeg(im, path, quality=90):
    im = im.convert("RGB")
    im.info.clear()
    im.save(path, "JPEG", quality=quality, optimize=True, progressive=False, subsampling=0)


def save_bmp(im, path):
    im.info.clear()
    im.save(path, "BMP")


def _dib(im):
    w, h = im.size
    rgba = im.convert("RGBA")
    px = rgba.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    stride = ((w + 31) // 32) * 4
    andm = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        andm += row
    hdr = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(andm), 0, 0, 0, 0)
    return hdr + bytes(xor) + bytes(andm)


def save_ico(images, path, png_from=64):
    """32 bpp icon; small entries as classic DIBs, large ones PNG-compressed."""
    blobs = []
    for im in images:
        if im.width >= png_from:
            buf = io.BytesIO()
            c = im.convert("RGBA")
            c.info.clear()
            c.save(buf, "PNG", optimize=True)
            blobs.append(buf.getvalue())
        else:
            blobs.append(_dib(im))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for im, blob in zip(images, blobs):
        w, h = im.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(out)
