"""The heroine's outfits (shared by every skin tone: they only cover the body layer)."""
from svgkit import *
from outfit_kit import *
from body import MIRROR


def casual(b):
    """A rose tee tucked into high-waisted jeans with a tan belt."""
    defs = (lin("tee", 0, 0, 0, 1, [(0, "#F7A1BF"), (1, "#EC7AA2")]) +
            lin("teeS", 0, 0, 1, 0, [(0, "#F7A1BF"), (0.6, "#F48FB1"), (1, "#D9668F")]) +
            lin("jean", 0, 0, 0, 1, [(0, "#7FA2D9"), (1, "#5E7FBF")]))
    out = []
    # jeans: hips to the bottom, a seam down between the legs
    jr = [(112, 846), (side_at(b, 925, 4), 925), (side_at(b, 1000, 4), 1000), (side_at(b, 1090, 4), 1090),
          (side_at(b, 1220, 4), 1220), (side_at(b, 1360, 4), 1360), (side_at(b, 1500, 4), 1500), (4, 1500, True), (0, 1230, True)]
    out.append(path(smooth(sym(jr), k=0.8), fill="url(#jean)"))
    out.append(stroke("M400 1236 L400 1500", "#4A66A0", 3, 0.6))
    out.append(both(stroke("M420 880 Q424 1010 404 1100", "#E8B04A", 2.5, 0.8, stroke_dasharray="7 6")))
    out.append(both(stroke("M452 900 Q520 930 548 980", "#4A66A0", 3, 0.5)))         # pocket
    out.append(both(stroke("M556 1000 Q560 1250 552 1500", "#E8B04A", 2.5, 0.6, stroke_dasharray="7 6")))
    out.append(both(stroke("M540 1380 Q500 1395 420 1390", "#4A66A0", 3, 0.25)))     # knee crease hint
    # belt with a gold buckle
    out.append(path(smooth(sym([(113, 846), (116, 876, True), (0, 884, True)]), k=0.2), fill="#B07848"))
    out.append(path(sym([(0, 842, True), (113, 844, True), (116, 878, True), (0, 884, True)]) and
                    "M287 846 Q400 856 513 846 L516 878 Q400 890 284 878Z", fill="#A66E42"))
    out.append(f'<rect x="384" y="846" width="34" height="36" rx="6" fill="none" stroke="#FFC94D" stroke-width="5"/>')
    out.append(both(f'<rect x="466" y="842" width="8" height="42" rx="2" fill="#5E7FBF"/>'))
    # the tee
    top = [(0, 508, True), (30, 494), (46, 452, True), (80, 462), (138, 472), (178, 490)]
    tee = torso_panel(b, top, 872, grow=4, bottom_curve=6)
    out.append(path(smooth(tee, k=0.8), fill="url(#tee)"))
    out.append(stroke("M354 452 Q366 500 400 508 Q434 500 446 452", "#D9668F", 7, 0.9))  # neckline band
    out.append(both(stroke("M520 620 Q500 700 512 760", "#D9668F", 4, 0.35)))         # side fold
    out.append(both(stroke("M460 780 Q470 820 450 862", "#D9668F", 4, 0.3)))
    out.append(stroke("M300 700 Q400 760 500 700", "#FFFFFF", 5, 0.12))               # light across the chest
    out.append(both(sleeve(b, 640, "url(#teeS)", grow=6, hem=7, hem_color="#E4779E", shade="#C85582")))
    return Part("outfit_casual", "\n".join(out), defs, "rose tee, high-waisted jeans and a belt")


