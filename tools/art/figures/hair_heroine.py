"""The heroine's hairstyles: each has a back part (slot "hair", behind the body) and a
front part (slot "hair_top", over the face) of the same attachment name."""
import re
from svgkit import *

HAIR = {
    "chestnut": dict(base="#8C4B2C", dark="#4E2414", light="#B5693F", sheen="#E0A070"),
    "black": dict(base="#2C2433", dark="#0E0B12", light="#4B4058", sheen="#8C7FA8"),
    "curly": dict(base="#3A241A", dark="#1E120C", light="#5E3C2A", sheen="#9A6A4C"),
}


def _defs(c, uid):
    return (lin(f"{uid}g", 0, 0, 0, 1, [(0, c["light"]), (0.35, c["base"]), (1, c["base"])]) +
            lin(f"{uid}d", 0, 0, 0, 1, [(0, c["base"]), (1, c["dark"])]) +
            lin(f"{uid}s", 0, 0, 1, 0, [(0, c["sheen"], 0), (0.5, c["sheen"], 0.75), (1, c["sheen"], 0)]))


def _strands(c, lines, op=0.35, w=2.5):
    return "".join(stroke(d, c["dark"], w, op) for d in lines)


def _sheen(uid, d, width=14, curly=False):
    """The glossy ring over the crown, broken into short strands so it reads as shine."""
    m = re.match(r"M(\S+) (\S+) Q(\S+) (\S+) (\S+) (\S+)", d)
    x0, y0, cx, cy, x1, y1 = map(float, m.groups())
    def q(t):
        u = 1 - t
        return (u*u*x0 + 2*u*t*cx + t*t*x1, u*u*y0 + 2*u*t*cy + t*t*y1)
    out = []
    spans = ((0.08, 0.2), (0.24, 0.42), (0.46, 0.6), (0.64, 0.84)) if not curly else ((0.2, 0.34), (0.5, 0.62))
    for t0, t1 in spans:
        p0, p3 = q(t0), q(t1)
        c1, c2 = q(t0 + (t1 - t0) / 3), q(t0 + 2 * (t1 - t0) / 3)
        out.append(path(ribbon(p0, c1, c2, p3, 1.5, 1.5, bulge=width * 0.45), fill=CUR["sheen"], opacity="0.5"))
    return "".join(out)


CUR = {}


# ---- straight styles (skin1, skin2) -------------------------------------------------

def long_back(c):
    uid = "hb"
    # hangs down the back: from the front only the part around the head and neck shows
    pts = [(410, 20), (516, 38), (580, 110), (602, 240), (598, 380), (584, 470), (556, 530),
           (400, 540), (244, 530), (216, 470), (204, 380), (200, 240), (222, 110), (304, 36)]
    body = path(smooth(pts, k=0.9), fill=f"url(#{uid}d)")
    return Part("hair_long", body, _defs(c, uid), "long hair, the part behind the body")


def long_top(c):
    uid = "ht"
    pts = [
        # near lock, tip first, up its outer edge
        (282, 770, True), (252, 680), (238, 560), (234, 440), (238, 330), (246, 240),
        # the crown, with some volume above the skull
        (252, 160), (284, 84), (352, 34), (432, 22), (512, 38), (566, 96), (590, 180), (590, 270),
        # far lock down in front of the shoulder
        (594, 380), (598, 520), (610, 640), (592, 724, True), (566, 640), (548, 520), (532, 410),
        (522, 320), (520, 236, True),
        # the fringe, swept towards the near side
        (504, 186), (486, 214, True), (468, 168), (436, 190, True), (418, 156), (378, 182),
        (336, 214), (298, 254, True),
        # near lock, inner edge back down
        (296, 340), (302, 450), (306, 560), (302, 680)]
    out = [path(smooth(pts, k=0.95), fill=f"url(#{uid}g)")]
    out.append(_sheen(uid, "M276 150 Q400 62 560 118 Q566 134 558 142 Q400 92 286 172Z"))
    out.append(_strands(c, [
        "M440 28 Q414 90 370 178", "M446 30 Q468 100 484 206", "M400 36 Q352 100 326 214",
        "M262 300 Q254 460 272 660", "M282 340 Q280 520 292 720", "M570 300 Q576 460 596 640",
        "M552 340 Q560 500 578 680", "M500 60 Q530 130 516 216"]))
    out.append(_strands({"dark": c["sheen"]}, ["M258 380 Q254 470 266 560", "M576 380 Q580 460 590 540",
                                               "M330 100 Q300 130 290 170"], 0.45, 4))
    return Part("hair_long", "\n".join(out), _defs(c, uid), "long hair, fringe and the locks over the shoulders")


def bob_back(c):
    uid = "bb"
    pts = [(400, 36), (520, 54), (586, 140), (606, 280), (606, 400), (596, 452), (566, 474),
           (400, 456), (234, 474), (204, 452), (194, 400), (194, 280), (214, 140), (280, 54)]
    return Part("hair_bob", path(smooth(pts, k=0.9), fill=f"url(#{uid}d)"), _defs(c, uid), "bob, the part behind the head")


