#include "engine/anim/AnimationClipJson.h"

#include <simdjson.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

using simdjson::dom::element;

std::optional<float> Number(element value) {
    double d = 0;
    if (value.get_double().get(d) == simdjson::SUCCESS) return static_cast<float>(d);
    return std::nullopt;
}

std::optional<AnimValue> ReadValue(element value) {
    bool flag = false;
    if (value.get_bool().get(flag) == simdjson::SUCCESS) return AnimValue(flag);
    if (auto n = Number(value)) return AnimValue(*n);
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) return std::nullopt;
    float parts[4] = {0, 0, 0, 0};
    size_t count = 0;
    for (element e : array) {
        auto n = Number(e);
        if (!n || count == 4) return std::nullopt;
        parts[count++] = *n;
    }
    if (count == 2) return AnimValue(Vec2{parts[0], parts[1]});
    if (count == 4) return AnimValue(Color{parts[0], parts[1], parts[2], parts[3]});
    return std::nullopt;
}

// Reads one track; the message says what is wrong when it fails.
bool ReadTrack(simdjson::dom::object object, AnimationTrack& track, std::string& message) {
    std::string_view property;
    if (object["property"].get_string().get(property) != simdjson::SUCCESS) {
        message = "a track has no \"property\"";
        return false;
    }
    auto parsed = AnimPropertyFromName(property);
    if (!parsed) {
        message = fmt::format("unknown property '{}'", property);
        return false;
    }
    track.property = *parsed;
    std::string_view path;
    if (object["path"].get_string().get(path) == simdjson::SUCCESS) track.path = std::string(path);
    simdjson::dom::array keys;
    if (object["keys"].get_array().get(keys) != simdjson::SUCCESS) {
        message = fmt::format("track '{}' has no \"keys\" list", property);
        return false;
    }
    for (element key : keys) {
        element rawTime, rawValue;
        std::optional<float> time;
        std::optional<AnimValue> value;
        if (key["time"].get(rawTime) == simdjson::SUCCESS) time = Number(rawTime);
        if (key["value"].get(rawValue) == simdjson::SUCCESS) value = ReadValue(rawValue);
        if (!time || !value) {
            message = fmt::format("a key of track '{}' needs a \"time\" and a \"value\"", property);
            return false;
        }
        Ease ease = Ease::Linear;
        std::string_view easeName;
        if (key["ease"].get_string().get(easeName) == simdjson::SUCCESS) {
            auto e = EaseFromName(easeName);
            if (!e) {
                message = fmt::format("unknown ease '{}'", easeName);
                return false;
            }
            ease = *e;
        }
        track.Key(*time, *value, ease);
    }
    return true;
}

}  // namespace

std::optional<AnimationClip> ParseAnimationClip(std::string_view json, std::string_view source) {
    simdjson::dom::parser parser;
    simdjson::padded_string padded(json);
    simdjson::dom::object root;
    if (auto error = parser.parse(padded).get_object().get(root)) {
        LogError("{}: not a valid animation clip ({})", source, simdjson::error_message(error));
        return std::nullopt;
    }
    AnimationClip clip;
    std::string_view name;
    if (root["name"].get_string().get(name) == simdjson::SUCCESS) clip.name = std::string(name);
    double length = 0;
    if (root["length"].get_double().get(length) == simdjson::SUCCESS)
        clip.length = static_cast<float>(length);
    bool loop = false;
    if (root["loop"].get_bool().get(loop) == simdjson::SUCCESS) clip.loop = loop;
    simdjson::dom::array tracks;
    if (root["tracks"].get_array().get(tracks) != simdjson::SUCCESS) {
        LogError("{}: animation clip has no \"tracks\" list", source);
        return std::nullopt;
    }
    for (element entry : tracks) {
        simdjson::dom::object object;
        std::string message = "a track is not an object";
        AnimationTrack track;
        if (entry.get_object().get(object) != simdjson::SUCCESS ||
            !ReadTrack(object, track, message)) {
            LogError("{}: {}", source, message);
            return std::nullopt;
        }
        clip.tracks.push_back(std::move(track));
    }
    return clip;
}

}  // namespace engine
