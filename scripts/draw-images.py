#!/usr/bin/env python3
"""Draws the program's compiled-in images and writes them as XPM files into resources/.

Shapes are signed-distance functions, so edges come out smooth without supersampling.
Run from the project root: scripts/draw-images.py
"""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
XPM_CHARS = (" .XoO+@#$%&*=-;:>,<1234567890qwertyuipasdfghjklzxcvbnmMNBVCZASDFGHJKLPIUYTREWQ!~^/()_`'][{}|")


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


# --- distance functions: negative inside -------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, radius=0.0, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        px, py = x - cx, y - cy
        px, py = px * ca + py * sa, -px * sa + py * ca
        qx, qy = abs(px) - hw + radius, abs(py) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def segment(ax, ay, bx, by, width):
    ex, ey = bx - ax, by - ay
    ll = ex * ex + ey * ey or 1e-9

    def d(x, y):
        t = clamp(((x - ax) * ex + (y - ay) * ey) / ll)
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - width / 2
    return d


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return union(*parts)


def arc(cx, cy, r, start, end, width):
    """Arc from `start` to `end` degrees, angles growing clockwise on screen (y down)."""
    a0, a1 = math.radians(start), math.radians(end)
    sweep = a1 - a0
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))

    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        rel = (a - a0) % (2 * math.pi)
        if rel <= sweep:
            dist = abs(math.hypot(x - cx, y - cy) - r)
        else:
            dist = min(math.hypot(x - p0[0], y - p0[1]), math.hypot(x - p1[0], y - p1[1]))
        return dist - width / 2
    return d


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def grown(shape, by):
    return lambda x, y: shape(x, y) - by


def arrowhead(tipx, tipy, dirx, diry, length, half_width):
    n = math.hypot(dirx, diry)
    dx, dy = dirx / n, diry / n
    bx, by = tipx - dx * length, tipy - dy * length
    return polygon([(tipx, tipy), (bx - dy * half_width, by + dx * half_width),
                    (bx + dy * half_width, by - dx * half_width)])


# --- canvas ----------------------------------------------------------------------------------

class Canvas:
    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * w for _ in range(h)]
        if fill:
            for y in range(h):
                for x in range(w):
                    self.px[y][x] = (*fill(x + 0.5, y + 0.5), 1.0)

    def paint(self, shape, colour, alpha=1.0, bounds=None):
        """Paints `shape` in `colour` (an RGB tuple, or a function of x, y giving one)."""
        x0, y0, x1, y1 = bounds or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            row = self.px[y]
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                cov = clamp(0.5 - shape(x + 0.5, y + 0.5)) * alpha
                if cov <= 0:
                    continue
                c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                r, g, b, a = row[x]
                ao = cov + a * (1 - cov)
                row[x] = tuple((c[i] * cov + (r, g, b)[i] * a * (1 - cov)) / ao for i in range(3)) + (ao,)

    def outlined(self, shape, fill, outline, width=1.2, bounds=None):
        self.paint(grown(shape, width), outline, bounds=bounds)
        self.paint(shape, fill, bounds=bounds)

    def mirrored(self):
        out = Canvas(self.w, self.h)
        out.px = [list(reversed(row)) for row in self.px]
        return out

    def disabled(self):
        """The look of a disabled button: light grey, flat, same shape."""
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                r, g, b, a = self.px[y][x]
                lum = 0.3 * r + 0.59 * g + 0.11 * b
                v = 150 + lum * 0.33
                out.px[y][x] = (v, v, v, a)
        return out


def quantise(colours, limit):
    """At most `limit` colours from a list of (rgb, count): a few rounds of weighted k-means."""
    if len(colours) <= limit:
        return {c: c for c, _ in colours}
    centres = [c for c, _ in sorted(colours, key=lambda cc: -cc[1])[:limit]]
    for _ in range(12):
        sums = [[0.0, 0.0, 0.0, 0.0] for _ in centres]
        assign = {}
        for c, n in colours:
            k = min(range(len(centres)), key=lambda i: sum((c[j] - centres[i][j]) ** 2 for j in range(3)))
            assign[c] = k
            s = sums[k]
            for j in range(3):
                s[j] += c[j] * n
            s[3] += n
        centres = [tuple(int(round(s[j] / s[3])) for j in range(3)) if s[3] else centres[i]
                   for i, s in enumerate(sums)]
    return {c: centres[assign[c]] for c, _ in colours}


