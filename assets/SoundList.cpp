/*
 * Turns a JSON sound list into two vectors, one for music and one for effects. An unreadable or
 * malformed file ends the call with both empty, while a bad entry costs only itself. Each entry
 * must pass as an object, then on its fields, then on its clip before it becomes a Sound. No
 * player is made here, so source stays null.
 */
#include "assets/SoundList.h"

#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"

SoundList ReadSoundList(const engine::ContentFolder& content, std::string_view path,
                        engine::AudioMixer& mixer) {
    SoundList list;
    std::optional<std::string> text = content.ReadText(path);
    if (!text) {
        engine::LogError("AudioManager: cannot read the sound list {}; no sounds loaded", path);
        return list;
    }
    engine::JsonDocument document;
    std::optional<engine::JsonArray> sounds;
    // Root is read only after Parse succeeds; the order of the two tests matters.
    if (!document.Parse(*text) || !(sounds = document.Root()["sounds"].Array())) {
        engine::LogError("AudioManager: {} is not a list of sounds; no sounds loaded", path);
        return list;
    }
    size_t index = 0;
    for (engine::JsonValue entry : *sounds) {
        // Counted before any skip, so a logged number is the zero-based place in the file: after a
        // bad entry 0, the next is still 1.
        const size_t at = index++;
        if (!entry.Object()) {
            engine::LogWarning("AudioManager: {}: sound {} is not an object; skipped", path, at);
            continue;
        }
        // Missing text becomes empty, which fails the file and group tests below; an empty name is
        // accepted.
        const std::string name(entry["name"].Text().value_or("")),
            file(entry["file"].Text().value_or("")), group(entry["group"].Text().value_or(""));
        float volume = 1, pitch = 1;
        bool loop = false, playOnAwake = false;
        const bool typesOk =
            entry.ReadOptional("volume", volume) && entry.ReadOptional("pitch", pitch) &&
            entry.ReadOptional("loop", loop) && entry.ReadOptional("playOnAwake", playOnAwake);
        if (file.empty() || (group != "bgm" && group != "sfx") || !typesOk) {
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
        // A bare pointer, so the mixer's group must outlive the sound.
        sound.sAudioMixerGroup = music ? &mixer.MusicGroup() : &mixer.EffectsGroup();
        sound.sName = name;
        sound.sVolume = volume;
        sound.sPitch = pitch;
        sound.sLoop = loop;
        sound.sPlayOnAwake = playOnAwake;
        (music ? list.bgmSounds : list.sfxSounds).push_back(std::move(sound));
    }
    return list;
}
