/*
 * Builds the picture shown while a scene loads and hands its changing parts to the scene
 * controller. BuildLoadingScreen lays out the background, spinner, texts and bar under one canvas,
 * then stores the percentage text, the bar, the tip text and the screen itself in the controller's
 * fields. Nothing here updates those afterwards; only the spinner runs by itself, from its start
 * hook.
 */
#include "scenes/common/LoadingScreen.h"

#include "engine/anim/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "library/SceneController.h"
#include "scenes/common/StartHook.h"
#include "scenes/common/Widgets.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kBarW = 820;
constexpr float kBarY = 1560;

// Uses a slider as a gauge the player cannot drag: fillRect lets the value set how much of the
// track is covered, and having no transition keeps the uninteractable state from changing its
// look. It starts empty without telling any listener.
Slider* AddProgressBar(GameObject& screen) {
    GameObject* o = AddBox(screen, "Bar", (kScreenW - kBarW) / 2, kBarY, kBarW, 36);
    GameObject* track = AddFill(*o, "Track");
    AddImage(*track, "UI/progress_track.png")->raycastTarget = false;
    GameObject* fillArea = AddFill(*o, "FillArea");
    GameObject* fill = AddFill(*fillArea, "Fill");
    AddImage(*fill, "UI/progress_fill.png")->raycastTarget = false;
    auto* bar = o->AddComponent<Slider>();
    bar->fillRect = &EnsureRectTransform(*fill);
    bar->interactable = false;
    bar->transition = SelectableTransition::None;
    bar->SetValueWithoutNotify(0);
    return bar;
}

}  // namespace

void BuildLoadingScreen(GameObject& controllerObject, SceneController& controller) {
    GameObject* screen = controllerObject.AddChild("LoadingScreen");
    screen->AddComponent<Canvas>()->sortingOrder = kLoadingScreenSortingOrder;
    EnsureRectTransform(*screen).Stretch();
    // The picture takes every touch, so nothing below reacts while a scene loads.
    GameObject* background = AddFill(*screen, "Background");
    AddImage(*background, "UI/loading_background.png", Color::White());

    // Turns about its centre.
    GameObject* spinner = screen->AddChild("Spinner");
    EnsureRectTransform(*spinner).Place({0.5f, 1}, {0, -1350}, {96, 96});
    AddImage(*spinner, "UI/spinner.png")->raycastTarget = false;
    auto* hook = spinner->AddComponent<StartHook>();
    WeakRef<RectTransform> spin(&EnsureRectTransform(*spinner));
    // The tween loops without end, so both the hook and each step check the weak reference in case
    // the spinner is gone. Unscaled time keeps it turning even if game time is slowed or stopped.
    hook->onStart = [spin] {
        if (spin)
            Tween::FromTo(
                [spin](float angle) {
                    if (spin) spin->localRotation = angle;
                },
                0, -360, 1.2f)
                .SetLoops(-1, LoopType::Restart)
                .SetUnscaledTime()
                .SetTarget(spin.Get());
    };

    GameObject* loading = AddBox(*screen, "Loading", 130, kBarY - 84, kBarW - 160, 64);
    AddLocalisedLabel(*loading, "Text", "Common_Loading",
                      {40, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Bold});
    // Ends at 1080 - 130 = 950, which is also the bar's right edge (130 + 820).
    GameObject* percent = AddBox(*screen, "Percent", kScreenW - 130 - 200, kBarY - 84, 200, 64);
    controller.progressPercentageText =
        AddText(*percent, "0.0%", {40, palette::kPink, TextAnchor::MiddleRight, FontStyle::Bold});
    controller.progressBar = AddProgressBar(*screen);

    GameObject* tipPanel = AddBox(*screen, "TipPanel", 90, 1660, kScreenW - 180, 190);
    AddImage(*tipPanel, "UI/panel_dark.png")->raycastTarget = false;
    // A sibling built after the panel, so the words are drawn over it, with 20 units to spare
    // above and below.
    GameObject* tip = AddBox(*screen, "Tip", 140, 1680, kScreenW - 280, 150);
    controller.tipsText =
        AddText(*tip, "", {34, palette::kLavender, TextAnchor::MiddleCenter, FontStyle::Italic});
    controller.tipsText->lineSpacing = 1.1f;

    controller.loadingScreen = screen;
    controller.tipTextContentTag = {"Loading_Tip_1", "Loading_Tip_2", "Loading_Tip_3",
                                    "Loading_Tip_4", "Loading_Tip_5", "Loading_Tip_6",
                                    "Loading_Tip_7"};
}

}  // namespace scenes