def write_xpm(canvas, name, colour_limit=None, backdrop=(197, 197, 197), step=1):
    """Writes resources/<name>: pixels under a quarter covered become transparent, partly
    covered edge pixels are blended over the grey the buttons stand on."""
    pixels = []
    counts = {}
    for row in canvas.px:
        out = []
        for r, g, b, a in row:
            if a < 0.25:
                out.append(None)
                continue
            c = tuple(int(round((v * a + backdrop[i] * (1 - a)) / step)) * step for i, v in enumerate((r, g, b)))
            c = tuple(min(255, max(0, v)) for v in c)
            out.append(c)
            counts[c] = counts.get(c, 0) + 1
        pixels.append(out)
    mapping = quantise(sorted(counts.items()), colour_limit) if colour_limit else {c: c for c in counts}
    palette = sorted(set(mapping.values()))
    has_none = any(p is None for row in pixels for p in row)
    total = len(palette) + (1 if has_none else 0)
    cpp = 1 if total <= len(XPM_CHARS) else 2
    codes = []
    for i in range(total):
        if cpp == 1:
            codes.append(XPM_CHARS[i])
        else:
            codes.append(XPM_CHARS[i // len(XPM_CHARS)] + XPM_CHARS[i % len(XPM_CHARS)])
    code_of = {}
    lines = []
    if has_none:
        code_of[None] = codes[0]
        lines.append('"%s c None",' % codes[0])
    for i, c in enumerate(palette):
        code_of[c] = codes[i + (1 if has_none else 0)]
        lines.append('"%s c #%02X%02X%02X",' % (code_of[c], *c))
    ident = name.replace(".xpm", "").replace("-", "_") + "_xpm"
    with open(os.path.join(OUT, name), "w") as f:
        f.write("/* XPM */\nstatic const char *%s[] = {\n" % ident)
        f.write('"%d %d %d %d",\n' % (canvas.w, canvas.h, total, cpp))
        f.write("\n".join(lines) + "\n")
        rows = ['"%s"' % "".join(code_of[None if p is None else mapping[p]] for p in row) for row in pixels]
        f.write(",\n".join(rows) + "\n};\n")
    return total


# --- a small monoline typeface, glyph coordinates in em units, baseline at 0, y up -----------

def glyph(ch):
    """Strokes of one character: ('seg', x0, y0, x1, y1), ('arc', cx, cy, r, a0, a1) with
    angles counter-clockwise (y up), ('dot', x, y). Returns (strokes, advance)."""
    o = [("arc", 0.25, 0.25, 0.25, 0, 360)]
    table = {
        "V": ([("seg", 0.0, 0.75, 0.3, 0.0), ("seg", 0.3, 0.0, 0.6, 0.75)], 0.68),
        "P": ([("seg", 0.05, 0.0, 0.05, 0.75), ("seg", 0.05, 0.75, 0.3, 0.75),
               ("seg", 0.05, 0.35, 0.3, 0.35), ("arc", 0.3, 0.55, 0.2, -90, 90)], 0.6),
        "o": (o, 0.6),
        "a": (o + [("seg", 0.5, 0.0, 0.5, 0.5)], 0.62),
        "d": (o + [("seg", 0.5, 0.0, 0.5, 1.0)], 0.62),
        "p": (o + [("seg", 0.0, -0.3, 0.0, 0.5)], 0.62),
        "e": ([("seg", 0.0, 0.25, 0.5, 0.25), ("arc", 0.25, 0.25, 0.25, 0, 315)], 0.6),
        "c": ([("arc", 0.25, 0.25, 0.25, 45, 315)], 0.55),
        "l": ([("seg", 0.05, 0.0, 0.05, 1.0)], 0.25),
        "i": ([("seg", 0.05, 0.0, 0.05, 0.5), ("dot", 0.05, 0.72)], 0.25),
        "t": ([("seg", 0.12, 0.0, 0.12, 0.85), ("seg", 0.0, 0.5, 0.3, 0.5)], 0.38),
        "r": ([("seg", 0.0, 0.0, 0.0, 0.5), ("arc", 0.25, 0.25, 0.25, 90, 180)], 0.38),
        "n": ([("seg", 0.0, 0.0, 0.0, 0.5), ("arc", 0.22, 0.28, 0.22, 0, 180),
               ("seg", 0.44, 0.0, 0.44, 0.28)], 0.58),
        "h": ([("seg", 0.0, 0.0, 0.0, 1.0), ("arc", 0.22, 0.28, 0.22, 0, 180),
               ("seg", 0.44, 0.0, 0.44, 0.28)], 0.58),
        "s": ([("arc", 0.19, 0.375, 0.125, 90, 270), ("seg", 0.19, 0.5, 0.36, 0.5),
               ("arc", 0.19, 0.125, 0.125, -90, 90), ("seg", 0.02, 0.0, 0.19, 0.0)], 0.46),
        "0": ([("seg", 0.22, 0.22, 0.22, 0.53, "ring", 0.22)], 0.56),
        "1": ([("seg", 0.2, 0.0, 0.2, 0.75), ("seg", 0.2, 0.75, 0.04, 0.62)], 0.42),
        "5": ([("seg", 0.42, 0.75, 0.06, 0.75), ("seg", 0.06, 0.75, 0.04, 0.44),
               ("arc", 0.23, 0.24, 0.24, -140, 130)], 0.56),
        ".": ([("dot", 0.05, 0.0)], 0.22),
        " ": ([], 0.35),
    }
    return table[ch]


def text_shapes(text, x, baseline, size, weight, spacing=0.1):
    """Distance functions of `text` drawn at pixel size `size` (em), y down on screen."""
    shapes = []
    pen = x
    for ch in text:
        strokes, advance = glyph(ch)
        for s in strokes:
            if s[0] == "seg" and len(s) > 5:
                # A stadium outline: the ring around a vertical segment.
                _, x0, y0, x1, y1, _, r = s
                core = segment(pen + x0 * size, baseline - y0 * size, pen + x1 * size, baseline - y1 * size, 0)
                shapes.append((lambda c, rr: lambda px, py: abs(c(px, py) - rr) - weight / 2)(core, r * size))
            elif s[0] == "seg":
                _, x0, y0, x1, y1 = s
                shapes.append(segment(pen + x0 * size, baseline - y0 * size, pen + x1 * size, baseline - y1 * size, weight))
            elif s[0] == "arc":
                _, cx, cy, r, a0, a1 = s
                # y up to y down: counter-clockwise angles become clockwise ones.
                shapes.append(arc(pen + cx * size, baseline - cy * size, r * size, -a1, -a0, weight))
            else:
                _, dx, dy = s
                shapes.append(circle(pen + dx * size, baseline - dy * size, weight * 0.7))
        pen += (advance + spacing) * size
    return shapes, pen


def paint_text(canvas, text, x, baseline, size, weight, colour, spacing=0.1):
    shapes, right = text_shapes(text, x, baseline, size, weight, spacing)
    for s in shapes:
        canvas.paint(s, colour, bounds=(x - weight, baseline - 1.3 * size, right + weight, baseline + 0.5 * size))
    return right


def text_width(text, size, weight, spacing=0.1):
    return text_shapes(text, 0, 0, size, weight, spacing)[1]


# --- the images ------------------------------------------------------------------------------

BLUE, BLUE_DARK = (52, 112, 204), (22, 52, 120)
RED, RED_DARK = (214, 48, 44), (120, 22, 20)
GREEN, GREEN_DARK = (46, 150, 72), (20, 80, 36)
WHITE, INK = (250, 250, 250), (60, 60, 70)


def up_arrow(c, top, bottom):
    c.outlined(polygon([(16, top), (26.5, top + 10), (20, top + 10), (20, bottom), (12, bottom),
                        (12, top + 10), (5.5, top + 10)]), BLUE, BLUE_DARK)


def chevrons_up(c):
    for top in (4, 14):
        c.outlined(polygon([(16, top), (27, top + 11), (22, top + 15), (16, top + 9), (10, top + 15),
                            (5, top + 11)]), BLUE, BLUE_DARK)


def flipped_vertically(c):
    out = Canvas(c.w, c.h)
    out.px = list(reversed(c.px))
    return out


def to_start_1():
    c = Canvas(32, 32)
    c.outlined(box(16, 4.5, 11, 1.6, 0.8), INK, (30, 30, 36), 0.8)
    up_arrow(c, 8, 28)
    return c


def to_start_10():
    c = Canvas(32, 32)
    c.outlined(box(16, 3, 11, 1.5, 0.8), INK, (30, 30, 36), 0.8)
    chevrons_up(c)
    return c


def to_target():
    c = Canvas(32, 32)
    for r, col in ((11, RED), (7.5, WHITE), (4, RED)):
        c.paint(circle(20, 16, r + 1), RED_DARK)
        c.paint(circle(20, 16, r), col)
    c.paint(circle(20, 16, 1.6), WHITE)
    c.outlined(union(segment(3, 16, 16, 16, 3.2), arrowhead(19, 16, 1, 0, 7, 5)), BLUE, BLUE_DARK)
    return c


def delete():
    c = Canvas(32, 32)
    cross = union(segment(8, 8, 24, 24, 5.5), segment(24, 8, 8, 24, 5.5))
    c.outlined(cross, RED, RED_DARK)
    return c


def search_go():
    c = Canvas(32, 32)
    c.paint(circle(13, 13, 8), (205, 228, 250))
    c.paint(arc(13, 13, 5, 200, 260, 1.8), WHITE)
    c.outlined(ring(13, 13, 8, 3.2), (90, 96, 110), (40, 40, 48), 0.8)
    c.outlined(segment(19.5, 19.5, 27, 27, 5), (120, 78, 40), (60, 36, 16), 0.8)
    return c


def small_picture(c, cx, cy, angle=0.0):
    c.outlined(box(cx, cy, 5.5, 4.5, 0.8, angle), WHITE, INK, 0.9)
    c.paint(box(cx, cy, 4.2, 3.2, 0, angle), (150, 200, 240))
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def at(x, y):
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)
    c.paint(intersect(polygon([at(-4.2, 3.2), at(-1, -1), at(1.5, 1.2), at(3, 0), at(4.2, 3.2)]),
                      box(cx, cy, 4.2, 3.2, 0, angle)), GREEN)
    c.paint(circle(*at(2.2, -1.6), 1.1), (250, 200, 40))


def rotate_90():
    c = Canvas(32, 32)
    c.outlined(union(arc(16, 16, 10.5, -80, 168, 3.4), arrowhead(5.5, 8.5, 0, -1, 7, 5)), BLUE, BLUE_DARK)
    small_picture(c, 16, 16)
    return c


def rotate_180():
    c = Canvas(32, 32)
    c.outlined(union(arc(16, 18, 10, 180, 350, 3.4), arrowhead(26, 25, 0, 1, 7, 5)), BLUE, BLUE_DARK)
    small_picture(c, 15, 21, 180)
    return c


def restore():
    c = Canvas(32, 32)
    small_picture(c, 9, 23)
    path = union(segment(10, 8, 19, 8, 3.4), arc(19, 15.5, 7.5, -90, 90, 3.4), segment(19, 23, 16, 23, 3.4))
    c.outlined(union(path, arrowhead(3.5, 8, -1, 0, 7, 5)), GREEN, GREEN_DARK)
    return c


def calendar(c):
    page = box(16, 18, 11, 10, 2)
    c.outlined(page, WHITE, INK, 1.0)
    c.paint(intersect(page, box(16, 10, 11, 3)), RED)
    for gx in range(3):
        for gy in range(3):
            c.paint(box(10 + gx * 6, 17 + gy * 4, 1.7, 1.2, 0.4), (90, 96, 110))
    for x in (10, 22):
        c.outlined(segment(x, 4.5, x, 9.5, 2.2), (170, 170, 180), INK, 0.7)


def show_date():
    c = Canvas(32, 32)
    calendar(c)
    return c


def hide_date():
    c = Canvas(32, 32)
    calendar(c)
    c.outlined(segment(5, 28, 27, 6, 3.2), RED, RED_DARK, 0.9)
    return c


def insert_date():
    c = Canvas(32, 32)
    calendar(c)
    c.outlined(circle(24, 24, 6.5), GREEN, GREEN_DARK, 0.9)
    c.paint(union(segment(24, 20.5, 24, 27.5, 2.4), segment(20.5, 24, 27.5, 24, 2.4)), WHITE)
    return c


def retouch():
    c = Canvas(32, 32)
    ang = -45
    c.outlined(box(17.5, 14.5, 9, 3.6, 0.6, ang), (246, 196, 52), (130, 90, 20), 0.9)
    c.outlined(box(25.2, 6.8, 2.2, 3.6, 1.0, ang), (230, 130, 150), (130, 70, 80), 0.8)
    c.paint(box(23.4, 8.6, 1.0, 3.7, 0, ang), (170, 170, 180))
    c.outlined(polygon([(8.6, 18.4), (13.6, 23.4), (6.9, 25.1)]), (240, 214, 170), (130, 90, 20), 0.8)
    c.paint(polygon([(7.5, 22.8), (9.2, 24.5), (6.9, 25.1)]), INK)
    return c


def envelope(c, cx, cy, hw, hh, weight=1.0):
    body = box(cx, cy, hw, hh, 1.2)
    c.outlined(body, (255, 248, 226), INK, weight)
    c.paint(intersect(polyline([(cx - hw + 0.5, cy - hh + 0.5), (cx, cy + hh * 0.15), (cx + hw - 0.5, cy - hh + 0.5)],
                               weight * 1.3), body), INK)


def mail():
    c = Canvas(32, 32)
    envelope(c, 16, 16, 12, 8.5)
    return c


def mail_reduction():
    c = Canvas(32, 32)
    c.outlined(box(10, 10, 8, 6.5, 0.8), WHITE, INK, 0.9)
    c.paint(box(10, 10, 6.5, 5, 0), (150, 200, 240))
    c.paint(intersect(polygon([(3.5, 15), (8, 8), (11, 12), (13, 10), (16.5, 15)]), box(10, 10, 6.5, 5, 0)), GREEN)
    c.paint(circle(13.5, 7.5, 1.4), (250, 200, 40))
    envelope(c, 23, 24, 7, 5, 0.9)
    c.outlined(union(segment(15, 16, 18.5, 19.5, 2.4), arrowhead(20.5, 21.5, 1, 1, 5, 3.5)), BLUE, BLUE_DARK, 0.8)
    return c


def landscape_photo(c, cx, cy, hw, hh, angle, border):
    frame = box(cx, cy, hw, hh, 1.2 * border / 3, angle)
    inner = box(cx, cy, hw - border, hh - border, 0, angle)
    c.paint(grown(frame, 1.8 * border / 3), (0, 0, 0), alpha=0.35)
    c.outlined(frame, (252, 252, 248), (150, 150, 150), 0.6 * border / 3)
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def at(x, y):
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)

    ih = hh - border

    def sky(x, y):
        dx, dy = x - cx, y - cy
        t = clamp((-dx * sa + dy * ca + ih) / (2 * ih))
        return (70 + 110 * t, 140 + 80 * t, 230 + 15 * t)
    c.paint(inner, sky)
    iw = hw - border
    c.paint(circle(*at(iw * 0.45, -ih * 0.4), ih * 0.22), (255, 214, 70))
    far = polygon([at(-iw, ih), at(-iw * 0.45, -ih * 0.25), at(0.05 * iw, ih * 0.35), at(0.5 * iw, -ih * 0.05),
                   at(iw, ih * 0.45), at(iw, ih)])
    c.paint(intersect(far, inner), (70, 130, 150))
    near = polygon([at(-iw, ih), at(-iw, ih * 0.55), at(-0.2 * iw, ih * 0.3), at(0.6 * iw, ih * 0.7), at(iw, ih * 0.6),
                    at(iw, ih)])
    c.paint(intersect(near, inner), (60, 150, 70))


