#!/usr/bin/env python3
"""Draws the program's own pictures as PNG files: the splash, the product logo, the four language
flags, the weather service logo, the three built-in backgrounds of the forecast balloon and the
tray pop-up, the tray menu's title, the advisory tray animation and the main window's page tabs.
Run by hand when a picture changes: draw_pictures.py <output folder> (the PNG files are kept in
app/art)."""
import math
import os
import struct
import sys
import zlib


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0) for _ in range(w)] for _ in range(h)]

    def blend(self, x, y, rgb, a):
        """Paints rgb over pixel (x, y) with coverage a (0..1), straight alpha."""
        if not (0 <= x < self.w and 0 <= y < self.h) or a <= 0:
            return
        r0, g0, b0, a0 = self.px[y][x]
        a0 /= 255.0
        out = a + a0 * (1 - a)
        if out <= 0:
            return
        mix = lambda c, c0: (c * a + c0 * a0 * (1 - a)) / out
        self.px[y][x] = (round(mix(rgb[0], r0)), round(mix(rgb[1], g0)), round(mix(rgb[2], b0)), round(out * 255))

    def shape(self, inside, rgb, alpha=1.0, box=None):
        """Fills the pixels for which inside(x, y) holds, with 4x4 supersampling at the edges."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                corners = [inside(x + i, y + j) for i in (0.02, 0.98) for j in (0.02, 0.98)]
                if all(corners):
                    hits = 16
                elif not any(corners) and not inside(x + 0.5, y + 0.5):
                    hits = 0
                else:
                    hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                if hits:
                    c = rgb(x, y) if callable(rgb) else rgb
                    self.blend(x, y, c, alpha * hits / 16.0)

    def save(self, path):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.px)
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def lerp(c0, c1, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(round(a + (b - a) * t) for a, b in zip(c0, c1))


def sun_and_cloud(c, cx, cy, s):
    """A sun behind a cloud, centred near (cx, cy), s the sun's radius."""
    for k in range(12):
        a = k * math.pi / 6
        rx, ry = cx - s * 0.3 + math.cos(a) * s * 1.45, cy - s * 0.3 + math.sin(a) * s * 1.45
        c.shape(circle(rx, ry, s * 0.16), (255, 200, 40))
    c.shape(circle(cx - s * 0.3, cy - s * 0.3, s), lambda x, y: lerp((255, 236, 110), (250, 170, 20), (y - cy + s * 1.3) / (2 * s)))
    cloud = [(cx + s * 0.1, cy + s * 0.55, s * 0.55), (cx + s * 0.65, cy + s * 0.3, s * 0.7),
             (cx + s * 1.25, cy + s * 0.6, s * 0.5), (cx + s * 0.7, cy + s * 0.8, s * 0.5)]
    inside = lambda x, y: any((x - a) ** 2 + (y - b) ** 2 <= r * r for a, b, r in cloud)
    c.shape(lambda x, y: inside(x - 2, y - 3), (40, 60, 90), 0.35)
    c.shape(inside, lambda x, y: lerp((255, 255, 255), (200, 214, 232), (y - cy) / (1.5 * s)))


def splash(path):
    c = Canvas(480, 316)
    # A soft shadow, the sky panel, a darker strip for the texts at the bottom.
    c.shape(rounded(6, 8, 479, 315, 26), (0, 0, 30), 0.35)
    c.shape(rounded(0, 0, 472, 306, 24), lambda x, y: lerp((20, 70, 150), (120, 185, 235), y / 306))
    c.shape(rounded(14, 252, 458, 298, 14), (10, 30, 70), 0.55)
    sun_and_cloud(c, 250, 130, 48)
    c.save(path)


def logo(path):
    c = Canvas(64, 64)
    sun_and_cloud(c, 26, 28, 14)
    c.save(path)


def flag(path, code, w=48, h=32):
    k = w / 48
    c = Canvas(w, h)
    if code == "DEU":
        for i, col in enumerate([(0, 0, 0), (221, 0, 0), (255, 206, 0)]):
            c.shape(lambda x, y, i=i: i * h / 3 <= y < (i + 1) * h / 3, col)
    elif code == "FRA":
        for i, col in enumerate([(0, 35, 149), (255, 255, 255), (237, 41, 57)]):
            c.shape(lambda x, y, i=i: i * w / 3 <= x < (i + 1) * w / 3, col)
    elif code == "ESN":
        c.shape(lambda x, y: True, (170, 21, 27))
        c.shape(lambda x, y: h / 4 <= y < 3 * h / 4, (241, 191, 0))
    else:
        for i in range(13):
            c.shape(lambda x, y, i=i: i * h / 13 <= y < (i + 1) * h / 13, (178, 34, 52) if i % 2 == 0 else (255, 255, 255))
        c.shape(lambda x, y: x < w * 0.45 and y < h * 7 / 13, (60, 59, 110))
        for j in range(4):
            for i in range(5):
                c.shape(circle((2.5 + i * 4.2) * k, (2.5 + j * 4.3) * k, 0.9 * k), (255, 255, 255))
    c.save(path)


