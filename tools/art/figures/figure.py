"""Writes a figure: its part pictures (cropped SVGs) and <name>.skel.json."""
import json, os
from svgkit import make_part, W, H

# the figures live in the content folder of the checkout these scripts sit in
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "content", "Characters")
HEAD_PIVOT = (404, 396)   # svg frame: just under the chin, where the head turns


class Figure:
    def __init__(self, name, title, flip=False, slots=None, initial_skin="default"):
        self.name, self.title, self.flip = name, title, flip
        self.folder = os.path.join(ROOT, name)
        os.makedirs(self.folder, exist_ok=True)
        self.skins = {"default": {}}
        self.slots = slots
        self.initial_skin = initial_skin
        self.written = {}
        hx = HEAD_PIVOT[0] - W / 2
        self.bones = [
            {"name": "root"},
            {"name": "body", "parent": "root", "x": 0, "y": 0},
            # heads a touch larger than the drawing frame, as the story screens like them
            {"name": "head", "parent": "body", "x": -hx if flip else hx, "y": H - HEAD_PIVOT[1], "scale": 1.07},
        ]
        self.bone_pos = {b["name"]: (b.get("x", 0), b.get("y", 0)) for b in self.bones}

    def picture(self, part, file_name=None):
        """Writes the part's SVG once; returns its box."""
        file_name = file_name or part.name
        if file_name not in self.written:
            part.name = file_name
            self.written[file_name] = make_part(part, self.folder, f"{self.title}: {file_name}", self.flip)
        return file_name, self.written[file_name]

    def attach(self, skin, slot, attachment, part, file_name=None):
        file_name, (x0, y0, w, h) = self.picture(part, file_name)
        bone = next(s["bone"] for s in self.slots if s["name"] == slot)
        bx, by = self.bone_pos[bone]
        self.skins.setdefault(skin, {}).setdefault(slot, {})[attachment] = {
            "picture": f"Characters/{self.name}/{file_name}.png",
            "x": round(x0 + w / 2 - W / 2 - bx, 1),
            "y": round(H - (y0 + h / 2) - by, 1),
            "width": w, "height": h,
        }

    def write(self, animations):
        doc = {
            "name": self.name,
            "size": [W, H],
            "pivot": [0.5, 0],
            "skin": self.initial_skin,
            "animation": "idle",
            "bones": self.bones,
            "slots": self.slots,
            "skins": self.skins,
            "animations": animations,
        }
        with open(os.path.join(self.folder, f"{self.name}.skel.json"), "w") as f:
            f.write(dump(doc) + "\n")
        # drop pictures an earlier run wrote that this one did not
        for fn in os.listdir(self.folder):
            if fn.endswith(".svg") and fn[:-4] not in self.written:
                os.remove(os.path.join(self.folder, fn))


def dump(doc):
    """JSON with one attachment, key or bone per line: readable and diff-friendly."""
    def enc(v, depth):
        pad = "  " * depth
        if isinstance(v, dict):
            if depth >= 4 or all(not isinstance(x, (dict, list)) for x in v.values()):
                return "{" + ", ".join(f"{json.dumps(k)}: {enc(x, depth + 1)}" for k, x in v.items()) + "}"
            inner = (",\n").join(f"{pad}  {json.dumps(k)}: {enc(x, depth + 1)}" for k, x in v.items())
            return "{\n" + inner + "\n" + pad + "}"
        if isinstance(v, list):
            if all(not isinstance(x, (dict, list)) for x in v):
                return "[" + ", ".join(enc(x, depth + 1) for x in v) + "]"
            inner = (",\n").join(f"{pad}  {enc(x, depth + 1)}" for x in v)
            return "[\n" + inner + "\n" + pad + "]"
        if isinstance(v, float) and v.is_integer():
            return str(int(v))
        return json.dumps(v)
    return enc(doc, 0)
