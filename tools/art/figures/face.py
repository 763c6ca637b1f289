"""Heads and faces: the head (face shape, ears, nose), eyes, brows, mouths and blush.
Drawn turned a little towards the viewer's right (the figure flips for the right side)."""
from svgkit import *

PLUM = "#2B1B3D"


def head_part(name, f, skin, extra=""):
    base, shade, deep = skin["base"], skin["shade"], skin["deep"]
    cx, t = 400, f["turn"]
    top, chin = f["top"], f["chin"]
    hw = f["halfwidth"]          # at the cheekbones
    jaw = f["jaw"]               # 0 soft / 1 square
    defs = (rad("faceG", 0.42, 0.45, 0.65, [(0, mix(base, "#FFFFFF", 0.08)), (0.75, base), (1, mix(base, shade, 0.5))]) +
            rad("earG", 0.4, 0.5, 0.6, [(0, base), (1, shade)]))
    L, R = cx - hw, cx + hw - 6
    cy = f["eye_y"]
    pts = [
        (cx + t * 0.3, top),
        (R - 10, top + 40),
        (R + 4, cy - 40),
        (R + 1, cy + 22),
        (R - 24 - jaw * 2, cy + 84),
        (cx + t + 34 + jaw * 32, chin - 20 + jaw * 2),
        (cx + t + 4, chin, True) if jaw > 0.5 else (cx + t + 3, chin),
        (cx + t - 30 - jaw * 32, chin - 22 + jaw * 2),
        (L + 28 + jaw * 2, cy + 86),
        (L, cy + 22),
        (L - 2, cy - 40),
        (L + 16, top + 40),
    ]
    out = []
    # far ear peeks out behind the cheek, near ear in full
    out.append(ellipse(R + 6, cy + 22, 12, 26, "url(#earG)"))
    out.append(ellipse(L - 4, cy + 22, 18, 30, "url(#earG)"))
    out.append(stroke(f"M{L-10} {cy+6} Q{L-16} {cy+24} {L-6} {cy+40}", deep, 3, 0.5))
    out.append(path(smooth(pts, k=0.95), fill="url(#faceG)"))
    # the far cheek turns away: a soft shade along it
    out.append(path(f"M{R+2} {cy-30} Q{R+8} {cy+30} {R-16} {cy+80} Q{R-20} {cy+20} {R-8} {cy-30}Z", fill=shade, opacity="0.35"))
    # nose: a small shaded line and tip
    nx, ny = f["nose"]
    out.append(stroke(f"M{nx-2} {ny-34} Q{nx+6} {ny-12} {nx+4} {ny-2}", shade, 3, 0.7))
    out.append(stroke(f"M{nx-12} {ny+2} Q{nx-2} {ny+8} {nx+8} {ny}", deep, 3, 0.55))
    out.append(ellipse(nx - 2, ny - 6, 5, 3.5, "#FFFFFF", opacity="0.35"))
    if extra:
        out.append(extra)
    return Part(name, "\n".join(out), defs, "face, ears and nose")


def _almond(cx, cy, w, h, side, top_lift=1.0, lid=0.0, slant=0.0, bottom=1.0):
    """Eye opening. side -1: outer corner to the left. lid lowers the upper lid (0..1),
    slant tips it (+ inner corner down: angry, - inner corner up: sad)."""
    o = cx + side * w / 2        # outer corner
    i = cx - side * w / 2        # inner corner
    oy, iy = cy - 2 + slant * h * 0.5, cy + 2 - slant * h * 0.2
    up = h * top_lift * (1 - lid)
    top = (f"M{fmt(o)} {fmt(oy)} C{fmt(o - side*w*0.18)} {fmt(cy - up*1.05 + slant*h*0.35)} "
           f"{fmt(i + side*w*0.3)} {fmt(cy - up*0.95 - slant*h*0.35)} {fmt(i)} {fmt(iy)}")
    bot = (f"C{fmt(i + side*w*0.28)} {fmt(cy + h*0.62*bottom)} {fmt(o - side*w*0.25)} {fmt(cy + h*0.66*bottom)} {fmt(o)} {fmt(oy)}Z")
    upper = (f"M{fmt(o + side*3)} {fmt(oy - 1)} C{fmt(o - side*w*0.18)} {fmt(cy - up*1.05 + slant*h*0.35)} "
             f"{fmt(i + side*w*0.3)} {fmt(cy - up*0.95 - slant*h*0.35)} {fmt(i)} {fmt(iy)}")
    lower = (f"M{fmt(i + side*w*0.12)} {fmt(cy + h*0.34*bottom)} C{fmt(i + side*w*0.35)} {fmt(cy + h*0.62*bottom)} "
             f"{fmt(o - side*w*0.25)} {fmt(cy + h*0.6*bottom)} {fmt(o - side*w*0.04)} {fmt(oy + 3)}")
    return top + " " + bot, upper, lower, o, oy


