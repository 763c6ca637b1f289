"""The gates of Belcourt on a summer morning: the palace across the courtyard, the
gilded gates standing open on either side."""
from bgkit import *


def window(x, y, w, h, frame="#E8D2A6", glass="url(#glass)"):
    r = w / 2
    return (path(f"M{f(x)} {f(y + h)} V{f(y + r)} a{f(r)} {f(r)} 0 0 1 {f(w)} 0 V{f(y + h)}Z", fill=frame) +
            path(f"M{f(x + 5)} {f(y + h - 4)} V{f(y + r)} a{f(r - 5)} {f(r - 5)} 0 0 1 {f(w - 10)} 0 V{f(y + h - 4)}Z", fill=glass) +
            line(f"M{f(x + w / 2)} {f(y + 6)} V{f(y + h - 4)} M{f(x + 5)} {f(y + h * 0.55)} H{f(x + w - 5)}", frame, 3))


def flag(x, y, h=120, flip=1):
    return (line(f"M{x} {y} V{y - h}", "#5B4A2E", 5) + circle(x, y - h - 6, 7, "url(#gold)") +
            path(f"M{x} {y - h + 4} q{30 * flip} -10 {62 * flip} 4 q{-6 * flip} 18 0 36 q{-32 * flip} -12 {-62 * flip} -4z",
                 fill="#D6336C") +
            path(f"M{x + 22 * flip} {y - h + 30} l4 -12 l6 8 l6 -8 l6 8 l6 -8 l4 12z", fill="#FFD27A"))


def cone(x, y, s):
    """A clipped yew cone in a stone planter."""
    return (ellipse(x, y + 6 * s, 46 * s, 10 * s, "#5C7A4A", opacity="0.35") +
            path(f"M{f(x - 40 * s)} {f(y)} Q{f(x)} {f(y - 260 * s)} {f(x + 40 * s)} {f(y)}Z", fill="url(#yew)") +
            path(f"M{f(x - 14 * s)} {f(y - 40 * s)} Q{f(x - 6 * s)} {f(y - 160 * s)} {f(x + 4 * s)} {f(y - 190 * s)}",
                 fill="none", stroke="#9CCB7A", stroke_width=f(5 * s), stroke_linecap="round", opacity="0.5") +
            rect(x - 34 * s, y - 4 * s, 68 * s, 46 * s, "#E9DCC6", rx=f(6 * s)) +
            rect(x - 40 * s, y - 10 * s, 80 * s, 14 * s, "#F6ECDD", rx=f(5 * s)))


def pillar(x, top, bottom, w=130):
    out = [rect(x, top, w, bottom - top, "url(#stone)"),
           rect(x - 14, top - 30, w + 28, 40, "#F6ECDD", rx="6"),
           rect(x - 6, top - 58, w + 12, 32, "#E9DCC6", rx="6"),
           rect(x - 14, bottom - 40, w + 28, 44, "#E9DCC6", rx="6"),
           rect(x + 18, top + 60, w - 36, bottom - top - 140, "none", stroke="#D9C7A8", stroke_width="4", rx="6"),
           # a gilded crown on a ball on top
           circle(x + w / 2, top - 90, 30, "url(#gold)"),
           path(f"M{f(x + w / 2 - 40)} {f(top - 112)} l10 -44 l18 26 l12 -36 l12 36 l18 -26 l10 44z", fill="url(#gold)"),
           circle(x + w / 2, top - 160, 7, "#D6336C")]
    return "\n".join(out)


