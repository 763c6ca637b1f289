"""Quick look: parts drawn over each other in the full frame."""
import subprocess, sys
from svgkit import W, H

def compose(parts, out, bg=True, scale=0.5):
    pre = lambda t, i: t.replace('id="', f'id="p{i}_').replace('url(#', f'url(#p{i}_')
    defs = "".join(pre(p.defs, i) for i, p in enumerate(parts))
    bodies = "".join(f'<g>{pre(p.body, i)}</g>' for i, p in enumerate(parts))
    bgr = ('<linearGradient id="bgq" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8EC5FC"/>'
           '<stop offset="1" stop-color="#FFD6A5"/></linearGradient>') if bg else ""
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{int(W*scale)}" height="{int(H*scale)}" viewBox="0 0 {W} {H}">'
           f'<defs>{bgr}{defs}</defs>' + ('<rect width="800" height="1500" fill="url(#bgq)"/>' if bg else "") + bodies + '</svg>')
    open(out + ".svg", "w").write(svg)
    subprocess.run(["rsvg-convert", "-o", out, out + ".svg"], check=True)
