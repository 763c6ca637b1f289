/*
 * Builds a clip from JSON and gives up at the first error, so a caller gets a whole clip or none.
 * ParseAnimationClip reads the clip's own fields and walks the tracks; ReadTrack fills one track,
 * and ReadValue turns a key's value into an AnimValue. The helpers do not log: ReadTrack hands
 * back a message, and ParseAnimationClip logs it with the source.
 */
#include "engine/anim/AnimationClipJson.h"

#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::optional<AnimValue> ReadValue(JsonValue value) {
    if (auto flag = value.Bool()) return AnimValue(*flag);
    if (auto n = value.Float()) return AnimValue(*n);
    auto array = value.Array();
    if (!array) return std::nullopt;
    float parts[4] = {0, 0, 0, 0};
    size_t count = 0;
    for (JsonValue e : *array) {
        auto n = e.Float();
        // The count is tested before the write, so a fifth number fails instead of running past
        // parts.
        if (!n || count == 4) return std::nullopt;
        parts[count++] = *n;
    }
    // The number count picks the type: two make a Vec2, four a Color, and none, one or three are
    // refused.
    if (count == 2) return AnimValue(Vec2{parts[0], parts[1]});
    if (count == 4) return AnimValue(Color{parts[0], parts[1], parts[2], parts[3]});
    return std::nullopt;
}

// Reads one track; the message says what is wrong when it fails.
bool ReadTrack(JsonValue object, AnimationTrack& track, std::string& message) {
    auto property = object["property"].Text();
    if (!property) {
        message = "a track has no \"property\"";
        return false;
    }
    auto parsed = AnimPropertyFromName(*property);
    if (!parsed) {
        message = fmt::format("unknown property '{}'", *property);
        return false;
    }
    track.property = *parsed;
    if (auto path = object["path"].Text()) track.path = std::string(*path);
    auto keys = object["keys"].Array();
    if (!keys) {
        message = fmt::format("track '{}' has no \"keys\" list", *property);
        return false;
    }
    for (JsonValue key : *keys) {
        std::optional<float> time = key["time"].Float();
        std::optional<AnimValue> value;
        if (JsonValue raw = key["value"]; raw.Exists()) value = ReadValue(raw);
        if (!time || !value) {
            message =
                fmt::format("a key of track '{}' needs a \"time\" and a \"value\"", *property);
            return false;
        }
        Ease ease = Ease::Linear;
        if (auto easeName = key["ease"].Text()) {
            auto e = EaseFromName(*easeName);
            if (!e) {
                message = fmt::format("unknown ease '{}'", *easeName);
                return false;
            }
            ease = *e;
        }
        // Key sorts as it inserts, so the keys may come in any order; of two at the same time, the
        // later one in the list wins.
        track.Key(*time, *value, ease);
    }
    return true;
}

}  // namespace

std::optional<AnimationClip> ParseAnimationClip(std::string_view json, std::string_view source) {
    JsonDocument document;
    if (!document.ParseObject(json)) {
        LogError("{}: not a valid animation clip ({})", source, document.Error());
        return std::nullopt;
    }
    JsonValue root = document.Root();
    AnimationClip clip;
    // These three fields are optional: one that cannot be read keeps the clip's default.
    if (auto name = root["name"].Text()) clip.name = std::string(*name);
    if (auto length = root["length"].Float()) clip.length = *length;
    if (auto loop = root["loop"].Bool()) clip.loop = *loop;
    auto tracks = root["tracks"].Array();
    if (!tracks) {
        LogError("{}: animation clip has no \"tracks\" list", source);
        return std::nullopt;
    }
    for (JsonValue entry : *tracks) {
        // Stands when the entry is no object, as ReadTrack is then not called; a failure in there
        // replaces the text.
        std::string message = "a track is not an object";
        AnimationTrack track;
        if (!entry.Object() || !ReadTrack(entry, track, message)) {
            LogError("{}: {}", source, message);
            return std::nullopt;
        }
        clip.tracks.push_back(std::move(track));
    }
    return clip;
}

}  // namespace engine