def open_eye(uid, cx, cy, w, h, side, f, lid=0.0, slant=0.0, look=(0, 0), iris_scale=1.0, top_lift=1.0, wet=False):
    shape, upper, lower, o, oy = _almond(cx, cy, w, h, side, top_lift, lid, slant)
    up = h * top_lift * (1 - lid)
    i = cx - side * w / 2
    iy0 = cy + 2 - slant * h * 0.2
    r = h * 0.56 * iris_scale
    ix, iy = cx + look[0] + side * -1.5, cy + 4 + look[1]
    out = [f'<clipPath id="c{uid}"><path d="{shape}"/></clipPath>']
    out.append(path(shape, fill="#FFFFFF"))
    g = [circle(ix, iy, r, f"url(#iris{uid})"),
         circle(ix, iy, r * 0.5, f["pupil"]),
         circle(ix, iy, r, "none", stroke=f["iris_dark"], stroke_width="2", stroke_opacity="0.6"),
         # the lid's shadow on the eyeball
         path(f"M{fmt(cx - w)} {fmt(cy - h*1.2)} L{fmt(cx + w)} {fmt(cy - h*1.2)} L{fmt(cx + w)} {fmt(cy - h*0.38*(1-lid))} Q{fmt(cx)} {fmt(cy - h*0.05)} {fmt(cx - w)} {fmt(cy - h*0.38*(1-lid))}Z",
              fill=f["iris_dark"], opacity="0.18"),
         circle(ix + r * 0.38, iy - r * 0.42, r * 0.3, "#FFFFFF"),
         circle(ix - r * 0.35, iy + r * 0.38, r * 0.13, "#FFFFFF", opacity="0.9")]
    if wet:
        g.append(path(f"M{fmt(cx - w*0.4)} {fmt(cy + h*0.42)} Q{fmt(cx)} {fmt(cy + h*0.62)} {fmt(cx + w*0.4)} {fmt(cy + h*0.42)}",
                      fill="none", stroke="#FFFFFF", stroke_width="2.5", stroke_opacity="0.8"))
    out.append(f'<g clip-path="url(#c{uid})">' + "".join(g) + "</g>")
    lw = f["lash_w"]
    out.append(path(ribbon((o + side*3, oy - 1), (o - side*w*0.18, cy - up*1.05 + slant*h*0.35),
                           (i + side*w*0.3, cy - up*0.95 - slant*h*0.35), (i, iy0), lw * 1.3, 1.6), fill=f["lash"]))
    if f["lashes"]:
        # a flick of lashes at the outer corner
        out.append(path(f"M{fmt(o + side*2)} {fmt(oy - lw*0.4)} q{fmt(side*10)} {fmt(-4 - lid*2)} {fmt(side*16)} {fmt(-12 + lid*4)} "
                        f"q{fmt(-side*4)} {fmt(8)} {fmt(-side*16)} {fmt(14)}z", fill=f["lash"]))
        out.append(path(f"M{fmt(o - side*w*0.12)} {fmt(oy - h*0.55*(1-lid) + slant*h*0.2)} q{fmt(side*8)} {fmt(-6)} {fmt(side*12)} {fmt(-14)} q{fmt(-side*2)} {fmt(8)} {fmt(-side*9)} {fmt(16)}z", fill=f["lash"]))
    out.append(stroke(lower, f["lash"], 2, 0.35))
    # lid crease
    crease_y = cy - h * (0.95 - lid * 0.5) - 9
    out.append(stroke(f"M{fmt(cx + side*w*0.42)} {fmt(crease_y + 8 + slant*6)} Q{fmt(cx + side*w*0.05)} {fmt(crease_y - 3)} {fmt(cx - side*w*0.3)} {fmt(crease_y + 6 - slant*6)}",
                      f["crease"], 2, 0.3))
    return "\n".join(out)


