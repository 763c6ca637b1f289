#pragma once
// Shows the text rows of a chapter: narration and character lines in the dialogue box
// (name tag, thought marker), tutor-box lines and full-screen cinematic text. Writes
// each text out character by character, then shows the full-screen next button whose
// tap advances the chapter. A choice question is written out and then moves on into
// the choices by itself.
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/ui/Geometry.h"
#include "story/CommandLine.h"
#include "story/ReaderLook.h"

namespace engine {
class Behaviour;
class GameObject;
class Image;
class Text;
}  // namespace engine

class DialogueManager : public engine::SceneSingleton<DialogueManager> {
  public:
    // Editor fields.
    engine::Behaviour* dialogueChoiceLayoutGrp = nullptr;
    engine::GameObject* dialoguePanel = nullptr;
    engine::Image* characterNameObj = nullptr;
    engine::Color characterNamePlayerColor = engine::Color::FromHex(0xEC407A);
    engine::Color characterNameNPCColor = engine::Color::FromHex(0x7E57C2);
    engine::GameObject* thinkIndicator = nullptr;
    engine::GameObject* nextCommandButton = nullptr;
    engine::Text* characterNameText = nullptr;
    engine::Text* dialogueText = nullptr;
    engine::GameObject* tutorBoxPanel = nullptr;
    engine::Text* tutorBoxTitle = nullptr;
    engine::Text* tutorBoxContent = nullptr;
    engine::Text* cinematicDialogueContent = nullptr;
    float dialogueAnimationSpeed = 0.005f;
    bool autoPlay = false;
    bool isAutoPlaying = false;

    void RunStoryCommand(CommandLine& _commandLine);
    void ButtonNextCommand();
    void AutoPlayDialogue(bool _autoPlay);
    // The reader's auto-play (the settings' switch): each written line, and each chat
    // bubble, moves on by itself after the pause per line the reader set, unless a
    // panel the reader opened is over it. The console's auto-play (above) goes on at
    // once and wins while both are on.
    void EnableReaderAutoPlay(bool _stat);
    bool ReaderAutoPlay() const { return readerAutoPlay; }

    engine::Routine IEDialogueAnimation(std::string _content, bool _isChoiceDialogue);
    engine::Routine IETutorBoxDialogue(std::string _content);
    engine::Routine IECinematicDialogue(std::string _content);

    void EnableDialoguePanel(bool _stat);
    void EnableThinkIndication(bool _stat);
    void EnableTutorBox(bool _stat);
    void EnableCinematicDialogue(bool _stat);
    void EnableNextCommandButton(bool _stat);
    void EnableNameObjectTag(std::string_view _name);

    // The story's text takes the reader's size and font, the dialogue and tutor boxes
    // grow to hold the line on screen, and in high contrast they go dark under light
    // text.
    void ApplyReaderLook(const ReaderLook& _look);
    // How much taller than built the dialogue box is for the line on screen (the
    // choices above it make room).
    float LineBoxGrowth() const { return lineBox.Growth(); }

    // True while a text is being written out.
    bool IsWriting() const { return writing; }
    // Seconds between two written characters now: the reader's text speed, or this
    // scene's dialogueAnimationSpeed until the reader picks one; 0 (at once) for a line
    // that skipping passes.
    float CharacterDelay() const;
    // The reader's text speed changed: the line being written goes on at the new speed
    // from the next frame.
    void ReaderSpeedChanged();

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine IERefreshLayout();
    engine::Routine IEAutoPlay();
    float ReaderAutoPlayPause() const;
    // Writes `content` into `target` (from its `from`th character on: the rest of a line
    // whose writing was woken); then advances (choice question) or shows the next
    // button.
    engine::Routine IEWrite(engine::Text* target, std::string content, bool advanceAfter,
                            size_t from = 0);
    void ShowLineBox(const CommandLine& r);
    // The name on the name tag, "" when the tag is hidden.
    std::string ShownSpeaker() const;
    void StartWriting(engine::Text* target, std::string content, bool advanceAfter);

    // The name tag as wide as the name, never narrower than built.
    void FitNameTag();

    bool writing = false;
    // The line being written (what ReaderSpeedChanged goes on with).
    engine::Text* writingTarget = nullptr;
    std::string writingContent;
    bool writingAdvanceAfter = false;
    size_t writtenCharacters = 0;
    bool readerAutoPlay = false;
    ReaderTextBox lineBox, tutorBox;
    ReaderLabel nameLabel, cinematicLabel;
    float nameTagWidth = 0;  // as built
    double nextShownAt = 0;  // when the next button last came up
    engine::RoutineHandle writer;
};
