#pragma once
// The debug console of a scene: in debug mode a small badge in the corner (the
// chapter and row being run) that opens the console, and the console itself, which
// the debug key also opens and closes: jumps within the chapter, wallet changes, and
// the test buttons of the other services. With debug mode off the badge and the
// console stay hidden and nothing of them runs.
#include <cstdint>
#include <vector>

#include "engine/core/Singleton.h"

namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine

class DebugController : public engine::SceneSingleton<DebugController> {
  public:
    // Editor fields.
    std::vector<engine::GameObject*> debugPanel;    // shown exactly in debug mode
    engine::InputField* debugInputField = nullptr;  // a row number
    engine::Text* currentLineNumberText = nullptr;
    engine::GameObject* autoStoryButton = nullptr;  // may be absent
    engine::GameObject* consolePanel = nullptr;     // the buttons; opened by the key

    // "chapter-row" of the row the chapter runs now (the interpreter, every row).
    void UpdateCurrentLineNumber(int32_t _chNum, int32_t _lineVal);
    // Puts a row number in the field (the dialogue, for a choice question).
    void PlanChangeToCommand(int32_t _number);
    // Opens or closes the console (debug mode only).
    void ToggleConsole();

    void ButtonAddGem(int32_t _amount);
    void ButtonAddKey(int32_t _amount);
    void ButtonAddCoin(int32_t _val);
    // The next advance runs the row in the field; an empty or non-numeric field does
    // nothing.
    void ButtonChangeToCommand();
    void ButtonJumpToLast();
    void ButtonAutoDIalogue(bool _auto);
    void ButtonResetTouchEffect();
    void ButtonPushNotification();
    void ButtonShowAllMail();
    void ButtonClearIAPPurchase();
    void ButtonClearDailyMission();
    void ButtonResetMembership();
    void ButtonAdInspector();

  protected:
    void Start() override;

  private:
    static bool DebugMode();
};