def gate_leaf(x_hinge, x_free, top_hinge, top_free, bottom_hinge, bottom_free):
    """An open gate leaf seen at an angle: bars between its hinge and its free edge."""
    out = []
    n = 9
    for i in range(n + 1):
        t = i / n
        x = x_hinge + (x_free - x_hinge) * t
        yt = top_hinge + (top_free - top_hinge) * t
        yb = bottom_hinge + (bottom_free - bottom_hinge) * t
        out.append(line(f"M{f(x)} {f(yt)} V{f(yb)}", "#1F2140", 7 if 0 < i < n else 12))
        out.append(path(f"M{f(x - 8)} {f(yt)} l8 -30 l8 30z", fill="url(#gold)"))
    for yy in (0.12, 0.5, 0.88):
        a = top_hinge + (bottom_hinge - top_hinge) * yy
        b = top_free + (bottom_free - top_free) * yy
        out.append(line(f"M{f(x_hinge)} {f(a)} L{f(x_free)} {f(b)}", "#1F2140", 9))
    # a gilded scroll in the middle of the leaf
    mx, my = (x_hinge + x_free) / 2, (top_hinge + bottom_hinge + top_free + bottom_free) / 4
    out.append(circle(mx, my - 30, 34, "none", stroke="#E0B24A", stroke_width="7"))
    out.append(path(f"M{f(mx - 20)} {f(my - 44)} l8 -20 l12 12 l12 -12 l8 20z", fill="url(#gold)"))
    return "\n".join(out)


defs = "\n".join([
    lin("sky", [(0, "#8EC3F2"), (0.6, "#CFE3F7"), (1, "#FBE3CC")]),
    rad("sun", [(0, "#FFF6D8", 0.9), (1, "#FFF6D8", 0)]),
    lin("wall", [(0, "#FBF3E6"), (1, "#EADCC3")]),
    lin("roof", [(0, "#7486B4"), (1, "#55658F")]),
    lin("dome", [(0, "#8EA0CC"), (0.5, "#6E80AE"), (1, "#4E5E88")], 0, 0, 1, 0),
    lin("glass", [(0, "#BCD8F2"), (1, "#7FA6D3")]),
    lin("gold", [(0, "#C8902E"), (0.5, "#FFE08A"), (1, "#C8902E")], 0, 0, 1, 0),
    lin("stone", [(0, "#F4E9D6"), (1, "#E2D2B6")], 0, 0, 1, 0),
    lin("lawn", [(0, "#9CCB7A"), (1, "#6FA65A")]),
    lin("gravel", [(0, "#EFE2CA"), (1, "#E0CBA8")]),
    lin("yew", [(0, "#5E9A52"), (1, "#3F7440")], 0, 0, 1, 0),
    lin("trees", [(0, "#8DBA86"), (1, "#6E9E70")]),
])

body = []
body.append("<!-- sky, sun and clouds -->")
body.append(rect(0, 0, W, 1160, "url(#sky)"))
body.append(circle(1300, 240, 260, "url(#sun)") + circle(1300, 240, 70, "#FFF8E6"))
body.append(cloud(180, 300, 2.2) + cloud(760, 200, 1.6) + cloud(1040, 420, 1.3, opacity=0.8) + cloud(300, 560, 1.2, opacity=0.7))
body.append(group(" ".join(path(f"M{x} {y} q10 -10 20 0 q10 -10 20 0", fill="none", stroke="#6E7EA8", stroke_width="4",
                                 stroke_linecap="round") for x, y in ((560, 380), (610, 350), (650, 400)))))
body.append("<!-- woods behind the palace -->")
body.append(path("M0 1080 Q120 940 260 1000 Q380 900 520 980 Q700 900 860 960 Q1020 890 1180 970 Q1340 900 1480 990 Q1560 940 1620 980 V1160 H0Z",
                 fill="url(#trees)"))

body.append("<!-- the palace: two wings, the main block, the central pavilion and its dome -->")
pal = []
for x0, x1 in ((150, 450), (1170, 1470)):
    pal.append(rect(x0, 800, x1 - x0, 300, "url(#wall)"))
    pal.append(path(f"M{x0 - 10} 800 L{x0 + 30} 730 H{x1 - 30} L{x1 + 10} 800Z", fill="url(#roof)"))
    pal.append(rect(x0 - 10, 796, x1 - x0 + 20, 12, "#E9DCC6"))
    for cx in range(x0 + 34, x1 - 40, 66):
        pal.append(window(cx, 840, 38, 90))
        pal.append(window(cx, 980, 38, 100))
    pal.append(rect(x0 + 40, 700, 26, 40, "#9A8A76") + rect(x1 - 66, 700, 26, 40, "#9A8A76"))
