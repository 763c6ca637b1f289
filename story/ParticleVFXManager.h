#pragma once
// Named particle effects that live in the gameplay scene: the script starts, stops or
// times them (`particlevfx` rows), and other presenters start them too (the heart of
// an affection change, the sparkle of a premium outfit).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "story/CommandLine.h"

namespace engine {
class ParticleSystem;
}

struct ParticleVFXStruct {
    std::string particleVFXName;
    engine::ParticleSystem* particleVFXPS = nullptr;
};

class ParticleVFXManager : public engine::SceneSingleton<ParticleVFXManager> {
  public:
    // Editor field: the effects placed in the scene.
    std::vector<ParticleVFXStruct> particleVFXList;
    // Lower-cased name → effect, built on Awake; the first entry of a name wins.
    std::map<std::string, engine::WeakRef<engine::ParticleSystem>, std::less<>> particleVFXDict;
    // Effects whose live particles vanish at once when stopped; the others die out.
    std::vector<std::string> instantStopParticleVfxNameList = {"redeyes", "greeneyes", "blueeyes",
                                                               "zioneyes", "premiumoutfit"};

    // Takes `particlevfx` rows; always advances at once.
    void RunStoryCommand(CommandLine& _commandLine);
    // Restarts the effect of the latest `particlevfx` row when that row turned it on.
    void RestoreProgress();

    // Starts or stops an effect by its exact (lower-case) name; an unknown name does
    // nothing.
    void EnableParticle(std::string_view _particleVFXName, bool _stat);
    // Starts the effect, and stops it after `_duration` seconds; the chapter does not
    // wait for it.
    void TimerParticle(std::string_view _particleVFXName, float _duration);

    // The names of the effects emitting now, in name order.
    std::vector<std::string> PlayingEffects() const;

  protected:
    void Awake() override;

  private:
    engine::Routine IETimerParticle(std::string name, float duration);
    engine::ParticleSystem* Find(std::string_view name) const;
};