def program_icon():
    c = Canvas(32, 32)
    landscape_photo(c, 13.5, 12.5, 11.5, 9, -14, 2.2)
    landscape_photo(c, 18, 19, 12, 9.5, 8, 2.2)
    return c


def splash():
    w, h = 600, 450

    def background(x, y):
        t = y / h
        glow = math.exp(-((x - 300) ** 2 + (y - 150) ** 2) / (2 * 200.0 ** 2))
        return (18 + 20 * t + 40 * glow, 38 + 70 * t + 50 * glow, 78 + 60 * t + 50 * glow)
    c = Canvas(w, h, background)
    for cx, cy, hw, hh, ang in ((265, 140, 100, 76, -12), (330, 150, 104, 78, 6), (298, 168, 108, 82, -2)):
        landscape_photo(c, cx, cy, hw, hh, ang, 9)
    size, weight = 78, 9.5
    title_width = text_width("Vardelo", size, weight)
    five_width = text_width("5", 52, 8)
    x = (w - title_width - five_width - 6) / 2
    paint_text(c, "Vardelo", x, 335, size, weight, (250, 250, 250))
    paint_text(c, "5", x + title_width + 6, 335, 52, 8, (255, 200, 70))
    sub = "Photo collection"
    paint_text(c, sub, (w - text_width(sub, 24, 3.2, 0.14)) / 2, 378, 24, 3.2, (205, 225, 240), 0.14)
    version = "Version 5.0101"
    paint_text(c, version, w - 24 - text_width(version, 16, 2.2, 0.14), 428, 16, 2.2, (190, 205, 220), 0.14)
    return c


