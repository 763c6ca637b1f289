"""The palace terrace at midnight: fireworks over the gardens, lanterns along the
walks below, the lit ballroom windows behind and a stone balustrade in front."""
import math
from bgkit import *

RAIL = 1270


def burst(cx, cy, r, colour, rays=18, seed=0):
    out = [circle(cx, cy, r * 1.25, f"url(#glow_{colour[1:]})")]
    for i in range(rays):
        a = 2 * math.pi * i / rays + seed
        x0, y0 = cx + math.cos(a) * r * 0.25, cy + math.sin(a) * r * 0.25
        x1, y1 = cx + math.cos(a) * r, cy + math.sin(a) * r
        out.append(line(f"M{f(x0)} {f(y0)} L{f(x1)} {f(y1)}", colour, 5))
        out.append(circle(x1 + math.cos(a) * 14, y1 + math.sin(a) * 14 + 10, 5, colour))
    out.append(circle(cx, cy, 10, "#FFFFFF"))
    return "\n".join(out)


def baluster(x, top, bottom):
    h = bottom - top
    return path(f"M{f(x - 14)} {f(top)} H{f(x + 14)} Q{f(x + 6)} {f(top + h * 0.2)} {f(x + 22)} {f(top + h * 0.55)} "
                f"Q{f(x + 26)} {f(top + h * 0.85)} {f(x + 12)} {f(bottom)} H{f(x - 12)} Q{f(x - 26)} {f(top + h * 0.85)} "
                f"{f(x - 22)} {f(top + h * 0.55)} Q{f(x - 6)} {f(top + h * 0.2)} {f(x - 14)} {f(top)}Z", fill="url(#baluster)")


def urn(cx, top):
    return (path(f"M{cx - 60} {top} Q{cx - 70} {top - 80} {cx - 30} {top - 110} H{cx + 30} Q{cx + 70} {top - 80} {cx + 60} {top}Z",
                 fill="#8E84A8") +
            rect(cx - 70, top - 124, 140, 20, "#A59BBF", rx="8") +
            group(" ".join(circle(cx + dx, top - 140 + dy, 20, c) for dx, dy, c in
                           ((-50, 0, "#3F6E48"), (50, 0, "#3F6E48"), (-30, -30, "#E0245E"), (10, -44, "#F48FB1"),
                            (40, -24, "#E0245E"), (-4, -10, "#F8BBD0"), (-60, -24, "#4F7A52"), (64, -30, "#4F7A52")))))


defs = "\n".join([
    lin("sky", [(0, "#100C2E"), (0.55, "#231B52"), (0.85, "#5B3F8C"), (1, "#9C4F8E")]),
    lin("wall", [(0, "#4A3F6E"), (1, "#2E2650")]),
    lin("roof", [(0, "#2A2248"), (1, "#1C1634")]),
    lin("lit", [(0, "#FFE6A8"), (1, "#FFB869")]),
    lin("trees", [(0, "#2A3350"), (1, "#1A2038")]),
    lin("stone", [(0, "#C9C0DC"), (1, "#8E84A8")]),
    lin("baluster", [(0, "#D6CEE6"), (0.6, "#ABA1C4"), (1, "#8E84A8")], 0, 0, 1, 0),
    lin("terrace", [(0, "#6E6490"), (1, "#4A416C")]),
    rad("lamp", [(0, "#FFE9A8", 0.9), (0.3, "#FFD07A", 0.35), (1, "#FFD07A", 0)]),
    rad("glow_FFD27A", [(0, "#FFD27A", 0.45), (1, "#FFD27A", 0)]),
    rad("glow_F06292", [(0, "#F06292", 0.45), (1, "#F06292", 0)]),
    rad("glow_E3E8FF", [(0, "#E3E8FF", 0.4), (1, "#E3E8FF", 0)]),
    rad("glow_B388FF", [(0, "#B388FF", 0.45), (1, "#B388FF", 0)]),
    '<g id="lantern"><circle r="30" fill="url(#lamp)"/><circle r="6" fill="#FFE9A8"/></g>',
])

