#pragma once
// The screens of the desktop ad and consent stand-ins: the consent form, the full-screen
// rewarded ad (a short night-sky film with a countdown and a close button) and the ad
// inspector. They live in the persistent root above every scene (and above the
// celebration effects), in the player's language.
//
// Widget paths (for scripted input and tests):
//   AdStandInScreens/Consent/Card/Accept, .../Decline, .../Manage
//   AdStandInScreens/Consent/Options/Personalised/Toggle, .../Measurement/Toggle,
//   AdStandInScreens/Consent/Options/Confirm, .../Back
//   AdStandInScreens/Ad/Countdown, AdStandInScreens/Ad/Close
//   AdStandInScreens/Inspector/Panel/Rows/Row<N>/Name, .../Value, .../Panel/Close
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/AdServiceStandIn.h"
#include "engine/platform/ConsentServiceStandIn.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Toggle;
class World;
}  // namespace engine

namespace scenes {

// The platform's own windows: over the game's screens, its loading screen included.
inline constexpr int kAdStandInSortingOrder = 1100;

class AdScreenView : public engine::AdScreen {
  public:
    engine::GameObject* adRoot = nullptr;
    engine::Text* countdownText = nullptr;
    engine::Image* progressFill = nullptr;
    engine::RectTransform* moon = nullptr;
    engine::RectTransform* heart = nullptr;
    std::vector<engine::Image*> sparkles;
    engine::GameObject* inspectorRoot = nullptr;
    std::vector<std::pair<engine::Text*, engine::Text*>> inspectorRows;

    void OpenAd(std::shared_ptr<engine::AdShowing> showing) override;
    void CloseAd() override;
    void OpenInspector(std::function<std::vector<engine::InspectorRow>()> rows,
                       std::function<void()> close) override;
    void CloseInspector() override;
    // The close buttons.
    void ButtonCloseAd();
    void ButtonCloseInspector();

  protected:
    void Update() override;
    // Nothing while neither the ad nor the inspector is open.
    engine::IdleUpdate WhenIdle() const override {
        return showing || rowsOf ? engine::IdleUpdate::Act : engine::IdleUpdate::Nothing;
    }

  private:
    void Animate(const engine::AdShowing& on);
    std::shared_ptr<engine::AdShowing> showing;
    std::function<std::vector<engine::InspectorRow>()> rowsOf;
    std::function<void()> closeInspector;
};

class ConsentFormView : public engine::ConsentFormScreen {
  public:
    engine::GameObject* formRoot = nullptr;
    engine::GameObject* card = nullptr;
    engine::GameObject* options = nullptr;
    engine::Toggle* personalised = nullptr;
    engine::Toggle* measurement = nullptr;

    void OpenForm(const engine::ConsentChoice& initial, bool privacyOptions,
                  std::function<void(const engine::ConsentChoice&)> answer) override;
    void CloseForm() override;
    void ButtonAccept();
    void ButtonDecline();
    void ButtonManage();
    void ButtonConfirm();
    void ButtonBack();

  private:
    void Answer(const engine::ConsentChoice& choice);
    std::function<void(const engine::ConsentChoice&)> answer;
};

// Builds the screens in the world's persistent root and hands them to the stand-ins
// (either may be null).
void BuildAdStandInScreens(engine::World& world, engine::AdServiceStandIn* ads,
                           engine::ConsentServiceStandIn* consent);

}  // namespace scenes
