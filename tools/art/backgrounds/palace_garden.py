"""The rose garden of Belcourt in the afternoon: clipped hedges, a three-tiered
fountain, the swan pond, rose bushes along the gravel walk and the palace beyond."""
from bgkit import *


def rose_bush(x, y, s, colours):
    out = [ellipse(x, y + 8 * s, 120 * s, 22 * s, "#4F7A42", opacity="0.3"),
           path(f"M{f(x - 120 * s)} {f(y)} Q{f(x - 130 * s)} {f(y - 120 * s)} {f(x - 40 * s)} {f(y - 140 * s)} "
                f"Q{f(x)} {f(y - 200 * s)} {f(x + 50 * s)} {f(y - 140 * s)} Q{f(x + 140 * s)} {f(y - 120 * s)} {f(x + 120 * s)} {f(y)}Z",
                fill="url(#leaf)")]
    spots = ((-80, -60), (-40, -110), (0, -150), (40, -100), (80, -60), (-20, -60), (60, -130), (-70, -110), (20, -40))
    for i, (dx, dy) in enumerate(spots):
        c = colours[i % len(colours)]
        out.append(circle(x + dx * s, y + dy * s, 15 * s, c) + circle(x + dx * s - 3 * s, y + dy * s - 3 * s, 6 * s, "#FFFFFF", opacity="0.35"))
    return "\n".join(out)


def swan(x, y, s=1.0, flip=1):
    return (ellipse(x, y + 6 * s, 60 * s, 10 * s, "#7FB3D8", opacity="0.5") +
            path(f"M{f(x - 50 * s * flip)} {f(y)} Q{f(x - 40 * s * flip)} {f(y - 40 * s)} {f(x + 10 * s * flip)} {f(y - 36 * s)} "
                 f"Q{f(x + 40 * s * flip)} {f(y - 34 * s)} {f(x + 50 * s * flip)} {f(y)}Z", fill="#FFFFFF") +
            path(f"M{f(x + 24 * s * flip)} {f(y - 30 * s)} Q{f(x + 50 * s * flip)} {f(y - 70 * s)} {f(x + 30 * s * flip)} {f(y - 100 * s)} "
                 f"Q{f(x + 20 * s * flip)} {f(y - 110 * s)} {f(x + 12 * s * flip)} {f(y - 96 * s)}",
                 fill="none", stroke="#FFFFFF", stroke_width=f(12 * s), stroke_linecap="round") +
            path(f"M{f(x + 12 * s * flip)} {f(y - 100 * s)} l{f(-16 * s * flip)} {f(6 * s)} l{f(14 * s * flip)} {f(4 * s)}z", fill="#F5A623") +
            circle(x + 20 * s * flip, y - 100 * s, 2.5 * s, "#2B1B3D") +
            path(f"M{f(x - 30 * s * flip)} {f(y - 14 * s)} Q{f(x)} {f(y - 30 * s)} {f(x + 20 * s * flip)} {f(y - 12 * s)}",
                 fill="none", stroke="#E3E8F2", stroke_width=f(4 * s)))


def fountain(cx, base):
    out = [ellipse(cx, base, 300, 60, "#E2D2B6"), ellipse(cx, base - 14, 286, 52, "url(#water)"),
           ellipse(cx, base - 20, 250, 38, "#FFFFFF", opacity="0.15"),
           rect(cx - 26, base - 260, 52, 250, "url(#stone)"),
           ellipse(cx, base - 250, 150, 30, "#E2D2B6"), ellipse(cx, base - 258, 140, 24, "url(#water)"),
           rect(cx - 16, base - 400, 32, 150, "url(#stone)"),
           ellipse(cx, base - 390, 80, 18, "#E2D2B6"), ellipse(cx, base - 395, 72, 13, "url(#water)"),
           rect(cx - 10, base - 470, 20, 80, "url(#stone)"), circle(cx, base - 478, 16, "url(#gold)")]
    # the water falling from each basin, and the jet on top
    for w, y0, y1 in ((80, base - 395, base - 258), (150, base - 258, base - 20)):
        for side in (-1, 1):
            out.append(path(f"M{f(cx + side * (w - 10))} {f(y0)} Q{f(cx + side * (w + 40))} {f(y0 + 10)} {f(cx + side * (w + 30))} {f(y1)}",
                            fill="none", stroke="#DDF0FF", stroke_width="8", stroke_linecap="round", opacity="0.85"))
    out.append(path(f"M{cx} {base - 494} Q{cx - 60} {base - 600} {cx - 90} {base - 420} M{cx} {base - 494} Q{cx + 60} {base - 600} {cx + 90} {base - 420}",
                    fill="none", stroke="#DDF0FF", stroke_width="6", stroke_linecap="round", opacity="0.9"))
    for dx, dy in ((-120, -40), (110, -30), (-60, -20), (40, -10)):
        out.append(circle(cx + dx, base + dy, 6, "#FFFFFF", opacity="0.8"))
    return "\n".join(out)