def back():
    c = Canvas(32, 32)
    c.outlined(polygon([(4, 16), (15, 5), (15, 11), (27, 11), (27, 21), (15, 21), (15, 27)]), BLUE, BLUE_DARK)
    return c


def matrix():
    c = Canvas(32, 32)
    for gx in range(3):
        for gy in range(3):
            cx, cy = 7 + gx * 9, 7 + gy * 9
            c.outlined(box(cx, cy, 3.6, 3.6, 0.6), (150, 200, 240), INK, 0.9)
            c.paint(intersect(polygon([(cx - 3.6, cy + 3.6), (cx - 1, cy), (cx + 1, cy + 1.5), (cx + 3.6, cy + 3.6)]),
                              box(cx, cy, 3.6, 3.6)), GREEN)
    return c


def full_screen():
    c = Canvas(32, 32)
    c.outlined(box(16, 16, 12, 9, 1.2), (40, 44, 56), INK, 1.0)
    c.paint(box(16, 16, 10.5, 7.5), (150, 200, 240))
    c.paint(polygon([(5.5, 23.5), (12, 15), (16, 20), (20, 16), (26.5, 23.5)]), GREEN)
    c.paint(circle(22, 12, 2), (250, 200, 40))
    for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        tip = (16 + sx * 14.5, 16 + sy * 12)
        c.outlined(arrowhead(tip[0], tip[1], sx, sy, 5.5, 3.2), WHITE, BLUE_DARK, 0.9)
    return c


