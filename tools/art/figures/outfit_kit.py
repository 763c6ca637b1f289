"""Shared pieces for clothes: sleeves that follow a build's arms, torso panels that
follow its sides, and a few trims."""
from svgkit import *
from body import arm_outline, MIRROR


def side_at(b, y, grow=0):
    return interp(b["side"], y) - 400 + grow


def both(el):
    """The element and its mirror image (the left half of a symmetric piece)."""
    return el + "\n" + MIRROR.format(el)


def sleeve(b, y_end, fill, grow=4, hem=None, hem_color=None, shade=None):
    pts = arm_outline(b, y_end, grow)
    out = [path(smooth(pts, k=0.9), fill=fill)]
    if shade:
        # fold shadow along the inner side of the sleeve
        inner = [(x - grow, y) for x, y in b["arm_inner"] if y < y_end]
        if len(inner) > 1:
            out.append(stroke(smooth(inner, closed=False), shade, 8, 0.35))
    if hem_color:
        ox, ix = interp(b["arm_outer"], y_end) + grow, interp(b["arm_inner"], y_end) - grow
        out.append(stroke(f"M{fmt(ix)} {fmt(y_end - 4)} L{fmt(ox)} {fmt(y_end - 4)}", hem_color, hem or 8, 1, cap="butt"))
    return "\n".join(out)


def torso_panel(b, top_right, y_bottom, grow=3, bottom_curve=0, extra_right=None):
    """Right-half outline from a custom top (neckline and shoulder points, offsets from
    the centre) down the side to y_bottom; mirrored into a closed outline."""
    right = list(top_right)
    ys = [y for _, y in b["side"] if top_right[-1][1] < y < y_bottom]
    right += [(side_at(b, y, grow), y) for y in ys]
    if extra_right:
        right += extra_right
    right.append((side_at(b, y_bottom, grow), y_bottom))
    right.append((0, y_bottom + bottom_curve))
    return sym(right)