defs = "\n".join([
    lin("sky", [(0, "#8EC3F2"), (0.7, "#D6E8F8"), (1, "#FCE6CF")]),
    lin("wall", [(0, "#FBF3E6"), (1, "#EADCC3")]),
    lin("roof", [(0, "#7486B4"), (1, "#55658F")]),
    lin("hedge", [(0, "#5E9A52"), (1, "#3F7440")]),
    lin("leaf", [(0, "#6FAF5E"), (1, "#3F7440")]),
    lin("lawn", [(0, "#A8D48A"), (1, "#6FA65A")]),
    lin("gravel", [(0, "#F1E6D0"), (1, "#E0CBA8")]),
    lin("water", [(0, "#9FD3F2"), (1, "#5FA8D8")]),
    lin("pond", [(0, "#8CC8EC"), (1, "#4F95C8")]),
    lin("stone", [(0, "#F4E9D6"), (1, "#D9C7A8")], 0, 0, 1, 0),
    lin("gold", [(0, "#C8902E"), (0.5, "#FFE08A"), (1, "#C8902E")], 0, 0, 1, 0),
    lin("trees", [(0, "#8DBA86"), (1, "#6E9E70")]),
])

body = ["<!-- sky and the palace far across the garden -->",
        rect(0, 0, W, 1000, "url(#sky)"),
        cloud(200, 260, 2.0) + cloud(900, 180, 1.5, opacity=0.85) + cloud(1250, 380, 1.8),
        path("M0 820 Q140 700 300 760 Q420 680 560 740 Q700 690 820 730 Q960 660 1100 720 Q1260 650 1400 740 Q1520 690 1620 720 V1000 H0Z",
             fill="url(#trees)")]
pal = [rect(300, 700, 1020, 220, "url(#wall)"), path("M290 700 L330 640 H1290 L1330 700Z", fill="url(#roof)"),
       rect(700, 600, 220, 320, "#FBF3E6"), path("M720 600 Q810 460 900 600Z", fill="#7486B4"), circle(810, 520, 8, "url(#gold)")]
for x in range(330, 1300, 48):
    if 700 < x < 920:
        continue
    pal.append(rect(x, 730, 22, 50, "#9EC0E6", rx="10") + rect(x, 820, 22, 60, "#9EC0E6", rx="10"))
for x in (740, 790, 840):
    pal.append(rect(x, 640, 36, 90, "#9EC0E6", rx="18") + rect(x, 780, 36, 110, "#9EC0E6", rx="18"))
body.append(group("\n".join(pal)))
body.append(rect(0, 560, W, 380, "#FFFFFF", opacity="0.12"))
body.append(path("M0 900 Q300 870 520 900 Q810 940 1100 900 Q1330 870 1620 900 V1000 H0Z", fill="#7FAF6E"))

body.append("<!-- lawns, the gravel walk and the low box hedges -->")
body.append(rect(0, 960, W, H - 960, "url(#lawn)"))
body.append(path("M700 960 H920 L1300 1920 H320Z", fill="url(#gravel)"))
body.append(path("M0 1000 H640 Q660 1000 650 1030 L560 1180 H0Z", fill="url(#hedge)"))
body.append(path("M1620 1000 H980 Q960 1000 970 1030 L1060 1180 H1620Z", fill="url(#hedge)"))
body.append(path("M0 1000 H640 Q660 1000 650 1030 L646 1036 H0Z", fill="#8DC47A", opacity="0.6"))
body.append(path("M1620 1000 H980 Q960 1000 970 1030 L974 1036 H1620Z", fill="#8DC47A", opacity="0.6"))

body.append("<!-- the swan pond on the left, behind the roses -->")
body.append(ellipse(230, 1300, 330, 90, "#E2D2B6") + ellipse(230, 1292, 316, 80, "url(#pond)") +
            ellipse(200, 1280, 220, 40, "#FFFFFF", opacity="0.15"))
body.append(swan(150, 1300, 0.9) + swan(330, 1320, 0.8, -1))
body.append(group(" ".join(ellipse(x, y, 30, 10, "#6FAF5E") for x, y in ((60, 1320), (420, 1280), (470, 1310)))))

body.append("<!-- the fountain in the middle of the walk -->")
body.append(fountain(810, 1380))

body.append("<!-- rose bushes and a bench along the walk -->")
body.append(rose_bush(1380, 1330, 0.9, ("#E0245E", "#F48FB1", "#FFFFFF")))
body.append(rose_bush(1540, 1420, 1.0, ("#F06292", "#FFFFFF", "#E0245E")))
body.append(rect(1080, 1360, 190, 22, "#B98A5A", rx="6") + rect(1080, 1330, 190, 14, "#C89A6A", rx="6") +
            rect(1090, 1380, 14, 50, "#8E6A46") + rect(1246, 1380, 14, 50, "#8E6A46"))
body.append(rose_bush(120, 1620, 1.3, ("#E0245E", "#F8BBD0", "#F06292")))
body.append(rose_bush(1500, 1680, 1.4, ("#F48FB1", "#E0245E", "#FFFFFF")))
body.append(rose_bush(420, 1800, 1.1, ("#F06292", "#FFFFFF")))
body.append(rose_bush(1200, 1820, 1.1, ("#E0245E", "#F8BBD0")))
body.append(group(" ".join(circle(x, y, 10, c, opacity="0.85") for x, y, c in
                           ((560, 1500, "#F48FB1"), (1060, 1560, "#FFFFFF"), (600, 1660, "#F06292"), (1020, 1720, "#F8BBD0")))))

write("palace_garden", defs, "\n".join(body), "the rose garden of Belcourt: fountain, swan pond, roses, the palace beyond")
