"""A guest bedroom in the palace on a summer morning: a canopy bed with two gift
boxes on it, a tall window onto the gardens, a dressing table with an oval mirror."""
from bgkit import *

FLOOR = 1380

defs = "\n".join([
    '<pattern id="damask" width="120" height="150" patternUnits="userSpaceOnUse">'
    '<path d="M60 20 q18 24 0 50 q-18 -26 0 -50z M60 70 q26 6 34 30 q-24 2 -34 -30z M60 70 q-26 6 -34 30 q24 2 34 -30z" '
    'fill="#E6C9D6" opacity="0.7"/><circle cx="0" cy="110" r="6" fill="#E6C9D6" opacity="0.6"/>'
    '<circle cx="120" cy="110" r="6" fill="#E6C9D6" opacity="0.6"/></pattern>',
    lin("paper", [(0, "#FBEFF3"), (1, "#F3DDE6")]),
    lin("wains", [(0, "#F6E7EE"), (1, "#E8D0DC")]),
    lin("gold", [(0, "#C8902E"), (0.5, "#FFE08A"), (1, "#C8902E")], 0, 0, 1, 0),
    lin("view", [(0, "#8EC3F2"), (0.55, "#DCEBF8"), (0.56, "#9CCB7A"), (1, "#6FA65A")]),
    lin("drape", [(0, "#F7A8C0"), (1, "#D9668C")], 0, 0, 1, 0),
    lin("drapeL", [(0, "#D9668C"), (1, "#F7A8C0")], 0, 0, 1, 0),
    lin("cover", [(0, "#F48FB1"), (1, "#D6336C")]),
    lin("sheet", [(0, "#FFFFFF"), (1, "#EEE6F0")]),
    lin("wood", [(0, "#C99476"), (1, "#A66F58")]),
    lin("beam", [(0, "#FFF6E0", 0.55), (1, "#FFF6E0", 0)]),
    rad("sunlit", [(0, "#FFF3D6", 0.6), (1, "#FFF3D6", 0)]),
    lin("mirror", [(0, "#E3E8F2"), (1, "#B9C4D8")], 0, 0, 1, 1),
])

body = ["<!-- walls: damask paper over a panelled wainscot, a gilded cornice -->",
        rect(0, 0, W, FLOOR, "url(#paper)"), rect(0, 0, W, FLOOR, "url(#damask)"),
        rect(0, 0, W, 90, "#EBD3DE"), rect(0, 86, W, 14, "url(#gold)"),
        rect(0, 1020, W, FLOOR - 1020, "url(#wains)"), rect(0, 1014, W, 12, "url(#gold)")]
for x in range(30, W, 270):
    body.append(rect(x, 1060, 220, FLOOR - 1100, "none", stroke="#D9B8C8", stroke_width="5", rx="10"))

body.append("<!-- the tall window onto the gardens, morning light falling in -->")
wx, wy, ww, wh = 1080, 300, 360, 860
body.append(rect(wx - 26, wy - 26, ww + 52, wh + 52, "#FFF8F0", rx="12"))
body.append(path(f"M{wx} {wy + wh} V{wy + 180} a180 180 0 0 1 {ww} 0 V{wy + wh}Z", fill="url(#view)"))
body.append(cloud(wx + 60, wy + 260, 0.9) + circle(wx + 270, wy + 170, 40, "#FFF8E6"))
body.append(path(f"M{wx} {wy + 530} Q{wx + 120} {wy + 470} {wx + 200} {wy + 520} Q{wx + 280} {wy + 480} {wx + ww} {wy + 520} V{wy + 560} H{wx}Z",
                 fill="#7FAF6E"))
body.append(ellipse(wx + 90, wy + 640, 36, 18, "#E2D2B6") + rect(wx + 84, wy + 590, 12, 50, "#E2D2B6"))
body.append(line(f"M{wx + ww / 2} {wy} V{wy + wh} M{wx} {wy + 420} H{wx + ww} M{wx} {wy + 660} H{wx + ww}", "#FFF8F0", 12))
body.append(path(f"M{wx - 60} 200 Q{wx - 20} 700 {wx - 90} {wy + wh + 60} H{wx + 30} Q{wx + 40} 600 {wx + 20} 200Z", fill="url(#drapeL)"))
body.append(path(f"M{wx + ww + 60} 200 Q{wx + ww + 20} 700 {wx + ww + 90} {wy + wh + 60} H{wx + ww - 30} Q{wx + ww - 40} 600 {wx + ww - 20} 200Z",
                 fill="url(#drape)"))
body.append(rect(wx - 100, 186, ww + 200, 24, "url(#gold)", rx="12"))
body.append(path(f"M{wx + 20} {wy + wh} L{wx + ww - 20} {wy + wh} L{wx + ww + 160} {H} L{wx - 260} {H}Z", fill="url(#beam)"))

