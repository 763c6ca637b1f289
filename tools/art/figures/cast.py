"""Hair and clothes of the other characters (drawn facing right; their figures flip)."""
import hair_heroine as hh
from svgkit import *
from outfit_kit import *

PAL = {
    "ethan": dict(base="#8A4F2E", dark="#5A2E18", light="#B06A3E", sheen="#E6A474"),
    "leo": dict(base="#241D2C", dark="#0F0B14", light="#40364F", sheen="#8A7CA6"),
    "mia": dict(base="#B8462B", dark="#7A2616", light="#DB6A40", sheen="#FFB07A"),
    "ivy": dict(base="#C9C5D6", dark="#8F8AA3", light="#EEEBF5", sheen="#FFFFFF"),
}


def _use(c):
    hh.CUR.clear()
    hh.CUR.update(c)


# ---- Ethan --------------------------------------------------------------------------

def ethan_hair(c):
    _use(c)
    back = Part("hair_back", path(smooth([(404, 32), (506, 46), (560, 100), (576, 190), (566, 276), (530, 320), (400, 330),
                                          (276, 320), (242, 276), (232, 190), (248, 100), (304, 46)], k=0.9), fill="url(#ebd)"),
                hh._defs(c, "eb"), "short hair, the part behind the head")
    pts = [(280, 296, True), (266, 236), (258, 168), (276, 100), (330, 50), (420, 24), (500, 28), (552, 66),
           (576, 130), (578, 210), (570, 276, True), (552, 240), (546, 196), (528, 150, True), (504, 128),
           (486, 158, True), (470, 120), (436, 134, True), (410, 106), (372, 116), (336, 134, True), (316, 130),
           (296, 176), (294, 240)]
    out = [path(smooth(pts, k=0.95), fill="url(#efg)")]
    out.append(hh._sheen("ef", "M292 104 Q400 30 540 80 Z", 12))
    out.append(hh._strands(c, ["M424 30 Q390 70 344 130", "M436 30 Q468 70 484 150", "M396 36 Q356 66 324 128",
                               "M480 38 Q526 80 526 146", "M278 150 Q270 220 282 286"]))
    out.append(hh._strands({"dark": c["sheen"]}, ["M356 66 Q330 90 318 120", "M470 48 Q500 64 514 92"], 0.5, 4))
    front = Part("hair_front", "\n".join(out), hh._defs(c, "ef"), "short hair swept up from the forehead")
    return back, front


def _shirt(b, fill, top=None, y_bottom=900, grow=3):
    top = top or [(0, 500, True), (30, 470), (48, 450, True), (100, 468), (168, 480), (214, 500)]
    return path(smooth(torso_panel(b, top, y_bottom, grow=grow, bottom_curve=4), k=0.8), fill=fill)


def _trousers(b, fill, seam="#2E2A3A", y_top=880):
    tr = [(0, y_top, True), (side_at(b, y_top, 3), y_top), (side_at(b, 980, 4), 980), (side_at(b, 1060, 4), 1060),
          (side_at(b, 1160, 4), 1160), (side_at(b, 1260, 4), 1260), (side_at(b, 1380, 4), 1380),
          (side_at(b, 1500, 4), 1500), (4, 1500, True), (0, 1256, True)]
    return (path(smooth(sym(tr), k=0.8), fill=fill) + stroke("M400 1262 L400 1500", seam, 3, 0.6) +
            both(stroke("M470 900 Q480 1000 470 1060", seam, 3, 0.4)))


def _collar(fill, line):
    return (both(path("M448 446 L482 470 L466 520 L426 506 L410 470Z", fill=fill)) +
            both(stroke("M448 446 L482 470 L466 520", line, 2.5, 0.5)))