def mini(plus):
    c = Canvas(16, 16)
    c.outlined(circle(8, 8, 6.6), BLUE, BLUE_DARK, 0.9)
    bar = segment(4.5, 8, 11.5, 8, 2.2)
    if plus:
        bar = union(bar, segment(8, 4.5, 8, 11.5, 2.2))
    c.paint(bar, WHITE)
    return c


def compass(active):
    """A four-pointed star; the points the picture can still be moved to are coloured."""
    c = Canvas(48, 48)
    c.paint(ring(24, 24, 15, 1.6), (120, 126, 140))
    tips = {"N": (0, -1), "E": (1, 0), "S": (0, 1), "W": (-1, 0)}
    # Grey points first, so that the coloured ones lie on top where they meet.
    for name, (dx, dy) in sorted(tips.items(), key=lambda t: t[0] in active):
        px, py = -dy, dx
        point = polygon([(24 + dx * 22, 24 + dy * 22), (24 + px * 5.5, 24 + py * 5.5), (24 - px * 5.5, 24 - py * 5.5)])
        on = name in active
        c.outlined(point, (230, 60, 40) if on else (205, 205, 210), (110, 30, 20) if on else (150, 150, 158), 0.9)
    c.outlined(circle(24, 24, 3.5), (250, 250, 250), INK, 0.9)
    return c


