"""The emotion animations every figure carries. Faces change through the eyes, brows
and mouth attachments and the blush alpha; the body breathes and the head tilts."""

EMOTIONS = ["happy", "sad", "angry", "surprised", "shy", "laugh", "wink", "serious", "idle"]


def k(t, v, ease=None):
    key = {"time": t, "value": v}
    if ease:
        key["ease"] = ease
    return key


def a(t, name):
    return {"time": t, "name": name}


def alpha(v):
    return f"#FFFFFF{round(v * 255):02X}"


def breathe(t0, t1, depth=0.006):
    mid = round((t0 + t1) / 2, 2)
    return [k(t0, [1, 1], "inOutSine"), k(mid, [1, 1 + depth], "inOutSine"), k(t1, [1, 1])]


def blink(state, t, start=0):
    keys = [a(start, state)] if start == 0 else []
    return keys + [a(t, "eyes_closed"), a(round(t + 0.12, 2), state)]


def anim(duration, eyes, brows, mouth, blush, rotate, body_translate=None, body_scale=None,
         head_translate=None, loop_start=None, brows_keys=None, mouth_keys=None):
    out = {"duration": duration}
    if loop_start:
        out["loopStart"] = loop_start
    out["bones"] = {
        "body": {"translate": body_translate or [k(0, [0, 0])],
                 "scale": body_scale or breathe(0, duration)},
        "head": {"rotate": rotate, "translate": head_translate or [k(0, [0, 0])]},
    }
    out["slots"] = {
        "eyes": {"attachment": eyes},
        "brows": {"attachment": brows_keys or [a(0, f"brows_{brows}")]},
        "mouth": {"attachment": mouth_keys or [a(0, f"mouth_{mouth}")]},
        "blush": {"color": blush if isinstance(blush, list) else [k(0, alpha(blush))]},
    }
    return out


def emotions(tilt=1.0):
    """tilt: +1 turns the head towards the viewer's right when it nods down (the
    heroine on the left), -1 for figures that stand on the right."""
    s = tilt
    r = lambda v: round(v * s, 2)
    return {
        "idle": anim(4.0, blink("eyes_open", 2.9), "neutral", "smile", 0.15,
                     [k(0, 0, "inOutSine"), k(2.0, r(0.8), "inOutSine"), k(4.0, 0)]),
        "happy": anim(4.4, [a(0, "eyes_happy"), a(0.5, "eyes_open"), a(3.4, "eyes_closed"), a(3.52, "eyes_open")],
                      "raised", "grin", 0.4,
                      [k(0, 0, "outQuad"), k(0.6, r(2.5), "inOutSine"), k(2.5, r(1.5), "inOutSine"), k(4.4, r(2.5))],
                      body_translate=[k(0, [0, 0], "outQuad"), k(0.18, [0, 18], "inQuad"), k(0.36, [0, 0])],
                      body_scale=[k(0.6, [1, 1], "inOutSine"), k(2.5, [1, 1.007], "inOutSine"), k(4.4, [1, 1])],
                      loop_start=0.6),
        "sad": anim(5.0, blink("eyes_sad", 3.6), "sad", "sad", 0,
                    [k(0, 0, "inOutSine"), k(0.6, r(-3), "inOutSine"), k(2.8, r(-3.6), "inOutSine"), k(5.0, r(-3))],
                    head_translate=[k(0, [0, 0], "outQuad"), k(0.6, [0, -6])],
                    body_scale=[k(0.6, [1, 1], "inOutSine"), k(2.8, [1, 1.004], "inOutSine"), k(5.0, [1, 1])],
                    loop_start=0.6),
        "angry": anim(4.0, blink("eyes_angry", 3.1), "angry", "angry", 0.3,
                      [k(0, 0), k(0.1, r(-2)), k(0.22, r(2)), k(0.34, r(-1)), k(0.46, r(0.5)), k(0.6, 0, "inOutSine"),
                       k(2.3, r(-0.6), "inOutSine"), k(4.0, 0)],
                      body_translate=[k(0, [0, 0], "outQuad"), k(0.12, [0, 6], "inQuad"), k(0.3, [0, 0])],
                      body_scale=[k(0.6, [1, 1], "inOutSine"), k(2.3, [1, 1.008], "inOutSine"), k(4.0, [1, 1])],
                      loop_start=0.6),
        "surprised": anim(4.0, blink("eyes_wide", 3.3), "high", "o", 0.15,
                          [k(0, 0, "outQuad"), k(0.2, r(2.5), "inOutSine"), k(0.7, r(1), "inOutSine"),
                           k(2.3, r(0.4), "inOutSine"), k(4.0, r(1))],
                          body_translate=[k(0, [0, 0], "outQuad"), k(0.16, [0, 26], "inQuad"), k(0.34, [0, 0], "outQuad"),
                                          k(0.46, [0, 6], "inQuad"), k(0.58, [0, 0])],
                          body_scale=[k(0.7, [1, 1], "inOutSine"), k(2.3, [1, 1.006], "inOutSine"), k(4.0, [1, 1])],
                          loop_start=0.7),
        "shy": anim(4.8, blink("eyes_shy", 3.5), "sad", "shy",
                    [k(0, alpha(0.6), "inOutSine"), k(0.6, alpha(0.9), "inOutSine"), k(2.7, alpha(0.7), "inOutSine"), k(4.8, alpha(0.9))],
                    [k(0, 0, "inOutSine"), k(0.6, r(-4), "inOutSine"), k(2.7, r(-3.2), "inOutSine"), k(4.8, r(-4))],
                    head_translate=[k(0, [0, 0], "outQuad"), k(0.6, [0, -5])],
                    body_scale=[k(0.6, [1, 1], "inOutSine"), k(2.7, [1, 1.005], "inOutSine"), k(4.8, [1, 1])],
                    loop_start=0.6),
        "laugh": anim(1.6, [a(0, "eyes_happy")], "raised", "laugh", 0.5,
                      [k(0, r(1.5), "inOutSine"), k(0.4, r(3), "inOutSine"), k(0.8, r(1.5), "inOutSine"),
                       k(1.2, r(2.5), "inOutSine"), k(1.6, r(1.5))],
                      body_translate=[k(0, [0, 0], "outQuad"), k(0.2, [0, 10], "inQuad"), k(0.4, [0, 0], "outQuad"),
                                      k(0.6, [0, 7], "inQuad"), k(0.8, [0, 0])],
                      body_scale=[k(0, [1, 1], "inOutSine"), k(0.8, [1, 1.008], "inOutSine"), k(1.6, [1, 1])]),
        "wink": anim(4.4, [a(0, "eyes_open"), a(0.15, "eyes_wink"), a(1.0, "eyes_open"), a(3.5, "eyes_closed"), a(3.62, "eyes_open")],
                     "raised", "smirk", 0.35,
                     [k(0, 0, "outBack"), k(0.3, r(3.5), "inOutSine"), k(1.6, r(2), "inOutSine"), k(3.0, r(1.4), "inOutSine"), k(4.4, r(2))],
                     body_translate=[k(0, [0, 0], "outQuad"), k(0.15, [0, 8], "inQuad"), k(0.3, [0, 0])],
                     body_scale=[k(1.6, [1, 1], "inOutSine"), k(3.0, [1, 1.006], "inOutSine"), k(4.4, [1, 1])],
                     loop_start=1.6),
        "serious": anim(5.0, blink("eyes_half", 3.8), "serious", "flat", 0,
                        [k(0, 0, "inOutSine"), k(2.5, r(-0.5), "inOutSine"), k(5.0, 0)],
                        body_scale=breathe(0, 5.0, 0.004)),
    }
