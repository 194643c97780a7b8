#!/usr/bin/env python3
"""Draws the weather panel's own pictures (alert images, compass and wind markers, condition
placeholder) as PNG files into this folder, and with --services DIR the pictures of the test
resource library. Shapes are sampled 4 x 4 times per pixel for smooth edges."""
import math
import os
import struct
import sys
import zlib

SS = 4


def png(path, w, h, pixels):
    raw = b"".join(b"\0" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(w, h, shapes):
    """shapes: list of (inside(x, y) -> bool, (r, g, b, a)); later shapes lie on top."""
    out = []
    for py in range(h):
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    r = g = b = a = 0.0
                    for inside, (cr, cg, cb, ca) in shapes:
                        if inside(x, y):
                            fa = ca / 255.0
                            r = cr * fa + r * (1 - fa)
                            g = cg * fa + g * (1 - fa)
                            b = cb * fa + b * (1 - fa)
                            a = fa + a * (1 - fa)
                    acc[0] += r; acc[1] += g; acc[2] += b; acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a <= 0:
                out += [0, 0, 0, 0]
            else:
                out += [min(255, round(acc[0] / n / a)), min(255, round(acc[1] / n / a)),
                        min(255, round(acc[2] / n / a)), min(255, round(a * 255))]
    return out


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r1, r2):
    return lambda x, y: r1 * r1 <= (x - cx) ** 2 + (y - cy) ** 2 <= r2 * r2


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        c = False
        n = len(points)
        for i in range(n):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c
    return inside


def regular(cx, cy, r, n, turn=0.0):
    return [(cx + r * math.cos(2 * math.pi * (i + turn) / n), cy + r * math.sin(2 * math.pi * (i + turn) / n))
            for i in range(n)]


WHITE = (255, 255, 255, 255)
DARK = (40, 40, 40, 255)


def mark(cx, top, bottom, colour):
    """An exclamation mark."""
    return [(rect(cx - 2.2, top, cx + 2.2, bottom - 7), colour), (circle(cx, bottom - 2.5, 2.6), colour)]


def alert_images(folder):
    s = 40
    c = s / 2
    images = {
        "green": [(circle(c, c, 17), (40, 110, 40, 255)), (circle(c, c, 15), (70, 190, 70, 255)),
                  (circle(c - 4, c - 5, 5), (170, 240, 170, 160))],
        "alarm": [(circle(c, c, 17), (120, 20, 20, 255)), (circle(c, c, 15), (230, 60, 40, 255))]
                 + mark(c, 8, 32, WHITE),
        "statement": [(circle(c, c, 17), (20, 50, 120, 255)), (circle(c, c, 15), (60, 120, 220, 255)),
                      (circle(c, 11.5, 2.8), WHITE), (rect(c - 2.4, 17, c + 2.4, 31), WHITE)],
        "watch": [(polygon([(c, 2), (38, 36), (2, 36)]), (130, 100, 0, 255)),
                  (polygon([(c, 6), (34.5, 33.5), (5.5, 33.5)]), (250, 210, 40, 255))] + mark(c, 13, 32, DARK),
        "alert": [(polygon([(c, 1), (39, c), (c, 39), (1, c)]), (140, 70, 0, 255)),
                  (polygon([(c, 4), (36, c), (c, 36), (4, c)]), (250, 140, 30, 255))] + mark(c, 10, 31, WHITE),
        "warning": [(polygon(regular(c, c, 19, 8, 0.5)), (110, 0, 0, 255)),
                    (polygon(regular(c, c, 17, 8, 0.5)), (210, 20, 20, 255))] + mark(c, 9, 31, WHITE),
    }
    for name, shapes in images.items():
        png(os.path.join(folder, "alert_%s.png" % name), s, s, render(s, s, shapes))


WIND_NAMES = ["n", "nne", "ne", "ene", "e", "ese", "se", "sse", "s", "ssw", "sw", "wsw", "w", "wnw", "nw", "nnw"]


