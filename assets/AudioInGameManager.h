#pragma once
// Turns the music and sound rows of a chapter ("sfx", "bgm") into calls on the
// AudioManager; every row it takes advances the chapter at once (fades run on by
// themselves). On resume it restarts the music that was playing at the resume point.
#include "engine/core/Singleton.h"
#include "story/CommandLine.h"

class AudioInGameManager : public engine::SceneSingleton<AudioInGameManager> {
  public:
    void RunStoryCommand(CommandLine& _commandLine);
    // The latest "bgm" row at or before the resume point: "in" or "play" starts its
    // track at once, at full volume.
    void RestoreProgress();
    void NextCommand(bool _shouldWait);
};
