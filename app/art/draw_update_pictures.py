#!/usr/bin/env python3
"""Draws the pictures of the update check's message boxes, 56 x 56 like the box's own pictures:
download00.png (a newer version is offered: a green arrow going down into a tray) and
download01.png (no update: the tray with a grey arrow and a blue round mark with a tick).
Run by hand when they change: draw_update_pictures.py <output folder>."""
import os
import sys

from draw_pictures import Canvas, circle, lerp, rounded


def tray(c):
    """The tray the download goes into, with its shadow."""
    c.shape(rounded(9, 35, 51, 53, 6), (0, 0, 30), 0.3)
    c.shape(rounded(6, 32, 48, 50, 6), lambda x, y: lerp((96, 132, 190), (44, 72, 128), (y - 32) / 18))
    c.shape(rounded(13, 32, 41, 39, 3), (22, 40, 80), 0.75)
    c.shape(lambda x, y: 9 <= x <= 45 and 47 <= y <= 48, (255, 255, 255), 0.25)


def arrow(c, top, bottom, colours, alpha=1.0):
    """A thick arrow pointing down, its tip at bottom."""
    head = bottom - 14
    shaft = lambda x, y: 22 <= x <= 32 and top <= y <= head + 1
    tip = lambda x, y: head <= y <= bottom and abs(x - 27) <= (bottom - y) * 1.0
    inside = lambda x, y: shaft(x, y) or tip(x, y)
    c.shape(lambda x, y: inside(x - 1.5, y - 1.5), (0, 20, 0), 0.3 * alpha)
    c.shape(inside, lambda x, y: lerp(colours[0], colours[1], (y - top) / (bottom - top)), alpha)
    c.shape(lambda x, y: 23 <= x <= 24.5 and top + 1 <= y <= head, (255, 255, 255), 0.35 * alpha)


def offer(path):
    c = Canvas(56, 56)
    tray(c)
    arrow(c, 2, 38, [(120, 220, 90), (30, 140, 40)])
    c.save(path)


def none(path):
    c = Canvas(56, 56)
    tray(c)
    arrow(c, 4, 36, [(200, 204, 210), (130, 136, 146)], 0.9)
    # The round mark: the version in use is the newest.
    c.shape(circle(42, 16, 12), (0, 0, 30), 0.25)
    c.shape(circle(41, 15, 12), lambda x, y: lerp((90, 160, 240), (20, 90, 190), (y - 3) / 24))
    c.shape(circle(41, 15, 10.5), (255, 255, 255), 0.15)
    tick = lambda x, y: (abs((y - 19.5) - (x - 38.5)) <= 1.8 and 34.5 <= x <= 39.5) or \
        (abs((y - 19.5) + (x - 38.5) * 1.35) <= 2.2 and 37.5 <= x <= 46)
    c.shape(tick, (255, 255, 255))
    c.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    offer(os.path.join(out, "download00.png"))
    none(os.path.join(out, "download01.png"))


if __name__ == "__main__":
    main()
