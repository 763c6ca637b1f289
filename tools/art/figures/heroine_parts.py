SKINS = {
    "skin1": dict(base="#F8D6C3", shade="#ECB7A0", deep="#C98A72"),
    "skin2": dict(base="#D9A27C", shade="#C0865F", deep="#976143"),
    "skin3": dict(base="#8E5B3E", shade="#74462E", deep="#4E2E1E"),
}
FACE = dict(
    turn=10, top=58, chin=392, halfwidth=128, jaw=0.0, eye_y=252,
    eye_near=(346, 252), eye_far=(460, 252), eye_w_near=74, eye_w_far=66, eye_h=35,
    iris="#8A5A34", iris_light="#D9A066", iris_dark="#4A2A18", pupil="#2B1B3D",
    lash=PLUM if False else "#2B1B3D", lash_w=5, lashes=True, crease="#9E6B5A", look=(3, 0),
    brow_y=198, brow="#5A3426", brow_th=7,
    nose=(420, 306), mouth=(414, 346), mouth_w=58,
    lip="#D2566E", lip_dark="#A23A52", mouth_in="#6B2A3A", tongue="#E57383", mouth_line="#8E3A4A", lips=True,
    blush="#F0708A", blush_line="#E0506E", blush_dy=62,
)
