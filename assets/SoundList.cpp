#include "assets/SoundList.h"

#include <simdjson.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"

namespace {

// The value of an optional field; `fallback` when it is absent, nullopt when it has
// the wrong type.
template <typename T>
std::optional<T> Field(simdjson::dom::object entry, std::string_view key, T fallback) {
    simdjson::dom::element value;
    if (entry[key].get(value)) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        if (value.get_bool().get(b)) return std::nullopt;
        return b;
    } else {
        double d = 0;
        if (value.get_double().get(d)) return std::nullopt;
        return static_cast<T>(d);
    }
}

std::string Text(simdjson::dom::object entry, std::string_view key) {
    std::string_view text;
    if (entry[key].get_string().get(text)) return {};
    return std::string(text);
}

}  // namespace

SoundList ReadSoundList(const engine::ContentFolder& content, std::string_view path,
                        engine::AudioMixer& mixer) {
    SoundList list;
    std::optional<std::string> text = content.ReadText(path);
    if (!text) {
        engine::LogError("AudioManager: cannot read the sound list {}; no sounds loaded", path);
        return list;
    }
    simdjson::dom::parser parser;
    simdjson::padded_string padded(*text);
    simdjson::dom::element doc;
    simdjson::dom::array sounds;
    if (parser.parse(padded).get(doc) || doc["sounds"].get_array().get(sounds)) {
        engine::LogError("AudioManager: {} is not a list of sounds; no sounds loaded", path);
        return list;
    }
    size_t index = 0;
    for (simdjson::dom::element element : sounds) {
        const size_t at = index++;
        simdjson::dom::object entry;
        if (element.get_object().get(entry)) {
            engine::LogWarning("AudioManager: {}: sound {} is not an object; skipped", path, at);
            continue;
        }
        const std::string name = Text(entry, "name"), file = Text(entry, "file"),
                          group = Text(entry, "group");
        auto volume = Field<float>(entry, "volume", 1), pitch = Field<float>(entry, "pitch", 1);
        auto loop = Field<bool>(entry, "loop", false),
             playOnAwake = Field<bool>(entry, "playOnAwake", false);
        if (file.empty() || (group != "bgm" && group != "sfx") || !volume || !pitch || !loop ||
            !playOnAwake) {
            engine::LogWarning(
                "AudioManager: {}: sound {} ({}) needs a file, a group \"bgm\" or \"sfx\" and "
                "numbers "
                "and yes/no values where they belong; skipped",
                path, at, name);
            continue;
        }
        // FromContent refuses (and logs) a file outside the content folder.
        auto clip = engine::AudioClip::FromContent(content, file);
        if (!clip) continue;
        const bool music = group == "bgm";
        Sound sound;
        sound.sClip = std::move(clip);
        sound.sAudioMixerGroup = music ? &mixer.MusicGroup() : &mixer.EffectsGroup();
        sound.sName = name;
        sound.sVolume = *volume;
        sound.sPitch = *pitch;
        sound.sLoop = *loop;
        sound.sPlayOnAwake = *playOnAwake;
        (music ? list.bgmSounds : list.sfxSounds).push_back(std::move(sound));
    }
    return list;
}