def service_logo(path):
    c = Canvas(96, 56)
    c.shape(circle(48, 28, 26), (255, 255, 255))
    c.shape(circle(48, 28, 23), lambda x, y: lerp((30, 90, 180), (10, 40, 110), (y - 5) / 46))
    c.shape(lambda x, y: 28 + 6 * math.sin((x - 25) / 6) <= y <= 33 + 6 * math.sin((x - 25) / 6)
            and (x - 48) ** 2 + (y - 28) ** 2 <= 21 * 21, (255, 255, 255))
    c.save(path)


def menu_title(path):
    """The tray menu's title item: a sky band with the sun and cloud at its left."""
    c = Canvas(96, 32)
    c.shape(lambda x, y: True, lambda x, y: lerp((20, 70, 150), (120, 185, 235), x / 96))
    c.shape(lambda x, y: y < 2, (255, 255, 255), 0.35)
    c.shape(lambda x, y: y >= 30, (0, 0, 40), 0.35)
    sun_and_cloud(c, 14, 15, 7)
    for k in range(5):
        c.shape(circle(40 + k * 11, 16, 2.2), (255, 255, 255), 0.55 + 0.08 * k)
    c.save(path)


def tray_alert(path, frame):
    """One of the eight frames of the advisory tray animation: a warning triangle whose glow swells
    and fades."""
    c = Canvas(32, 32)
    glow = math.sin(frame * math.pi / 8)
    c.shape(circle(16, 17, 11 + 4 * glow), (255, 60, 30), 0.25 + 0.35 * glow)
    tri = lambda x, y: y <= 28 and y >= 4 + 0 and abs(x - 16) <= (y - 4) * 0.6
    c.shape(tri, lambda x, y: lerp((255, 230, 60), (230, 120, 0), (y - 4) / 24))
    c.shape(lambda x, y: 14.5 <= x <= 17.5 and 10 <= y <= 21, (60, 20, 0))
    c.shape(circle(16, 24.5, 1.8), (60, 20, 0))
    c.save(path)


def background(path, kind):
    """A light background for dark text: a morning sky with clouds, a warm evening with the sun
    low in the corner, or a pale night with a crescent moon."""
    w, h = 160, 120
    c = Canvas(w, h)
    if kind == 1:
        c.shape(lambda x, y: True, lambda x, y: lerp((168, 204, 240), (238, 246, 255), y / h))
        for cx, cy, r in [(38, 30, 13), (54, 26, 16), (70, 31, 12), (112, 70, 10), (126, 66, 14), (140, 71, 10)]:
            c.shape(circle(cx, cy, r), (255, 255, 255), 0.55)
    elif kind == 2:
        c.shape(lambda x, y: True, lambda x, y: lerp((250, 196, 140), (255, 242, 224), y / h))
        c.shape(circle(138, 104, 34), (255, 226, 150), 0.45)
        c.shape(circle(138, 104, 20), (255, 214, 120), 0.6)
    else:
        c.shape(lambda x, y: True, lambda x, y: lerp((204, 206, 236), (244, 244, 252), y / h))
        c.shape(lambda x, y: (x - 132) ** 2 + (y - 24) ** 2 <= 196 and (x - 137) ** 2 + (y - 20) ** 2 > 150,
                (255, 250, 220), 0.8)
        for sx, sy in [(20, 16), (48, 34), (84, 12), (104, 42), (30, 58)]:
            c.shape(circle(sx, sy, 1.2), (255, 255, 255), 0.9)
    c.save(path)


# The page tabs hang below the pages: square on top, rounded at the bottom. Four looks per tab, in
# the order of the tab image list: disabled, up, hot (the cursor over it) and down (the shown page).
TAB_W, TAB_H = 124, 28
TAB_LOOKS = [
    # body top, body bottom, frame
    ((226, 226, 226), (196, 196, 196), (160, 160, 160)),
    ((214, 226, 242), (176, 196, 228), (112, 132, 172)),
    ((240, 247, 255), (196, 222, 252), (56, 118, 214)),
    ((255, 255, 255), (226, 236, 250), (28, 56, 128)),
]


