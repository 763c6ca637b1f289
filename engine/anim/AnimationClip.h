#pragma once
// A named animation of interface properties, built in code by scene builders:
//
//   AnimationClip pop("Pop");
//   pop.AddTrack(AnimProperty::LocalScale)
//       .Key(0, Vec2{0, 0}, Ease::OutBack)
//       .Key(0.3f, Vec2{1, 1});
//   pop.AddTrack(AnimProperty::CanvasGroupAlpha, "Badge").Key(0, 0.0f).Key(0.2f, 1.0f);
//
// A track names its object by a "/"-separated path below the animated object ("" is
// the object itself). Values hold before the first and after the last key.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/ui/Geometry.h"

namespace engine {

class GameObject;

enum class AnimProperty {
    AnchoredPosition,   // RectTransform, Vec2
    AnchoredPositionX,  // RectTransform, float
    AnchoredPositionY,  // RectTransform, float
    LocalScale,         // RectTransform, Vec2
    SizeDelta,          // RectTransform, Vec2
    CanvasGroupAlpha,   // CanvasGroup, float
    GraphicAlpha,       // Graphic colour alpha, float
    GraphicColor,       // Graphic colour, Color
    Active,             // the object's active flag; steps, never blends
};

// "anchoredPosition", "anchoredPosition.x", "localScale", "canvasGroup.alpha",
// "graphic.alpha", "graphic.color", "active", ... (as in clip files).
std::string_view AnimPropertyName(AnimProperty property);
std::optional<AnimProperty> AnimPropertyFromName(std::string_view name);

// A key's value; the property decides how many of the four numbers count.
struct AnimValue {
    float x = 0, y = 0, z = 0, w = 0;
    AnimValue() = default;
    AnimValue(float v) : x(v) {}                            // NOLINT: keys read naturally
    AnimValue(bool v) : x(v ? 1.0f : 0.0f) {}               // NOLINT
    AnimValue(Vec2 v) : x(v.x), y(v.y) {}                   // NOLINT
    AnimValue(Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}  // NOLINT
    Vec2 AsVec2() const { return {x, y}; }
    Color AsColor() const { return {x, y, z, w}; }
    bool AsBool() const { return x >= 0.5f; }
};

struct Keyframe {
    float time = 0;
    AnimValue value;
    Ease ease = Ease::Linear;  // how the value travels to the next key
};

struct AnimationTrack {
    std::string path;
    AnimProperty property = AnimProperty::AnchoredPosition;
    std::vector<Keyframe> keys;  // kept sorted by time

    // Adds a key (a key at an existing time replaces it).
    AnimationTrack& Key(float time, AnimValue value, Ease easeToNext = Ease::Linear);
    AnimValue Evaluate(float time) const;
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
};

class AnimationClip {
  public:
    std::string name;
    float length = 0;  // seconds; 0: the time of the last key
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, float clipLength = 0, bool looping = false)
        : name(std::move(clipName)), length(clipLength), loop(looping) {}

    // The reference stays valid until the next AddTrack.
    AnimationTrack& AddTrack(AnimProperty property, std::string path = "");
    float Length() const;
    // Writes every track's value at `time` onto the objects below `root`.
    void Sample(GameObject& root, float time) const;
    // "path property" of each track whose object or component is missing below root.
    std::vector<std::string> MissingTargets(const GameObject& root) const;
};

}  // namespace engine
