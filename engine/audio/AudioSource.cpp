/*
 * Plays one tracked clip at a time through the world's audio backend. Play stores the voice id,
 * where 0 means none, and the pause, stop and volume calls act on that id. `appliedVolume` is the
 * volume last sent, which lets Update send only changes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

AudioBackend* AudioSource::Backend() const {
    return GetWorld().services.audio;
}

AudioGroup AudioSource::Group() const {
    return outputAudioMixerGroup ? outputAudioMixerGroup->group : AudioGroup::Effects;
}

void AudioSource::Play() {
    AudioBackend* backend = Backend();
    if (!backend || !clip) return;
    // The id is about to be overwritten, and a looping sound would then have nothing left to stop
    // it by.
    if (voice) backend->Stop(voice);
    voice = 0;
    paused = false;
    AudioClipId id = clip->Load(*backend);
    if (!id) return;
    appliedVolume = std::clamp(volume, 0.0f, 1.0f);
    // The backend plays one music track at a time, so a source on the music group replaces the
    // track of another.
    voice = Group() == AudioGroup::Music ? backend->PlayMusic(id, loop, 0, appliedVolume)
                                         : backend->PlaySound(id, Group(), appliedVolume, loop);
}

void AudioSource::Stop() {
    AudioBackend* backend = Backend();
    if (backend && voice) backend->Stop(voice);
    voice = 0;
    paused = false;
}

void AudioSource::Pause() {
    AudioBackend* backend = Backend();
    if (!backend || !voice || paused) return;
    backend->SetVoicePaused(voice, true);
    paused = true;
}

void AudioSource::UnPause() {
    AudioBackend* backend = Backend();
    if (!backend || !voice || !paused) return;
    backend->SetVoicePaused(voice, false);
    paused = false;
}

// `voice` keeps its id after a sound ends by itself, so the backend has to be asked as well.
bool AudioSource::isPlaying() const {
    AudioBackend* backend = Backend();
    return backend && voice && !paused && backend->IsPlaying(voice);
}

// The new voice is not stored, so Stop, Pause and later volume changes do not reach it.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    AudioBackend* backend = Backend();
    if (!backend || !oneShot) return;
    if (AudioClipId id = oneShot->Load(*backend))
        backend->PlayOneShot(id, Group(), std::clamp(volume * volumeScale, 0.0f, 1.0f));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Reports Redraw while a changed volume still waits for Update to send it.
IdleUpdate AudioSource::WhenIdle() const {
    const bool pushed = !voice || std::clamp(volume, 0.0f, 1.0f) == appliedVolume;
    return pushed ? IdleUpdate::Nothing : IdleUpdate::Redraw;
}

void AudioSource::Update() {
    float wanted = std::clamp(volume, 0.0f, 1.0f);
    if (!voice || wanted == appliedVolume) return;
    if (AudioBackend* backend = Backend()) backend->SetVoiceVolume(voice, wanted);
    appliedVolume = wanted;
}

}  // namespace engine
