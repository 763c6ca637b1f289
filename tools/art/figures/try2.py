import sys
sys.path.insert(0, '.')
from svgkit import *
from body import *
from face import *
import hair_heroine as hh
exec(open('heroine_spec.py').read())
b = build('female')
skin = sys.argv[1]; color = sys.argv[2]; style = sys.argv[3]
sk = SKINS[skin]
back, top = hh.styles(color)[style]
parts = [back, body_part('body', b, sk), head_part('head', FACE, sk), eyes_part(sys.argv[4] if len(sys.argv)>4 else 'open', FACE), brows_part('neutral', FACE), mouth_part('smile', FACE), top]
from compose import compose
compose(parts, f'/tmp/figure-try2-{skin}-{style}.png', scale=0.5)
compose(parts, '/tmp/figure-try2-face.png', scale=1.0)
