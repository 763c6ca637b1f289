import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import *
from body import build, body_part
from face import *
import hair_heroine as hh
import outfits_heroine as oh
import accessories as acc
from figure import Figure
from emotions import emotions
exec(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "heroine_parts.py")).read())

FACE["ear_near"] = (270, 300)
FACE["ear_far"] = (530, 300)
SLOTS = [
    {"name": "hair", "bone": "head", "attachment": "hair_long"},
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "outfit", "bone": "body", "attachment": "outfit"},
    {"name": "head", "bone": "head", "attachment": "head"},
    {"name": "blush", "bone": "head", "attachment": "blush", "color": "#FFFFFF00"},
    {"name": "eyes", "bone": "head", "attachment": "eyes_open"},
    {"name": "brows", "bone": "head", "attachment": "brows_neutral"},
    {"name": "mouth", "bone": "head", "attachment": "mouth_smile"},
    {"name": "hair_top", "bone": "head", "attachment": "hair_long"},
    {"name": "accessory", "bone": "head"},
]
HAIR_OF = {"skin1": "chestnut", "skin2": "black", "skin3": "curly"}

fig = Figure("heroine", "the heroine", flip=False, slots=SLOTS, initial_skin="skin1")
b = build("female")
outfits = oh.all_outfits(b)
for name, part in outfits.items():
    fig.attach("default", "outfit", name, part)
fig.attach("default", "outfit", "outfit", outfits["outfit_casual"], "outfit_casual")
for st in EYE_STATES:
    fig.attach("default", "eyes", f"eyes_{st}", eyes_part(st, FACE))
for st in BROW_STATES:
    fig.attach("default", "brows", f"brows_{st}", brows_part(st, FACE))
for st in MOUTH_STATES:
    fig.attach("default", "mouth", f"mouth_{st}", mouth_part(st, FACE))
fig.attach("default", "blush", "blush", blush_part(FACE))
fig.attach("default", "accessory", "earrings", acc.earrings(FACE))
fig.attach("default", "accessory", "necklace", acc.necklace(FACE))

for skin, tone in SKINS.items():
    parts = {"body": body_part(f"{skin}_body", b, tone), "head": head_part(f"{skin}_head", FACE, tone)}
    styles = hh.styles(HAIR_OF[skin])
    for target in [skin] + [f"{skin}{o}" for o in ("casual", "dress", "work")]:
        fig.attach(target, "body", "body", parts["body"])
        fig.attach(target, "head", "head", parts["head"])
        for style, (back, top) in styles.items():
            fig.attach(target, "hair", style, back, f"{skin}_{style}_back")
            fig.attach(target, "hair_top", style, top, f"{skin}_{style}_front")
        if target != skin:
            o = target[len(skin):]
            fig.attach(target, "outfit", "outfit", outfits[f"outfit_{o}"], f"outfit_{o}")
fig.write(emotions(+1))
print("heroine:", len(fig.written), "pictures")
