#pragma once
// The affection rows of a chapter: adds to a score and shows the change on an
// animated gauge, resets a score, and binds an item icon to a name so that its
// score shows on the item gauge instead of the heart. The scores live in the save
// store; the bindings live for the scene and are rebuilt on resume.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/ui/Sprite.h"
#include "story/CommandLine.h"

namespace engine {
class Animator;
class Image;
class Slider;
class Text;
}  // namespace engine

class AffectionManager : public engine::SceneSingleton<AffectionManager> {
  public:
    // Editor fields: the heart gauge, the item gauge and the labels they share.
    engine::Animator* affectionAnimator = nullptr;
    engine::Slider* affectionSlider = nullptr;
    engine::Animator* affectionItemAnimator = nullptr;
    engine::Slider* affectionItemSlider = nullptr;
    engine::Text* affectionPercentageText = nullptr;
    engine::Text* affectionNameText = nullptr;
    engine::Image* affectionItemIcon = nullptr;
    engine::Image* affectionItemSliderIcon = nullptr;
    // The character's phone icon on the heart gauge; hidden for names without one.
    engine::Image* affectionCharacterIcon = nullptr;

    engine::Sprite affectionItemPepper, affectionItemChristmasTree, affectionItemHandShake,
        affectionItemSword, affectionItemStar, affectionItemFarmWork, affectionItemSailBoat;
    engine::Sprite affectionSliderPepper, affectionSliderChristmasTree, affectionSliderHandShake,
        affectionSliderSword, affectionSliderStar, affectionSliderFarmWork, affectionSliderSailBoat;

    // Bound item icon and gauge fill per affection name (names as written).
    std::map<std::string, engine::Sprite> affectionItemIconBindList;
    std::map<std::string, engine::Sprite> affectionItemSliderBindList;
    // The icon name of each binding ("sword", ...), for tools and the debug console.
    std::map<std::string, std::string> affectionItemIconNameList;

    float affectionSliderDuration = 1.5f;
    // The gauge animation is running; the dialogue's next button is refused meanwhile.
    bool ieShowingAffectionChange = false;

    // Takes "affectionadd", "affectionreset" and "affectioniconbind" rows.
    void RunStoryCommand(CommandLine& _commandLine);
    // Re-applies the bindings of the rows before the resume point.
    void RestoreProgress();
    // Binds one of the item icons ("sword", "pepper", "star", "handshake",
    // "christmastree", "farmwork", "sailboat", any letter case) to a name; the first
    // binding of a name stays, other icon names are ignored.
    void AffectionItemIconBind(std::string_view _itemIconName, std::string_view _affectionName);
    bool IsAffectionItem(std::string_view _affectionName) const;
    // The bound sprites, or null.
    const engine::Sprite* ReadAffectionItemIcon(std::string_view _affectionName) const;
    const engine::Sprite* ReadAffectionItemSlider(std::string_view _affectionName) const;
    // Animates the gauge from the old to the new value (each held to -100..100);
    // does nothing while an animation runs.
    void ShowAffectionChange(bool _isAffectionItem, int32_t _originalVal, int32_t _newVal);
    // "expand"/"retract" on the heart gauge, "itemexpand"/"itemretract" on the item one.
    void ShowAffectionSlider(bool _isAffectionItem, bool _stat);
    bool ReadAffectionShowing() const { return ieShowingAffectionChange; }

  private:
    engine::Routine IEShowAffectionChange(bool item, float originalVal, float newVal);
    void AddAffection(const CommandLine& r);
    void SetGauge(engine::Slider* gauge, float value);
    void ShowCharacterIcon(std::string_view name);
};
