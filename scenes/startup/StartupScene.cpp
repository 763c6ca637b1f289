#include "scenes/startup/StartupScene.h"

#include "engine/anim/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "library/LoginScene.h"
#include "scenes/common/AssetPanels.h"
#include "scenes/common/CoreManagers.h"
#include "scenes/common/DebugPanel.h"
#include "scenes/common/StartHook.h"
#include "scenes/common/Widgets.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kLogoW = 920, kLogoH = 440;

void BuildTapToStart(GameObject& canvas, LoginScene& login) {
    // A tap anywhere starts; the prompt breathes so the player sees what to do.
    GameObject* tap = AddFill(canvas, "TapToStart");
    AddImage(*tap, "", Color::Clear());
    auto* button = tap->AddComponent<Button>();
    button->transition = SelectableTransition::None;
    WeakRef<LoginScene> scene(&login);
    button->onClick.AddListener([scene] {
        if (scene) scene->ButtonLogin();
    });

    GameObject* prompt = AddBox(*tap, "Prompt", 140, 1640, kScreenW - 280, 110);
    auto* fader = prompt->AddComponent<CanvasGroup>();
    fader->blocksRaycasts = false;
    AddImage(*prompt, "UI/name_tag.png", Color::White().WithAlpha(0.2f))->raycastTarget = false;
    AddLocalisedLabel(*prompt, "Text", "Title_TapToStart",
                      {48, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold, "title"});
    auto* hook = prompt->AddComponent<StartHook>();
    hook->onStart = [fader] {
        Tween::Fade(fader, 0.5f, 1.4f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    };
}

}  // namespace

void BuildStartupScene(GameObject& root) {
    AddCoreManagers(root);
    // The asset step belongs to the start-up alone: a scene opened straight away (a
    // chapter from the command line) has no download to offer. A second start-up
    // scene's copy removes itself.
    BuildAddressableManager(root);

    GameObject* canvasObject = root.AddChild("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* background = AddFill(*canvasObject, "Background");
    AddImage(*background, "UI/title_background.png")->raycastTarget = false;
    GameObject* logo = AddBox(*canvasObject, "Logo", (kScreenW - kLogoW) / 2, 150, kLogoW, kLogoH);
    AddImage(*logo, "UI/title_logo.png")->raycastTarget = false;

    GameObject* scene = root.AddChild("LoginScene");
    auto* login = scene->AddComponent<LoginScene>();
    login->SplashScreen = background;
    BuildTapToStart(*canvasObject, *login);
    BuildDebugPanel(root);
}

}  // namespace scenes
