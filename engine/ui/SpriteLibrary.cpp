/*
 * Turns a JSON text of picture facts into a map from path to Sprite and answers lookups from it. A
 * load replaces the whole map, so a failed one leaves it empty instead of keeping earlier entries,
 * while a bad entry costs only itself. Lookups return copies, so a sprite handed out before a
 * reload keeps its old values.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Reads count non-negative numbers; false when the value is not such an array.
bool ReadNumbers(JsonValue value, float* out, size_t count) {
    // On failure out may be partly written: [24, 24, -1, 24] stores two numbers and then returns
    // false. Callers must discard the target, as the loader does by skipping the sprite.
    auto array = value.Array();
    if (!array || array->Size() != count) return false;
    size_t i = 0;
    for (JsonValue e : *array) {
        auto d = e.Number();
        if (!d || *d < 0) return false;
        out[i++] = static_cast<float>(*d);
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
    JsonDocument document;
    if (!document.Parse(json)) {
        LogError("{}: not valid JSON ({}); no sprite borders loaded", source, document.Error());
        return false;
    }
    auto list = document.Root()["sprites"].Object();
    if (!list) {
        LogError("{}: expected an object \"sprites\"; no sprite borders loaded", source);
        return false;
    }
    for (JsonMember field : *list) {
        Sprite sprite;
        sprite.path = std::string(field.key);
        JsonValue entry = field.value;
        if (!entry.Object()) {
            LogWarning("{}: sprite '{}' is not an object; skipped", source, sprite.path);
            continue;
        }
        JsonValue border = entry["border"];
        // A key that is absent is no error and leaves the zeros in place; a key that is present
        // must be right in full.
        if (border.Exists() && !ReadNumbers(border, sprite.border, 4)) {
            LogWarning(
                "{}: sprite '{}' has a bad border (expected 4 numbers, none negative); skipped",
                source, sprite.path);
            continue;
        }
        JsonValue size = entry["size"];
        float pixelSize[2] = {0, 0};
        if (size.Exists() && !ReadNumbers(size, pixelSize, 2)) {
            LogWarning(
                "{}: sprite '{}' has a bad size (expected 2 numbers, none negative); skipped",
                source, sprite.path);
            continue;
        }
        sprite.pixelSize = {pixelSize[0], pixelSize[1]};
        // The key is copied from sprite.path before the assignment moves the sprite away. A later
        // entry with the same path replaces the earlier one.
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