def dress(b):
    """A berry wrap dress: V neck, flutter sleeves, a tie at the waist, a flared skirt."""
    defs = (lin("dr", 0, 0, 0, 1, [(0, "#E04A83"), (0.5, "#C2185B"), (1, "#A3134C")]) +
            lin("drS", 0, 0, 1, 0, [(0, "#EC6A9A"), (1, "#B8175A")]) +
            '<pattern id="dots" width="46" height="46" patternUnits="userSpaceOnUse">'
            '<circle cx="10" cy="12" r="4" fill="#F8BBD0" opacity="0.7"/><circle cx="33" cy="35" r="3" fill="#FFF8F0" opacity="0.6"/></pattern>')
    out = []
    skirt = [(0, 858, True), (112, 856), (150, 930), (172, 1040), (182, 1160), (186, 1280), (190, 1400, True),
             (120, 1414), (40, 1420), (0, 1420, True)]
    skirt_d = smooth(sym(skirt), k=0.8)
    out.append(path(skirt_d, fill="url(#dr)"))
    out.append(path(skirt_d, fill="url(#dots)"))
    for x0, x1 in ((400, 400), (470, 500), (330, 300), (540, 572), (260, 228)):
        out.append(stroke(f"M{x0} 880 Q{(x0 + x1) / 2} 1150 {x1} 1410", "#8E0F42", 4, 0.28))
    out.append(path("M212 1398 Q400 1436 588 1398 L590 1408 Q400 1446 210 1408Z", fill="#8E0F42", opacity="0.5"))
    # bodice: the wrap crosses from the right shoulder to the left hip
    top = [(0, 612, True), (26, 520), (40, 450, True), (80, 462), (138, 472), (178, 490)]
    bod = torso_panel(b, top, 868, grow=4, bottom_curve=4)
    out.append(path(smooth(bod, k=0.8), fill="url(#dr)"))
    out.append(path(smooth(bod, k=0.8), fill="url(#dots)"))
    # the V: skin shows between the wrap's edges
    out.append(stroke("M400 612 L470 720 Q500 780 512 866", "#8E0F42", 4, 0.45))
    out.append(stroke("M360 450 L374 520 L400 612 L426 520 L440 450", "#8E0F42", 5, 0.6))
    # waist tie, bow on the side
    out.append(path("M288 846 Q400 858 512 846 L514 880 Q400 892 286 880Z", fill="#8E0F42"))
    out.append(path("M500 862 q30 -30 58 -12 q-4 26 -58 12z", fill="#A3134C"))
    out.append(path("M500 866 q40 10 46 40 q-30 8 -46 -40z", fill="#A3134C"))
    out.append(path("M500 866 q-6 60 14 120 l14 -4 q-16 -58 -28 -116z", fill="#8E0F42"))
    out.append(circle(502, 864, 10, "#8E0F42"))
    # flutter sleeves
    sl = sleeve(b, 600, "url(#drS)", grow=12)
    out.append(both(sl + "\n" + path("M560 600 q24 18 52 6 q-6 -14 -4 -30z", fill="#A3134C", opacity="0.6")))
    return Part("outfit_dress", "\n".join(out), defs, "berry wrap dress with a dotted print")


def work(b):
    """A cream blouse under a lavender blazer and a slate pencil skirt."""
    defs = (lin("bl", 0, 0, 0, 1, [(0, "#9C7BD6"), (1, "#7E57C2")]) +
            lin("blS", 0, 0, 1, 0, [(0, "#A58AD9"), (0.6, "#8C68CC"), (1, "#6A45AE")]) +
            lin("sk", 0, 0, 0, 1, [(0, "#6B6385"), (1, "#4E4766")]) +
            lin("bz", 0, 0, 0, 1, [(0, "#FFFDF8"), (1, "#F1E6DA")]))
    out = []
    sk = [(0, 860, True), (114, 858), (side_at(b, 1000, 5), 1000), (side_at(b, 1090, 5), 1090),
          (side_at(b, 1220, 3), 1220), (side_at(b, 1360, 0), 1360), (side_at(b, 1500, -4), 1500), (0, 1500, True)]
    out.append(path(smooth(sym(sk), k=0.8), fill="url(#sk)"))
    out.append(stroke("M400 1380 L400 1500", "#3E3856", 4, 0.6))              # the slit
    out.append(both(stroke("M470 900 Q490 1200 480 1500", "#3E3856", 3, 0.35)))
    # blouse
    bl = torso_panel(b, [(34, 440), (80, 460), (138, 472), (178, 490)], 880, grow=2)
    out.append(path(smooth(bl, k=0.8), fill="url(#bz)"))
    out.append(path("M370 440 L400 520 L430 440 L418 436 L400 486 L382 436Z", fill="#E9DCCD"))   # collar
    for y in (560, 640, 720, 800):
        out.append(circle(400, y, 5, "#D9C8B4"))
    # blazer: two fronts that open over the blouse, with lapels
    front = [(40, 446), (84, 462), (140, 472), (182, 490)]
    blz = torso_panel(b, front, 1030, grow=10, bottom_curve=-10)
    out.append(f'<clipPath id="open"><path d="M0 0 H800 V1500 H0Z M400 520 L452 880 Q430 1000 400 1040 Q370 1000 348 880Z" clip-rule="evenodd"/></clipPath>')
    out.append(f'<g clip-path="url(#open)">{path(smooth(blz, k=0.8), fill="url(#bl)")}</g>')
    # lapels
    out.append(both(path("M440 446 L470 470 L500 560 L468 600 L452 880 L440 700 L404 520Z", fill="#6A45AE")))
    out.append(both(stroke("M446 450 L496 562 L466 600", "#B39DDB", 2.5, 0.7)))
    out.append(circle(452, 900, 8, "#FFC94D"))
    out.append(both(stroke("M470 960 L540 956", "#5B3C99", 4, 0.6)))         # pocket flaps
    out.append(both(stroke("M430 680 Q470 800 452 880", "#5B3C99", 3, 0.4)))
    # long sleeves to the wrist with a cream cuff peeking out
    out.append(both(sleeve(b, 1112, "url(#bz)", grow=3)))
    out.append(both(sleeve(b, 1092, "url(#blS)", grow=8, shade="#5B3C99")))
    out.append(both(stroke("M586 1088 L656 1088", "#5B3C99", 5, 0.5)))
    return Part("outfit_work", "\n".join(out), defs, "lavender blazer, cream blouse, slate pencil skirt")


