/*
 * Builds the affection display: a heart card and an item card lying on the same spot, with one
 * caption shared by both. Widgets, icons and animators are handed to the AffectionManager through
 * its fields. Moving a card's slider drives its fills through listeners, while an animator per
 * card shows and hides that card together with the caption. Both cards and the caption start
 * transparent and let pointer input through.
 */
#include "scenes/gameplay/AffectionGauge.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "story/AffectionManager.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kCardW = 840;
constexpr float kCardH = 200;
constexpr float kBarX = 236;
constexpr float kBarY = 122;
constexpr float kBarW = 440;
constexpr float kBarH = 44;
// Matches the wait of the gauge routine before and after the steps.
constexpr float kSlide = 0.45f;

// The part of the fill a gauge value shows (the gauge runs from -100 to 100; a
// negative score shows an empty bar).
float FillOf(float value) {
    // 40 gives 0.4; -30 gives 0, and 130 gives 1.
    return std::clamp(value / 100.0f, 0.0f, 1.0f);
}

GameObject* AddCard(GameObject& root, std::string name) {
    GameObject* card = AddFill(root, std::move(name));
    auto* group = card->AddComponent<CanvasGroup>();
    // Matches the animators' default Hidden state, so the card is not seen before its first
    // trigger.
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    AddImage(*card, "UI/panel_dark.png")->raycastTarget = false;
    return card;
}