def compass_images(folder):
    s = 42
    c = s / 2
    shapes = [(ring(c, c, 15.5, 20), (60, 70, 90, 200)), (ring(c, c, 16.5, 19), (200, 210, 225, 230))]
    for i in range(16):
        a = math.radians(i * 22.5)
        long_tick = i % 4 == 0
        r0 = 15.8 if long_tick else 16.8
        dx, dy = math.sin(a), -math.cos(a)
        px, py = -dy, dx
        wd = 1.0 if long_tick else 0.6
        shapes.append((polygon([(c + dx * r0 + px * wd, c + dy * r0 + py * wd),
                                (c + dx * 19.6 + px * wd, c + dy * 19.6 + py * wd),
                                (c + dx * 19.6 - px * wd, c + dy * 19.6 - py * wd),
                                (c + dx * r0 - px * wd, c + dy * r0 - py * wd)]), (60, 70, 90, 255)))
    png(os.path.join(folder, "compass.png"), s, s, render(s, s, shapes))
    for i, name in enumerate(WIND_NAMES):
        a = math.radians(i * 22.5)
        dx, dy = math.sin(a), -math.cos(a)
        px, py = -dy, dx
        tip = (c + dx * 20.5, c + dy * 20.5)
        base = 12.5
        arrow = [tip, (c + dx * base + px * 4.5, c + dy * base + py * 4.5),
                 (c + dx * base - px * 4.5, c + dy * base - py * 4.5)]
        inner = [(c + dx * 18.5, c + dy * 18.5), (c + dx * 13.8 + px * 2.9, c + dy * 13.8 + py * 2.9),
                 (c + dx * 13.8 - px * 2.9, c + dy * 13.8 - py * 2.9)]
        shapes = [(polygon(arrow), (90, 10, 10, 255)), (polygon(inner), (235, 50, 40, 255))]
        png(os.path.join(folder, "wind_%s.png" % name), s, s, render(s, s, shapes))


def cloud(cx, cy, k):
    parts = [circle(cx - 12 * k, cy + 3 * k, 9 * k), circle(cx, cy - 4 * k, 13 * k), circle(cx + 13 * k, cy + 2 * k, 10 * k),
             rect(cx - 12 * k, cy + 3 * k, cx + 13 * k, cy + 12 * k)]
    return lambda x, y: any(p(x, y) for p in parts)


def condition_placeholder(folder):
    s = 72
    shapes = [(circle(44, 26, 15), (200, 200, 200, 140)), (cloud(32, 42, 1.2), (150, 155, 165, 200)),
              (cloud(32, 41, 1.1), (215, 218, 225, 220))]
    png(os.path.join(folder, "condition.png"), s, s, render(s, s, shapes))


def service_pictures(folder):
    """Pictures of the test resource library, named as the main program names them."""
    s = 72
    sun = [(circle(36, 36, 20), (230, 150, 0, 255)), (circle(36, 36, 17), (255, 210, 40, 255))]
    for i in range(12):
        a = math.radians(i * 30)
        dx, dy = math.cos(a), math.sin(a)
        px, py = -dy, dx
        sun.append((polygon([(36 + dx * 23 + px * 3, 36 + dy * 23 + py * 3), (36 + dx * 33, 36 + dy * 33),
                             (36 + dx * 23 - px * 3, 36 + dy * 23 - py * 3)]), (255, 190, 20, 255)))
    moon = [(lambda x, y: circle(36, 36, 22)(x, y) and not circle(48, 28, 19)(x, y), (240, 230, 170, 255))]
    clouds = [(cloud(36, 38, 1.4), (120, 125, 140, 255)), (cloud(36, 37, 1.3), (235, 238, 245, 255))]
    rain = clouds + [(polygon([(x0, 56), (x0 + 3, 56), (x0 - 2, 68), (x0 - 5, 68)]), (50, 110, 230, 255))
                     for x0 in (24, 36, 48)]
    for name, shapes in {"12": sun, "33": moon, "54": clouds, "18": rain}.items():
        png(os.path.join(folder, "%s.png" % name), s, s, render(s, s, shapes))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) == 3 and sys.argv[1] == "--services":
        service_pictures(sys.argv[2])
    else:
        alert_images(here)
        compass_images(here)
        condition_placeholder(here)
