import sys
sys.path.insert(0, '.')
from svgkit import *
from body import *
from face import *
import hair_heroine as hh
import outfits_heroine as oh
exec(open('heroine_spec.py').read())
b = build('female')
outs = oh.all_outfits(b)
files = []
for skin, color, style, outfit in [('skin1','chestnut','hair_long','outfit_casual'), ('skin2','black','hair_bob','outfit_dress'), ('skin3','curly','hair_bun','outfit_work'), ('skin1','chestnut','hair_bun','outfit_gala')]:
    back, top = hh.styles(color)[style]
    sk = SKINS[skin]
    parts = [back, body_part('body', b, sk), outs[outfit], head_part('head', FACE, sk), eyes_part('open', FACE), brows_part('neutral', FACE), mouth_part('smile', FACE), top]
    from compose import compose
    fn = f'/tmp/figure-try3-{outfit}.png'
    compose(parts, fn, scale=0.5); files.append(fn)
import subprocess
subprocess.run(['convert'] + files + ['+append', '-resize', '62%', '/tmp/figure-try3-all.png'])
