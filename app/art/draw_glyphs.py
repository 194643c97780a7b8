#!/usr/bin/env python3
"""Draws the main window's small pictures: the glyphs of the status bar and the value labels
(glyph16 online, glyph19 offline, glyph40 rising, glyph41 falling, glyph42 steady; 24 x 24) and
the six message pictures (msg0 information, msg1 warning, msg2 error, msg3 question, msg4 notice,
msg5 forecast; 32 x 32).
Run by hand: draw_glyphs.py <output folder>; the results are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import Canvas, circle, lerp, rounded, sun_and_cloud  # noqa: E402


def bar(x0, y0, x1, y1, w):
    """A straight stroke of width w from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1.0

    def inside(x, y):
        t = ((x - x0) * dx + (y - y0) * dy) / (length * length)
        if t < 0 or t > 1:
            return False
        return abs((x - x0) * dy - (y - y0) * dx) / length <= w / 2
    return inside


def polygon(pts):
    def inside(x, y):
        hit = False
        j = len(pts) - 1
        for i in range(len(pts)):
            (xi, yi), (xj, yj) = pts[i], pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def disc(c, cx, cy, r, top, bottom, rim):
    c.shape(circle(cx, cy, r + 1), rim)
    c.shape(circle(cx, cy, r), lambda x, y: lerp(top, bottom, (y - cy + r) / (2 * r)))


def globe(path, online):
    c = Canvas(24, 24)
    if online:
        disc(c, 12, 12, 10, (120, 200, 255), (20, 90, 190), (10, 50, 120))
    else:
        disc(c, 12, 12, 10, (200, 200, 205), (120, 120, 130), (70, 70, 80))
    line = (255, 255, 255)
    ring = lambda rx: (lambda x, y: abs(((x - 12) / rx) ** 2 + ((y - 12) / 10) ** 2 - 1) < 0.18 and abs(x - 12) <= rx)
    c.shape(ring(4.5), line, 0.8)
    c.shape(bar(2.5, 12, 21.5, 12, 1.2), line, 0.8)
    c.shape(bar(12, 2.5, 12, 21.5, 1.2), line, 0.8)
    if online:
        c.shape(circle(18.5, 18.5, 4.2), (255, 255, 255))
        c.shape(circle(18.5, 18.5, 3.4), (30, 170, 60))
    else:
        c.shape(circle(18.5, 18.5, 4.6), (255, 255, 255))
        c.shape(circle(18.5, 18.5, 3.8), (210, 30, 30))
        c.shape(bar(16.5, 16.5, 20.5, 20.5, 1.4), (255, 255, 255))
        c.shape(bar(16.5, 20.5, 20.5, 16.5, 1.4), (255, 255, 255))
    c.save(path)


def arrow(path, kind):
    c = Canvas(24, 24)
    if kind == "rising":
        pts = [(12, 2), (21, 12), (15.5, 12), (15.5, 22), (8.5, 22), (8.5, 12), (3, 12)]
        top, bottom, rim = (120, 230, 120), (20, 140, 40), (10, 80, 20)
    elif kind == "falling":
        pts = [(12, 22), (21, 12), (15.5, 12), (15.5, 2), (8.5, 2), (8.5, 12), (3, 12)]
        top, bottom, rim = (255, 140, 120), (200, 30, 20), (110, 10, 10)
    else:
        pts = [(22, 12), (13, 3.5), (13, 8.5), (2, 8.5), (2, 15.5), (13, 15.5), (13, 20.5)]
        top, bottom, rim = (140, 190, 255), (30, 90, 200), (10, 40, 110)
    grown = [(x + (0.8 if x > 12 else -0.8 if x < 12 else 0), y + (0.8 if y > 12 else -0.8 if y < 12 else 0)) for x, y in pts]
    c.shape(polygon(grown), rim)
    c.shape(polygon(pts), lambda x, y: lerp(top, bottom, y / 24.0))
    c.save(path)


def message(path, kind):
    c = Canvas(32, 32)
    white = (255, 255, 255)
    if kind == "information":
        disc(c, 16, 16, 14, (110, 170, 255), (20, 70, 190), (10, 40, 120))
        c.shape(circle(16, 9, 2.4), white)
        c.shape(rounded(13.8, 13, 18.2, 25, 1.5), white)
    elif kind == "warning":
        tri = [(16, 2), (30.5, 28.5), (1.5, 28.5)]
        c.shape(polygon([(16, 0.5), (31.8, 29.6), (0.2, 29.6)]), (150, 100, 0))
        c.shape(polygon(tri), lambda x, y: lerp((255, 236, 120), (245, 170, 10), y / 30.0))
        c.shape(rounded(14, 10, 18, 21, 1.8), (40, 30, 0))
        c.shape(circle(16, 24.8, 2.1), (40, 30, 0))
    elif kind == "error":
        disc(c, 16, 16, 14, (255, 120, 100), (190, 20, 10), (110, 10, 0))
        c.shape(bar(10, 10, 22, 22, 3.6), white)
        c.shape(bar(10, 22, 22, 10, 3.6), white)
    elif kind == "question":
        disc(c, 16, 16, 14, (130, 200, 130), (20, 120, 60), (10, 70, 30))
        c.shape(lambda x, y: 3.0 <= math.hypot(x - 16, y - 12) <= 6.4 and not (y > 12 and x < 16), white)
        c.shape(bar(16, 15.5, 16, 20, 3.4), white)
        c.shape(circle(16, 24.5, 2.2), white)
    elif kind == "notice":
        c.shape(rounded(1, 3, 31, 25, 5), (40, 60, 110))
        c.shape(rounded(2, 4, 30, 24, 4), lambda x, y: lerp((250, 250, 255), (200, 215, 240), y / 24.0))
        c.shape(polygon([(8, 23), (8, 30.5), (15, 23.5)]), (40, 60, 110))
        c.shape(polygon([(9, 23), (9, 28.5), (13.5, 23)]), (200, 215, 240))
        for y in (9, 13.5, 18):
            c.shape(rounded(7, y, 25 if y < 18 else 19, y + 2, 1), (70, 90, 140))
    else:
        sun_and_cloud(c, 15, 14, 8)
    c.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    globe(os.path.join(out, "glyph16.png"), True)
    globe(os.path.join(out, "glyph19.png"), False)
    arrow(os.path.join(out, "glyph40.png"), "rising")
    arrow(os.path.join(out, "glyph41.png"), "falling")
    arrow(os.path.join(out, "glyph42.png"), "steady")
    for i, kind in enumerate(["information", "warning", "error", "question", "notice", "forecast"]):
        message(os.path.join(out, "msg%d.png" % i), kind)


if __name__ == "__main__":
    main()
