#pragma once
// The sound output the engine talks to. The window layer plugs in SDL2_mixer; tests
// and headless tools use NullAudioBackend. Volumes of the two mixer groups are in
// decibels (-80 dB is silent, 0 dB is full); a voice's own volume is linear 0..1.
//
// Clips and voices are ids: 0 is "none", and a stale voice id is harmless (it
// answers "not playing" and ignores commands), so callers never hold dangling
// pointers into the backend.
#include <cstdint>
#include <string>

namespace engine {

using AudioClipId = int32_t;
using AudioVoiceId = int32_t;

// The mixer groups the game routes sound through.
enum class AudioGroup { Music, Effects };

inline constexpr float kSilentDecibels = -80.0f;
inline constexpr float kFullDecibels = 0.0f;

// Linear gain of a level in decibels: 10^(dB/20), clamped to [-80, 0] dB; -80 dB
// and below is exactly 0.
float DecibelsToGain(float decibels);
// The inverse, for settings screens: gain 0 (or less) is -80 dB, 1 (or more) 0 dB.
float GainToDecibels(float gain);

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Registers the sound file at `path` (an already checked file path); the same
    // path answers the same id. 0 when the file cannot be used (logged).
    virtual AudioClipId LoadClip(const std::string& path) = 0;

    // Starts the music track, replacing the one that plays (the game plays one track
    // at a time). Fades in over fadeInSeconds when above 0. Returns its voice.
    virtual AudioVoiceId PlayMusic(AudioClipId clip, bool loop, float fadeInSeconds = 0,
                                   float volume = 1) = 0;
    // Fades the current track out over fadeOutSeconds (0: stops at once).
    virtual void StopMusic(float fadeOutSeconds = 0) = 0;

    // Plays a sound on a group's channels; `loop` repeats it until stopped.
    virtual AudioVoiceId PlaySound(AudioClipId clip, AudioGroup group, float volume, bool loop) = 0;
    AudioVoiceId PlayOneShot(AudioClipId clip, AudioGroup group, float volume = 1) {
        return PlaySound(clip, group, volume, false);
    }

    // Voice controls; music voices included.
    virtual void Stop(AudioVoiceId voice, float fadeOutSeconds = 0) = 0;
    virtual void SetVoicePaused(AudioVoiceId voice, bool paused) = 0;
    virtual void SetVoiceVolume(AudioVoiceId voice, float volume) = 0;
    // True while the voice is audible: started, not finished, not paused.
    virtual bool IsPlaying(AudioVoiceId voice) const = 0;

    // A group's level in decibels, clamped to [-80, 0].
    virtual void SetGroupVolume(AudioGroup group, float decibels) = 0;
    virtual float GroupVolume(AudioGroup group) const = 0;

    // The app pauses everything when it goes to the background and resumes after;
    // voices paused one by one stay paused across a resume.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    virtual bool IsPausedAll() const = 0;
};

}  // namespace engine