def closed_eye(cx, cy, w, h, side, f, happy=False):
    o, i = cx + side * w / 2, cx - side * w / 2
    lw = f["lash_w"]
    if happy:  # the cheerful upward arc of a smile
        d = f"M{fmt(o)} {fmt(cy + 6)} Q{fmt(cx)} {fmt(cy - h*0.9)} {fmt(i)} {fmt(cy + 6)}"
    else:      # lids down, a gentle downward arc
        d = f"M{fmt(o)} {fmt(cy)} Q{fmt(cx)} {fmt(cy + h*0.7)} {fmt(i)} {fmt(cy + 2)}"
    out = [stroke(d, f["lash"], lw + 0.5)]
    if f["lashes"]:
        ly = cy + 6 if happy else cy + 1
        out.append(path(f"M{fmt(o + side*1)} {fmt(ly - 2)} q{fmt(side*9)} {fmt(-2 if happy else 4)} {fmt(side*15)} {fmt(-8 if happy else 6)} "
                        f"q{fmt(-side*6)} {fmt(8)} {fmt(-side*16)} {fmt(6)}z", fill=f["lash"]))
        if not happy:
            for k in (0.25, 0.5, 0.72):
                x = o - side * w * k
                out.append(stroke(f"M{fmt(x)} {fmt(cy + h*0.5 + 1)} l{fmt(side*-1)} 7", f["lash"], 2, 0.8))
    return "\n".join(out)


EYE_STATES = ["open", "closed", "happy", "wide", "sad", "angry", "half", "shy", "wink"]


def eyes_part(state, f):
    uid = state
    (nx, ny), (fx, fy) = f["eye_near"], f["eye_far"]
    wn, wf, h = f["eye_w_near"], f["eye_w_far"], f["eye_h"]
    defs = (rad(f"iris{uid}n", 0.5, 0.4, 0.6, [(0, f["iris_light"]), (0.65, f["iris"]), (1, f["iris_dark"])]) +
            rad(f"iris{uid}f", 0.5, 0.4, 0.6, [(0, f["iris_light"]), (0.65, f["iris"]), (1, f["iris_dark"])]))
    def eye(which, **kw):
        cx, cy, w, side = (nx, ny, wn, -1) if which == "n" else (fx, fy, wf, 1)
        return open_eye(f"{uid}{which}", cx, cy, w, h, side, f, **kw).replace(f"url(#iris{uid}{which})", f"url(#iris{uid}{which})")
    def shut(which, happy=False):
        cx, cy, w, side = (nx, ny, wn, -1) if which == "n" else (fx, fy, wf, 1)
        return closed_eye(cx, cy, w, h, side, f, happy)
    looks = f.get("look", (3, 0))
    if state == "open":
        body = eye("n", look=looks) + eye("f", look=looks)
    elif state == "closed":
        body = shut("n") + shut("f")
    elif state == "happy":
        body = shut("n", True) + shut("f", True)
    elif state == "wide":
        body = eye("n", top_lift=1.3, iris_scale=0.82, look=looks) + eye("f", top_lift=1.3, iris_scale=0.82, look=looks)
    elif state == "sad":
        body = eye("n", slant=-0.5, lid=0.18, look=(looks[0], 3), wet=True) + eye("f", slant=-0.5, lid=0.18, look=(looks[0], 3), wet=True)
    elif state == "angry":
        body = eye("n", slant=0.7, lid=0.3, look=looks) + eye("f", slant=0.7, lid=0.3, look=looks)
    elif state == "half":
        body = eye("n", lid=0.32, look=looks) + eye("f", lid=0.32, look=looks)
    elif state == "shy":
        body = eye("n", lid=0.4, slant=-0.25, look=(-5, 5)) + eye("f", lid=0.4, slant=-0.25, look=(-5, 5))
    elif state == "wink":
        body = eye("n", look=looks) + shut("f", True)
    return Part(f"eyes_{state}", body, defs, f"eyes, {state}")


BROW_STATES = ["neutral", "raised", "high", "sad", "angry", "serious"]


def brows_part(state, f):
    (nx, ny), (fx, fy) = f["eye_near"], f["eye_far"]
    by = f["brow_y"]
    col, th = f["brow"], f["brow_th"]
    wn, wf = f["eye_w_near"] * 0.62, f["eye_w_far"] * 0.6
    # offsets: (inner dy, arch dy, outer dy) relative to by
    shapes = {
        "neutral": (0, -8, 6), "raised": (-8, -16, -2), "high": (-20, -30, -12),
        "sad": (-12, -8, 10), "angry": (12, -2, -8), "serious": (6, -2, 4),
    }
    di, da, do = shapes[state]
    out = []
    for cx, w, side in ((nx + 2, wn, -1), (fx - 2, wf, 1)):
        inner = (cx - side * w, by + di)
        outer = (cx + side * w * 1.05, by + do + 6)
        arch = (cx + side * w * 0.25, by + da)
        # a soft tapered brow: rounded inner end, fine tail
        d = ribbon(inner, (arch[0] - side * w * 0.45, arch[1] + 2), (arch[0] + side * w * 0.2, arch[1] - 1),
                   outer, th, 1.5, bulge=th * 0.25)
        out.append(path(d, fill=col))
    return Part(f"brows_{state}", "\n".join(out), "", f"brows, {state}")