def ethan_outfits(b):
    defs = (lin("sh", 0, 0, 0, 1, [(0, "#BFD6EE"), (1, "#9DBDE0")]) + lin("shS", 0, 0, 1, 0, [(0, "#BFD6EE"), (1, "#8DB0D6")]) +
            lin("ap", 0, 0, 0, 1, [(0, "#467A6F"), (1, "#2F5E55")]) + lin("tr", 0, 0, 0, 1, [(0, "#4A4458"), (1, "#36314A")]) +
            lin("jk", 0, 0, 0, 1, [(0, "#D49A62"), (1, "#B7794A")]) + lin("jkS", 0, 0, 1, 0, [(0, "#D9A46E"), (1, "#A86C40")]) +
            lin("jn", 0, 0, 0, 1, [(0, "#55709E"), (1, "#3F5884")]) + lin("te", 0, 0, 0, 1, [(0, "#FFFFFF"), (1, "#ECE6EE")]) +
            lin("su", 0, 0, 0, 1, [(0, "#333C6E"), (1, "#222A52")]) + lin("suS", 0, 0, 1, 0, [(0, "#3A4478"), (1, "#1E2548")]))
    # 1: shirt with rolled sleeves under a café apron
    o1 = [_trousers(b, "url(#tr)"), _shirt(b, "url(#sh)"), _collar("#CFE0F2", "#7E9CC2")]
    o1.append(both(sleeve(b, 820, "url(#shS)", grow=6, shade="#7E9CC2")))
    o1.append(both(stroke(f"M{fmt(interp(b['arm_inner'], 800) - 8)} 806 L{fmt(interp(b['arm_outer'], 800) + 8)} 800", "#CFE0F2", 26, 1, cap="round")))
    ap = [(0, 600, True), (70, 598), (92, 620), (side_at(b, 820, -6), 820), (side_at(b, 900, -2), 900),
          (side_at(b, 1060, 2), 1060), (side_at(b, 1260, 6), 1260), (side_at(b, 1400, 8), 1400, True), (0, 1410, True)]
    o1.append(path(smooth(sym(ap), k=0.6), fill="url(#ap)"))
    o1.append(both(stroke("M470 600 L446 452", "#C9875F", 12)))          # neck strap
    o1.append(stroke("M288 880 Q400 892 512 880", "#C9875F", 12))        # waist tie
    o1.append(both(path("M512 884 q30 20 22 70 l-12 0 q6 -40 -22 -62z", fill="#C9875F")))
    o1.append('<rect x="346" y="940" width="108" height="76" rx="10" fill="#2A524A"/>')
    o1.append('<rect x="364" y="924" width="8" height="34" rx="4" fill="#FFC94D"/><rect x="378" y="928" width="8" height="30" rx="4" fill="#FFF8F0"/>')
    o1.append(circle(460, 660, 16, "#FFF8F0") +
              path("M460 670 q-10 -6 -10 -12 q0 -6 5 -6 q3 0 5 3 q2 -3 5 -3 q5 0 5 6 q0 6 -10 12z", fill="#C2185B"))
    o1.append(stroke("M330 1100 Q400 1120 470 1100", "#24473F", 4, 0.4))
    outfit1 = Part("outfit1", "\n".join(o1), defs, "light blue shirt, sleeves rolled, under a green café apron")
    # 2: suede jacket over a white tee, jeans
    o2 = [_trousers(b, "url(#jn)", "#2E4470"), _shirt(b, "url(#te)", [(0, 470, True), (36, 462), (52, 448, True), (100, 468), (168, 480), (214, 500)])]
    o2.append(stroke("M352 452 Q400 486 448 452", "#D9CFE0", 6))
    jk = torso_panel(b, [(52, 450), (104, 468), (172, 480), (218, 500)], 1060, grow=12, bottom_curve=-6)
    o2.append(f'<clipPath id="jo"><path d="M0 0 H800 V1500 H0Z M400 470 L458 520 L470 1080 L330 1080 L342 520Z" clip-rule="evenodd"/></clipPath>')
    o2.append(f'<g clip-path="url(#jo)">{path(smooth(jk, k=0.8), fill="url(#jk)")}</g>')
    o2.append(both(path("M452 448 L500 476 L520 560 L486 610 L462 640 L458 520Z", fill="#A86C40")))   # lapels
    o2.append(both(stroke("M462 640 L470 1060", "#8E5A34", 4, 0.5)))
    o2.append(both(stroke("M490 900 L560 896", "#8E5A34", 4, 0.6)))
    o2.append(both(sleeve(b, 1120, "url(#jkS)", grow=9, hem=10, hem_color="#A86C40", shade="#8E5A34")))
    outfit2 = Part("outfit2", "\n".join(o2), defs, "caramel suede jacket over a white tee, jeans")
    # 3: a midnight suit with a berry tie for the gala
    o3 = [_trousers(b, "url(#su)", "#161B38"), _shirt(b, "url(#te)", [(0, 480, True), (24, 450, True), (100, 468), (168, 480), (214, 500)])]
    o3.append(_collar("#FFFFFF", "#B8B0C4"))
    o3.append(path("M392 500 L408 500 L420 520 L412 760 L400 780 L388 760 L380 520Z", fill="#C2185B"))
    o3.append(path("M390 478 L410 478 L416 502 L384 502Z", fill="#9C1249"))
    jk3 = torso_panel(b, [(40, 450), (100, 468), (170, 480), (216, 500)], 1070, grow=12, bottom_curve=-4)
    o3.append(f'<clipPath id="so"><path d="M0 0 H800 V1500 H0Z M400 490 L444 560 L446 840 L400 900 L354 840 L356 560Z" clip-rule="evenodd"/></clipPath>')
    o3.append(f'<g clip-path="url(#so)">{path(smooth(jk3, k=0.8), fill="url(#su)")}</g>')
    o3.append(both(path("M446 452 L484 478 L500 590 L466 640 L446 840 L440 620 L420 520Z", fill="#1A2046")))
    o3.append(both(stroke("M450 456 L496 594 L466 640", "#8E96C8", 2, 0.6)))
    o3.append(circle(404, 880, 7, "#1A2046") + circle(404, 960, 7, "#1A2046"))
    o3.append(path("M500 640 l40 -4 l-6 26 l-30 4z", fill="#F8BBD0"))      # pocket square
    o3.append(both(sleeve(b, 1122, "url(#te)", grow=4)))
    o3.append(both(sleeve(b, 1104, "url(#suS)", grow=9, shade="#161B38")))
    outfit3 = Part("outfit3", "\n".join(o3), defs, "midnight suit, white shirt and a berry tie")
    return {"outfit1": outfit1, "outfit2": outfit2, "outfit3": outfit3, "outfit4": ethan_royal(b)}


def _gold_defs():
    return (lin("gd", 0, 0, 1, 0, [(0, "#C8902E"), (0.5, "#FFE08A"), (1, "#C8902E")]) +
            lin("gdV", 0, 0, 0, 1, [(0, "#FFE08A"), (1, "#D9A03C")]))


def _epaulette(x, y, fringe="#E0B24A"):
    """A gold shoulder board with a short fringe, centred on the shoulder at (x, y)."""
    out = [ellipse(x, y, 44, 17, "url(#gdV)", stroke="#B07A22", stroke_width="2")]
    for dx in range(-36, 40, 9):
        out.append(stroke(f"M{x + dx} {y + 10} Q{x + dx * 1.15} {y + 30} {x + dx * 1.2} {y + 42}", fringe, 5))
    out.append(ellipse(x, y - 2, 26, 7, "#FFF3C4", opacity="0.5"))
    return "\n".join(out)


