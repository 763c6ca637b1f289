#pragma once
// A sound emitter on an object. A source on the music group plays its clip as the
// music track (one at a time: starting another track ends this one); a source on the
// effects group (the default) plays on the effect channels. Sound goes to the
// current world's services.audio; with no backend every call is a quiet no-op.
//
// playOnAwake starts the clip each time the source becomes enabled; disabling or
// destroying the source stops it. `pitch` is kept for the game's data but the
// desktop mixer plays every clip at its own speed.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
  public:
    std::shared_ptr<AudioClip> clip;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;  // nullptr: effects
    float volume = 1;                                  // 0..1, applied on top of the group's level
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;

    // Plays `clip` from its start (restarts when it already plays).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // True while the clip is audible (not paused, not finished).
    bool isPlaying() const;
    // Fires a clip on this source's group without touching what the source plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    AudioGroup Group() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // pushes a changed `volume` to the playing voice
    // Only what is heard: a volume not yet pushed.
    IdleUpdate WhenIdle() const override;

  private:
    AudioBackend* Backend() const;

    AudioVoiceId voice = 0;
    float appliedVolume = 1;
    bool paused = false;
};

}  // namespace engine