Image* AddPicture(GameObject& parent, std::string name, std::string_view sprite, float x, float y,
                  float w, float h) {
    Image* image = AddImage(*AddBox(parent, std::move(name), x, y, w, h), sprite);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// A bar with a horizontal fill; the slider holds the value and moves the fill.
Slider* AddBar(GameObject& card, std::string_view track, std::string_view fill, Image** fillImage) {
    GameObject* bar = AddBox(card, "Bar", kBarX, kBarY, kBarW, kBarH);
    AddImage(*bar, track)->raycastTarget = false;
    GameObject* fillObject = AddFill(*bar, "Fill", 6, 6, 6, 6);
    Image* image = AddImage(*fillObject, fill);
    image->raycastTarget = false;
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = 0;
    image->fillAmount = 0;
    auto* slider = bar->AddComponent<Slider>();
    slider->interactable = false;
    // The slider is for display only and not interactable; with no transition it does not take on
    // a disabled look.
    slider->transition = SelectableTransition::None;
    slider->minValue = -100;
    slider->maxValue = 100;
    slider->SetValueWithoutNotify(0);
    // The fill is driven by a listener rather than by the slider's own position: a value of 0 lies
    // halfway along -100 to 100, yet the bar has to be empty there.
    WeakRef<Image> target(image);
    slider->onValueChanged.AddListener([target](float v) {
        if (target) target->fillAmount = FillOf(v);
    });
    // Callers that need the fill image pass a pointer for it; the heart card passes nullptr.
    if (fillImage) *fillImage = image;
    return slider;
}

// Show, hold and hide states of one card; the caption follows whichever card moves.
void AddCardStates(Animator& animator, const std::string& card, const std::string& show,
                   const std::string& hide) {
    AnimationClip hidden("Hidden");
    // Only the card's alpha is keyed here, not the caption's. This animator rests in Hidden while
    // the other card is up, and a caption track would then blank the other card's text.
    hidden.AddTrack(AnimProperty::CanvasGroupAlpha, card).Key(0, 0.0f);

    AnimationClip expand("Expand", kSlide);
    // Paths are relative to the animator's object, so the card and "Caption" have to be its
    // children under these names. Both get the same keys and move as one.
    for (const std::string& path : {card, std::string("Caption")}) {
        // Fully opaque at 0.25 s, while the drop from 70 above and the growth from 0.86 go on
        // until 0.45 s. OutBack carries the scale a little past 1 before it settles.
        expand.AddTrack(AnimProperty::CanvasGroupAlpha, path).Key(0, 0.0f).Key(0.25f, 1.0f);
        expand.AddTrack(AnimProperty::LocalScale, path)
            .Key(0, Vec2{0.86f, 0.86f}, Ease::OutBack)
            .Key(kSlide, Vec2{1, 1});
        expand.AddTrack(AnimProperty::AnchoredPositionY, path)
            .Key(0, 70.0f, Ease::OutCubic)
            .Key(kSlide, 0.0f);
    }
    // Holds the values Expand ends on, so there is no jump when one state follows the other.
    AnimationClip shown("Shown");
    for (const std::string& path : {card, std::string("Caption")}) {
        shown.AddTrack(AnimProperty::CanvasGroupAlpha, path).Key(0, 1.0f);
        shown.AddTrack(AnimProperty::LocalScale, path).Key(0, Vec2{1, 1});
        shown.AddTrack(AnimProperty::AnchoredPositionY, path).Key(0, 0.0f);
    }
    AnimationClip retract("Retract", kSlide);
    for (const std::string& path : {card, std::string("Caption")}) {
        // Stays opaque for the first 0.15 s, so the start of the upward move is seen before the
        // fade.
        retract.AddTrack(AnimProperty::CanvasGroupAlpha, path)
            .Key(0, 1.0f)
            .Key(0.15f, 1.0f)
            .Key(kSlide, 0.0f);
        retract.AddTrack(AnimProperty::AnchoredPositionY, path)
            .Key(0, 0.0f, Ease::InCubic)
            .Key(kSlide, 60.0f);
    }
    animator.AddState("Hidden", std::move(hidden));
    // Expand runs on into Shown and Retract into Hidden, so the manager needs only the two
    // triggers. Their names differ between the cards, which keeps one card's trigger from moving
    // the other.
    animator.AddState("Expand", std::move(expand), "Shown");
    animator.AddState("Shown", std::move(shown));
    animator.AddState("Retract", std::move(retract), "Hidden");
    animator.defaultState = "Hidden";
    animator.AddTransition(show, "Expand");
    animator.AddTransition(hide, "Retract");
}

void BuildHeartCard(GameObject& root, AffectionManager& affection) {
    GameObject* card = AddCard(root, "Heart");
    GameObject* medallion = AddBox(*card, "Medallion", 34, 26, 150, 150);
    AddImage(*medallion, "UI/button_round.png")->raycastTarget = false;
    AddPicture(*medallion, "Glyph", "UI/Icons/heart.png", 35, 35, 80, 80);
    affection.affectionCharacterIcon = AddPicture(*medallion, "Portrait", "", 6, 6, 138, 138);
    // The portrait has no picture yet and would show as a plain block over the heart glyph, so it
    // stays inactive until there is one.
    affection.affectionCharacterIcon->Object().SetActive(false);

    // The heart over the portrait's lower corner fills with the score.
    GameObject* heart = AddBox(*medallion, "Heart", 92, 88, 84, 84);
    // The beat has to scale the heart about its centre. With the pivot moved there, the position
    // shifts by half the size, 42, to keep the heart in place: (92, -88) becomes (134, -130).
    EnsureRectTransform(*heart).pivot = {0.5f, 0.5f};
    EnsureRectTransform(*heart).anchoredPosition = {92 + 42, -(88 + 42)};
    AddImage(*heart, "UI/heart_empty.png")->raycastTarget = false;
    Image* heartFill = AddImage(*AddFill(*heart, "Fill"), "UI/heart_fill.png");
    heartFill->raycastTarget = false;
    heartFill->type = ImageType::Filled;
    heartFill->fillMethod = FillMethod::Vertical;
    heartFill->fillOrigin = 0;
    heartFill->fillAmount = 0;

    Slider* slider = AddBar(*card, "UI/progress_track.png", "UI/progress_fill.png", nullptr);
    WeakRef<Image> fill(heartFill);
    // A plain pointer is enough here because the listener first checks the fill, which is a child
    // of this heart.
    RectTransform* heartRect = &EnsureRectTransform(*heart);
    slider->onValueChanged.AddListener([fill, heartRect](float v) {
        if (!fill) return;
        // Compared before the fill is overwritten. From 40 to 41 the heart beats; from -50 to -20
        // both fills are 0, so it does not.
        const bool rising = FillOf(v) > fill->fillAmount;
        fill->fillAmount = FillOf(v);
        // Each step up makes the heart beat.
        if (!rising) return;
        // Steps can come faster than the 0.12 s beat, so the running tween is stopped before a new
        // one starts from 1.14; otherwise two would write the same scale.
        Tween::Kill(heartRect, false);
        heartRect->localScale = {1.14f, 1.14f};
        Tween::Scale(heartRect, 1.0f, 0.12f).SetEase(Ease::OutQuad);
    });
    affection.affectionSlider = slider;
}

// The item icons by name; a picture the content does not ship shows the star.
Sprite ItemIcon(std::string_view name) {
    const std::string path = "UI/Icons/" + std::string(name) + ".png";
    World* world = World::CurrentOrNull();
    ContentFolder* content = world ? world->services.content : nullptr;
    // The star stands in only when the folder is there to be asked; without one the requested path
    // is used unchecked.
    if (content && !content->Exists(path)) return SpriteOf("UI/Icons/star.png");
    return SpriteOf(path);
}

void BuildItemCard(GameObject& root, AffectionManager& affection) {
    GameObject* card = AddCard(root, "Item");
    GameObject* medallion = AddBox(*card, "Medallion", 34, 26, 150, 150);
    AddImage(*medallion, "UI/button_round.png")->raycastTarget = false;
    affection.affectionItemIcon =
        AddPicture(*medallion, "Icon", "UI/Icons/star.png", 28, 28, 94, 94);
    Image* fill = nullptr;
    affection.affectionItemSlider = AddBar(*card, "UI/gauge_track.png", "UI/gauge_fill.png", &fill);
    // The manager also gets the fill image itself, beside the slider, so that it can change the
    // bar's picture.
    affection.affectionItemSliderIcon = fill;

    const Sprite gaugeFill = SpriteOf("UI/gauge_fill.png");
    affection.affectionItemPepper = ItemIcon("pepper");
    affection.affectionItemChristmasTree = ItemIcon("christmastree");
    affection.affectionItemHandShake = ItemIcon("handshake");
    affection.affectionItemSword = ItemIcon("sword");
    affection.affectionItemStar = ItemIcon("star");
    affection.affectionItemFarmWork = ItemIcon("farmwork");
    affection.affectionItemSailBoat = ItemIcon("sailboat");
    // The items differ in their icons but share one bar picture, so the same sprite is assigned to
    // all seven slider fields.
    for (Sprite* s : {&affection.affectionSliderPepper, &affection.affectionSliderChristmasTree,
                      &affection.affectionSliderHandShake, &affection.affectionSliderSword,
                      &affection.affectionSliderStar, &affection.affectionSliderFarmWork,
                      &affection.affectionSliderSailBoat})
        *s = gaugeFill;
}

void BuildCaption(GameObject& root, AffectionManager& affection) {
    GameObject* caption = AddFill(root, "Caption");
    auto* group = caption->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    GameObject* name = AddBox(*caption, "Name", kBarX, 30, kBarW + 120, 76);
    affection.affectionNameText = AddText(
        *name, "", {48, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
    // The percentage starts 14 past the bar's right end and is centred on it: 108 + 72 / 2 = 144,
    // the same as 122 + 44 / 2.
    GameObject* value = AddBox(*caption, "Value", kBarX + kBarW + 14, kBarY - 14, 140, 72);
    affection.affectionPercentageText =
        AddText(*value, "0%", {40, palette::kPink, TextAnchor::MiddleLeft, FontStyle::Bold});
}

}  // namespace

void BuildAffectionGauge(GameObject& canvas, AffectionManager& affection) {
    // Centred on the 1080-wide canvas: (1080 - 840) / 2 = 120 on each side.
    GameObject* root = AddBox(canvas, "Affection", (1080 - kCardW) / 2, 200, kCardW, kCardH);
    BuildHeartCard(*root, affection);
    BuildItemCard(*root, affection);
    BuildCaption(*root, affection);

    // Two animators on the same object, one per card; each moves the shared caption
    // only while its own card shows, so they never write it at the same time.
    auto* heartAnimator = root->AddComponent<Animator>();
    AddCardStates(*heartAnimator, "Heart", "expand", "retract");
    auto* itemAnimator = root->AddComponent<Animator>();
    AddCardStates(*itemAnimator, "Item", "itemexpand", "itemretract");
    affection.affectionAnimator = heartAnimator;
    affection.affectionItemAnimator = itemAnimator;
}

}  // namespace scenes