def ethan_royal(b):
    """The crown prince's dress uniform: a midnight tunic with gold frogging and
    epaulettes, a rose sash with the star of the order, striped trousers."""
    defs = (_gold_defs() +
            lin("rn", 0, 0, 0, 1, [(0, "#27346E"), (1, "#18204A")]) + lin("rnS", 0, 0, 1, 0, [(0, "#2E3C7A"), (1, "#141B40")]) +
            lin("rt", 0, 0, 0, 1, [(0, "#232C5C"), (1, "#161C40")]) +
            lin("sa", 0, 0, 1, 1, [(0, "#F06A92"), (0.5, "#D6336C"), (1, "#A91E52")]))
    o = [_trousers(b, "url(#rt)", "#0E1330")]
    # the red stripe down the outside of each leg
    o.append(both(stroke(f"M{fmt(400 + side_at(b, 920, 1))} 920 L{fmt(400 + side_at(b, 1500, 1))} 1500", "#C2185B", 9)))
    tunic = torso_panel(b, [(0, 470, True), (44, 448), (104, 466), (172, 478), (220, 500)], 1050, grow=12, bottom_curve=-6)
    td = smooth(tunic, k=0.8)
    o.append(path(td, fill="url(#rn)"))
    o.append(f'<clipPath id="tun"><path d="{td}"/></clipPath>')
    # frogging: gold cords across the chest between two rows of buttons
    for y in (560, 630, 700, 770):
        o.append(stroke(f"M352 {y} Q400 {y + 10} 448 {y}", "url(#gd)", 6))
        o.append(circle(352, y, 7, "url(#gdV)") + circle(448, y, 7, "url(#gdV)"))
    o.append(stroke("M400 470 L400 1040", "#0E1330", 3, 0.6))
    # a gold belt under the sash
    by = 890
    o.append(path(f"M{fmt(400 - side_at(b, by, 13))} {by - 14} Q400 {by - 4} {fmt(400 + side_at(b, by, 13))} {by - 14} "
                  f"L{fmt(400 + side_at(b, by + 26, 13))} {by + 12} Q400 {by + 22} {fmt(400 - side_at(b, by + 26, 13))} {by + 12}Z",
                  fill="url(#gd)"))
    o.append(f'<rect x="382" y="{by - 12}" width="36" height="30" rx="5" fill="none" stroke="#8E5A1A" stroke-width="4"/>')
    # the sash from the right shoulder to the left hip, held by a rosette
    o.append(f'<g clip-path="url(#tun)"><path d="M470 440 L560 470 L330 1000 L250 960Z" fill="url(#sa)"/>'
             f'<path d="M470 440 L560 470 L548 498 L462 466Z" fill="#FFFFFF" opacity="0.18"/></g>')
    o.append(stroke("M484 452 L290 968", "#8E1442", 3, 0.4))
    # the star of the order where the sash crosses the hip
    o.append(path("M306 920 l10 22 l24 2 l-18 16 l6 24 l-22 -13 l-22 13 l6 -24 l-18 -16 l24 -2z", fill="url(#gdV)",
                  stroke="#B07A22", stroke_width="2"))
    o.append(circle(306, 946, 7, "#C2185B"))
    # standing collar with a gold edge
    o.append(path("M350 424 L450 424 L456 470 Q400 488 344 470Z", fill="#18204A"))
    o.append(stroke("M346 470 Q400 488 454 470", "url(#gd)", 5) + stroke("M350 426 L450 426", "url(#gd)", 4))
    o.append(both(stroke("M420 1000 Q470 1010 540 1000", "#0E1330", 4, 0.5)))
    # sleeves with gold cuffs, epaulettes on top
    o.append(both(sleeve(b, 1112, "url(#rnS)", grow=9, hem=16, hem_color="#E0B24A", shade="#0E1330")))
    o.append(both(stroke("M604 1076 L676 1072", "#FFE08A", 3, 0.8)))
    o.append(both(_epaulette(566, 484)))
    return Part("outfit4", "\n".join(o), defs, "the crown prince's dress uniform: midnight tunic, gold frogging, a rose sash")


# ---- Leo ----------------------------------------------------------------------------

def leo_hair(c):
    _use(c)
    back = Part("hair_back", path(smooth([(404, 22), (500, 30), (560, 70), (600, 130), (604, 230), (592, 330), (560, 400, True),
                                          (530, 350), (480, 380, True), (400, 350), (320, 380, True), (270, 350), (244, 400, True),
                                          (214, 330), (200, 230), (212, 130), (250, 70), (310, 30)], k=0.9), fill="url(#lbd)"),
                hh._defs(c, "lb"), "tousled hair, the part behind the head")
    # spiky, falling forward over the forehead
    pts = [(278, 300, True), (256, 240), (246, 170), (220, 150, True), (262, 118), (266, 70, True), (318, 74),
           (352, 24, True), (392, 50), (452, 12, True), (478, 52), (546, 40, True), (548, 86), (604, 104, True),
           (590, 150), (612, 196, True), (586, 210), (590, 290, True), (562, 250), (550, 214, True), (530, 198),
           (512, 212, True), (492, 170), (470, 206, True), (446, 164), (420, 200, True), (398, 160), (364, 196, True),
           (346, 160), (314, 204, True), (300, 178), (292, 240)]
    out = [path(smooth(pts, k=0.9), fill="url(#lfg)")]
    out.append(hh._sheen("lf", "M290 110 Q400 40 560 96 Q566 110 556 118Z", 12))
    out.append(hh._strands({"dark": c["dark"]}, ["M452 30 Q440 100 420 190", "M392 60 Q370 120 364 190",
                                                  "M500 60 Q506 130 492 166", "M320 100 Q300 150 314 200"], 0.6, 3))
    front = Part("hair_front", "\n".join(out), hh._defs(c, "lf"), "dark tousled hair falling over the forehead")
    return back, front


