/*
 * Lays out a card that is parked beyond the left edge and gives it an Animator that moves it. The
 * four clips drive a single child, Banner, through its X position and its group's alpha; the
 * triggers "expand" and "retract" choose between them. The icon, text, icon list and animator end
 * up in TipsManager, which works the card through those fields.
 */
#include "scenes/gameplay/Tips.h"

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "story/TipsManager.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kBannerW = 1000;
constexpr float kBannerH = 170;
constexpr float kSlide = 0.45f;
// Relative to the resting place: the root starts at x 40, so at -1060 the card's right edge lies
// at 40 + 1000 - 1060 = -20, just out of sight.
constexpr float kOffscreenX = -kBannerW - 60;

constexpr const char* kIcons[] = {"info",   "heart",  "star",     "phone",    "chat",
                                  "gift",   "crown",  "key",      "ruby",     "lilac",
                                  "lock",   "mail",   "camera",   "calendar", "music",
                                  "hanger", "trophy", "settings", "play",     "profile"};

// With length 0 both keys fall at time 0, so callers pass equal start and end values to get a held
// pose.
AnimationClip BannerAt(const char* name, float x0, float x1, float a0, float a1, float length,
                       Ease ease) {
    AnimationClip clip(name, length);
    clip.AddTrack(AnimProperty::AnchoredPositionX, "Banner").Key(0, x0, ease).Key(length, x1);
    clip.AddTrack(AnimProperty::CanvasGroupAlpha, "Banner").Key(0, a0).Key(length, a1);
    return clip;
}

// Expand runs on into Shown and Retract into Hidden. Each trigger also has a transition from the
// opposite slide, so a tip can be reversed before that slide ends.
void AddBannerStates(Animator& animator) {
    animator.AddState("Hidden",
                      BannerAt("Hidden", kOffscreenX, kOffscreenX, 0, 0, 0, Ease::Linear));
    // OutBack carries the card slightly past x 0 before it settles.
    animator.AddState("Expand", BannerAt("Expand", kOffscreenX, 0, 0, 1, kSlide, Ease::OutBack),
                      "Shown");
    animator.AddState("Shown", BannerAt("Shown", 0, 0, 1, 1, 0, Ease::Linear));
    animator.AddState("Retract", BannerAt("Retract", 0, kOffscreenX, 1, 0, kSlide, Ease::InCubic),
                      "Hidden");
    animator.defaultState = "Hidden";
    animator.AddTransition("expand", "Expand", "Hidden");
    animator.AddTransition("expand", "Expand", "Retract");
    animator.AddTransition("retract", "Retract", "Shown");
    animator.AddTransition("retract", "Retract", "Expand");
}

}  // namespace

void BuildTips(GameObject& canvas, TipsManager& tips) {
    GameObject* root = AddBox(canvas, "Tips", (1080 - kBannerW) / 2, 430, kBannerW, kBannerH);
    GameObject* banner = AddFill(*root, "Banner");
    auto* group = banner->AddComponent<CanvasGroup>();
    // Invisible from the start. No clip changes the two flags below, so touches pass through the
    // card even while it is shown.
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    AddImage(*banner, "UI/panel_dark.png")->raycastTarget = false;

    // A thin rose stripe on the leading edge marks the card as a tip.
    GameObject* stripe = AddBox(*banner, "Stripe", 20, 34, 8, kBannerH - 68);
    AddImage(*stripe, "", palette::kRose)->raycastTarget = false;

    GameObject* medallion = AddBox(*banner, "Medallion", 44, (kBannerH - 124) / 2, 124, 124);
    AddImage(*medallion, "UI/button_round.png")->raycastTarget = false;
    GameObject* icon = AddBox(*medallion, "Icon", 30, 26, 64, 64);
    tips.tipsIcon = AddImage(*icon, "UI/Icons/info.png", palette::kPlum);
    tips.tipsIcon->raycastTarget = false;
    tips.tipsIcon->preserveAspect = true;

    GameObject* text = AddBox(*banner, "Text", 196, 22, kBannerW - 196 - 48, kBannerH - 44);
    tips.tipsContentText = AddText(*text, "", {36, palette::kCream, TextAnchor::MiddleLeft});
    tips.tipsContentText->lineSpacing = 1.1f;

    for (const char* name : kIcons)
        tips.tipsIconList.push_back({name, SpriteOf("UI/Icons/" + std::string(name) + ".png")});

    // The animator sits on the root because its tracks name "Banner" as a path below it.
    auto* animator = root->AddComponent<Animator>();
    AddBannerStates(*animator);
    tips.tipsAnimator = animator;
}

}  // namespace scenes
