"""Small helpers for writing the figure parts as SVG by hand-tuned coordinates.

Every part is drawn in the full figure frame (800 x 1500, y down, centre line x=400);
make_part() crops it to its own box so all parts line up by construction."""
import math, os, subprocess, json

W, H = 800, 1500


def fmt(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def P(x, y, sharp=False):
    return (float(x), float(y), sharp)


def _pt(p):
    return (p[0], p[1], p[2] if len(p) > 2 else False)


def smooth(points, closed=True, k=1.0):
    """Catmull-Rom through the points as cubic Beziers; a point (x, y, True) is a corner."""
    pts = [_pt(p) for p in points]
    n = len(pts)
    d = [f"M{fmt(pts[0][0])} {fmt(pts[0][1])}"]
    segs = n if closed else n - 1
    def tangent(i):
        if pts[i][2]:
            return (0.0, 0.0)
        if closed:
            a, b = pts[(i - 1) % n], pts[(i + 1) % n]
        else:
            a = pts[max(i - 1, 0)]
            b = pts[min(i + 1, n - 1)]
        return ((b[0] - a[0]) / 6 * k, (b[1] - a[1]) / 6 * k)
    for i in range(segs):
        p1, p2 = pts[i], pts[(i + 1) % n]
        t1, t2 = tangent(i), tangent((i + 1) % n)
        d.append(f"C{fmt(p1[0]+t1[0])} {fmt(p1[1]+t1[1])} {fmt(p2[0]-t2[0])} {fmt(p2[1]-t2[1])} {fmt(p2[0])} {fmt(p2[1])}")
    if closed:
        d.append("Z")
    return " ".join(d)


def sym(right, cx=400.0):
    """A closed outline symmetric about x=cx from its right half listed top to bottom
    (x given as an offset from cx). Points on the centre line are not doubled."""
    pts = [(cx + p[0], p[1], p[2] if len(p) > 2 else False) for p in right]
    left = [(cx - p[0], p[1], p[2] if len(p) > 2 else False) for p in reversed(right)]
    if right[-1][0] == 0:
        left = left[1:]
    if right[0][0] == 0:
        left = left[:-1]
    return pts + left


def mirror_pts(points, cx=400.0):
    return [(2 * cx - p[0], p[1], p[2] if len(p) > 2 else False) for p in points]


def interp(profile, y):
    """x of a profile [(x, y), ...] (y increasing) at y, linear."""
    if y <= profile[0][1]:
        return profile[0][0]
    for (x0, y0), (x1, y1) in zip(profile, profile[1:]):
        if y0 <= y <= y1:
            t = (y - y0) / (y1 - y0) if y1 != y0 else 0
            return x0 + (x1 - x0) * t
    return profile[-1][0]


def path(d, fill="none", **kw):
    attrs = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in kw.items())
    return f'<path d="{d}" fill="{fill}"{attrs}/>'


def stroke(d, color, width, opacity=1, cap="round", **kw):
    extra = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in kw.items())
    op = f' stroke-opacity="{opacity}"' if opacity != 1 else ""
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{fmt(width)}"'
            f' stroke-linecap="{cap}" stroke-linejoin="round"{op}{extra}/>')


def lin(id_, x1, y1, x2, y2, stops, units="objectBoundingBox"):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
                for o, c, a in [(st + (1,))[:3] for st in stops])
    u = "" if units == "objectBoundingBox" else f' gradientUnits="{units}"'
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{u}>{s}</linearGradient>'


def rad(id_, cx, cy, r, stops, fx=None, fy=None, units="objectBoundingBox"):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
                for o, c, a in [(st + (1,))[:3] for st in stops])
    f = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
    u = "" if units == "objectBoundingBox" else f' gradientUnits="{units}"'
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}"{f}{u}>{s}</radialGradient>'


def ellipse(cx, cy, rx, ry, fill, **kw):
    attrs = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in kw.items())
    return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{fill}"{attrs}/>'


