#pragma once
// A silent backend that keeps the state a real one would and writes down every call
// as a line of text ("PlayMusic 1 loop fade=0.5 volume=1"), so tests can assert on
// what the game asked for. Headless tools use it too.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
  public:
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

    // --- for tests ---
    struct Voice {
        AudioClipId clip = 0;
        AudioGroup group = AudioGroup::Effects;
        bool music = false;
        bool loop = false;
        float volume = 1;
        bool paused = false;
        bool finished = false;
    };
    // Ends a voice as if its sound had played out.
    void Finish(AudioVoiceId voice);
    const std::vector<std::string>& Calls() const { return calls; }
    void ClearCalls() { calls.clear(); }
    // The path a clip was loaded from ("" for unknown ids).
    std::string ClipPath(AudioClipId clip) const;
    // The voice of the current music track (0 when none).
    AudioVoiceId MusicVoice() const { return musicVoice; }
    const Voice* FindVoice(AudioVoiceId voice) const;
    // Loading a path listed here fails, to try the game's fallbacks.
    std::vector<std::string> failingPaths;

  private:
    Voice* Find(AudioVoiceId voice);
    void Record(std::string line) { calls.push_back(std::move(line)); }

    std::vector<std::string> clipPaths;  // index + 1 is the clip id
    std::map<AudioVoiceId, Voice> voices;
    AudioVoiceId nextVoice = 1;
    AudioVoiceId musicVoice = 0;
    float musicDecibels = 0, effectsDecibels = 0;
    bool pausedAll = false;
    std::vector<std::string> calls;
};

}  // namespace engine