def grey(rgb):
    v = round(0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2])
    v = round(v * 0.55 + 190 * 0.45)
    return (v, v, v)


def tab_icon(c, kind, disabled):
    """The tab's picture at its left: a sun for the current conditions, a radar screen for the
    imagery, a warning sign for the advisories."""
    col = (lambda rgb: grey(rgb)) if disabled else (lambda rgb: rgb)
    cx, cy = 15, 14
    if kind == 0:
        for k in range(8):
            a = k * math.pi / 4
            c.shape(circle(cx + math.cos(a) * 7.2, cy + math.sin(a) * 7.2, 1.3), col((250, 170, 20)))
        c.shape(circle(cx, cy, 5), lambda x, y: col(lerp((255, 236, 110), (250, 170, 20), (y - cy + 5) / 10)))
    elif kind == 1:
        c.shape(circle(cx, cy, 8), col((20, 70, 40)))
        c.shape(circle(cx, cy, 7), lambda x, y: col(lerp((40, 150, 70), (10, 80, 40), math.hypot(x - cx, y - cy) / 7)))
        for r in (2.5, 5):
            c.shape(lambda x, y, r=r: abs(math.hypot(x - cx, y - cy) - r) <= 0.45, col((160, 240, 170)), 0.7)
        c.shape(lambda x, y: abs((x - cx) + (y - cy)) <= 0.8 and x >= cx and y <= cy and math.hypot(x - cx, y - cy) <= 7,
                col((220, 255, 220)))
        c.shape(circle(cx - 3, cy + 3, 1.3), col((255, 220, 60)))
        c.shape(circle(cx + 2, cy + 4, 1.0), col((255, 120, 40)))
    else:
        tri = lambda x, y: 6 <= y <= 22 and abs(x - cx) <= (y - 6) * 0.62
        c.shape(lambda x, y: tri(x, y + 1) or tri(x, y), col((150, 70, 0)))
        c.shape(tri, lambda x, y: col(lerp((255, 230, 60), (235, 130, 0), (y - 6) / 16)))
        c.shape(lambda x, y: cx - 1 <= x <= cx + 1 and 10.5 <= y <= 17, col((60, 20, 0)))
        c.shape(circle(cx, 19.3, 1.1), col((60, 20, 0)))


def tab(path, kind, look):
    c = Canvas(TAB_W, TAB_H)
    top, bottom, frame = TAB_LOOKS[look]
    # Square on top: the rounded rectangle reaches above the picture.
    c.shape(rounded(0, -12, TAB_W, TAB_H, 9), frame)
    c.shape(rounded(1, -12, TAB_W - 1, TAB_H - 1, 8), lambda x, y: lerp(top, bottom, y / TAB_H))
    if look == 2:
        # Hot: a soft light inside the frame.
        c.shape(lambda x, y: rounded(1, -12, TAB_W - 1, TAB_H - 1, 8)(x, y) and not rounded(3, -12, TAB_W - 3, TAB_H - 3, 6)(x, y),
                (150, 200, 255), 0.6)
    if look == 3:
        # Down: one with the page above (no line on top) and an accent along the bottom.
        c.shape(lambda x, y: y < 1, top)
        c.shape(lambda x, y: rounded(10, TAB_H - 5, TAB_W - 10, TAB_H - 2, 1.5)(x, y), (255, 168, 40))
    tab_icon(c, kind, look == 0)
    c.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    splash(os.path.join(out, "splash00.png"))
    logo(os.path.join(out, "brisa_logo.png"))
    for code in ("DEU", "ENU", "ESN", "FRA"):
        flag(os.path.join(out, "flag_%s.png" % code), code)
        # The language dialog's list shows them small.
        flag(os.path.join(out, "flag_small_%s.png" % code), code, 24, 16)
    service_logo(os.path.join(out, "service_logo.png"))
    for kind in (1, 2, 3):
        background(os.path.join(out, "fcback%02d.png" % kind), kind)
    menu_title(os.path.join(out, "menu_title.png"))
    for frame in range(8):
        tray_alert(os.path.join(out, "tray_alert%d.png" % frame), frame)
    # TabImages: index = 4 x tab + look (current, imagery, advisory tab).
    for kind in range(3):
        for look in range(4):
            tab(os.path.join(out, "tab%02d.png" % (kind * 4 + look)), kind, look)


if __name__ == "__main__":
    main()
