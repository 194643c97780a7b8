#!/usr/bin/env python3
"""Draws the imagery page's own pictures as PNG files: the precipitation legend under the radar
picture (the colour scale from light to heavy, a small drop at the light end and three drops at the
heavy end) and the picture of the page's control panel (a radar screen with its sweep beside the
program's sun and cloud). Run by hand: draw_imagery_pictures.py <output folder>."""
import math
import os
import sys

from draw_pictures import Canvas, circle, lerp, rounded, sun_and_cloud

# Radar reflectivity colours from light to heavy precipitation.
SCALE = [(4, 233, 231), (1, 159, 244), (3, 0, 244), (2, 253, 2), (1, 197, 1), (0, 142, 0), (253, 248, 2),
         (229, 188, 0), (253, 149, 0), (253, 0, 0), (212, 0, 0), (188, 0, 0), (248, 0, 253), (152, 84, 198)]


def drop(cx, cy, r):
    """A rain drop: a circle with a point above it."""
    def inside(x, y):
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            return True
        top = cy - 2.2 * r
        return top <= y <= cy and abs(x - cx) <= r * (y - top) / (cy - top)
    return inside


def legend(path, w=420, h=18):
    c = Canvas(w, h)
    c.shape(rounded(0, 0, w - 1, h - 1, 6), lambda x, y: lerp((250, 252, 255), (214, 224, 238), y / h))
    left, right = 24, w - 40
    step = (right - left) / len(SCALE)
    for i, col in enumerate(SCALE):
        x0 = left + i * step
        c.shape(lambda x, y, x0=x0: x0 <= x < x0 + step - 1 and 4 <= y < h - 4, col)
    # A thin frame around the scale, and the drops that tell light from heavy.
    c.shape(lambda x, y: left - 1 <= x < right and (y == 3 or y == h - 4), (60, 70, 90), 0.6)
    c.shape(drop(12, 11, 2.5), (40, 110, 200))
    for k, dx in enumerate((-8, 0, 8)):
        c.shape(drop(w - 20 + dx, 12 - (k % 2), 3.2), (20, 60, 160))
    c.save(path)


def radar_ad(path, w=128, h=72):
    c = Canvas(w, h)
    c.shape(rounded(0, 0, w - 1, h - 1, 10), lambda x, y: lerp((16, 40, 86), (36, 92, 160), y / h))
    cx, cy, r = 40, 36, 28
    c.shape(circle(cx, cy, r), (8, 30, 24))
    for k in (1, 2, 3):
        ring = r * k / 3
        c.shape(lambda x, y, ring=ring: abs(math.hypot(x - cx, y - cy) - ring) <= 0.6, (60, 200, 110), 0.7)
    c.shape(lambda x, y: (abs(x - cx) <= 0.5 or abs(y - cy) <= 0.5) and math.hypot(x - cx, y - cy) <= r,
            (60, 200, 110), 0.5)
    # The sweep: a wedge that fades behind its leading edge.
    def sweep(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > r - 1 or d < 1:
            return False
        a = (math.atan2(y - cy, x - cx) + 2 * math.pi) % (2 * math.pi)
        return 4.9 <= a <= 5.9
    c.shape(sweep, lambda x, y: lerp((30, 120, 70), (120, 255, 160),
                                     ((math.atan2(y - cy, x - cx) + 2 * math.pi) % (2 * math.pi) - 4.9)), 0.8)
    for bx, by, br, col in [(30, 28, 5, (2, 253, 2)), (33, 27, 2.5, (253, 248, 2)), (52, 44, 4, (1, 197, 1)),
                            (50, 45, 1.6, (253, 0, 0)), (24, 46, 3, (1, 159, 244))]:
        c.shape(circle(bx, by, br), col, 0.9)
    sun_and_cloud(c, 94, 34, 13)
    c.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    legend(os.path.join(out, "imagery_legend.png"))
    radar_ad(os.path.join(out, "imagery_ad.png"))


if __name__ == "__main__":
    main()
