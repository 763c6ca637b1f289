#pragma once
// Unlocks story pictures (`progresscg`) and story items (`progressitem`) of the book
// in the profile collections; both advance at once.
#include "engine/core/Singleton.h"
#include "story/CommandLine.h"

class ProgressionManager : public engine::SceneSingleton<ProgressionManager> {
  public:
    void RunStoryCommand(CommandLine& _commandLine);
};
