/*
 * Does a mixer's bookkeeping: a request is written to the call log, then applied to the clip list
 * and the voice table. Play calls hand out voice ids, and later stops, pauses and volume changes
 * reach the voice by that id. Nothing here moves time, so a voice ends only when it is stopped,
 * replaced by another music track or passed to Finish.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
const char* GroupName(AudioGroup g) {
    return g == AudioGroup::Music ? "music" : "effects";
}
}  // namespace

AudioClipId NullAudioBackend::LoadClip(const std::string& path) {
    Record(fmt::format("LoadClip {}", path));
    // No empty path is ever stored, so the play methods can read an empty ClipPath as an unknown
    // clip.
    if (path.empty() ||
        std::find(failingPaths.begin(), failingPaths.end(), path) != failingPaths.end()) {
        LogWarning("Audio clip could not be loaded: {}", path);
        return 0;
    }
    auto it = std::find(clipPaths.begin(), clipPaths.end(), path);
    // Loading a path again returns its first id: a path found at index 2 is clip 3, which leaves 0
    // free for failure.
    if (it != clipPaths.end()) return static_cast<AudioClipId>(it - clipPaths.begin()) + 1;
    clipPaths.push_back(path);
    return static_cast<AudioClipId>(clipPaths.size());
}

std::string NullAudioBackend::ClipPath(AudioClipId clip) const {
    if (clip <= 0 || clip > static_cast<AudioClipId>(clipPaths.size())) return "";
    return clipPaths[clip - 1];
}

AudioVoiceId NullAudioBackend::PlayMusic(AudioClipId clip, bool loop, float fadeInSeconds,
                                         float volume) {
    Record(fmt::format("PlayMusic {}{} fade={:g} volume={:g}", clip, loop ? " loop" : "",
                       fadeInSeconds, volume));
    if (ClipPath(clip).empty()) return 0;
    // Reached only once the clip is known, so a refused request leaves the current track playing.
    if (Voice* old = Find(musicVoice)) old->finished = true;
    AudioVoiceId id = nextVoice++;
    // The log keeps the volume as asked but the voice holds it clamped: 1.5 is logged as 1.5 and
    // stored as 1.
    voices[id] = Voice{clip, AudioGroup::Music, true, loop, std::clamp(volume, 0.0f, 1.0f)};
    musicVoice = id;
    return id;
}

void NullAudioBackend::StopMusic(float fadeOutSeconds) {
    Record(fmt::format("StopMusic fade={:g}", fadeOutSeconds));
    if (Voice* v = Find(musicVoice)) v->finished = true;
    musicVoice = 0;
}

AudioVoiceId NullAudioBackend::PlaySound(AudioClipId clip, AudioGroup group, float volume,
                                         bool loop) {
    Record(fmt::format("PlaySound {} {}{} volume={:g}", clip, GroupName(group), loop ? " loop" : "",
                       volume));
    if (ClipPath(clip).empty()) return 0;
    AudioVoiceId id = nextVoice++;
    voices[id] = Voice{clip, group, false, loop, std::clamp(volume, 0.0f, 1.0f)};
    return id;
}

void NullAudioBackend::Stop(AudioVoiceId voice, float fadeOutSeconds) {
    Record(fmt::format("Stop {} fade={:g}", voice, fadeOutSeconds));
    if (Voice* v = Find(voice)) v->finished = true;
    // Without this, MusicVoice would go on naming a track that has ended.
    if (voice == musicVoice) musicVoice = 0;
}

void NullAudioBackend::SetVoicePaused(AudioVoiceId voice, bool paused) {
    Record(fmt::format("{} {}", paused ? "Pause" : "Resume", voice));
    if (Voice* v = Find(voice)) v->paused = paused;
}

void NullAudioBackend::SetVoiceVolume(AudioVoiceId voice, float volume) {
    Record(fmt::format("SetVoiceVolume {} {:g}", voice, volume));
    if (Voice* v = Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool NullAudioBackend::IsPlaying(AudioVoiceId voice) const {
    const Voice* v = FindVoice(voice);
    return v && !v->finished && !v->paused && !pausedAll;
}

void NullAudioBackend::SetGroupVolume(AudioGroup group, float decibels) {
    // Clamped before logging, so the log shows the level that is kept.
    float db = std::clamp(decibels, kSilentDecibels, kFullDecibels);
    Record(fmt::format("SetGroupVolume {} {:g}", GroupName(group), db));
    (group == AudioGroup::Music ? musicDecibels : effectsDecibels) = db;
}

float NullAudioBackend::GroupVolume(AudioGroup group) const {
    return group == AudioGroup::Music ? musicDecibels : effectsDecibels;
}

void NullAudioBackend::PauseAll() {
    Record("PauseAll");
    // Leaves each voice's own pause flag alone, so a voice paused earlier stays paused after
    // ResumeAll.
    pausedAll = true;
}

void NullAudioBackend::ResumeAll() {
    Record("ResumeAll");
    pausedAll = false;
}

void NullAudioBackend::Finish(AudioVoiceId voice) {
    if (Voice* v = Find(voice)) v->finished = true;
    if (voice == musicVoice) musicVoice = 0;
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(AudioVoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

// Treats a finished voice as missing, so late pause or volume calls cannot alter it; FindVoice
// still returns it.
NullAudioBackend::Voice* NullAudioBackend::Find(AudioVoiceId voice) {
    auto it = voices.find(voice);
    return it == voices.end() || it->second.finished ? nullptr : &it->second;
}

}  // namespace engine
