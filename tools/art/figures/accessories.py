from svgkit import *


def earrings(f):
    """Gold drops with a ruby, hanging from both lobes."""
    defs = lin("eg", 0, 0, 1, 1, [(0, "#FFE08A"), (1, "#F5A623")])
    (nx, ny), (fx, fy) = f["eye_near"], f["eye_far"]
    out = []
    for x, y, s in ((f["ear_near"][0], f["ear_near"][1], 1.0), (f["ear_far"][0], f["ear_far"][1], 0.85)):
        out.append(stroke(f"M{x} {y} l0 {fmt(14*s)}", "#F5A623", 3))
        out.append(circle(x, y + 22 * s, 8 * s, "url(#eg)"))
        out.append(path(f"M{fmt(x)} {fmt(y + 30*s)} l{fmt(-9*s)} {fmt(14*s)} l{fmt(9*s)} {fmt(16*s)} l{fmt(9*s)} {fmt(-16*s)}z", fill="#E0245E"))
        out.append(circle(x - 2 * s, y + 40 * s, 2.5 * s, "#FFFFFF", opacity="0.8"))
    return Part("earrings", "\n".join(out), defs, "gold drop earrings with rubies")


def necklace(f):
    """A fine gold chain with a heart pendant."""
    defs = lin("ng", 0, 0, 1, 1, [(0, "#FFE08A"), (1, "#F5A623")])
    out = [stroke("M360 448 Q372 520 400 538 Q428 520 440 448", "#F5C451", 2.5),
           path("M400 566 q-22 -16 -22 -30 q0 -12 11 -12 q8 0 11 8 q3 -8 11 -8 q11 0 11 12 q0 14 -22 30z", fill="url(#ng)"),
           path("M400 559 q-14 -11 -14 -20 q0 -7 6 -7 q5 0 8 6 q3 -6 8 -6 q6 0 6 7 q0 9 -14 20z", fill="#E0245E"),
           circle(392, 538, 3, "#FFFFFF", opacity="0.8")]
    return Part("necklace", "\n".join(out), defs, "gold chain with a heart pendant")
