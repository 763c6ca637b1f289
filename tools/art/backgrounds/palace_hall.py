"""The Hall of Mirrors at Belcourt: a painted sky on the ceiling, tall arched windows
and mirrors in gold frames, three crystal chandeliers and a marble floor."""
from bgkit import *

VP = (810, 980)        # where the floor's lines meet
FLOOR = 1250           # top of the floor (the foot of the back wall)


def arch(cx, top, w, h, kind):
    x, r = cx - w / 2, w / 2
    out = [path(f"M{f(x - 18)} {f(top + h + 10)} V{f(top + r)} a{f(r + 18)} {f(r + 18)} 0 0 1 {f(w + 36)} 0 V{f(top + h + 10)}Z",
                fill="url(#gold)")]
    inner = f"M{f(x)} {f(top + h)} V{f(top + r)} a{f(r)} {f(r)} 0 0 1 {f(w)} 0 V{f(top + h)}Z"
    if kind == "window":
        out.append(path(inner, fill="url(#pane)"))
        out.append(cloud(cx - 70, top + 330, 0.9, opacity=0.8))
        out.append(path(f"M{f(x)} {f(top + h - 120)} Q{f(cx)} {f(top + h - 170)} {f(x + w)} {f(top + h - 130)} V{f(top + h)} H{f(x)}Z",
                        fill="#8DBA86"))
        for yy in range(int(top + 120), int(top + h), 120):
            out.append(line(f"M{f(x)} {yy} H{f(x + w)}", "#F6E7C6", 5))
        out.append(line(f"M{f(cx)} {f(top + 8)} V{f(top + h)}", "#F6E7C6", 6))
    else:
        out.append(path(inner, fill="url(#mirror)"))
        out.append(path(f"M{f(x + 30)} {f(top + h - 60)} L{f(x + 110)} {f(top + 160)} L{f(x + 150)} {f(top + 160)} L{f(x + 70)} {f(top + h - 60)}Z",
                        fill="#FFFFFF", opacity="0.3"))
        out.append(path(f"M{f(x + 130)} {f(top + h - 60)} L{f(x + 190)} {f(top + 300)} L{f(x + 206)} {f(top + 300)} L{f(x + 146)} {f(top + h - 60)}Z",
                        fill="#FFFFFF", opacity="0.22"))
        # the chandeliers' lights caught in the glass
        out.append(circle(cx + 30, top + 260, 14, "#FFF3C4", opacity="0.8") + circle(cx - 40, top + 320, 9, "#FFF3C4", opacity="0.6"))
    out.append(path(f"M{f(cx - 30)} {f(top - 34)} q30 -40 60 0 q-30 14 -60 0z", fill="url(#gold)"))
    return "\n".join(out)


def chandelier(cx, top, s=1.0):
    out = [line(f"M{cx} 0 V{f(top)}", "#B88A34", 5 * s)]
    y = top
    out.append(circle(cx, y + 160 * s, 230 * s, "url(#glow)"))
    # two tiers of arms holding candles, with crystal drops
    for tier, (ry, span, n) in enumerate(((y + 110 * s, 150 * s, 7), (y + 190 * s, 210 * s, 9))):
        out.append(ellipse(cx, ry, span, 26 * s, "none", stroke="url(#gold)", stroke_width=f(9 * s)))
        for i in range(n):
            t = i / (n - 1)
            x = cx - span + 2 * span * t
            dy = 26 * s * (1 - (2 * t - 1) ** 2) ** 0.5
            out.append(rect(x - 6 * s, ry - dy - 44 * s, 12 * s, 40 * s, "#FFF8EC", rx=f(3 * s)))
            out.append(ellipse(x, ry - dy - 56 * s, 8 * s, 13 * s, "#FFD36E"))
            out.append(ellipse(x, ry - dy - 58 * s, 4 * s, 7 * s, "#FFF8E0"))
            out.append(path(f"M{f(x)} {f(ry + dy + 6 * s)} l{f(-8 * s)} {f(22 * s)} l{f(8 * s)} {f(20 * s)} l{f(8 * s)} {f(-20 * s)}z",
                            fill="#E8F1FF", opacity="0.85"))
    out.append(path(f"M{f(cx - 40 * s)} {f(y + 40 * s)} Q{f(cx)} {f(y + 330 * s)} {f(cx + 40 * s)} {f(y + 40 * s)}Z", fill="url(#gold)"))
    out.append(circle(cx, y + 250 * s, 18 * s, "url(#gold)") +
               path(f"M{f(cx)} {f(y + 266 * s)} l{f(-14 * s)} {f(36 * s)} l{f(14 * s)} {f(30 * s)} l{f(14 * s)} {f(-30 * s)}z",
                    fill="#E8F1FF"))
    return "\n".join(out)