pal.append(rect(450, 700, 720, 400, "url(#wall)"))
pal.append(path("M440 700 L490 610 H1130 L1180 700Z", fill="url(#roof)"))
pal.append(rect(440, 694, 740, 14, "#E9DCC6"))
for cx in list(range(476, 640, 62)) + list(range(996, 1150, 62)):
    pal.append(window(cx, 740, 40, 110))
    pal.append(window(cx, 900, 40, 120))
# central pavilion with a pediment, columns and the dome
pal.append(rect(640, 620, 340, 480, "#FBF3E6"))
pal.append(path("M620 628 L810 520 L1000 628Z", fill="#F6ECDD", stroke="#E0CDA8", stroke_width="6"))
pal.append(path("M770 600 l14 -40 l26 28 l26 -28 l14 40z", fill="url(#gold)"))
pal.append(path("M690 560 Q810 360 930 560Z", fill="url(#dome)"))
for dx in (-70, -24, 24, 70):
    pal.append(line(f"M{810 + dx * 0.1} 464 Q{810 + dx * 0.9} 490 {810 + dx * 1.5} 556", "#E0B24A", 3, opacity="0.8"))
pal.append(rect(684, 552, 252, 18, "#E9DCC6", rx="6"))
pal.append(rect(798, 424, 24, 40, "url(#gold)") + circle(810, 416, 12, "url(#gold)"))
pal.append(flag(810, 404, 110))
for cx in (670, 740, 880, 950):
    pal.append(rect(cx - 12, 660, 24, 360, "#FFFFFF") + rect(cx - 18, 650, 36, 16, "#E9DCC6") + rect(cx - 18, 1014, 36, 16, "#E9DCC6"))
pal.append(window(770, 680, 80, 170))
pal.append(path("M760 1100 V960 a50 50 0 0 1 100 0 V1100Z", fill="#6B4A32") +
           path("M770 1100 V962 a40 40 0 0 1 80 0 V1100Z", fill="#8A5E40") + line("M810 930 V1100", "#5A3E2A", 4))
pal.append(rect(700, 1090, 220, 16, "#E9DCC6") + rect(680, 1104, 260, 16, "#DDCBAA"))
for x, fl in ((170, 1), (430, -1), (1190, 1), (1450, -1)):
    pal.append(flag(x, 730, 110, fl))
body.append(group("\n".join(pal)))

body.append("<!-- the courtyard: lawns, the gravel drive, clipped yews -->")
body.append(rect(0, 1100, W, 820, "url(#lawn)"))
body.append(path("M740 1120 H880 L1330 1920 H290Z", fill="url(#gravel)"))
body.append(path("M740 1120 H880 L900 1160 H720Z", fill="#D8C29E", opacity="0.6"))
for y, s, dx in ((1190, 0.42, 120), (1320, 0.62, 230), (1560, 0.95, 420)):
    body.append(cone(810 - dx - 40 * s, y, s) + cone(810 + dx + 40 * s, y, s))
body.append(group(" ".join(circle(x, y, r, c) for x, y, r, c in
                           ((120, 1400, 16, "#F48FB1"), (160, 1420, 12, "#FFFFFF"), (90, 1450, 14, "#F06292"),
                            (1500, 1400, 16, "#F48FB1"), (1540, 1440, 12, "#FFFFFF"), (1460, 1450, 14, "#F06292"),
                            (200, 1700, 18, "#F48FB1"), (1420, 1700, 18, "#F48FB1")))))

body.append("<!-- the gates standing open, between two stone pillars -->")
body.append(pillar(230, 840, 1760) + pillar(1260, 840, 1760))
body.append(gate_leaf(230, 20, 900, 760, 1720, 1860))
body.append(gate_leaf(1390, 1600, 900, 760, 1720, 1860))
for x in (295, 1325):
    body.append(rect(x - 26, 1000, 52, 80, "#1F2140", rx="8") + rect(x - 18, 1010, 36, 60, "#FFE6A8", rx="6") +
                path(f"M{x - 30} 1000 l30 -30 l30 30z", fill="#1F2140") + line(f"M{x} 1080 V1110", "#1F2140", 8))

write("palace_gate", defs, "\n".join(body), "Belcourt palace seen through its open gates on a summer morning")