def leo_outfits(b):
    defs = (lin("lj", 0, 0, 0, 1, [(0, "#3A3344"), (1, "#1E1A26")]) + lin("ljS", 0, 0, 1, 0, [(0, "#4A4256"), (0.5, "#2E2838"), (1, "#1A1622")]) +
            lin("dj", 0, 0, 0, 1, [(0, "#3A4566"), (1, "#272F4A")]) + lin("te", 0, 0, 0, 1, [(0, "#FFFFFF"), (1, "#ECE6EE")]) +
            lin("hd", 0, 0, 0, 1, [(0, "#8A66CF"), (1, "#5B3F8C")]) + lin("hdS", 0, 0, 1, 0, [(0, "#9270D4"), (1, "#5B3F8C")]) +
            lin("bk", 0, 0, 0, 1, [(0, "#2A2530"), (1, "#17141C")]) +
            lin("vj", 0, 0, 0, 1, [(0, "#7E3AA8"), (1, "#4A1E6E")]) + lin("vjS", 0, 0, 1, 0, [(0, "#8A48B4"), (1, "#4A1E6E")]) +
            '<pattern id="sq" width="24" height="24" patternUnits="userSpaceOnUse"><circle cx="6" cy="6" r="2.2" fill="#FFE08A" opacity="0.75"/>'
            '<circle cx="18" cy="16" r="1.6" fill="#FFFFFF" opacity="0.5"/></pattern>')
    # 1: leather jacket over a white tee, dark jeans
    o1 = [_trousers(b, "url(#dj)", "#1A2036"), _shirt(b, "url(#te)", [(0, 468, True), (38, 460), (52, 448, True), (100, 468), (168, 480), (214, 500)])]
    o1.append(stroke("M352 452 Q400 484 448 452", "#D9CFE0", 6))
    o1.append(path("M382 560 l18 30 l18 -30 l-18 8z", fill="#C2185B"))   # a little print on the tee
    jk = torso_panel(b, [(52, 450), (104, 466), (172, 478), (220, 500)], 1020, grow=12, bottom_curve=-4)
    o1.append(f'<clipPath id="lo"><path d="M0 0 H800 V1500 H0Z M400 470 L452 520 L456 1040 L344 1040 L348 520Z" clip-rule="evenodd"/></clipPath>')
    o1.append(f'<g clip-path="url(#lo)">{path(smooth(jk, k=0.8), fill="url(#lj)")}</g>')
    o1.append(both(path("M452 446 L510 470 L536 570 L488 620 L456 660 L452 520Z", fill="#17141C")))
    o1.append(both(stroke("M456 452 L532 572 L456 660", "#6A6078", 2.5, 0.7)))
    o1.append(stroke("M456 660 L456 1020", "#C9C5D6", 4))                   # zip
    o1.append(both(stroke("M480 760 L540 740", "#C9C5D6", 3, 0.8)))         # chest zip
    o1.append(both(path("M460 990 L560 986 L560 1020 L460 1024Z", fill="#17141C")))   # waistband
    o1.append(both(sleeve(b, 1120, "url(#ljS)", grow=9, hem=12, hem_color="#17141C", shade="#0F0B14")))
    o1.append(both(stroke("M630 560 Q650 700 640 800", "#6A6078", 4, 0.5)))
    outfit1 = Part("outfit1", "\n".join(o1), defs, "black leather jacket, white tee, dark jeans")
    # 2: a plum hoodie
    o2 = [_trousers(b, "url(#dj)", "#1A2036")]
    hd = torso_panel(b, [(0, 484, True), (40, 470), (56, 450, True), (104, 466), (172, 478), (218, 500)], 1060, grow=14, bottom_curve=-2)
    o2.append(both(path("M438 448 Q500 420 540 460 Q520 500 470 486Z", fill="#4A3275")))    # the hood lying behind the neck
    o2.append(path(smooth(hd, k=0.8), fill="url(#hd)"))
    o2.append(stroke("M344 456 Q400 500 456 456", "#4A3275", 10))
    o2.append(both(stroke("M428 490 Q432 560 424 620", "#FFF8F0", 4)))
    o2.append(both(circle(424, 626, 5, "#FFF8F0")))
    o2.append(path("M320 860 L480 860 L510 980 L290 980Z", fill="#6A4AA6", opacity="0.8"))   # pocket
    o2.append(stroke("M290 1030 Q400 1046 510 1030", "#4A3275", 22, 1, cap="butt"))
    o2.append(both(sleeve(b, 1126, "url(#hdS)", grow=12, hem=16, hem_color="#4A3275", shade="#4A3275")))
    outfit2 = Part("outfit2", "\n".join(o2), defs, "plum hoodie with drawstrings, dark jeans")
    # 3: stage: a sequinned violet jacket over a black tee with a gold chain
    o3 = [_trousers(b, "url(#bk)", "#000000"), _shirt(b, "url(#bk)", [(0, 476, True), (40, 462), (52, 448, True), (100, 468), (168, 480), (214, 500)])]
    o3.append(stroke("M360 480 Q400 600 440 480", "#FFC94D", 3))
    jk3 = torso_panel(b, [(52, 450), (104, 466), (172, 478), (220, 500)], 1040, grow=12, bottom_curve=-4)
    o3.append(f'<clipPath id="vo"><path d="M0 0 H800 V1500 H0Z M400 470 L470 540 L476 1060 L324 1060 L330 540Z" clip-rule="evenodd"/></clipPath>')
    o3.append(f'<g clip-path="url(#vo)">{path(smooth(jk3, k=0.8), fill="url(#vj)")}{path(smooth(jk3, k=0.8), fill="url(#sq)")}</g>')
    o3.append(both(path("M452 446 L506 470 L530 580 L476 640 L470 540Z", fill="#2B1B3D")))
    o3.append(both(stroke("M456 450 L528 580 L476 640 L476 1040", "#FFC94D", 3)))
    o3.append(both(sleeve(b, 1110, "url(#vjS)", grow=9, hem=10, hem_color="#FFC94D")))
    outfit3 = Part("outfit3", "\n".join(o3), defs, "sequinned violet stage jacket with gold trim over black")
    return {"outfit1": outfit1, "outfit2": outfit2, "outfit3": outfit3, "outfit4": leo_guard(b)}