def bob_top(c):
    uid = "bt"
    pts = [
        (300, 456), (264, 466), (234, 424), (222, 330), (226, 230), (252, 140), (300, 76), (370, 38), (448, 34),
        (526, 62), (574, 140), (592, 260), (594, 380), (578, 450), (548, 462),
        (530, 420), (522, 350), (516, 280), (522, 206, True),
        (496, 168), (476, 196, True), (452, 156), (420, 176, True), (396, 146), (352, 170),
        (318, 206), (292, 236, True), (290, 310), (298, 380), (306, 430)]
    out = [path(smooth(pts, k=0.95), fill=f"url(#{uid}g)")]
    out.append(_sheen(uid, "M286 160 Q400 70 548 124 Q554 140 546 148 Q400 100 296 180Z"))
    out.append(_strands(c, ["M446 44 Q410 100 366 166", "M452 46 Q468 110 476 190",
                            "M404 50 Q350 110 320 200", "M258 250 Q250 360 266 440", "M560 240 Q566 360 556 440",
                            "M500 80 Q528 140 516 200"]))
    out.append(stroke("M246 290 Q240 360 254 420", c["sheen"], 6, 0.35))
    return Part("hair_bob", "\n".join(out), _defs(c, uid), "bob, fringe and sides")


def bun_back(c):
    uid = "nb"
    # the bun sits high on the crown, behind the head
    out = [circle(452, 70, 62, f"url(#{uid}d)"),
           stroke("M404 56 Q452 24 506 60", c["dark"], 3, 0.4),
           stroke("M408 86 Q452 50 512 84", c["dark"], 3, 0.35),
           _sheen(uid, "M414 40 Q452 14 496 36 Q460 28 418 50Z", 10),
           path(smooth([(400, 44), (516, 60), (578, 140), (592, 250), (566, 318), (400, 336),
                        (236, 318), (208, 250), (222, 140), (284, 60)], k=0.9), fill=f"url(#{uid}d)")]
    return Part("hair_bun", "\n".join(out), _defs(c, uid), "bun, the knot on the crown and the hair behind the head")


def bun_top(c):
    uid = "nt"
    # hair drawn back from the face into the bun, two loose strands at the temples
    pts = [(266, 300, True), (240, 240), (244, 160), (290, 90), (370, 50), (450, 44), (528, 74),
           (570, 150), (578, 250), (560, 300, True), (540, 240), (520, 200, True), (470, 168),
           (420, 160), (360, 170), (310, 200), (286, 240)]
    out = [path(smooth(pts, k=0.95), fill=f"url(#{uid}g)")]
    out.append(_sheen(uid, "M290 150 Q400 66 548 122 Q552 136 544 142 Q400 96 300 170Z"))
    out.append(_strands(c, ["M300 200 Q360 100 452 60", "M350 170 Q400 100 460 64", "M420 160 Q440 100 470 66",
                            "M520 200 Q520 120 476 70", "M560 250 Q560 150 490 76"]))
    # loose face-framing tendrils
    out.append(path(ribbon((276, 230), (256, 300), (280, 360), (262, 430), 12, 3), fill=f"url(#{uid}g)"))
    out.append(path(ribbon((552, 240), (566, 300), (546, 360), (560, 420), 10, 3), fill=f"url(#{uid}g)"))
    return Part("hair_bun", "\n".join(out), _defs(c, uid), "bun, hair drawn back with loose strands at the temples")


# ---- curly styles (skin3) -----------------------------------------------------------

def _curl_edge(points, r=18, bump=0.55):
    """An outline of little round curls along a polyline (for curly silhouettes)."""
    d = [f"M{fmt(points[0][0])} {fmt(points[0][1])}"]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        L = math.hypot(x1 - x0, y1 - y0)
        n = max(1, int(L / (r * 1.6)))
        for k in range(n):
            ax = x0 + (x1 - x0) * (k + 1) / n
            ay = y0 + (y1 - y0) * (k + 1) / n
            d.append(f"A{fmt(L/n*bump)} {fmt(L/n*bump)} 0 0 1 {fmt(ax)} {fmt(ay)}")
    return " ".join(d)


def _curl_blob(points, r=20):
    return _curl_edge(points + [points[0]], r) + "Z"


def _curl_marks(c, centers, r=9):
    return "".join(stroke(f"M{fmt(x - r)} {fmt(y)} a{fmt(r)} {fmt(r)} 0 1 1 {fmt(r*1.2)} {fmt(r*0.9)}", c["dark"], 2.5, 0.45)
                   for x, y in centers)


def curly_long_back(c):
    uid = "cb"
    outline = [(400, 22), (520, 40), (610, 116), (660, 260), (676, 440), (680, 620), (668, 780),
               (620, 860), (560, 820), (400, 780), (240, 820), (180, 860), (132, 780), (120, 620),
               (124, 440), (140, 260), (190, 116), (280, 40)]
    body = path(_curl_blob(outline, 26), fill=f"url(#{uid}d)")
    marks = _curl_marks(c, [(170, 400), (630, 420), (160, 600), (640, 620), (200, 780), (600, 790), (180, 200), (620, 200)], 12)
    return Part("hair_long", body + marks, _defs(c, uid), "long curls, the part behind the body")


