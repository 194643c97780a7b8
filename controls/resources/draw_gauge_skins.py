#!/usr/bin/env python3
"""Draws the gauges' built-in pictures (the dial back, the glass lens and the thermometer) as
32-bit PNG files. Run it from anywhere; it writes the pictures beside itself:

    python3 controls/resources/draw_gauge_skins.py

The pictures are committed; the build only compiles them in. Every pixel is the average of 4 x 4
samples of the shapes below, so edges are smooth without any imaging library.
"""
import math
import os
import struct
import zlib

SAMPLES = 4


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255, straight alpha."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade):
    """shade(x, y) gives (r, g, b, a) with a in 0..1 for a sample point, or None for nothing."""
    rows = []
    step = 1.0 / SAMPLES
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                    if c is None:
                        continue
                    r, g, b, a = c
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(min(255, acc[i] / acc[3]))) for i in range(3)) +
                           (int(round(min(1.0, a) * 255)),))
        rows.append(row)
    return rows


def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(3))


# The dials are 100 x 100 with their centre where the gauges put it: (width div 2, width div 2 + 1).
DIAL = 100
CX, CY = 50.0, 51.0


def gauge_back(x, y):
    d = math.hypot(x - CX, y - CY)
    if d > 48.5:
        return None
    if d > 45.5:
        # Brushed metal bezel, lit from the top left.
        t = ((x - CX) + (y - CY)) / 97.0 + 0.5
        return mix((235, 238, 242), (88, 96, 110), t) + (1.0,)
    if d > 44.5:
        return (20, 28, 40, 1.0)
    # Deep blue face, lighter towards the middle.
    return mix((46, 82, 132), (10, 22, 44), d / 44.5) + (1.0,)


def gauge_lens(x, y):
    d = math.hypot(x - CX, y - CY)
    if d <= 5.0:
        # The hub cap over the needle's base.
        t = ((x - CX) + (y - CY)) / 10.0 + 0.5
        return mix((250, 250, 252), (110, 116, 128), t) + (1.0,)
    if d > 45.5:
        return None
    if d > 43.5:
        return (0, 0, 0, 0.22)
    # A soft reflection over the upper half of the glass.
    hx, hy = (x - CX) / 36.0, (y - (CY - 17.0)) / 23.0
    h = hx * hx + hy * hy
    if h < 1.0:
        return (255, 255, 255, 0.30 * (1.0 - h) ** 0.7)
    return None


# The thermometer: 120 x 240, the inside of its tube is the slide at x 48 .. 66, y 36 .. 196.
THERMO_W, THERMO_H = 120, 240
TUBE_L, TUBE_R, TUBE_TOP, TUBE_BOTTOM = 48.0, 66.0, 36.0, 196.0
WALL = 2.5
BULB_X, BULB_Y, BULB_R = 57.0, 212.0, 17.0


def thermometer(x, y):
    mid = (TUBE_L + TUBE_R) / 2
    half = (TUBE_R - TUBE_L) / 2
    bulb = math.hypot(x - BULB_X, y - BULB_Y)
    # The tube with a rounded top, as a distance from its centre line.
    if y < TUBE_TOP - 6 + half:
        top_c = TUBE_TOP - 6 + half
        tube = math.hypot(x - mid, y - top_c)
    else:
        tube = abs(x - mid)
    in_tube_span = y <= BULB_Y
    if bulb <= BULB_R - WALL - 1:
        # The coloured liquid of the bulb, lit from the top left.
        t = math.hypot(x - (BULB_X - 5), y - (BULB_Y - 5)) / (BULB_R * 1.3)
        return mix((255, 120, 100), (170, 20, 20), t) + (1.0,)
    if bulb <= BULB_R:
        return mix((250, 252, 255), (120, 130, 145), (x - BULB_X + BULB_R) / (2 * BULB_R)) + (1.0,)
    if in_tube_span and tube <= half + WALL and y >= TUBE_TOP - 6:
        if tube > half:
            # Glass wall.
            return mix((250, 252, 255), (120, 130, 145), (x - TUBE_L + WALL) / (TUBE_R - TUBE_L + 2 * WALL)) + (1.0,)
        if TUBE_L + 2 <= x <= TUBE_L + 5:
            # A streak of light down the glass; the slide shows through the rest of the tube.
            return (255, 255, 255, 0.35)
        return None
    return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, "gauge_back.png"), DIAL, DIAL, render(DIAL, DIAL, gauge_back))
    write_png(os.path.join(here, "gauge_lens.png"), DIAL, DIAL, render(DIAL, DIAL, gauge_lens))
    write_png(os.path.join(here, "thermometer.png"), THERMO_W, THERMO_H, render(THERMO_W, THERMO_H, thermometer))


if __name__ == "__main__":
    main()