def tree_root():
    c = Canvas(16, 16)
    c.outlined(box(7, 10, 5.5, 4, 0.6, -8), (252, 252, 248), INK, 0.8)
    c.outlined(box(9, 9, 5.5, 4, 0.6, 6), (150, 200, 240), INK, 0.8)
    c.paint(intersect(polygon([(3.5, 13.5), (7, 9), (9.5, 11), (11.5, 9.5), (14.5, 13.5)]), box(9, 9, 5.5, 4, 0.6, 6)),
            GREEN)
    return c


def tree_folder():
    c = Canvas(16, 16)
    c.outlined(union(box(5, 4.5, 3.5, 1.8, 0.8), box(8, 9, 6.5, 4.5, 1)), (244, 200, 90), (150, 110, 30), 0.8)
    c.paint(box(8, 10, 6.5, 3.5, 1), (250, 216, 120))
    return c


def update_icon():
    c = Canvas(32, 32)
    c.outlined(circle(16, 16, 13), GREEN, GREEN_DARK, 1.0)
    c.paint(union(segment(16, 7, 16, 19, 3.6), arrowhead(16, 25.5, 0, 1, 8, 6.5)), WHITE)
    return c


COMPASS = [
    ("Etoile", "NESW"), ("EtoileNordSeul", "N"), ("EtoileEstSeul", "E"), ("EtoileOuestSeul", "W"),
    ("EtoileSudSeul", "S"), ("EtoileNord_SudDisabled", "EW"), ("EtoileEst_OuestDisabled", "NS"),
    ("EtoileNord_EstDisabled", "SW"), ("EtoileNord_OuestDisabled", "SE"), ("EtoileSud_EstDisabled", "NW"),
    ("EtoileSud_OuestDisabled", "NE"), ("EtoileNordDisabled", "SEW"), ("EtoileEstDisabled", "NSW"),
    ("EtoileSudDisabled", "NEW"), ("EtoileOuestDisabled", "NSE"),
]