def curly_long_top(c):
    uid = "ct"
    outline = [(300, 760), (236, 640), (206, 480), (206, 320), (228, 180), (290, 80), (400, 30), (510, 60),
               (578, 150), (604, 280), (610, 440), (620, 620), (580, 760), (546, 640), (530, 470),
               (520, 330), (522, 220), (470, 170), (400, 164), (330, 190), (296, 260), (296, 400),
               (306, 560), (316, 680)]
    out = [path(_curl_blob(outline, 20), fill=f"url(#{uid}g)")]
    out.append(_sheen(uid, "M286 140 Q400 54 548 110 Q554 126 546 134 Q400 86 296 160Z", 10, True))
    out.append(_curl_marks(c, [(250, 300), (240, 440), (256, 580), (286, 700), (570, 300), (576, 440), (584, 580),
                               (560, 700), (330, 120), (400, 90), (470, 110), (520, 150), (360, 170), (450, 160)], 10))
    return Part("hair_long", "\n".join(out), _defs(c, uid), "long curls over the shoulders, framing the face")


def curly_bob_back(c):
    uid = "cbb"
    outline = [(400, 18), (530, 34), (630, 116), (672, 240), (670, 380), (630, 480), (560, 500),
               (400, 470), (240, 500), (170, 480), (130, 380), (128, 240), (170, 116), (270, 34)]
    body = path(_curl_blob(outline, 26), fill=f"url(#{uid}d)")
    return Part("hair_bob", body + _curl_marks(c, [(170, 300), (630, 300), (210, 440), (590, 440), (250, 80), (550, 80)], 12),
                _defs(c, uid), "rounded curls, the part behind the head")


def curly_bob_top(c):
    uid = "cbt"
    outline = [(270, 470), (214, 400), (196, 290), (214, 170), (280, 80), (400, 34), (520, 70), (590, 160),
               (608, 290), (590, 400), (536, 470), (526, 360), (522, 230), (470, 176), (400, 168), (330, 190),
               (296, 250), (292, 370)]
    out = [path(_curl_blob(outline, 20), fill=f"url(#{uid}g)")]
    out.append(_sheen(uid, "M286 140 Q400 58 548 112 Q554 128 546 136 Q400 88 296 160Z", 10, True))
    out.append(_curl_marks(c, [(246, 280), (240, 400), (570, 280), (566, 400), (330, 120), (410, 90), (480, 110),
                               (360, 170), (450, 166), (540, 160)], 10))
    return Part("hair_bob", "\n".join(out), _defs(c, uid), "rounded curls framing the face")


def curly_bun_back(c):
    uid = "cnb"
    puff = [(452, 16), (516, 26), (536, 70), (516, 120), (452, 132), (388, 120), (368, 70), (388, 26)]
    out = [path(_curl_blob(puff, 18), fill=f"url(#{uid}d)"),
           _curl_marks(c, [(424, 56), (480, 64), (452, 106)], 10),
           path(smooth([(400, 44), (516, 60), (578, 140), (592, 250), (566, 318), (400, 336),
                        (236, 318), (208, 250), (222, 140), (284, 60)], k=0.9), fill=f"url(#{uid}d)")]
    return Part("hair_bun", "\n".join(out), _defs(c, uid), "curly puff on the crown")


def curly_bun_top(c):
    uid = "cnt"
    outline = [(266, 300), (236, 200), (270, 110), (350, 56), (450, 44), (540, 80), (582, 170), (566, 290),
               (540, 220), (490, 176), (420, 164), (350, 176), (300, 220)]
    out = [path(_curl_blob(outline, 16), fill=f"url(#{uid}g)")]
    out.append(_sheen(uid, "M290 150 Q400 66 548 122 Q552 136 544 142 Q400 96 300 170Z", 10, True))
    out.append(_curl_marks(c, [(300, 150), (380, 100), (460, 90), (530, 130)], 9))
    # a loose ringlet at the near temple
    for k_, (x, y) in enumerate([(270, 250), (262, 282), (270, 314), (262, 346)]):
        out.append(circle(x, y, 13 - k_, f"url(#{uid}g)"))
        out.append(stroke(f"M{x - 8} {y} a8 8 0 1 1 10 7", c["dark"], 2.5, 0.45))
    return Part("hair_bun", "\n".join(out), _defs(c, uid), "curls drawn up, one loose ringlet")


def styles(color):
    c = HAIR[color]
    CUR.clear()
    CUR.update(c)
    if color == "curly":
        return {"hair_long": (curly_long_back(c), curly_long_top(c)),
                "hair_bob": (curly_bob_back(c), curly_bob_top(c)),
                "hair_bun": (curly_bun_back(c), curly_bun_top(c))}
    return {"hair_long": (long_back(c), long_top(c)),
            "hair_bob": (bob_back(c), bob_top(c)),
            "hair_bun": (bun_back(c), bun_top(c))}