def leo_guard(b):
    """The captain of the royal guard: a black tunic with a crimson collar and cuffs,
    two rows of silver buttons, a silver cord from the shoulder, a sword belt."""
    defs = (lin("gk", 0, 0, 0, 1, [(0, "#2C2836"), (1, "#16131C")]) + lin("gkS", 0, 0, 1, 0, [(0, "#35303F"), (1, "#121017")]) +
            lin("gt", 0, 0, 0, 1, [(0, "#3A3646"), (1, "#25222E")]) +
            lin("sv", 0, 0, 1, 1, [(0, "#F4F6FA"), (0.5, "#B8BECC"), (1, "#7E8494")]) +
            lin("cr", 0, 0, 0, 1, [(0, "#C62848"), (1, "#8E1430")]))
    o = [_trousers(b, "url(#gt)", "#111016")]
    o.append(both(stroke(f"M{fmt(400 + side_at(b, 920, 1))} 920 L{fmt(400 + side_at(b, 1500, 1))} 1500", "#B3203F", 12)))
    tunic = torso_panel(b, [(0, 470, True), (44, 448), (104, 466), (172, 478), (220, 500)], 1070, grow=12, bottom_curve=-2)
    o.append(path(smooth(tunic, k=0.8), fill="url(#gk)"))
    # the plastron: a crimson panel down the front, edged in silver
    o.append(path("M352 486 Q400 500 448 486 L456 860 Q400 872 344 860Z", fill="url(#cr)"))
    o.append(stroke("M352 486 L344 860 M448 486 L456 860", "url(#sv)", 3, 0.8))
    for y in (540, 610, 680, 750, 820):
        o.append(circle(366, y, 8, "url(#sv)") + circle(434, y, 8, "url(#sv)"))
    # crimson standing collar with silver braid
    o.append(path("M350 424 L450 424 L456 472 Q400 490 344 472Z", fill="url(#cr)"))
    o.append(stroke("M346 472 Q400 490 454 472", "url(#sv)", 4) + stroke("M350 426 L450 426", "url(#sv)", 3))
    # the silver cord looping from the left shoulder across the chest
    o.append(stroke("M560 486 Q520 620 452 640", "url(#sv)", 6) + stroke("M566 500 Q540 680 456 720", "url(#sv)", 5))
    o.append(path("M448 636 l10 0 l-2 100 l-6 12 l-6 -12z", fill="url(#sv)"))
    # a black sword belt with a silver buckle, and the sword's hanger on the hip
    by = 900
    o.append(path(f"M{fmt(400 - side_at(b, by, 13))} {by - 16} Q400 {by - 6} {fmt(400 + side_at(b, by, 13))} {by - 16} "
                  f"L{fmt(400 + side_at(b, by + 28, 13))} {by + 12} Q400 {by + 22} {fmt(400 - side_at(b, by + 28, 13))} {by + 12}Z",
                  fill="#0E0C12"))
    o.append(f'<rect x="380" y="{by - 16}" width="40" height="34" rx="6" fill="url(#sv)"/>')
    o.append(f'<rect x="390" y="{by - 8}" width="20" height="18" rx="3" fill="#0E0C12"/>')
    o.append(path("M260 904 L246 1060 L262 1064 L278 908Z", fill="#0E0C12"))
    o.append(both(stroke("M420 1010 Q470 1020 540 1010", "#0A090D", 4, 0.6)))
    # long sleeves with crimson cuffs edged in silver, silver shoulder boards
    o.append(both(sleeve(b, 1112, "url(#gkS)", grow=9, hem=26, hem_color="#A11C3A", shade="#0A090D")))
    o.append(both(stroke("M600 1098 L678 1094", "url(#sv)", 3)))
    o.append(both(path("M530 470 L606 486 L604 508 L528 494Z", fill="url(#sv)")))
    return Part("outfit4", "\n".join(o), defs, "the guard captain's uniform: black tunic, crimson plastron, silver cord")


# ---- Mia ----------------------------------------------------------------------------

def mia_hair(c):
    _use(c)
    bo = [(404, 30), (508, 44), (572, 104), (600, 220), (606, 360), (596, 470), (560, 520), (404, 500),
          (248, 520), (212, 470), (200, 360), (206, 220), (232, 104), (300, 44)]
    back = Part("hair_back", path(hh._curl_blob(bo, 18), fill="url(#mbd)") +
                hh._curl_marks(c, [(228, 300), (580, 300), (240, 450), (566, 456), (268, 100), (540, 100)], 10),
                hh._defs(c, "mb"), "red curls, the part behind the head")
    fo = [(294, 430), (252, 360), (236, 260), (246, 166), (294, 90), (400, 50), (506, 76), (562, 156), (574, 260),
          (562, 360), (526, 430), (520, 330), (520, 226), (484, 168), (444, 176), (404, 150), (362, 170), (322, 180),
          (298, 246), (298, 350)]
    out = [path(hh._curl_blob(fo, 14), fill="url(#mfg)")]
    out.append(hh._sheen("mf", "M286 130 Q400 54 548 110 Q554 126 546 134Z", 10, True))
    out.append(hh._curl_marks(c, [(268, 270), (268, 380), (548, 260), (548, 380), (330, 110), (410, 84), (490, 106),
                                  (350, 156), (440, 160), (512, 190)], 10))
    front = Part("hair_front", "\n".join(out), hh._defs(c, "mf"), "red curls framing the face")
    return back, front


