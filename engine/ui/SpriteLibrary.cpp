#include "engine/ui/SpriteLibrary.h"

#include <simdjson.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Reads count non-negative numbers; false when the value is not such an array.
bool ReadNumbers(simdjson::dom::element value, float* out, size_t count) {
    simdjson::dom::array array;
    if (value.get_array().get(array) || array.size() != count) return false;
    size_t i = 0;
    for (simdjson::dom::element e : array) {
        double d = 0;
        if (e.get_double().get(d) || d < 0) return false;
        out[i++] = static_cast<float>(d);
    }
    return true;
}

}  // namespace

bool SpriteLibrary::Load(const ContentFolder& content) {
    std::optional<std::string> text = content.ReadText(kFile);
    if (!text) {
        sprites.clear();
        return true;
    }
    return LoadFromText(*text, kFile);
}

bool SpriteLibrary::LoadFromText(std::string_view json, std::string_view source) {
    sprites.clear();
    simdjson::dom::parser parser;
    simdjson::padded_string padded(json);
    simdjson::dom::element doc;
    if (auto error = parser.parse(padded).get(doc)) {
        LogError("{}: not valid JSON ({}); no sprite borders loaded", source,
                 simdjson::error_message(error));
        return false;
    }
    simdjson::dom::object list;
    if (doc["sprites"].get_object().get(list)) {
        LogError("{}: expected an object \"sprites\"; no sprite borders loaded", source);
        return false;
    }
    for (auto field : list) {
        Sprite sprite;
        sprite.path = std::string(field.key);
        simdjson::dom::object entry;
        if (field.value.get_object().get(entry)) {
            LogWarning("{}: sprite '{}' is not an object; skipped", source, sprite.path);
            continue;
        }
        simdjson::dom::element border;
        if (!entry["border"].get(border) && !ReadNumbers(border, sprite.border, 4)) {
            LogWarning(
                "{}: sprite '{}' has a bad border (expected 4 numbers, none negative); skipped",
                source, sprite.path);
            continue;
        }
        simdjson::dom::element size;
        float pixelSize[2] = {0, 0};
        if (!entry["size"].get(size) && !ReadNumbers(size, pixelSize, 2)) {
            LogWarning(
                "{}: sprite '{}' has a bad size (expected 2 numbers, none negative); skipped",
                source, sprite.path);
            continue;
        }
        sprite.pixelSize = {pixelSize[0], pixelSize[1]};
        sprites[sprite.path] = std::move(sprite);
    }
    return true;
}

Sprite SpriteLibrary::Get(std::string_view path) const {
    auto it = sprites.find(std::string(path));
    if (it != sprites.end()) return it->second;
    Sprite plain;
    plain.path = std::string(path);
    return plain;
}

}  // namespace engine