BUTTONS = [
    ("ToStart1", to_start_1), ("ToStart10", to_start_10), ("ToTarget", to_target),
    ("ToEnd10", lambda: flipped_vertically(to_start_10())), ("ToEnd1", lambda: flipped_vertically(to_start_1())),
    ("Del", delete), ("SearchGo1", search_go), ("Rotate90", rotate_90), ("Rotate180", rotate_180),
    ("Rotate270", lambda: rotate_90().mirrored()), ("Restore", restore), ("InsertDate", insert_date),
    ("Retouch", retouch), ("MailReduction", mail_reduction), ("Mail", mail),
    ("Back", back), ("Resume", lambda: back().mirrored()), ("MinusMini", lambda: mini(False)),
    ("PlusMini", lambda: mini(True)),
]
# Names kept exactly as the program looks them up, misspelling included.
DISABLED_NAME = {"Retouch": "RetouchDiabled"}


def main(only=None):
    jobs = []
    for name, draw in BUTTONS:
        jobs.append((name + ".xpm", draw, False))
        jobs.append((DISABLED_NAME.get(name, name + "Disabled") + ".xpm", draw, True))
    jobs += [("ShowDate.xpm", show_date, False), ("HideDate.xpm", hide_date, False),
             ("ShowDateDisabled.xpm", show_date, True), ("Matrix.xpm", matrix, False),
             ("FullScreen.xpm", full_screen, False), ("TreeRootIcon.xpm", tree_root, False),
             ("TreeFolderIcon.xpm", tree_folder, False), ("ecb32.xpm", update_icon, False)]
    jobs += [(name + ".xpm", (lambda a: lambda: compass(a))(active), False) for name, active in COMPASS]
    for file_name, draw, disabled in jobs:
        if only and file_name not in only:
            continue
        image = draw()
        write_xpm(image.disabled() if disabled else image, file_name)
    if not only or "vardelo.xpm" in only:
        icon = program_icon()
        # k-means may merge centres: widen the limit until the icon has its 62 colours.
        limit = 62
        while write_xpm(icon, "vardelo.xpm", colour_limit=limit, backdrop=(255, 255, 255)) < 62 and limit < 90:
            limit += 1
    if not only or "Splash5.xpm" in only:
        write_xpm(splash(), "Splash5.xpm", step=2)


if __name__ == "__main__":
    main(set(sys.argv[1:]))