body.append("<!-- the dressing table with its oval mirror -->")
body.append(ellipse(150, 760, 110, 150, "url(#gold)") + ellipse(150, 760, 92, 132, "url(#mirror)") +
            path("M100 700 L170 640 L190 660 L120 720Z", fill="#FFFFFF", opacity="0.35"))
body.append(rect(10, 960, 290, 30, "url(#gold)", rx="8") + rect(20, 990, 270, 160, "#FFF8F0", rx="8") +
            rect(40, 1010, 110, 50, "none", stroke="#D9B8C8", stroke_width="4", rx="6") +
            rect(160, 1010, 110, 50, "none", stroke="#D9B8C8", stroke_width="4", rx="6") +
            line("M40 1150 V1330 M270 1150 V1330", "url(#gold)", 12))
body.append(rect(60, 900, 36, 60, "#F8BBD0", rx="10") + circle(78, 894, 10, "#FFD27A") + rect(200, 920, 60, 40, "#E6C9D6", rx="8"))

body.append("<!-- the canopy bed -->")
body.append(path("M380 200 Q660 120 940 200 L920 240 Q660 170 400 240Z", fill="url(#gold)"))
body.append(path("M660 110 l-30 40 h60z", fill="url(#gold)") + circle(660, 100, 14, "#D6336C"))
body.append(path("M400 236 Q330 700 360 1330 H460 Q430 760 520 236Z", fill="url(#drapeL)", opacity="0.95"))
body.append(path("M920 236 Q990 700 960 1330 H860 Q890 760 800 236Z", fill="url(#drape)", opacity="0.95"))
body.append(path("M400 236 Q660 330 920 236 L920 262 Q660 360 400 262Z", fill="#F48FB1"))
body.append(path("M480 1000 V640 Q660 520 840 640 V1000Z", fill="#FFF8F0", stroke="url(#gold)", stroke_width="14"))
for x, y in ((560, 700), (660, 660), (760, 700), (560, 820), (660, 790), (760, 820), (610, 920), (710, 920)):
    body.append(circle(x, y, 6, "#E6C9D6"))
body.append(rect(430, 960, 460, 80, "url(#sheet)", rx="30"))
body.append(rect(470, 930, 160, 70, "#FFFFFF", rx="30") + rect(690, 930, 160, 70, "#FFFFFF", rx="30"))
body.append(path("M420 1040 H900 Q930 1040 930 1080 V1300 H390 V1080 Q390 1040 420 1040Z", fill="url(#cover)"))
body.append(path("M390 1120 Q660 1160 930 1120 V1300 H390Z", fill="#B8204F", opacity="0.35"))
body.append(rect(380, 1296, 560, 40, "url(#gold)", rx="10") + rect(392, 1330, 26, 60, "#B88A34") + rect(902, 1330, 26, 60, "#B88A34"))
body.append("<!-- two gift boxes on the bed: the household's, and one with a card -->")
body.append(rect(480, 1050, 180, 110, "#FFFFFF", rx="8") + rect(480, 1050, 180, 24, "#F3EDF5", rx="8") +
            rect(560, 1050, 20, 110, "#B39DDB") + path("M570 1050 q-40 -40 -60 -14 q20 20 60 14z M570 1050 q40 -40 60 -14 q-20 20 -60 14z", fill="#9575CD"))
body.append(rect(700, 1070, 170, 100, "#2B1B3D", rx="8") + rect(776, 1070, 18, 100, "#FFD27A") +
            path("M785 1070 q-40 -40 -60 -14 q20 20 60 14z M785 1070 q40 -40 60 -14 q-20 20 -60 14z", fill="#FFD27A") +
            rect(820, 1100, 60, 40, "#FFF8F0", rx="4", transform="rotate(12 850 1120)"))

body.append("<!-- the parquet floor and a round rug -->")
body.append(rect(0, FLOOR, W, H - FLOOR, "url(#wood)"))
for y in range(FLOOR + 50, H, 70):
    body.append(line(f"M0 {y} H{W}", "#98624E", 3, opacity="0.4"))
body.append(ellipse(700, 1640, 560, 150, "#F3DDE6") + ellipse(700, 1640, 500, 122, "none", stroke="#D6336C", stroke_width="6",
                                                               stroke_dasharray="18 14"))
body.append(ellipse(1200, 1500, 420, 160, "url(#sunlit)"))
body.append("<!-- a small chandelier -->")
body.append(line("M660 0 V60", "#B88A34", 4) + ellipse(660, 84, 70, 14, "none", stroke="url(#gold)", stroke_width="6") +
            group(" ".join(ellipse(x, 58, 6, 10, "#FFD36E") for x in (600, 630, 660, 690, 720))))

write("guest_room", defs, "\n".join(body), "a palace guest room in the morning: canopy bed with gift boxes, tall window, dressing table")