def circle(cx, cy, r, fill, **kw):
    attrs = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in kw.items())
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{attrs}/>'


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(a, b))


class Part:
    """One picture of a figure: SVG body in the full-figure frame plus its defs."""

    def __init__(self, name, body, defs="", comment=""):
        self.name, self.body, self.defs, self.comment = name, body, defs, comment


def _alpha_box(png_path, threshold=3):
    """(x, y, w, h) of the pixels whose alpha reaches threshold, read from an 8-bit
    RGBA PNG as rsvg-convert writes it (standard library only)."""
    import struct, zlib
    data = open(png_path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 6, "expects 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), width * 4
    prev = bytearray(stride)
    x0, y0, x1, y1 = width, height, -1, -1
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        alphas = line[3::4]
        hits = [x for x, v in enumerate(alphas) if v >= threshold]
        if hits:
            x0, x1 = min(x0, hits[0]), max(x1, hits[-1])
            y0, y1 = min(y0, y), y
        prev = line
    return x0, y0, x1 - x0 + 1, y1 - y0 + 1


def _render_full(svg_text, tmp):
    with open(tmp + ".svg", "w") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-o", tmp + ".png", tmp + ".svg"], check=True)
    return _alpha_box(tmp + ".png")


def make_part(part, folder, title, flip=False, tmpdir=None):
    """Writes folder/<name>.svg cropped to the part's box (+ a little margin); returns
    (x0, y0, w, h) of that box in the full frame (y down)."""
    tmpdir = tmpdir or os.path.join(os.environ.get("TMPDIR", "/tmp"), "figure-art")
    os.makedirs(tmpdir, exist_ok=True)
    body = part.body
    if flip:
        body = f'<g transform="matrix(-1 0 0 1 {W} 0)">{body}</g>'
    full = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            f'<defs>{part.defs}</defs>{body}</svg>')
    x, y, w, h = _render_full(full, os.path.join(tmpdir, os.path.basename(folder) + "_" + part.name))
    m = 3
    x0, y0 = max(0, x - m), max(0, y - m)
    x1, y1 = min(W, x + w + m), min(H, y + h + m)
    w, h = x1 - x0, y1 - y0
    comment = f"<!-- {title}{': ' + part.comment if part.comment else ''} -->\n"
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x0} {y0} {w} {h}">\n'
           f'{comment}<defs>{part.defs}</defs>\n{body}\n</svg>\n')
    with open(os.path.join(folder, part.name + ".svg"), "w") as f:
        f.write(pretty(svg))
    return x0, y0, w, h


def pretty(svg):
    # one element per line keeps the sources readable and diffable
    return svg.replace("><", ">\n<")


def bez(p0, c1, c2, p3, t):
    u = 1 - t
    return (u**3 * p0[0] + 3*u*u*t * c1[0] + 3*u*t*t * c2[0] + t**3 * p3[0],
            u**3 * p0[1] + 3*u*u*t * c1[1] + 3*u*t*t * c2[1] + t**3 * p3[1])


def ribbon(p0, c1, c2, p3, w0, w1, n=18, bulge=0.0):
    """A filled stroke along a cubic curve whose width runs from w0 to w1 (plus a bulge
    in the middle): tapered lash lines, brows, strands of hair."""
    pts = [bez(p0, c1, c2, p3, i / n) for i in range(n + 1)]
    left, right = [], []
    for i, p in enumerate(pts):
        a = pts[max(i - 1, 0)]
        b = pts[min(i + 1, n)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        L = math.hypot(dx, dy) or 1
        nx, ny = -dy / L, dx / L
        t = i / n
        w = (w0 + (w1 - w0) * t + bulge * math.sin(math.pi * t)) / 2
        left.append((p[0] + nx * w, p[1] + ny * w))
        right.append((p[0] - nx * w, p[1] - ny * w))
    poly = left + list(reversed(right))
    return "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in poly) + "Z"