def gala(b):
    """A violet satin gown with a sweetheart neckline and a gold sash."""
    defs = (lin("gw", 0, 0, 0, 1, [(0, "#7E57C2"), (0.45, "#5B3F8C"), (1, "#2B1B3D")]) +
            lin("gwS", 0, 0, 1, 0, [(0, "#FFFFFF", 0), (0.5, "#FFFFFF", 0.22), (1, "#FFFFFF", 0)]) +
            lin("gold", 0, 0, 1, 0, [(0, "#F5A623"), (0.5, "#FFE08A"), (1, "#F5A623")]))
    out = []
    gown = [(0, 556, True), (40, 540), (90, 528), (138, 540), (146, 600), (side_at(b, 690, 4), 690),
            (side_at(b, 752, 4), 752), (side_at(b, 850, 3), 850), (side_at(b, 925, 4), 925),
            (side_at(b, 1000, 5), 1000), (side_at(b, 1090, 6), 1090), (side_at(b, 1220, 8), 1220),
            (side_at(b, 1360, 14), 1360), (side_at(b, 1500, 24), 1500), (0, 1500, True)]
    d = smooth(sym(gown), k=0.8)
    out.append(path(d, fill="url(#gw)"))
    out.append(path("M330 640 Q360 1000 340 1500 L380 1500 Q392 1000 372 640Z", fill="url(#gwS)"))
    out.append(path("M470 700 Q500 1100 520 1500 L548 1500 Q520 1100 494 700Z", fill="url(#gwS)"))
    out.append(both(stroke("M430 880 Q450 1200 436 1500", "#2B1B3D", 4, 0.3)))
    # the sweetheart edge and a little lace of gold along it
    out.append(stroke("M262 540 Q310 520 360 546 Q392 566 400 560 Q408 566 440 546 Q490 520 538 540", "#FFC94D", 4, 0.9))
    # sash with a jewel
    out.append(path("M286 838 Q400 852 514 838 L516 872 Q400 888 284 872Z", fill="url(#gold)"))
    out.append(circle(400, 856, 16, "#E0245E", stroke="#FFE08A", stroke_width="4"))
    out.append(circle(395, 851, 5, "#FFFFFF", opacity="0.7"))
    for x, y, r in ((320, 700, 3), (470, 760, 2.5), (360, 1000, 3), (450, 1120, 2.5), (300, 1300, 3), (500, 1380, 3), (420, 620, 2)):
        out.append(circle(x, y, r, "#FFE08A", opacity="0.9"))
    return Part("outfit_gala", "\n".join(out), defs, "violet satin gown with a gold sash")


