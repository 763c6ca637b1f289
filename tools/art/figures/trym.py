import sys
sys.path.insert(0, '.')
from svgkit import *
from body import *
from face import *
from cast_faces import *
f = face(MALE_FACE, iris="#7A4A2A", iris_light="#C08A50", iris_dark="#3E2414", crease="#B07A5A", brow="#6E3C22", mouth_line="#8E4A3A")
sk = dict(base="#F5C8A4", shade="#E2AA84", deep="#B97D5C")
b = build('male')
parts = [body_part('body', b, sk), head_part('head', f, sk), eyes_part('open', f), brows_part('neutral', f), mouth_part('smile', f)]
from compose import compose
compose(parts, '/tmp/figure-trym.png', scale=0.5)