def mia_outfits(b):
    defs = (lin("sd", 0, 0, 0, 1, [(0, "#FFE08A"), (1, "#FFB870")]) +
            '<pattern id="fl" width="60" height="60" patternUnits="userSpaceOnUse">'
            '<g fill="#FFFFFF" opacity="0.85"><circle cx="14" cy="14" r="4"/><circle cx="8" cy="18" r="4"/><circle cx="20" cy="18" r="4"/>'
            '<circle cx="10" cy="24" r="4"/><circle cx="18" cy="24" r="4"/></g><circle cx="14" cy="20" r="3" fill="#F5A623"/>'
            '<circle cx="44" cy="46" r="3" fill="#EC407A" opacity="0.5"/></pattern>' +
            lin("sw", 0, 0, 0, 1, [(0, "#8EE0C6"), (1, "#4DD0A8")]) + lin("swS", 0, 0, 1, 0, [(0, "#9AE4CE"), (1, "#3FB892")]) +
            lin("dn", 0, 0, 0, 1, [(0, "#7FA2D9"), (1, "#5E7FBF")]))
    # 1: a butter-yellow sundress on thin straps
    sk = [(0, 850, True), (112, 848), (150, 930), (172, 1040), (180, 1160), (184, 1280), (188, 1380, True),
          (100, 1394), (0, 1398, True)]
    o1 = [path(smooth(sym(sk), k=0.8), fill="url(#sd)"), path(smooth(sym(sk), k=0.8), fill="url(#fl)")]
    bod = [(0, 600, True), (40, 580), (90, 568), (136, 582), (side_at(b, 690, 4), 690), (side_at(b, 752, 4), 752),
           (side_at(b, 850, 3), 850), (0, 858, True)]
    o1.append(path(smooth(sym(bod), k=0.8), fill="url(#sd)"))
    o1.append(path(smooth(sym(bod), k=0.8), fill="url(#fl)"))
    o1.append(stroke("M264 584 Q330 560 400 600 Q470 560 536 584", "#F5A623", 4))
    o1.append(both(stroke("M480 572 L466 450", "#F5A623", 5)))
    o1.append(stroke("M288 848 Q400 860 512 848", "#F5A623", 8))
    for x0, x1 in ((400, 400), (470, 500), (330, 300), (540, 570), (260, 230)):
        o1.append(stroke(f"M{x0} 880 Q{(x0 + x1) / 2} 1140 {x1} 1380", "#E8943A", 4, 0.3))
    outfit1 = Part("outfit1", "\n".join(o1), defs, "butter-yellow sundress with white flowers")
    # 2: a mint knit sweater over a denim skirt
    o2 = [path(smooth(sym([(0, 980, True), (150, 980), (172, 1060), (182, 1180), (186, 1260, True), (0, 1270, True)]), k=0.6), fill="url(#dn)")]
    o2.append(both(stroke("M420 1000 L424 1262", "#E8B04A", 2.5, 0.7, stroke_dasharray="7 6")))
    sw = torso_panel(b, [(0, 490, True), (34, 478), (50, 452, True), (94, 464), (148, 474), (186, 492)], 1050, grow=16, bottom_curve=4)
    o2.append(path(smooth(sw, k=0.8), fill="url(#sw)"))
    o2.append(stroke("M346 458 Q400 500 454 458", "#3FB892", 12))
    for x in range(300, 520, 26):
        o2.append(stroke(f"M{x} 520 Q{x + 6} 780 {x} 1030", "#3FB892", 3, 0.3))
    o2.append(stroke("M262 1034 Q400 1050 538 1034", "#3FB892", 18, 1, cap="butt"))
    o2.append(both(sleeve(b, 1124, "url(#swS)", grow=14, hem=18, hem_color="#3FB892", shade="#2E9A78")))
    outfit2 = Part("outfit2", "\n".join(o2), defs, "mint knit sweater and a denim skirt")
    return {"outfit1": outfit1, "outfit2": outfit2, "outfit3": mia_court(b)}


def _gown_outline(b, neck_y, flare=(8, 14, 30, 46)):
    """Right half of a floor-length gown from a straight neckline at neck_y: fitted to
    the waist, then a skirt that stays inside the hands and flares below them."""
    f1, f2, f3, f4 = flare
    return [(0, neck_y, True), (120, neck_y - 4), (136, neck_y + 30), (side_at(b, 690, 4), 690),
            (side_at(b, 752, 4), 752), (side_at(b, 850, 3), 850), (side_at(b, 925, 5), 925),
            (side_at(b, 1000, f1), 1000), (side_at(b, 1120, f2), 1120), (side_at(b, 1260, f2 + 6), 1260),
            (side_at(b, 1380, f3), 1380), (side_at(b, 1500, f4), 1500), (0, 1500, True)]