def console(cx):
    """A gilded side table with a vase of roses, against the wall."""
    y = FLOOR
    out = [rect(cx - 90, y - 150, 180, 20, "url(#gold)", rx="6"),
           path(f"M{cx - 80} {y - 130} Q{cx - 90} {y - 60} {cx - 70} {y} M{cx + 80} {y - 130} Q{cx + 90} {y - 60} {cx + 70} {y}",
                fill="none", stroke="url(#gold)", stroke_width="10", stroke_linecap="round"),
           path(f"M{cx - 30} {y - 150} Q{cx - 40} {y - 210} {cx - 16} {y - 240} H{cx + 16} Q{cx + 40} {y - 210} {cx + 30} {y - 150}Z",
                fill="#F3F0FA", stroke="#B8BECC", stroke_width="3")]
    for dx, dy, c in ((-40, -290, "#E0245E"), (0, -310, "#F06292"), (38, -286, "#E0245E"), (-18, -262, "#F8BBD0"),
                      (22, -262, "#F48FB1"), (-56, -250, "#6FA65A"), (58, -250, "#6FA65A")):
        out.append(circle(cx + dx, y + dy, 22 if c != "#6FA65A" else 14, c))
    return "\n".join(out)


defs = "\n".join([
    lin("ceiling", [(0, "#7FB3E8"), (1, "#CFE3F7")]),
    lin("wall", [(0, "#FBF1DE"), (1, "#EEDDBD")]),
    lin("gold", [(0, "#C8902E"), (0.5, "#FFE08A"), (1, "#C8902E")], 0, 0, 1, 0),
    lin("goldV", [(0, "#FFE08A"), (1, "#B88A34")]),
    lin("pane", [(0, "#9CCBF5"), (0.7, "#DCEBF8"), (1, "#FBE3CC")]),
    lin("mirror", [(0, "#D8E0EE"), (0.5, "#B9C4D8"), (1, "#CBD3E2")], 0, 0, 1, 1),
    lin("floor", [(0, "#E9DFD0"), (1, "#F6EFE4")]),
    lin("carpet", [(0, "#B8204F"), (1, "#D6336C")]),
    rad("glow", [(0, "#FFF1C2", 0.55), (1, "#FFF1C2", 0)]),
    rad("haze", [(0, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)]),
])

body = ["<!-- the painted ceiling: a summer sky framed in gold -->",
        rect(0, 0, W, 470, "url(#ceiling)"),
        cloud(120, 250, 2.0) + cloud(620, 160, 1.5, opacity=0.85) + cloud(1000, 320, 2.2) + cloud(1380, 140, 1.4, opacity=0.8),
        sparkle(480, 110, 16, "#FFE08A") + sparkle(900, 90, 12, "#FFE08A") + sparkle(1260, 300, 14, "#FFE08A") + sparkle(300, 380, 10, "#FFE08A"),
        rect(0, 430, W, 50, "url(#goldV)"),
        group(" ".join(rect(x, 440, 40, 30, "#C8902E", rx="4") for x in range(10, W, 80))),
        rect(0, 478, W, 14, "#B88A34"),
        "<!-- the long wall: windows and mirrors in turn between gilded pilasters -->",
        rect(0, 492, W, FLOOR - 492, "url(#wall)")]
for i, cx in enumerate((190, 500, 810, 1120, 1430)):
    body.append(arch(cx, 600, 220, 560, "mirror" if i % 2 else "window"))
for x in (345, 655, 965, 1275, 30, 1590):
    body.append(rect(x - 22, 520, 44, FLOOR - 520, "#F6E7C6") + rect(x - 8, 560, 16, FLOOR - 600, "url(#gold)") +
                rect(x - 32, 510, 64, 24, "url(#gold)", rx="4"))
body.append(rect(0, FLOOR - 70, W, 70, "#E6D2AE") + rect(0, FLOOR - 74, W, 8, "url(#gold)"))
for cx in (345, 1275):
    body.append(console(cx))

body.append("<!-- the marble floor in perspective, with a rose carpet down the middle -->")
body.append(rect(0, FLOOR, W, H - FLOOR, "url(#floor)"))
fl = []
y, step = FLOOR, 22
while y < H:
    fl.append(line(f"M0 {f(y)} H{W}", "#D4C4AC", 3))
    step *= 1.32
    y += step
vx, vy = VP
for i in range(-14, 15):
    x_bottom = vx + i * 150
    x_top = vx + (x_bottom - vx) * (FLOOR - vy) / (H - vy)
    fl.append(line(f"M{f(x_top)} {FLOOR} L{f(x_bottom)} {H}", "#D4C4AC", 3))
body.append(group("\n".join(fl)))
body.append(path(f"M730 {FLOOR} H890 L1080 {H} H540Z", fill="url(#carpet)"))
body.append(line(f"M748 {FLOOR} L580 {H} M872 {FLOOR} L1040 {H}", "#FFD27A", 8))
body.append(ellipse(810, 1700, 700, 160, "url(#haze)"))

body.append("<!-- three crystal chandeliers -->")
body.append(chandelier(400, 120, 0.85) + chandelier(1220, 120, 0.85) + chandelier(810, 60, 1.0))

write("palace_hall", defs, "\n".join(body), "the Hall of Mirrors: painted sky, arched windows and mirrors, chandeliers, marble floor")
