"""Bodies: the skin layer (neck, shoulders, arms, hands, torso, thighs) of each build,
plus the profiles clothes follow."""
from svgkit import *

MIRROR = '<g transform="matrix(-1 0 0 1 800 0)">{}</g>'

# Right half of each build (svg frame). Arms hang a little away from the body so the
# hands never overlap clothes at the hips.
BUILDS = {
    "female": dict(
        neck=[(438, 330), (440, 440)],
        shoulder=[(440, 440), (476, 462), (536, 474), (576, 492)],
        side=[(540, 600), (546, 690), (534, 752), (510, 850), (524, 925), (560, 1000), (567, 1090), (565, 1220), (557, 1360), (549, 1500)],
        arm_outer=[(566, 478), (592, 494), (605, 530), (611, 620), (618, 720), (626, 820), (636, 940), (644, 1050), (648, 1110)],
        arm_inner=[(530, 560), (546, 620), (557, 720), (569, 820), (581, 920), (591, 1020), (599, 1110)],
        hand=dict(wrist=(624, 1110), w=54, length=150),
        crotch=1215,
    ),
    "male": dict(
        neck=[(446, 330), (450, 450)],
        shoulder=[(450, 450), (502, 470), (568, 480), (612, 500)],
        side=[(572, 620), (572, 720), (558, 820), (546, 900), (545, 980), (550, 1060), (556, 1160), (556, 1260), (550, 1380), (544, 1500)],
        arm_outer=[(602, 486), (632, 500), (648, 540), (654, 640), (658, 740), (662, 840), (668, 960), (674, 1070), (678, 1130)],
        arm_inner=[(560, 590), (572, 660), (582, 760), (593, 860), (604, 960), (614, 1060), (622, 1130)],
        hand=dict(wrist=(650, 1130), w=60, length=160),
        crotch=1240,
    ),
}


def build(name):
    return BUILDS[name]


def arm_outline(b, y_end=None, grow=0.0):
    """Right arm from the shoulder cap to y_end (default: the wrist), widened by grow."""
    outer = [(x + grow, y) for x, y in b["arm_outer"]]
    inner = [(x - grow, y) for x, y in b["arm_inner"]]
    if y_end is not None:
        ox, ix = interp(b["arm_outer"], y_end) + grow, interp(b["arm_inner"], y_end) - grow
        outer = [p for p in outer if p[1] < y_end] + [(ox, y_end, True)]
        inner = [p for p in inner if p[1] < y_end] + [(ix, y_end, True)]
    # close over the shoulder: inner top runs back up under the torso edge
    top_in = (inner[0][0] - 30, inner[0][1] - 70)
    return [outer[0]] + outer[1:] + list(reversed(inner)) + [top_in]


def hand_points(b, side=1):
    wx, wy = b["hand"]["wrist"]
    w, L = b["hand"]["w"], b["hand"]["length"]
    # a relaxed hand seen from the front: back of the hand out, thumb towards the thigh
    pts = [(wx + w * 0.48, wy - 6), (wx + w * 0.56, wy + L * 0.35), (wx + w * 0.5, wy + L * 0.7),
           (wx + w * 0.28, wy + L * 0.95), (wx - w * 0.02, wy + L * 1.0), (wx - w * 0.3, wy + L * 0.86),
           (wx - w * 0.42, wy + L * 0.6), (wx - w * 0.56, wy + L * 0.42), (wx - w * 0.52, wy + L * 0.28),
           (wx - w * 0.46, wy - 6)]
    return pts


def hand_lines(b):
    wx, wy = b["hand"]["wrist"]
    w, L = b["hand"]["w"], b["hand"]["length"]
    # finger creases and the thumb's edge
    return [
        f"M{fmt(wx - w*0.36)} {fmt(wy + L*0.38)} Q{fmt(wx - w*0.16)} {fmt(wy + L*0.5)} {fmt(wx - w*0.22)} {fmt(wy + L*0.66)}",
        f"M{fmt(wx + w*0.02)} {fmt(wy + L*0.68)} Q{fmt(wx + w*0.08)} {fmt(wy + L*0.84)} {fmt(wx + w*0.02)} {fmt(wy + L*0.95)}",
        f"M{fmt(wx + w*0.22)} {fmt(wy + L*0.66)} Q{fmt(wx + w*0.3)} {fmt(wy + L*0.8)} {fmt(wx + w*0.24)} {fmt(wy + L*0.9)}",
    ]


def torso_points(b):
    right = [(b["neck"][0][0] - 400, b["neck"][0][1])]
    right += [(x - 400, y) for x, y in b["neck"][1:]]
    right += [(x - 400, y) for x, y in b["shoulder"][1:]]
    right += [(x - 400, y) for x, y in b["side"]]
    right += [(6, 1500, True), (0, b["crotch"], True)]
    return sym(right)


def body_part(name, b, skin, flipdefs=""):
    base, shade, deep = skin["base"], skin["shade"], skin["deep"]
    defs = (lin("skinV", 0, 0, 0, 1, [(0, mix(base, "#FFFFFF", 0.06)), (1, base)]) +
            lin("armG", 0, 0, 1, 0, [(0, base), (0.7, base), (1, shade)]) +
            lin("armGL", 0, 0, 1, 0, [(0, shade), (0.3, base), (1, base)]))
    out = []
    out.append(path(smooth(torso_points(b), k=0.9), fill="url(#skinV)"))
    # the shadow the jaw throws on the neck, collarbones, the line between the thighs
    nx = b["neck"][0][0] - 400
    out.append(path(f"M{400-nx} 384 Q404 428 {400+nx} 384 L{400+nx} 330 L{400-nx} 330Z", fill=shade, opacity="0.7"))
    out.append(stroke(f"M{400-nx-8} 466 Q{400-nx+26} 478 392 474", deep, 3, 0.35))
    out.append(stroke(f"M{400+nx+8} 466 Q{400+nx-26} 478 408 474", deep, 3, 0.35))
    out.append(stroke(f"M400 {b['crotch']+10} L{400} 1500", deep, 3, 0.35))
    arm = [path(smooth(hand_points(b), k=1.0), fill=base)]
    arm += [stroke(d, deep, 2.5, 0.45) for d in hand_lines(b)]
    arm.append(path(smooth(arm_outline(b), k=0.9), fill="url(#armG)"))
    # where the arm meets the side: a soft edge line
    arm.append(stroke(smooth(b["arm_inner"], closed=False), deep, 3, 0.3))
    out.append("\n".join(arm))
    out.append(MIRROR.format("\n".join(arm)))
    return Part(name, "\n".join(out), defs, "skin layer: neck, arms, hands, torso, thighs")


def mirror_d(d, cx=400):
    """Mirrors a path made of absolute M/Q/C/L commands with numeric pairs."""
    toks = d.replace(",", " ").split()
    out, i, expect_x = [], 0, True
    for t in toks:
        head = t[0] if t[0].isalpha() else ""
        num = t[1:] if head else t
        if head:
            out.append(head)
            expect_x = True
            if not num:
                continue
        v = float(num)
        if expect_x:
            v = 2 * cx - v
        out.append(fmt(v))
        expect_x = not expect_x
    s, res = "", []
    for t in out:
        if t.isalpha():
            res.append(t)
        else:
            if res and res[-1].isalpha():
                res[-1] = res[-1] + t
            else:
                res.append(t)
    return " ".join(res)
