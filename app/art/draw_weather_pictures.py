#!/usr/bin/env python3
"""Draws the weather pictures the project ships: the condition pictures of the resource library
Services.dll ("0.png" .. "54.png", "30A.png", "31A.png", "32A.png", 96 x 96), and Brisa's own
moon phases (MOON0 .. MOON7, 64 x 64), sunrise and sunset marks (24 x 24) and the day tiles' edge
picture (DAYEDGE).
Run by hand: draw_weather_pictures.py <services folder> <brisa folder>; the results are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import Canvas, circle, lerp, rounded  # noqa: E402

S = 96


def sun(c, cx, cy, r, hot=False):
    ray = (255, 120, 40) if hot else (255, 200, 40)
    for k in range(12):
        a = k * math.pi / 6
        c.shape(circle(cx + math.cos(a) * r * 1.45, cy + math.sin(a) * r * 1.45, r * 0.17), ray,
                box=box_of(cx, cy, r * 1.8))
    top, bottom = ((255, 170, 90), (230, 60, 20)) if hot else ((255, 236, 110), (250, 170, 20))
    c.shape(circle(cx, cy, r), lambda x, y: lerp(top, bottom, (y - cy + r) / (2 * r)), box=box_of(cx, cy, r + 1))


def moon(c, cx, cy, r):
    inside = lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r and (x - cx - r * 0.55) ** 2 + (y - cy + r * 0.3) ** 2 > (r * 0.85) ** 2
    c.shape(inside, lambda x, y: lerp((250, 245, 200), (215, 205, 140), (y - cy + r) / (2 * r)), box=box_of(cx, cy, r + 1))


def box_of(cx, cy, r):
    return (int(cx - r - 2), int(cy - r - 2), int(cx + r + 3), int(cy + r + 3))


def cloud(c, cx, cy, s, shade=0.0):
    """A cloud centred near (cx, cy), s its half width; shade 0 white .. 1 dark grey."""
    parts = [(cx - s * 0.55, cy + s * 0.1, s * 0.42), (cx - s * 0.05, cy - s * 0.25, s * 0.55),
             (cx + s * 0.5, cy + s * 0.05, s * 0.45), (cx, cy + s * 0.2, s * 0.45)]
    inside = lambda x, y: any((x - a) ** 2 + (y - b) ** 2 <= r * r for a, b, r in parts)
    top = lerp((255, 255, 255), (130, 136, 148), shade)
    bottom = lerp((196, 210, 230), (80, 86, 100), shade)
    bx = (int(cx - s * 1.1), int(cy - s * 0.9), int(cx + s * 1.1), int(cy + s * 0.8))
    c.shape(lambda x, y: inside(x - 2, y - 3), (30, 40, 60), 0.3, box=bx)
    c.shape(inside, lambda x, y: lerp(top, bottom, (y - cy + s * 0.8) / (1.5 * s)), box=bx)


def drops(c, xs, y0, colour=(40, 120, 230), slant=0.35, length=12):
    for i, x in enumerate(xs):
        y = y0 + (i % 2) * 6
        seg = lambda px, py, x=x, y=y: y <= py <= y + length and abs((px - x) - (py - y) * -slant) <= 1.6
        c.shape(seg, colour, box=(int(x - 8), int(y), int(x + 8), int(y + length + 1)))


def flakes(c, xs, y0, colour=(235, 245, 255)):
    for i, x in enumerate(xs):
        y = y0 + (i % 2) * 8 + 4
        for k in range(3):
            a = k * math.pi / 3
            dx, dy = math.cos(a), math.sin(a)
            seg = lambda px, py, x=x, y=y, dx=dx, dy=dy: abs((px - x) * dy - (py - y) * dx) <= 1.5 and (px - x) ** 2 + (py - y) ** 2 <= 42
            c.shape(seg, (40, 90, 170), box=(int(x - 8), int(y - 8), int(x + 9), int(y + 9)))
        c.shape(circle(x, y, 1.6), colour)


def bolt(c, x, y):
    pts = [(x, y), (x - 9, y + 16), (x - 2, y + 16), (x - 7, y + 30), (x + 8, y + 11), (x + 1, y + 11), (x + 6, y)]
    c.shape(lambda px, py: polygon(pts, px, py), (255, 215, 0), box=(int(x - 10), int(y), int(x + 10), int(y + 31)))


def polygon(pts, x, y):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def wind(c, y0, colour=(50, 90, 160), count=3):
    for k in range(count):
        y = y0 + k * 11
        x0, x1 = 14 + (k % 2) * 8, 78 - (k % 2) * 10
        c.shape(lambda px, py, y=y, x0=x0, x1=x1: x0 <= px <= x1 and abs(py - y - 3 * math.sin((px - x0) / 8)) <= 2.4,
                colour, box=(x0, y - 6, x1 + 1, y + 7))


def fog(c, y0, colour=(150, 160, 175)):
    for k in range(4):
        y = y0 + k * 8
        c.shape(rounded(10 + (k % 2) * 8, y, 86 - (k % 2) * 6, y + 4, 2), colour, 0.9)


def sky(c, night, kind):
    """The picture for a condition kind, by day or by night."""
    star = (lambda: moon(c, 34, 30, 20)) if night else (lambda: sun(c, 34, 32, 18))
    small_star = (lambda: moon(c, 28, 24, 15)) if night else (lambda: sun(c, 28, 26, 13))
    if kind == "clear":
        (lambda: moon(c, 48, 48, 30))() if night else sun(c, 48, 48, 26)
    elif kind == "fair":
        star(); cloud(c, 62, 62, 20)
    elif kind == "partly":
        star(); cloud(c, 58, 58, 28)
    elif kind == "mostly":
        small_star(); cloud(c, 54, 52, 36); cloud(c, 44, 66, 24, 0.2)
    elif kind == "cloudy":
        cloud(c, 40, 40, 26, 0.15); cloud(c, 56, 56, 34, 0.05 if not night else 0.35)
    elif kind == "overcast":
        cloud(c, 38, 38, 28, 0.45); cloud(c, 56, 54, 34, 0.3)
    elif kind in ("rain", "shower", "overshower", "thunder", "freezing", "rainsnow", "snowice", "flurries", "snow", "snowcloud"):
        if kind in ("shower", "flurries"):
            small_star()
        shade = {"overshower": 0.45, "thunder": 0.6, "rain": 0.3, "freezing": 0.3}.get(kind, 0.15)
        cloud(c, 50, 38, 34, shade)
        if kind in ("rain", "shower", "overshower"):
            drops(c, [30, 44, 58, 72] if kind != "shower" else [38, 54, 68], 62)
        elif kind == "thunder":
            drops(c, [28, 66], 62); bolt(c, 50, 56)
        elif kind == "freezing":
            drops(c, [32, 56], 62, (120, 200, 255)); flakes(c, [44, 70], 60, (200, 240, 255))
        elif kind == "rainsnow":
            drops(c, [30, 58], 62); flakes(c, [44, 72], 62)
        elif kind == "snowice":
            flakes(c, [30, 58], 62); drops(c, [44, 72], 64, (150, 210, 255), 0.1, 8)
        elif kind == "flurries":
            flakes(c, [42, 66], 62)
        else:
            flakes(c, [28, 44, 60, 76], 62)
    elif kind == "blowingsnow":
        wind(c, 24); flakes(c, [26, 48, 70], 58)
    elif kind == "windrain":
        cloud(c, 50, 34, 30, 0.3); wind(c, 58, count=2); drops(c, [36, 62], 70, slant=1.0, length=10)
    elif kind == "windcloud":
        cloud(c, 52, 36, 32, 0.1 if not night else 0.35); wind(c, 62)
    elif kind == "wind":
        small_star(); wind(c, 46)
    elif kind == "fog":
        small_star(); fog(c, 50)
    elif kind == "haze":
        star(); fog(c, 58, (220, 190, 140))
    elif kind == "hot":
        (lambda: moon(c, 48, 44, 26))() if night else sun(c, 48, 48, 26, hot=True)
        if night:
            fog(c, 70, (230, 120, 80))
    elif kind == "cold":
        c.shape(circle(48, 48, 36), (200, 225, 255), 0.7)
        for k in range(6):
            a = k * math.pi / 3
            dx, dy = math.cos(a), math.sin(a)
            c.shape(lambda px, py, dx=dx, dy=dy: abs((px - 48) * dy - (py - 48) * dx) <= 2.2 and (px - 48) ** 2 + (py - 48) ** 2 <= 30 ** 2,
                    (40, 110, 200))
    elif kind == "dust":
        fog(c, 30, (190, 150, 100)); fog(c, 62, (170, 130, 80))
    elif kind == "smoke":
        for k, (x, y, r) in enumerate([(40, 66, 16), (52, 48, 20), (62, 30, 16)]):
            c.shape(circle(x, y, r), (110 + k * 20, 110 + k * 20, 115 + k * 20), 0.85)
    elif kind == "blizzard":
        cloud(c, 50, 32, 30, 0.35); wind(c, 56, (200, 220, 255), 2); flakes(c, [24, 40, 56, 72], 66)
    elif kind == "tornado":
        cloud(c, 50, 24, 34, 0.6)
        c.shape(lambda px, py: 34 <= py <= 90 and abs(px - 48 - 6 * math.sin(py / 9)) <= 18 * (90 - py) / 56 + 2, (100, 100, 110))
    elif kind == "hurricane":
        for k in range(2):
            off = k * math.pi
            c.shape(lambda px, py, off=off: spiral(px - 48, py - 48, off), (90, 120, 170))
        c.shape(circle(48, 48, 6), (240, 240, 250))
    else:  # not available
        c.shape(circle(48, 48, 34), (170, 176, 186))
        c.shape(circle(48, 48, 26), (230, 232, 236))
        c.shape(lambda x, y: abs((x - 48) + (y - 48)) <= 4 and (x - 48) ** 2 + (y - 48) ** 2 <= 27 ** 2, (170, 176, 186))


def spiral(x, y, off):
    r = math.hypot(x, y)
    if r < 6 or r > 44:
        return False
    a = (math.atan2(y, x) - off - r / 9) % (2 * math.pi)
    return a < 1.1


# Picture number: (kind, night)
CONDITIONS = {
    "0": ("clear", 0), "1": ("clear", 1), "2": ("fair", 0), "3": ("fair", 1), "4": ("partly", 0), "5": ("partly", 1),
    "6": ("mostly", 0), "7": ("mostly", 1), "8": ("cloudy", 0), "9": ("cloudy", 1), "10": ("overcast", 0),
    "11": ("overcast", 1), "12": ("rain", 0), "13": ("rain", 1), "14": ("shower", 0), "15": ("shower", 1),
    "16": ("rain", 0), "17": ("rain", 1), "18": ("overshower", 0), "19": ("overshower", 1), "20": ("thunder", 0),
    "21": ("thunder", 1), "22": ("thunder", 0), "23": ("thunder", 1), "24": ("freezing", 0), "25": ("freezing", 1),
    "26": ("rainsnow", 0), "27": ("rainsnow", 1), "28": ("snowice", 0), "29": ("snowice", 1), "30": ("flurries", 0),
    "30A": ("flurries", 0), "31": ("flurries", 1), "31A": ("flurries", 1), "32": ("snow", 0), "32A": ("snowcloud", 0),
    "33": ("snow", 1), "34": ("blowingsnow", 0), "35": ("blowingsnow", 1), "36": ("windrain", 0), "37": ("windrain", 1),
    "38": ("windcloud", 0), "39": ("windcloud", 1), "40": ("wind", 0), "41": ("wind", 1), "42": ("fog", 0),
    "43": ("fog", 1), "44": ("haze", 0), "45": ("haze", 1), "46": ("hot", 0), "47": ("hot", 1), "48": ("cold", 0),
    "49": ("dust", 0), "50": ("smoke", 0), "51": ("blizzard", 0), "52": ("tornado", 0), "53": ("hurricane", 0),
    "54": ("na", 0),
}


def moon_phase(path, phase):
    """Phase 0 new .. 4 full .. 7 waning crescent, lit from the right while waxing."""
    c = Canvas(64, 64)
    r = 28
    f = phase / 8.0  # fraction of the cycle
    k = math.cos(2 * math.pi * f)  # terminator's x scale: 1 new, -1 full

    def lit(x, y):
        dx, dy = x - 32, y - 32
        if dx * dx + dy * dy > r * r:
            return False
        half = math.sqrt(max(r * r - dy * dy, 0))
        edge = k * half
        return dx > edge if f <= 0.5 else dx < -edge

    c.shape(circle(32, 32, r), (60, 64, 80))
    c.shape(lit, lambda x, y: lerp((255, 252, 220), (220, 210, 160), (y - 4) / 56))
    c.save(path)


def sun_mark(path, rising):
    c = Canvas(24, 24)
    c.shape(lambda x, y: (x - 12) ** 2 + (y - 16) ** 2 <= 49 and y <= 16, (255, 190, 40))
    c.shape(lambda x, y: 2 <= x <= 22 and 16 <= y <= 17.5, (200, 120, 40))
    tip = 2 if rising else 12
    base = 10 if rising else 4
    c.shape(lambda x, y: polygon([(12, tip), (8, base), (16, base)], x, y), (255, 120, 30) if rising else (120, 90, 200))
    c.save(path)


def day_edge(path):
    """A soft light along the tile's top edge, clear below, so the tile's own colours show."""
    c = Canvas(114, 156)
    c.shape(lambda x, y: y < 60, (255, 255, 255), 1.0)
    for y in range(156):
        for x in range(114):
            r, g, b, a = c.px[y][x]
            c.px[y][x] = (r, g, b, round(110 * max(0.0, 1 - y / 60.0)) if a else 0)
    c.save(path)


def main():
    services, brisa = sys.argv[1], sys.argv[2]
    os.makedirs(services, exist_ok=True)
    os.makedirs(brisa, exist_ok=True)
    for name, (kind, night) in CONDITIONS.items():
        c = Canvas(S, S)
        sky(c, night, kind)
        c.save(os.path.join(services, name + ".png"))
    for phase in range(8):
        moon_phase(os.path.join(brisa, "moon%d.png" % phase), phase)
    sun_mark(os.path.join(brisa, "sunrise.png"), True)
    sun_mark(os.path.join(brisa, "sunset.png"), False)
    day_edge(os.path.join(brisa, "dayedge.png"))


if __name__ == "__main__":
    main()
