"""Small helpers for the story backgrounds: 1620 x 1920 pictures (the screen shows the
middle 1080; the rest is room for the shifts and pans), written as plain SVG so the
output stays readable and diffable."""
import os
import random

W, H = 1620, 1920
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "content", "remote", "bg")


def f(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def attrs(**kw):
    return "".join(f' {k.rstrip("_").replace("_", "-")}="{v}"' for k, v in kw.items())


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
                for o, c, a in [(st + (1,))[:3] for st in stops])
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(id_, stops, r=0.5, cx=0.5, cy=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
                for o, c, a in [(st + (1,))[:3] for st in stops])
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def rect(x, y, w, h, fill, **kw):
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" fill="{fill}"{attrs(**kw)}/>'


def circle(cx, cy, r, fill, **kw):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, fill, **kw):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{attrs(**kw)}/>'


def path(d, fill="none", **kw):
    return f'<path d="{d}" fill="{fill}"{attrs(**kw)}/>'


def line(d, color, width, **kw):
    kw.setdefault("stroke_linecap", "round")
    return f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{f(width)}"{attrs(**kw)}/>'


def use(id_, x=0, y=0, **kw):
    return f'<use xlink:href="#{id_}" x="{f(x)}" y="{f(y)}"{attrs(**kw)}/>'


def group(body, **kw):
    return f"<g{attrs(**kw)}>\n{body}\n</g>"


def stars(seed, n, box, sizes=(1.5, 2, 2.5, 3, 3.5)):
    """Seeded, so the sky is the same on every run."""
    rnd = random.Random(seed)
    x0, y0, x1, y1 = box
    return " ".join(circle(rnd.randint(x0, x1), rnd.randint(y0, y1), rnd.choice(sizes), "#FFF8F0")
                    for _ in range(n))


def sparkle(x, y, s, fill="#FFF8F0"):
    return path(f"M{f(x)} {f(y - s)} l{f(s * .27)} {f(s * .73)} l{f(s * .73)} {f(s * .27)} l{f(-s * .73)} {f(s * .27)} "
                f"l{f(-s * .27)} {f(s * .73)} l{f(-s * .27)} {f(-s * .73)} l{f(-s * .73)} {f(-s * .27)} "
                f"l{f(s * .73)} {f(-s * .27)}z", fill=fill)


def cloud(x, y, s=1.0, fill="#FFFFFF", opacity=0.9):
    d = (f"M{f(x)} {f(y)} q{f(10*s)} {f(-34*s)} {f(50*s)} {f(-28*s)} q{f(16*s)} {f(-32*s)} {f(58*s)} {f(-20*s)} "
         f"q{f(36*s)} {f(-4*s)} {f(44*s)} {f(30*s)} q{f(30*s)} {f(2*s)} {f(30*s)} {f(18*s)}z")
    return path(d, fill=fill, opacity=opacity)


def write(name, defs, body, comment):
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{W}" height="{H}" '
           f'viewBox="0 0 {W} {H}">\n<!-- {comment} -->\n<defs>\n{defs}\n</defs>\n{body}\n</svg>\n')
    out = os.path.join(ROOT, name + ".svg")
    with open(out, "w") as fh:
        fh.write(svg)
    return out
