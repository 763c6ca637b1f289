"""Face specs of the other characters (drawn facing right; their figures flip)."""
MALE_FACE = dict(
    turn=10, top=54, chin=402, halfwidth=134, jaw=0.8, eye_y=258,
    eye_near=(346, 258), eye_far=(462, 258), eye_w_near=68, eye_w_far=60, eye_h=27,
    pupil="#2B1B3D", lash="#2B1B3D", lash_w=4.5, lashes=False, look=(3, 0),
    brow_y=210, brow_th=10,
    nose=(422, 314), mouth=(416, 356), mouth_w=58,
    lip="#C77E6E", lip_dark="#A05A4A", mouth_in="#5E2430", tongue="#D9707A", lips=False,
    blush="#EC6A7A", blush_line="#D9506A", blush_dy=62,
)
FEMALE_FACE = dict(
    turn=10, top=58, chin=392, halfwidth=128, jaw=0.0, eye_y=252,
    eye_near=(346, 252), eye_far=(460, 252), eye_w_near=74, eye_w_far=66, eye_h=35,
    pupil="#2B1B3D", lash="#2B1B3D", lash_w=5, lashes=True, look=(3, 0),
    brow_y=198, brow_th=7,
    nose=(420, 306), mouth=(414, 346), mouth_w=58,
    lip="#D2566E", lip_dark="#A23A52", mouth_in="#6B2A3A", tongue="#E57383", mouth_line="#8E3A4A", lips=True,
    blush="#F0708A", blush_line="#E0506E", blush_dy=62,
)


def face(base, **kw):
    f = dict(base)
    f.update(kw)
    return f
