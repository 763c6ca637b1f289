import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import *
from body import build, body_part
from face import *
from cast_faces import *
import cast
from figure import Figure
from emotions import emotions


def slots(glasses=False):
    s = [
        {"name": "hair", "bone": "head", "attachment": "hair"},
        {"name": "body", "bone": "body", "attachment": "body"},
        {"name": "outfit", "bone": "body", "attachment": "outfit"},
        {"name": "head", "bone": "head", "attachment": "head"},
        {"name": "blush", "bone": "head", "attachment": "blush", "color": "#FFFFFF00"},
        {"name": "eyes", "bone": "head", "attachment": "eyes_open"},
    ]
    if glasses:
        s.append({"name": "glasses", "bone": "head", "attachment": "glasses"})
    s += [
        {"name": "brows", "bone": "head", "attachment": "brows_neutral"},
        {"name": "mouth", "bone": "head", "attachment": "mouth_smile"},
        {"name": "hair_top", "bone": "head", "attachment": "hair"},
    ]
    return s


def freckles(f):
    (nx, ny), (fx, fy) = f["eye_near"], f["eye_far"]
    dots = [(-18, 44), (-4, 50), (10, 42), (-28, 56), (16, 56), (4, 62), (-14, 64)]
    out = []
    for cx, s in ((nx, 1), (fx, 1)):
        for dx, dy in dots:
            out.append(circle(cx + dx * s, ny + dy, 1.9, "#C07A5E", opacity="0.45"))
    for dx, dy in ((-8, 0), (6, 4), (0, -8)):
        out.append(circle(f["nose"][0] + dx, f["nose"][1] - 16 + dy, 1.7, "#C07A5E", opacity="0.4"))
    return "".join(out)


def smile_lines(f, skin):
    (nx, ny), (fx, fy) = f["eye_near"], f["eye_far"]
    mx, my = f["mouth"]
    d = skin["deep"]
    return "".join([
        stroke(f"M{nx - 44} {ny - 4} l-12 -6 M{nx - 44} {ny + 4} l-13 2 M{fx + 40} {fy - 4} l11 -6 M{fx + 40} {fy + 4} l12 2", d, 2, 0.45),
        stroke(f"M{mx - 42} {my - 26} Q{mx - 50} {my - 8} {mx - 42} {my + 4}", d, 2.2, 0.2),
        stroke(f"M{mx + 40} {my - 28} Q{mx + 48} {my - 10} {mx + 40} {my + 2}", d, 2.2, 0.2),
    ])


def ear_stud(f):
    x, y = f["halfwidth"], f["eye_y"]
    return circle(400 - x - 2, y + 44, 5, "#E6E3F0", stroke="#9A96A8", stroke_width="1.5")


CAST = {
    "ethan": dict(title="Ethan, the café owner", build="male", pal="ethan",
                  skin=dict(base="#F5C8A4", shade="#E2AA84", deep="#B97D5C"),
                  face=face(MALE_FACE, iris="#6E4A2A", iris_light="#C9955A", iris_dark="#3A2414", crease="#B07A5A",
                            brow="#6E3C22", mouth_line="#8E4A3A"),
                  hair=cast.ethan_hair, outfits=cast.ethan_outfits),
    "leo": dict(title="Leo, the musician", build="male", pal="leo",
                skin=dict(base="#E9B48E", shade="#D49A72", deep="#A86E4C"),
                face=face(MALE_FACE, iris="#3E3A5A", iris_light="#8A84B4", iris_dark="#1E1A30", crease="#A06848",
                          brow="#1E1824", brow_th=11, mouth_line="#7E3E34", brow_y=212),
                hair=cast.leo_hair, outfits=cast.leo_outfits, extra=ear_stud),
    "mia": dict(title="Mia, the best friend", build="female", pal="mia",
                skin=dict(base="#FADCCB", shade="#EFBFA6", deep="#CF947A"),
                face=face(FEMALE_FACE, iris="#3E9A68", iris_light="#9ADBA8", iris_dark="#1E5A3A", crease="#B07A66",
                          brow="#A04426", blush="#F27A8A"),
                hair=cast.mia_hair, outfits=cast.mia_outfits, extra=freckles),
    "ivy": dict(title="Ivy, the bookshop keeper", build="female", pal="ivy",
                skin=dict(base="#F2D2C0", shade="#E2B59E", deep="#BE8E78"),
                face=face(FEMALE_FACE, iris="#5E7AA8", iris_light="#A8C2E6", iris_dark="#2E4268", crease="#A88070",
                          brow="#9C96AC", brow_th=6, eye_h=31, lash_w=4, lip="#B86A78", look=(2, 0)),
                hair=cast.ivy_hair, outfits=cast.ivy_outfits, extra=smile_lines, glasses=True),
}


def make(name):
    c = CAST[name]
    f, b = c["face"], build(c["build"])
    fig = Figure(name, c["title"], flip=True, slots=slots(c.get("glasses", False)), initial_skin="outfit1")
    extra = c.get("extra")
    if extra is smile_lines:
        head_extra = smile_lines(f, c["skin"])
    else:
        head_extra = extra(f) if extra else ""
    fig.attach("default", "body", "body", body_part("body", b, c["skin"]))
    fig.attach("default", "head", "head", head_part("head", f, c["skin"], head_extra))
    back, front = c["hair"](cast.PAL[c["pal"]])
    fig.attach("default", "hair", "hair", back)
    fig.attach("default", "hair_top", "hair", front)
    for st in EYE_STATES:
        fig.attach("default", "eyes", f"eyes_{st}", eyes_part(st, f))
    for st in BROW_STATES:
        fig.attach("default", "brows", f"brows_{st}", brows_part(st, f))
    for st in MOUTH_STATES:
        fig.attach("default", "mouth", f"mouth_{st}", mouth_part(st, f))
    fig.attach("default", "blush", "blush", blush_part(f))
    if c.get("glasses"):
        fig.attach("default", "glasses", "glasses", cast.ivy_glasses(f))
    outfits = c["outfits"](b)
    for o, part in outfits.items():
        fig.attach("default", "outfit", o, part)
    fig.attach("default", "outfit", "outfit", outfits["outfit1"], "outfit1")
    # a base skin per outfit, so whole-skin outfit rows ("outfit2") work as well as the
    # attachment ones (skin "outfit1" + attachment "outfit2" in slot "outfit")
    for o, part in outfits.items():
        fig.attach(o, "outfit", "outfit", part, o)
    fig.write(emotions(-1))
    print(name, len(fig.written), "pictures")


for n in (sys.argv[1:] or CAST):
    make(n)
