/*
 * Carries out a chapter's sound rows and moves the chapter on after each. The command word picks
 * effect or music, and for music the value picks how it starts or ends; both are compared in lower
 * case.
 */
#include "assets/AudioInGameManager.h"

#include "assets/AudioManager.h"
#include "playerdata/LowerCase.h"
#include "story/ChapterRoad.h"

void AudioInGameManager::RunStoryCommand(CommandLine& _commandLine) {
    const std::string word = ToLowerText(_commandLine.command);
    // Rows with other words return without advancing the chapter.
    if (word != "sfx" && word != "bgm") return;
    const std::string& name = _commandLine.content;
    if (AudioManager* audio = AudioManager::instance) {
        if (word == "sfx") {
            audio->PlayOneShot(name);
        } else {
            const std::string value = ToLowerText(_commandLine.commandValue);
            if (value == "in")
                audio->FadeBGM(true, name);
            else if (value == "out")
                audio->FadeBGM(false, name);
            else if (value == "play")
                audio->PlayBGM(name);
            else if (value == "stop")
                audio->StopBGM();
        }
    }
    // Reached without an audio manager or with an unknown value too, so such a row cannot hold up
    // the story.
    NextCommand(false);
}

void AudioInGameManager::RestoreProgress() {
    const ChapterRoad* story = ChapterRoad::Running();
    if (!story || !AudioManager::instance) return;
    const CommandLine r = story->SearchLastCommand("bgm");
    const std::string value = ToLowerText(r.commandValue);
    // When the last row is "out" or "stop", no music is started.
    if (value == "in" || value == "play") AudioManager::instance->PlayBGM(r.content);
}

void AudioInGameManager::NextCommand(bool /*_shouldWait*/) {
    // The music never holds the story up; the flag is kept for the rows' callers.
    ChapterRoad::Advance();
}
