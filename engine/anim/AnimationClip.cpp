/*
 * Turns a time into values on interface objects and translates property names both ways. Sample
 * takes each track, finds its object below the root, has Evaluate blend the two keys around the
 * time and hands the result to Apply, which writes it to a component or the active flag. Evaluate
 * relies on keys sorted by time, an order that Key keeps up. HasTarget and Apply both lean on
 * NeedsOf, so MissingTargets can report what Sample would silently leave out.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Serves both directions, so a property without a row would print as "?" and could not be parsed.
constexpr std::array<std::pair<AnimProperty, std::string_view>, 9> kPropertyNames{{
    {AnimProperty::AnchoredPosition, "anchoredPosition"},
    {AnimProperty::AnchoredPositionX, "anchoredPosition.x"},
    {AnimProperty::AnchoredPositionY, "anchoredPosition.y"},
    {AnimProperty::LocalScale, "localScale"},
    {AnimProperty::SizeDelta, "sizeDelta"},
    {AnimProperty::CanvasGroupAlpha, "canvasGroup.alpha"},
    {AnimProperty::GraphicAlpha, "graphic.alpha"},
    {AnimProperty::GraphicColor, "graphic.color"},
    {AnimProperty::Active, "active"},
}};

// The factor is not clamped, because Back and Elastic eases go outside 0..1: from 0 to 10, a
// factor of 1.1 gives 11.
AnimValue Blend(const AnimValue& a, const AnimValue& b, float t) {
    AnimValue v;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.z = a.z + (b.z - a.z) * t;
    v.w = a.w + (b.w - a.w) * t;
    return v;
}

enum class Needs { Object, Rect, Group, Graphic };

Needs NeedsOf(AnimProperty p) {
    switch (p) {
        case AnimProperty::CanvasGroupAlpha:
            return Needs::Group;
        case AnimProperty::GraphicAlpha:
        case AnimProperty::GraphicColor:
            return Needs::Graphic;
        case AnimProperty::Active:
            return Needs::Object;
        default:
            // The rest live on RectTransform; a property of another component needs its own case
            // above, or HasTarget and Apply would look for the wrong one.
            return Needs::Rect;
    }
}

bool HasTarget(const GameObject& object, AnimProperty p) {
    switch (NeedsOf(p)) {
        case Needs::Object:
            return true;
        case Needs::Rect:
            return object.GetComponent<RectTransform>() != nullptr;
        case Needs::Group:
            return object.GetComponent<CanvasGroup>() != nullptr;
        case Needs::Graphic:
            return object.GetComponent<Graphic>() != nullptr;
    }
    return false;
}

void Apply(GameObject& object, AnimProperty p, const AnimValue& v) {
    if (p == AnimProperty::Active) {
        // SetActive is called just on a change, since playback samples the same flag frame after
        // frame.
        if (object.activeSelf() != v.AsBool()) object.SetActive(v.AsBool());
        return;
    }
    if (NeedsOf(p) == Needs::Group) {
        if (auto* group = object.GetComponent<CanvasGroup>()) group->alpha = v.x;
        return;
    }
    if (NeedsOf(p) == Needs::Graphic) {
        auto* graphic = object.GetComponent<Graphic>();
        if (!graphic) return;
        // The alpha track leaves red, green and blue alone, so a colour set elsewhere survives a
        // fade.
        if (p == AnimProperty::GraphicAlpha)
            graphic->color.a = v.x;
        else
            graphic->color = v.AsColor();
        return;
    }
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return;
    switch (p) {
        case AnimProperty::AnchoredPosition:
            rect->anchoredPosition = v.AsVec2();
            break;
        case AnimProperty::AnchoredPositionX:
            rect->anchoredPosition.x = v.x;
            break;
        case AnimProperty::AnchoredPositionY:
            // A single-number value sits in x, whichever axis it drives.
            rect->anchoredPosition.y = v.x;
            break;
        case AnimProperty::LocalScale:
            rect->localScale = v.AsVec2();
            break;
        case AnimProperty::SizeDelta:
            rect->sizeDelta = v.AsVec2();
            break;
        default:
            break;
    }
}

}  // namespace

std::string_view AnimPropertyName(AnimProperty property) {
    for (const auto& [p, n] : kPropertyNames)
        if (p == property) return n;
    return "?";
}

std::optional<AnimProperty> AnimPropertyFromName(std::string_view name) {
    for (const auto& [p, n] : kPropertyNames)
        if (n == name) return p;
    return std::nullopt;
}

AnimationTrack& AnimationTrack::Key(float time, AnimValue value, Ease easeToNext) {
    // Finds the first key not earlier than the time, so inserting there keeps the order: with keys
    // at 0 and 0.3, a key at 0.2 goes between them.
    auto at = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == time)
        *at = {time, value, easeToNext};
    else
        keys.insert(at, {time, value, easeToNext});
    return *this;
}

AnimValue AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Here the time lies strictly between the first and last key, so both neighbours exist and
    // their times differ, which rules out a division by zero. With keys at 0.2 and 0.6, time 0.3
    // gives t = 0.25 before easing.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // The active flag switches at the next key instead of halfway there.
    if (property == AnimProperty::Active) return a.value;
    float t = (time - a.time) / (b.time - a.time);
    return Blend(a.value, b.value, EaseValue(a.ease, t));
}

AnimationTrack& AnimationClip::AddTrack(AnimProperty property, std::string path) {
    tracks.push_back({std::move(path), property, {}});
    return tracks.back();
}

float AnimationClip::Length() const {
    // A set length wins over the keys, whether it cuts them short or holds the last values longer.
    if (length > 0) return length;
    float end = 0;
    for (const auto& t : tracks) end = std::max(end, t.EndTime());
    return end;
}

void AnimationClip::Sample(GameObject& root, float time) const {
    for (const auto& track : tracks) {
        // Without keys Evaluate gives zeros, which would overwrite the object's own value.
        if (track.keys.empty()) continue;
        GameObject* object = root.Find(track.path);
        if (object) Apply(*object, track.property, track.Evaluate(time));
    }
}

std::vector<std::string> AnimationClip::MissingTargets(const GameObject& root) const {
    std::vector<std::string> missing;
    for (const auto& track : tracks) {
        const GameObject* object = root.Find(track.path);
        if (!object || !HasTarget(*object, track.property))
            missing.push_back(track.path + " " + std::string(AnimPropertyName(track.property)));
    }
    return missing;
}

}  // namespace engine
