#!/usr/bin/env python3
"""Draws the pop-up's close button in its four states (enabled, disabled, focused, pressed) as
16 x 16 32-bit PNG files beside this script:

    python3 controls/resources/draw_close_button.py

The pictures are committed; the build only compiles them in. A round button with a white cross,
grey when enabled, faded when disabled, red under the mouse and dark red while pressed.
"""
import math
import os

from draw_gauge_skins import mix, render, write_png

SIZE = 16
CX, CY, RADIUS = 8.0, 8.0, 7.6


def button(face, edge, cross, alpha=1.0):
    def shade(x, y):
        d = math.hypot(x - CX, y - CY)
        if d > RADIUS:
            return None
        # The cross: two bars 1.5 wide along the diagonals, 4 from the centre to their ends.
        u, v = (x - CX + y - CY) / math.sqrt(2), (x - CX - (y - CY)) / math.sqrt(2)
        if (abs(u) < 0.75 and abs(v) < 4.0) or (abs(v) < 0.75 and abs(u) < 4.0):
            return cross + (alpha,)
        if d > RADIUS - 1.0:
            return edge + (alpha,)
        # A little light from the top.
        return mix(mix(face, (255, 255, 255), 0.35), face, (y - CY + RADIUS) / (2 * RADIUS)) + (alpha,)

    return shade


STATES = {
    "btnclose_enabled.png": button((120, 124, 132), (70, 72, 78), (255, 255, 255)),
    "btnclose_disabled.png": button((190, 192, 196), (160, 162, 166), (235, 235, 235), 0.8),
    "btnclose_focused.png": button((214, 64, 52), (150, 36, 28), (255, 255, 255)),
    "btnclose_pressed.png": button((150, 36, 28), (100, 20, 16), (235, 235, 235)),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, shade in STATES.items():
        write_png(os.path.join(here, name), SIZE, SIZE, render(SIZE, SIZE, shade))


if __name__ == "__main__":
    main()