def ballgown(b):
    """A blush-rose ball gown: off the shoulder, a fitted bodice with a gold-edged
    neckline, a satin bow at the waist and a full skirt of tulle tiers scattered with
    embroidered gold blossoms. The skirt stays inside the hands and flares below them."""
    defs = (lin("bg", 0, 0, 0, 1, [(0, "#F7B8C8"), (0.45, "#EE8FAB"), (1, "#C9517C")]) +
            lin("bgS", 0, 0, 1, 0, [(0, "#F9C6D3"), (1, "#E27A9C")]) +
            lin("tl", 0, 0, 0, 1, [(0, "#FFFFFF", 0.0), (1, "#FFFFFF", 0.4)]) +
            lin("gold", 0, 0, 1, 0, [(0, "#E0A02E"), (0.5, "#FFE08A"), (1, "#E0A02E")]))

    def outline(grow_hem, grow_low):
        return [(0, 548, True), (60, 528), (120, 522), (142, 548), (side_at(b, 690, 3), 690), (side_at(b, 752, 3), 752),
                (side_at(b, 850, 2), 850), (side_at(b, 925, 10), 925), (side_at(b, 1000, 14), 1000),
                (side_at(b, 1120, 16), 1120), (side_at(b, 1250, 22), 1250), (side_at(b, 1380, grow_low), 1380),
                (side_at(b, 1500, grow_hem), 1500), (0, 1500, True)]

    def blossom(x, y, s=1.0):
        petals = "".join(circle(x + dx * s, y + dy * s, 5 * s, "#FFE08A") for dx, dy in ((0, -7), (7, 0), (0, 7), (-7, 0)))
        return petals + circle(x, y, 4 * s, "#E0245E")

    out = [path(smooth(sym(outline(150, 90)), k=0.8), fill="url(#bg)")]
    # three tiers of tulle, each with a scalloped hem
    for top, low, hem, grow in ((980, 1180, 1200, 18), (1150, 1330, 1350, 60), (1300, 1480, 1500, 146)):
        half = side_at(b, hem, grow)
        tier = [(0, top, True), (side_at(b, top, 12), top), (side_at(b, (top + low) / 2, grow * 0.7), (top + low) / 2),
                (half, low, True)]
        d = smooth(sym(tier), k=0.6)
        scallops, n = "", 9
        for i in range(n):
            x0 = 400 + half - 2 * half * i / n
            x1 = 400 + half - 2 * half * (i + 1) / n
            scallops += f" Q{fmt((x0 + x1) / 2)} {hem + 14} {fmt(x1)} {low}"
        d = d.rstrip("Z") + f" L{fmt(400 + half)} {low}" + scallops + " Z"
        out.append(path(d, fill="url(#tl)"))
        out.append(stroke(f"M{fmt(400 - half)} {low}" + scallops, "#FFFFFF", 3, 0.5))
    for x0, x1 in ((400, 400), (460, 530), (340, 270), (520, 640), (280, 160)):
        out.append(stroke(f"M{x0} 890 Q{(x0 + x1) / 2} 1200 {x1} 1496", "#B8406C", 4, 0.28))
    for x, y, s in ((330, 1030, 1), (470, 1090, 1), (380, 1240, 1.1), (520, 1300, 1.1), (270, 1330, 1.1), (430, 1430, 1.2),
                    (600, 1440, 1.2), (200, 1460, 1.2), (310, 1150, 1), (490, 970, 0.9), (360, 930, 0.9), (560, 1200, 1)):
        out.append(blossom(x, y, s))
    # the bodice: a gold edge along the neckline and a few seams
    out.append(stroke("M262 530 Q330 516 400 548 Q470 516 538 530", "url(#gold)", 6))
    out.append(both(stroke("M440 580 Q452 720 436 860", "#C24E78", 3, 0.35)))
    out.append(both(stroke("M360 600 Q380 700 370 850", "#FFFFFF", 4, 0.15)))
    # puffed off-the-shoulder sleeves around the upper arms
    out.append(both(sleeve(b, 610, "url(#bgS)", grow=14, hem=10, hem_color="#FFE08A")))
    out.append(both(ellipse(596, 566, 40, 46, "url(#bgS)")))
    out.append(both(stroke("M566 546 Q596 580 628 546", "#C24E78", 3, 0.4)))
    # a satin ribbon at the waist, tied in a bow
    out.append(path("M286 844 Q400 858 514 844 L516 874 Q400 888 284 874Z", fill="#C24E78"))
    out.append(path("M400 860 q-40 -34 -70 -14 q6 34 70 14z M400 860 q40 -34 70 -14 q-6 34 -70 14z", fill="#D9668C"))
    out.append(path("M396 866 q-20 50 -40 86 l14 6 q18 -40 30 -88z M404 866 q20 50 40 86 l-14 6 q-18 -40 -30 -88z", fill="#C24E78"))
    out.append(circle(400, 860, 11, "url(#gold)"))
    return Part("outfit_ballgown", "\n".join(out), defs, "blush-rose ball gown with tulle tiers, gold blossoms and a satin bow")


def all_outfits(b):
    return {"outfit_casual": casual(b), "outfit_dress": dress(b), "outfit_work": work(b), "outfit_gala": gala(b),
            "outfit_ballgown": ballgown(b)}
