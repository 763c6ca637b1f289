#pragma once
// Sound on SDL2_mixer. Music tracks stream through Mix_Music (one at a time); every
// other sound is a Mix_Chunk on one of the mixer channels. When no audio device can
// be opened the backend falls back to SDL's "dummy" driver (logged), so the game runs
// silent instead of failing; if even that fails every call is a no-op.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
  public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // False when no device, not even the dummy one, could be opened.
    bool IsOpen() const { return open; }
    // The SDL audio driver in use ("pulseaudio", "dummy", ...).
    const std::string& DriverName() const { return driver; }

    AudioClipId LoadClip(const std::string& path) override;
    AudioVoiceId PlayMusic(AudioClipId clip, bool loop, float fadeInSeconds = 0,
                           float volume = 1) override;
    void StopMusic(float fadeOutSeconds = 0) override;
    AudioVoiceId PlaySound(AudioClipId clip, AudioGroup group, float volume, bool loop) override;
    void Stop(AudioVoiceId voice, float fadeOutSeconds = 0) override;
    void SetVoicePaused(AudioVoiceId voice, bool paused) override;
    void SetVoiceVolume(AudioVoiceId voice, float volume) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void SetGroupVolume(AudioGroup group, float decibels) override;
    float GroupVolume(AudioGroup group) const override;
    void PauseAll() override;
    void ResumeAll() override;
    bool IsPausedAll() const override { return pausedAll; }

  private:
    struct Clip;
    struct Channel {
        AudioVoiceId voice = 0;
        AudioGroup group = AudioGroup::Effects;
        float volume = 1;
        bool paused = false;
    };

    bool OpenDevice();
    Clip* FindClip(AudioClipId clip);
    int ChannelOf(AudioVoiceId voice) const;
    void ApplyChannelVolume(int channel);
    void ApplyMusicVolume();

    bool open = false;
    std::string driver;
    std::vector<std::unique_ptr<Clip>> clips;  // index + 1 is the clip id
    std::map<std::string, AudioClipId> clipByPath;
    std::vector<Channel> channels;
    AudioVoiceId nextVoice = 1;
    AudioVoiceId musicVoice = 0;
    float musicSourceVolume = 1;
    bool musicPaused = false;
    float musicDecibels = 0, effectsDecibels = 0;
    bool pausedAll = false;
};

}  // namespace engine