body = ["<!-- the midnight sky with stars and fireworks -->",
        rect(0, 0, W, 1300, "url(#sky)"),
        group(stars(7, 70, (0, 0, W, 900)), opacity="0.85"),
        burst(560, 340, 200, "#FFD27A", 20, 0.1),
        burst(1130, 250, 160, "#F06292", 16, 0.3),
        burst(900, 620, 120, "#E3E8FF", 14, 0.2),
        burst(500, 860, 90, "#B388FF", 14, 0.5),
        burst(1420, 600, 130, "#FFD27A", 16, 0.0),
        line("M700 1100 Q690 900 720 760", "#FFD27A", 4, opacity="0.5"),
        line("M1280 1060 Q1300 900 1330 800", "#F06292", 4, opacity="0.4"),
        sparkle(760, 140, 14, "#FFFFFF") + sparkle(1480, 180, 10, "#FFFFFF") + sparkle(160, 220, 12, "#FFFFFF")]

body.append("<!-- the gardens far below: dark trees, lanterns along the walks, the fountain lit -->")
body.append(path("M0 1040 Q160 960 320 1010 Q480 940 640 1000 Q800 950 960 990 Q1120 930 1280 1000 Q1440 950 1620 990 V1300 H0Z",
                 fill="url(#trees)"))
body.append(rect(0, 1120, W, RAIL + 200 - 1120, "#1C2440"))
for x, y in ((420, 1150), (560, 1180), (700, 1200), (920, 1200), (1060, 1180), (1200, 1150), (810, 1230), (620, 1240), (1000, 1240)):
    body.append(use("lantern", x, y))
body.append(ellipse(810, 1170, 90, 16, "#7FB3D8", opacity="0.6") + line("M810 1170 Q790 1120 780 1160 M810 1170 Q830 1120 840 1160",
                                                                       "#DDF0FF", 4, opacity="0.7"))

body.append("<!-- the palace wing on the left, its ballroom windows lit -->")
body.append(rect(0, 560, 360, 740, "url(#wall)") + path("M-20 560 L40 480 H360 L400 560Z", fill="url(#roof)"))
for y in (620, 860, 1080):
    for x in (40, 150, 260):
        body.append(path(f"M{x} {y + 170} V{y + 30} a30 30 0 0 1 60 0 V{y + 170}Z", fill="url(#lit)"))
        body.append(line(f"M{x + 30} {y} V{y + 170}", "#4A3F6E", 4))
body.append(circle(200, 900, 260, "url(#lamp)", opacity="0.4"))

body.append("<!-- the balustrade, its posts and urns, and the terrace floor -->")
body.append(rect(0, RAIL + 200, W, H - RAIL - 200, "url(#terrace)"))
for y in range(RAIL + 260, H, 90):
    body.append(line(f"M0 {y} H{W}", "#3C3460", 3, opacity="0.6"))
for i in range(-10, 12):
    body.append(line(f"M{810 + i * 60} {RAIL + 200} L{810 + i * 190} {H}", "#3C3460", 3, opacity="0.5"))
body.append(rect(0, RAIL + 170, W, 40, "#8E84A8"))
for x in range(30, W, 64):
    body.append(baluster(x, RAIL + 30, RAIL + 172))
body.append(rect(0, RAIL, W, 36, "url(#stone)", rx="6") + rect(0, RAIL + 30, W, 8, "#7A7096"))
for cx in (220, 1400):
    body.append(rect(cx - 70, RAIL - 20, 140, 230, "url(#stone)", rx="6") + rect(cx - 80, RAIL - 34, 160, 24, "#D6CEE6", rx="8"))
    body.append(urn(cx, RAIL - 34))
body.append(use("lantern", 600, RAIL - 60) + line(f"M600 {RAIL - 30} V{RAIL}", "#2B2248", 6) +
            use("lantern", 1020, RAIL - 60) + line(f"M1020 {RAIL - 30} V{RAIL}", "#2B2248", 6))
body.append(ellipse(810, 1700, 760, 180, "#FFD27A", opacity="0.06"))

write("palace_terrace_night", defs, "\n".join(body), "the palace terrace at midnight: fireworks, lanterns in the gardens, a stone balustrade")
