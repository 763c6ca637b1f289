#pragma once
// A figure as loaded from its file: bones, slots in draw order, skins of attachments
// and named animations. Loaded once, shared by every figure made from it, and never
// changed afterwards (Skeleton holds the state of one figure).
//
// ---- The figure file (<name>.skel.json) -------------------------------------------
// Units are reference pixels of the interface canvas, x to the right, y up, angles in
// degrees counter-clockwise. The figure's origin is the pivot of its rect transform.
//
//   {
//     "name": "heroine",            // for messages; defaults to the file name
//     "size": [800, 1500],          // the figure's rect (its template sizes to it)
//     "pivot": [0.5, 0],            // where the origin sits in that rect (bottom centre)
//     "skin": "skin1",              // the skin a new figure wears ("default")
//     "animation": "idle",          // played (looping) from the start; optional
//
//     "bones": [                    // optional; without it there is one bone "root"
//       {"name": "root"},           // the first bone is the root and has no parent
//       {"name": "body", "parent": "root", "x": 0, "y": 0},
//       {"name": "head", "parent": "body", "x": 0, "y": 1010,
//        "rotation": 0, "scale": [1, 1]}   // "scale" may also be one number
//     ],                            // a parent must come earlier in the list
//
//     "slots": [                    // draw order: first is drawn first (at the back)
//       {"name": "hair", "bone": "head", "attachment": "hair_long", "color": "#FFFFFF"}
//     ],                            // "bone" defaults to the root, "attachment" (the
//                                   // setup attachment) to none, "color" to white;
//                                   // colours are "#RRGGBB" or "#RRGGBBAA"
//
//     "skins": {                    // skin → slot → attachment name → attachment
//       "default": {                // attachments every skin shares
//         "eyes": {"eyes_open": {"picture": "Characters/heroine/eyes_open.png",
//                                "x": 0, "y": 180, "width": 190, "height": 60,
//                                "pivot": [0.5, 0.5], "rotation": 0}}
//       },
//       "skin1": {"hair": {"hair_long": {...}}}
//     },
//
//     "animations": {
//       "happy": {"duration": 3, "loop": true, "loopStart": 0.4,
//         "bones": {"head": {"rotate":    [{"time": 0, "value": 0, "ease": "inOutSine"},
//                                          {"time": 1.5, "value": 3}],
//                            "translate": [{"time": 0, "value": [0, 0]}],
//                            "scale":     [{"time": 0, "value": [1, 1]}]}},
//         "slots": {"eyes":  {"attachment": [{"time": 0, "name": "eyes_happy"},
//                                            {"time": 2.8, "name": null}]},
//                   "blush": {"color": [{"time": 0, "value": "#FFFFFF80"}]}}}
//     }
//   }
//
// Attachments: `picture` is a path under the content folder (plain relative names,
// no "..": checked when loading). (x, y) is where the picture's pivot sits in its
// slot's bone, `pivot` is that point as a fraction of the picture (0,0 bottom-left),
// `rotation` turns the picture about it. A skin's attachment hides a default one of
// the same slot and name.
//
// Animations: "rotate" keys add to the bone's setup rotation, "translate" keys to its
// setup position, "scale" keys multiply its setup scale. "ease" (default "linear",
// names as in Ease.h) shapes the way from a key to the next. Attachment keys switch at
// their time ("name": null or "" empties the slot); colour keys set the slot colour,
// alpha included. Before its first key a timeline holds the first value, after its
// last key the last. "duration" defaults to the last key's time; "loop": false makes a
// one-shot that holds its last frame whatever the caller asks; a looping animation
// plays from 0 to the end once, then repeats from "loopStart" (default 0), so an
// entrance (a little jump) plays once before the loop.
//
// Loading what is valid: a bad entry is logged with the file and the entry and left
// out; the rest of the figure still loads.
//
// The game's figures (content/Characters/<name>/<name>.skel.json) name their setup
// attachments after their slot where a skin decides what goes there ("outfit" in slot
// "outfit", "body", "head"), so a whole-skin outfit is a skin that maps those names
// to its own pictures, and the same name put in "hair" and "hair_top" gives the back
// and the front of one hairstyle.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/ui/Geometry.h"

namespace engine {

struct BoneData {
    std::string name;
    int32_t parent = -1;  // an earlier bone; -1 for the root
    Vec2 position;        // in the parent bone
    float rotation = 0;   // degrees counter-clockwise
    Vec2 scale{1, 1};
};

struct SlotData {
    std::string name;
    int32_t bone = 0;
    std::string attachment;  // the setup attachment; "" none
    Color color = Color::White();
};

struct AttachmentData {
    std::string picture;  // under the content folder
    // The picture's encoded bytes when the figure came from the download (it then only
    // names them); null for a picture read from the content folder.
    std::shared_ptr<const std::string> pictureBytes = nullptr;
    Vec2 position;  // the pivot's place in the slot's bone
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    float rotation = 0;
};

struct SkinData {
    std::string name;
    // One map per slot of the skeleton (same index): attachment name → attachment.
    std::vector<std::map<std::string, AttachmentData, std::less<>>> slots;

    // Null when this skin has no attachment of that name in the slot.
    const AttachmentData* Find(int32_t slot, std::string_view attachment) const;
};

template <typename T>
struct TimelineKey {
    float time = 0;
    T value{};
    Ease ease = Ease::Linear;  // towards the next key
};

struct BoneTimeline {
    int32_t bone = 0;
    std::vector<TimelineKey<float>> rotate;
    std::vector<TimelineKey<Vec2>> translate;
    std::vector<TimelineKey<Vec2>> scale;
};

struct AttachmentKey {
    float time = 0;
    std::string name;  // "" empties the slot
};

struct SlotTimeline {
    int32_t slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<TimelineKey<Color>> color;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    bool loop = true;  // false: a one-shot, never looped
    float loopStart = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;

    // The time into the animation after `elapsed` seconds of playing.
    float LocalTime(float elapsed, bool looping) const;
};

struct SkeletonData {
    std::string name;
    Vec2 size;
    Vec2 pivot{0.5f, 0};
    std::string initialSkin = "default";
    std::string initialAnimation;  // "" none
    std::vector<BoneData> bones;   // bones[0] is the root
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;  // skins[0] is "default"
    std::vector<AnimationData> animations;

    // -1 / null when there is none of that name.
    int32_t FindBone(std::string_view bone) const;
    int32_t FindSlot(std::string_view slot) const;
    const SkinData* FindSkin(std::string_view skin) const;
    const AnimationData* FindAnimation(std::string_view animation) const;
    const SkinData& DefaultSkin() const { return skins.front(); }
};

}  // namespace engine
