/*
 * Turns `particlevfx` rows into starts and stops of the scene's particle effects. Awake indexes
 * the placed effects by lower-cased name, so it has to run before a row or another caller can find
 * one. Rows, timers and the resume step all go through EnableParticle, which looks the name up and
 * plays or stops the effect.
 */
#include "story/ParticleVFXManager.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "playerdata/LowerCase.h"
#include "story/ChapterRoad.h"
#include "story/RowNumber.h"

void ParticleVFXManager::Awake() {
    particleVFXDict.clear();
    for (const ParticleVFXStruct& entry : particleVFXList) {
        // An entry without an effect is skipped before it can claim its name, so a later entry of
        // the same name still gets in.
        if (!entry.particleVFXPS) continue;
        particleVFXDict.try_emplace(ToLowerText(entry.particleVFXName), entry.particleVFXPS);
    }
}

void ParticleVFXManager::RunStoryCommand(CommandLine& _commandLine) {
    const CommandLine& r = _commandLine;
    if (ToLowerText(r.command) != "particlevfx") return;
    const std::string name = ToLowerText(r.content);
    const std::string value = ToLowerText(r.commandValue);
    if (value == "in") {
        EnableParticle(name, true);
    } else if (value == "out") {
        // Other values are read as seconds: "2.5" plays the effect for 2.5 seconds. If no number
        // can be read, nothing starts, but the chapter still advances.
        EnableParticle(name, false);
    } else if (auto seconds = ReadRowFloat(r, r.commandValue, "ParticleVFXManager")) {
        TimerParticle(name, *seconds);
    }
    ChapterRoad::Advance();
}

void ParticleVFXManager::RestoreProgress() {
    auto* story = ChapterRoad::Running();
    if (!story) return;
    const CommandLine last = story->SearchLastCommand("particlevfx");
    // A timed row holds a number here, not "in", so its effect is not started again on resume.
    if (ToLowerText(last.commandValue) == "in") EnableParticle(ToLowerText(last.content), true);
}

engine::ParticleSystem* ParticleVFXManager::Find(std::string_view name) const {
    auto it = particleVFXDict.find(name);
    return it == particleVFXDict.end() ? nullptr : it->second.Get();
}

void ParticleVFXManager::EnableParticle(std::string_view _particleVFXName, bool _stat) {
    engine::ParticleSystem* effect = Find(_particleVFXName);
    if (!effect) return;
    if (_stat) {
        effect->Play(true);
        return;
    }
    const auto& instant = instantStopParticleVfxNameList;
    const bool clear = std::find(instant.begin(), instant.end(), _particleVFXName) != instant.end();
    // Clearing is what switching the effect's object off and on again achieves: its
    // live particles are gone at once.
    effect->Stop(true, clear ? engine::ParticleStopBehavior::StopEmittingAndClear
                             : engine::ParticleStopBehavior::StopEmitting);
}

void ParticleVFXManager::TimerParticle(std::string_view _particleVFXName, float _duration) {
    // The routine outlives this call, so it gets its own copy of the name; the caller's view may
    // be gone when the wait ends.
    StartRoutine(IETimerParticle(std::string(_particleVFXName), _duration));
}

engine::Routine ParticleVFXManager::IETimerParticle(std::string name, float duration) {
    EnableParticle(name, true);
    co_await engine::WaitSeconds(duration);
    EnableParticle(name, false);
}

std::vector<std::string> ParticleVFXManager::PlayingEffects() const {
    std::vector<std::string> playing;
    // An effect stopped without clearing drops out here while its last particles are still fading.
    for (const auto& [name, effect] : particleVFXDict)
        if (effect && effect->isEmitting()) playing.push_back(name);
    return playing;
}