MOUTH_STATES = ["smile", "grin", "laugh", "sad", "angry", "o", "shy", "flat", "smirk"]


def mouth_part(state, f):
    mx, my = f["mouth"]
    w = f["mouth_w"]
    lip, lipd, inside = f["lip"], f["lip_dark"], f["mouth_in"]
    line = f["mouth_line"]
    out = []
    defs = ""
    def lips_line(d, width=3.2, op=0.9):
        return stroke(d, line, width, op)
    if state == "smile":
        d = f"M{fmt(mx - w/2)} {fmt(my - 4)} Q{fmt(mx)} {fmt(my + 14)} {fmt(mx + w/2)} {fmt(my - 6)}"
        if f["lips"]:
            out.append(path(f"M{fmt(mx - w*0.32)} {fmt(my + 6)} Q{fmt(mx)} {fmt(my + 22)} {fmt(mx + w*0.32)} {fmt(my + 5)} Q{fmt(mx)} {fmt(my + 12)} {fmt(mx - w*0.32)} {fmt(my + 6)}Z", fill=lip, opacity="0.55"))
        out.append(lips_line(d))
    elif state in ("grin", "laugh", "o", "angry"):
        if state == "grin":
            top = f"M{fmt(mx - w*0.55)} {fmt(my - 6)} Q{fmt(mx)} {fmt(my + 2)} {fmt(mx + w*0.55)} {fmt(my - 8)}"
            shape = top + f" Q{fmt(mx + w*0.3)} {fmt(my + 30)} {fmt(mx)} {fmt(my + 30)} Q{fmt(mx - w*0.32)} {fmt(my + 30)} {fmt(mx - w*0.55)} {fmt(my - 6)}Z"
            teeth_h, tongue = 9, True
        elif state == "laugh":
            top = f"M{fmt(mx - w*0.62)} {fmt(my - 8)} Q{fmt(mx)} {fmt(my - 2)} {fmt(mx + w*0.62)} {fmt(my - 10)}"
            shape = top + f" Q{fmt(mx + w*0.42)} {fmt(my + 48)} {fmt(mx)} {fmt(my + 48)} Q{fmt(mx - w*0.44)} {fmt(my + 48)} {fmt(mx - w*0.62)} {fmt(my - 8)}Z"
            teeth_h, tongue = 10, True
        elif state == "o":
            shape = (f"M{fmt(mx - w*0.22)} {fmt(my + 8)} C{fmt(mx - w*0.24)} {fmt(my - 10)} {fmt(mx + w*0.24)} {fmt(my - 10)} {fmt(mx + w*0.22)} {fmt(my + 8)} "
                     f"C{fmt(mx + w*0.22)} {fmt(my + 30)} {fmt(mx - w*0.22)} {fmt(my + 30)} {fmt(mx - w*0.22)} {fmt(my + 8)}Z")
            teeth_h, tongue = 0, True
        else:  # angry: a tense open frown with teeth
            shape = (f"M{fmt(mx - w*0.45)} {fmt(my + 10)} Q{fmt(mx)} {fmt(my - 6)} {fmt(mx + w*0.45)} {fmt(my + 8)} "
                     f"Q{fmt(mx + w*0.3)} {fmt(my + 20)} {fmt(mx)} {fmt(my + 20)} Q{fmt(mx - w*0.3)} {fmt(my + 20)} {fmt(mx - w*0.45)} {fmt(my + 10)}Z")
            teeth_h, tongue = 7, False
        uid = "m" + state
        out.append(f'<clipPath id="{uid}"><path d="{shape}"/></clipPath>')
        out.append(path(shape, fill=inside))
        g = []
        if teeth_h:
            g.append(f'<rect x="{fmt(mx - w)}" y="{fmt(my - 20)}" width="{fmt(2*w)}" height="{fmt(20 + teeth_h + (6 if state=="angry" else 0))}" fill="#FFFFFF"/>')
        if tongue:
            g.append(ellipse(mx + 2, my + (42 if state == "laugh" else 30 if state == "grin" else 24), w * 0.32, 14, f["tongue"]))
        out.append(f'<g clip-path="url(#{uid})">' + "".join(g) + "</g>")
        out.append(stroke(shape, line, 2.6, 0.85))
        if f["lips"] and state != "angry":
            # a little shine on the lower lip
            out.append(stroke(f"M{fmt(mx - w*0.12)} {fmt(my + (53 if state=='laugh' else 35 if state=='grin' else 33))} l{fmt(w*0.2)} 0", "#FFFFFF", 2.5, 0.35))
    elif state == "sad":
        d = f"M{fmt(mx - w*0.38)} {fmt(my + 10)} Q{fmt(mx)} {fmt(my - 4)} {fmt(mx + w*0.38)} {fmt(my + 8)}"
        if f["lips"]:
            out.append(path(f"M{fmt(mx - w*0.25)} {fmt(my + 12)} Q{fmt(mx)} {fmt(my + 20)} {fmt(mx + w*0.25)} {fmt(my + 11)} Q{fmt(mx)} {fmt(my + 8)} {fmt(mx - w*0.25)} {fmt(my + 12)}Z", fill=lip, opacity="0.5"))
        out.append(lips_line(d))
    elif state == "shy":
        d = f"M{fmt(mx - w*0.26)} {fmt(my + 4)} Q{fmt(mx - w*0.1)} {fmt(my + 10)} {fmt(mx)} {fmt(my + 5)} Q{fmt(mx + w*0.12)} {fmt(my + 11)} {fmt(mx + w*0.26)} {fmt(my + 2)}"
        if f["lips"]:
            out.append(path(f"M{fmt(mx - w*0.2)} {fmt(my + 10)} Q{fmt(mx)} {fmt(my + 20)} {fmt(mx + w*0.2)} {fmt(my + 9)} Q{fmt(mx)} {fmt(my + 12)} {fmt(mx - w*0.2)} {fmt(my + 10)}Z", fill=lip, opacity="0.5"))
        out.append(lips_line(d, 3))
    elif state == "flat":
        d = f"M{fmt(mx - w*0.36)} {fmt(my + 4)} Q{fmt(mx)} {fmt(my + 7)} {fmt(mx + w*0.36)} {fmt(my + 3)}"
        if f["lips"]:
            out.append(path(f"M{fmt(mx - w*0.24)} {fmt(my + 9)} Q{fmt(mx)} {fmt(my + 19)} {fmt(mx + w*0.24)} {fmt(my + 8)} Q{fmt(mx)} {fmt(my + 11)} {fmt(mx - w*0.24)} {fmt(my + 9)}Z", fill=lip, opacity="0.5"))
        out.append(lips_line(d))
    elif state == "smirk":
        d = f"M{fmt(mx - w*0.4)} {fmt(my + 4)} Q{fmt(mx + w*0.05)} {fmt(my + 12)} {fmt(mx + w*0.5)} {fmt(my - 8)}"
        if f["lips"]:
            out.append(path(f"M{fmt(mx - w*0.22)} {fmt(my + 10)} Q{fmt(mx + w*0.05)} {fmt(my + 21)} {fmt(mx + w*0.3)} {fmt(my + 6)} Q{fmt(mx)} {fmt(my + 12)} {fmt(mx - w*0.22)} {fmt(my + 10)}Z", fill=lip, opacity="0.55"))
        out.append(lips_line(d))
        out.append(stroke(f"M{fmt(mx + w*0.5)} {fmt(my - 8)} q4 -2 6 -6", line, 2.5, 0.7))
    return Part(f"mouth_{state}", "\n".join(out), defs, f"mouth, {state}")


def blush_part(f):
    (nx, ny), (fx, fy) = f["eye_near"], f["eye_far"]
    y = ny + f["blush_dy"]
    defs = rad("bl", 0.5, 0.5, 0.5, [(0, f["blush"], 0.75), (1, f["blush"], 0)])
    out = [ellipse(nx - 6, y, 40, 22, "url(#bl)"), ellipse(fx + 8, y, 34, 20, "url(#bl)")]
    # three little hatch marks, the romance-game tell
    for cx in (nx - 6, fx + 8):
        for k in (-12, 0, 12):
            out.append(stroke(f"M{fmt(cx + k + 4)} {fmt(y - 6)} l-6 10", f["blush_line"], 2.2, 0.55))
    return Part("blush", "\n".join(out), defs, "blush; its slot alpha sets how much shows")