def mia_court(b):
    """A lady-in-waiting's court gown: emerald silk with a square neckline edged in
    lace, puffed sleeves, a gold girdle and a cream front panel embroidered in gold."""
    defs = (_gold_defs() +
            lin("em", 0, 0, 0, 1, [(0, "#2FA37F"), (0.5, "#1F7A5E"), (1, "#155A45")]) +
            lin("emS", 0, 0, 1, 0, [(0, "#3BB28C"), (1, "#17634C")]) +
            lin("cm", 0, 0, 0, 1, [(0, "#FFF8EC"), (1, "#F1E2C8")]) +
            '<pattern id="emb" width="54" height="64" patternUnits="userSpaceOnUse">'
            '<path d="M27 8 q8 10 0 20 q-8 -10 0 -20z M27 36 q8 10 0 20 q-8 -10 0 -20z" fill="#E0B24A" opacity="0.8"/>'
            '<circle cx="8" cy="32" r="3" fill="#E0B24A" opacity="0.7"/><circle cx="46" cy="32" r="3" fill="#E0B24A" opacity="0.7"/></pattern>')
    g = smooth(sym(_gown_outline(b, 528)), k=0.8)
    o = [path(g, fill="url(#em)")]
    # the cream front panel, widening to the hem
    o.append(path("M400 870 L450 870 Q470 1200 500 1500 L300 1500 Q330 1200 350 870Z", fill="url(#cm)"))
    o.append(path("M400 870 L450 870 Q470 1200 500 1500 L300 1500 Q330 1200 350 870Z", fill="url(#emb)"))
    o.append(stroke("M450 870 Q470 1200 500 1500 M350 870 Q330 1200 300 1500", "url(#gd)", 5))
    for x0, x1 in ((540, 580), (260, 220)):
        o.append(stroke(f"M{x0} 900 Q{(x0 + x1) / 2} 1200 {x1} 1496", "#0F4635", 4, 0.35))
    # the neckline: a lace edge along the square top
    o.append(stroke("M282 530 L518 530", "#FFF8EC", 12))
    for x in range(288, 516, 16):
        o.append(circle(x, 538, 5, "#FFF8EC"))
    # a gold girdle with a brooch
    o.append(path("M286 842 Q400 856 514 842 L516 872 Q400 886 284 872Z", fill="url(#gd)"))
    o.append(circle(400, 858, 14, "#1F7A5E", stroke="#FFE08A", stroke_width="4"))
    # puffed sleeves to the elbow with a lace frill
    o.append(both(sleeve(b, 760, "url(#emS)", grow=10, hem=10, hem_color="#FFF8EC", shade="#0F4635")))
    o.append(both(ellipse(586, 540, 48, 62, "url(#emS)")))
    o.append(both(stroke("M548 520 Q586 560 624 520", "#0F4635", 3, 0.4)))
    return Part("outfit3", "\n".join(o), defs, "emerald court gown with lace, puffed sleeves and an embroidered panel")


# ---- Ivy ----------------------------------------------------------------------------

def ivy_hair(c):
    _use(c)
    back = Part("hair_back", "\n".join([
        circle(436, 60, 52, "url(#ibd)"),
        stroke("M396 50 Q436 22 480 52", c["dark"], 3, 0.5), stroke("M394 76 Q436 44 486 76", c["dark"], 3, 0.45),
        hh._sheen("ib", "M400 36 Q436 14 476 32 Z", 10),
        path("M466 30 l40 -20 l7 10 l-40 20z", fill="#B39DDB"), circle(508, 12, 7, "#7E57C2"),
        path(smooth([(400, 44), (510, 60), (566, 130), (578, 230), (556, 300), (400, 320),
                     (244, 300), (222, 230), (234, 130), (290, 60)], k=0.9), fill="url(#ibd)")]),
        hh._defs(c, "ib"), "silver hair, the bun on the crown with a lavender pin")
    pts = [(262, 304, True), (238, 240), (242, 160), (288, 90), (368, 50), (450, 44), (528, 74),
           (570, 150), (578, 250), (566, 304, True), (546, 250), (530, 204), (480, 172), (430, 164), (380, 168),
           (320, 196), (286, 240)]
    out = [path(smooth(pts, k=0.95), fill="url(#ifg)")]
    out.append(hh._sheen("if", "M290 150 Q400 66 548 122 Q552 136 544 142Z", 12))
    out.append(hh._strands(c, ["M300 220 Q340 110 452 60", "M350 176 Q400 100 460 64", "M430 166 Q450 100 470 66",
                               "M530 210 Q530 120 476 70", "M566 260 Q566 150 490 76", "M262 280 Q250 200 300 120"], 0.5))
    front = Part("hair_front", "\n".join(out), hh._defs(c, "if"), "silver hair drawn back into a neat bun")
    return back, front


def ivy_glasses(f):
    (nx, ny), (fx, fy) = f["eye_near"], f["eye_far"]
    out = [ellipse(nx, ny + 2, 48, 38, "#FFFFFF", opacity="0.18", stroke="#C8963C", stroke_width="5"),
           ellipse(fx, fy + 2, 43, 37, "#FFFFFF", opacity="0.18", stroke="#C8963C", stroke_width="5"),
           stroke(f"M{nx + 46} {ny - 4} Q{(nx + fx) / 2} {ny - 16} {fx - 42} {fy - 4}", "#C8963C", 5),
           stroke(f"M{nx - 48} {ny - 4} L{nx - 74} {ny - 10}", "#C8963C", 5),
           stroke(f"M{nx - 24} {ny - 22} q16 -8 30 -4", "#FFFFFF", 4, 0.6),
           stroke(f"M{fx - 20} {fy - 22} q14 -8 28 -4", "#FFFFFF", 4, 0.6)]
    return Part("glasses", "\n".join(out), "", "round gold reading glasses")


