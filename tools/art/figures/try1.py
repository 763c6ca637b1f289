import sys
sys.path.insert(0, '.')
from svgkit import *
from body import *
from face import *
exec(open('heroine_spec.py').read())
b = build('female')
sk = SKINS[sys.argv[1] if len(sys.argv) > 1 else 'skin1']
parts = [body_part('body', b, sk), head_part('head', FACE, sk), eyes_part('open', FACE), brows_part('neutral', FACE), mouth_part('smile', FACE)]
from compose import compose
compose(parts, '/tmp/figure-try1.png', scale=0.5)
# face close-up
compose(parts, '/tmp/figure-try1-face.png', scale=1.0)