def ivy_outfits(b):
    defs = (lin("cd", 0, 0, 0, 1, [(0, "#C4B0E6"), (1, "#9F86D0")]) + lin("cdS", 0, 0, 1, 0, [(0, "#C9B6E8"), (1, "#8C72C2")]) +
            lin("bz", 0, 0, 0, 1, [(0, "#FFFDF8"), (1, "#F1E6DA")]) + lin("ps", 0, 0, 0, 1, [(0, "#6E5A86"), (1, "#4A3A60")]))
    o = [path(smooth(sym([(0, 860, True), (114, 858), (side_at(b, 1000, 8), 1000), (side_at(b, 1120, 14), 1120),
                          (side_at(b, 1300, 22), 1300), (side_at(b, 1500, 30), 1500), (0, 1500, True)]), k=0.8), fill="url(#ps)")]
    for x in (330, 400, 470):
        o.append(stroke(f"M{x} 900 Q{x + (x - 400) * 0.2} 1200 {x + (x - 400) * 0.4} 1500", "#3A2C4E", 4, 0.35))
    o.append(path(smooth(torso_panel(b, [(0, 500, True), (26, 470), (42, 446, True), (80, 462), (138, 472), (178, 490)], 890, grow=3), k=0.8), fill="url(#bz)"))
    o.append(both(path("M400 500 Q430 470 444 446 Q470 470 460 500 Q430 516 400 500Z", fill="#FFFFFF", stroke="#D9C8B4", stroke_width="2")))
    cd = torso_panel(b, [(56, 452), (96, 464), (148, 474), (188, 492)], 1080, grow=14, bottom_curve=-4)
    o.append(f'<clipPath id="co"><path d="M0 0 H800 V1500 H0Z M400 480 L452 520 L470 1100 L330 1100 L348 520Z" clip-rule="evenodd"/></clipPath>')
    o.append(f'<g clip-path="url(#co)">{path(smooth(cd, k=0.8), fill="url(#cd)")}</g>')
    o.append(both(stroke("M454 470 L470 1080", "#8C72C2", 10)))
    for y in (640, 760, 880, 1000):
        o.append(circle(474, y, 7, "#FFF8F0", stroke="#8C72C2", stroke_width="2"))
    for x in range(490, 560, 18):
        o.append(stroke(f"M{x} 540 Q{x + 8} 800 {x + 4} 1070", "#8C72C2", 2.5, 0.35))
        o.append(stroke(f"M{800 - x} 540 Q{800 - x - 8} 800 {800 - x - 4} 1070", "#8C72C2", 2.5, 0.35))
    o.append(both(path("M476 900 L540 896 L542 960 L478 964Z", fill="#9F86D0", stroke="#8C72C2", stroke_width="3")))
    o.append(circle(430, 600, 12, "#FFC94D") + circle(430, 600, 6, "#E0245E"))   # brooch
    o.append(both(sleeve(b, 1118, "url(#cdS)", grow=12, hem=14, hem_color="#8C72C2", shade="#7A60B0")))
    return {"outfit1": Part("outfit1", "\n".join(o), defs, "lavender cardigan, cream blouse, plum skirt and a brooch"),
            "outfit2": ivy_steward(b)}


def ivy_steward(b):
    """The palace steward: a high-necked plum dress with long sleeves, a white lace
    collar and cuffs, and the household's keys on a silver chatelaine."""
    defs = (lin("pl", 0, 0, 0, 1, [(0, "#6A3F7E"), (1, "#3E2150")]) + lin("plS", 0, 0, 1, 0, [(0, "#76498C"), (1, "#3A1F4C")]) +
            lin("sv", 0, 0, 1, 1, [(0, "#F4F6FA"), (0.5, "#B8BECC"), (1, "#7E8494")]))
    d = [(0, 440, True), (34, 436), (48, 450), (96, 464), (148, 474), (186, 492), (side_at(b, 600, 4), 600),
         (side_at(b, 690, 4), 690), (side_at(b, 752, 4), 752), (side_at(b, 850, 3), 850), (side_at(b, 925, 5), 925),
         (side_at(b, 1000, 7), 1000), (side_at(b, 1120, 10), 1120), (side_at(b, 1260, 14), 1260),
         (side_at(b, 1380, 22), 1380), (side_at(b, 1500, 30), 1500), (0, 1500, True)]
    o = [path(smooth(sym(d), k=0.8), fill="url(#pl)")]
    for x in (330, 400, 470):
        o.append(stroke(f"M{x} 900 Q{x + (x - 400) * 0.2} 1200 {x + (x - 400) * 0.4} 1500", "#2A1538", 4, 0.4))
    # buttons down the bodice and a fine pleat at the waist
    for y in (520, 580, 640, 700, 760, 820):
        o.append(circle(400, y, 6, "#2A1538") + circle(399, y - 1, 2.5, "#9A7AB0"))
    o.append(stroke("M286 852 Q400 866 514 852", "#2A1538", 10))
    # the white lace collar
    o.append(path("M356 440 Q400 470 444 440 Q470 470 460 506 Q430 520 400 500 Q370 520 340 506 Q330 470 356 440Z",
                  fill="#FFFFFF", stroke="#DCD4E4", stroke_width="2"))
    o.append(circle(400, 498, 7, "#C8963C"))
    # the chatelaine: a chain from the waist with three keys
    o.append(stroke("M470 862 Q480 930 470 980", "url(#sv)", 4))
    for dx, dy, r in ((-14, 1000, 0), (6, 1010, 0), (22, 992, 0)):
        x = 470 + dx
        o.append(stroke(f"M470 976 L{x} {dy}", "url(#sv)", 2.5))
        o.append(circle(x, dy + 8, 8, "none", stroke="#B8BECC", stroke_width="4"))
        o.append(stroke(f"M{x} {dy + 16} L{x} {dy + 56} M{x} {dy + 46} l8 0 M{x} {dy + 54} l6 0", "#B8BECC", 4))
    # long sleeves with lace cuffs
    o.append(both(sleeve(b, 1116, "url(#plS)", grow=9, hem=14, hem_color="#FFFFFF", shade="#2A1538")))
    return Part("outfit2", "\n".join(o), defs, "the steward's high-necked plum dress with a lace collar and a chatelaine of keys")
