#include "scenes/gameplay/ChoicePanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tween.h"
#include "engine/core/WeakRef.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "services/UIEffectButtonExpand.h"
#include "story/ChoiceManager.h"
#include "story/ChoiceSlot.h"
#include "story/DialogueManager.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kSlotX = 60;
constexpr float kSlotW = 960;
constexpr float kSlotH = 140;
// Room between slots for the badges that sit over their edges.
constexpr float kSlotGap = 62;
constexpr float kFirstSlotY = 640;
// How far the options may rise over a grown dialogue box: the top one stays under the
// top bar.
constexpr float kMaxLift = kFirstSlotY - 180;

constexpr float kPi = std::numbers::pi_v<float>;
const Color kGold = Color::FromHex(0xFFD54F);
const Color kHeartPink = Color::FromHex(0xFF80AB);

// Particles over the whole face of the slot; the kind's look is set by the caller.
ParticleSystem* AddSlotEffect(GameObject& slot, std::string name, std::string texture) {
    GameObject* o = AddFill(slot, std::move(name));
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->texture = std::move(texture);
    ps->main.playOnAwake = false;
    ps->main.looping = true;
    ps->main.duration = 2;
    ps->main.maxParticles = 80;
    ps->main.startRotation = {0, 360};
    ps->shape.shape = ParticleShape::Box;
    ps->shape.boxSize = {kSlotW - 60, kSlotH - 30};
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color.keys = {{0, Color::White().WithAlpha(0)},
                                        {0.25f, Color::White()},
                                        {1, Color::White().WithAlpha(0)}};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size.keys = {{0, 0.2f}, {0.4f, 1}, {1, 0.3f}};
    return ps;
}

// Slow sparkles rising over premium and affection options.
ParticleSystem* AddFloatEffect(GameObject& slot) {
    ParticleSystem* ps = AddSlotEffect(slot, "Float", "Particles/sparkle.png");
    ps->main.startLifetime = {0.9f, 1.6f};
    ps->main.startSpeed = {20, 60};
    ps->main.startSize = {14, 28};
    ps->main.startColor = MinMaxColor(Color::White(), Color::FromHex(0xFFF3C4));
    ps->emission.rateOverTime = 16;
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = {-90, 90};
    return ps;
}

// Shapes that twinkle around the option (stars for gems, hearts for affection).
ParticleSystem* AddSurroundEffect(GameObject& slot, std::string name, std::string texture,
                                  Color tint) {
    ParticleSystem* ps = AddSlotEffect(slot, std::move(name), std::move(texture));
    ps->shape.boxSize = {kSlotW + 10, kSlotH + 20};
    ps->main.startLifetime = {0.8f, 1.3f};
    ps->main.startSpeed = {6, 24};
    ps->main.startSize = {22, 40};
    ps->main.startRotation = {-20, 20};
    ps->main.startColor = MinMaxColor(Color::White(), tint);
    ps->emission.rateOverTime = 7;
    return ps;
}

// A small picture that takes no touches.
Image* AddIcon(GameObject& parent, std::string name, std::string_view sprite, float x, float y,
               float w, float h) {
    Image* image = AddImage(*AddBox(parent, std::move(name), x, y, w, h), sprite);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// The gem price: a dark pill over the top-right corner with the ruby and the price.
void BuildPriceBadge(GameObject& slot, ChoiceSlot& s) {
    GameObject* badge = AddBox(slot, "Cost", kSlotW - 210, -30, 190, 68);
    AddImage(*badge, "UI/currency_pill.png")->raycastTarget = false;
    AddIcon(*badge, "Ruby", "UI/Icons/ruby.png", 10, 8, 50, 50);
    GameObject* price = AddBox(*badge, "Price", 66, 2, 106, 62);
    s.choiceCostText =
        AddText(*price, "", {36, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold});
    s.choiceCostObj = badge;
}

// The affection overlay: the heart (or the bound item) over the left edge and the
// affection's name on a tab over the top edge.
void BuildAffectionOverlay(GameObject& slot, ChoiceSlot& s) {
    GameObject* overlay = AddBox(slot, "Affection", 0, 0, kSlotW, kSlotH);
    GameObject* tab = AddBox(*overlay, "Tab", 96, -28, 300, 56);
    AddImage(*tab, "UI/name_tag.png", palette::kRose)->raycastTarget = false;
    GameObject* name = AddFill(*tab, "Name", 18, 4, 18, 0);
    s.affectionHeartName =
        AddText(*name, "", {30, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold});
    s.affectionHeartObj =
        &AddIcon(*overlay, "Heart", "UI/heart_fill.png", -26, 18, 104, 104)->Object();
    s.affectionItemObj = AddIcon(*overlay, "Item", "UI/Icons/star.png", -26, 18, 104, 104);
    s.affectionOverlayObj = overlay;
}

// The requirement line of a locked affection option, over the bottom edge.
void BuildRequirementLine(GameObject& slot, ChoiceSlot& s) {
    GameObject* line = AddBox(slot, "Requirement", (kSlotW - 620) / 2, kSlotH - 26, 620, 58);
    AddImage(*line, "UI/currency_pill.png")->raycastTarget = false;
    AddIcon(*line, "Lock", "UI/Icons/lock.png", 16, 10, 38, 38);
    GameObject* text = AddFill(*line, "Text", 64, 2, 24, 0);
    s.notEnoughItemContent =
        AddText(*text, "", {30, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold});
    s.notEnoughItemObj = line;
}

// Feedback for a press the game refused (too few gems, too little affection): a
// short shake that dies away, and a pulse of the requirement line when it shows.
void Shake(RectTransform* rect, Vec2 home, GameObject* requirement) {
    Tween::Kill(rect, false);
    rect->anchoredPosition = home;
    rect->localScale = {1, 1};
    Tween::FromTo(
        [rect, home](float t) {
            rect->anchoredPosition = {home.x + 22 * std::sin(t * 6 * kPi) * (1 - t), home.y};
        },
        0, 1, 0.42f)
        .SetEase(Ease::Linear)
        .SetTarget(rect);
    if (!requirement || !requirement->activeSelf()) return;
    RectTransform* line = &EnsureRectTransform(*requirement);
    Tween::Kill(line, false);
    line->localScale = {1.12f, 1.12f};
    Tween::Scale(line, 1.0f, 0.3f).SetEase(Ease::OutBack);
}

// Keeps the options of a group stacked on the dialogue box: while fewer than four
// are shown the stack sits lower, and it glides up as each new option arrives.
class ChoiceStack : public Behaviour {
  public:
    std::vector<ChoiceSlot*> slots;
    float pitch = 0;

  protected:
    void Update() override {
        const int shown = Shown();
        if (shown == 0) {
            idle = true;
            return;
        }
        const float target = Target(shown);
        RectTransform& rect = EnsureRectTransform(Object());
        float y = rect.anchoredPosition.y;
        // A new group starts in place; within a group the stack glides.
        if (idle)
            y = target;
        else
            y += (target - y) * std::min(1.0f, GetWorld().clock.deltaTime * 12);
        if (std::abs(target - y) < 0.5f) y = target;
        rect.anchoredPosition = {0, y};
        idle = false;
    }

    // Nothing once the stack stands where its options put it; while it glides within a
    // group, only where the options are drawn changes (its Update runs in every frame
    // that is not left out, so a tap still finds them where every frame puts them).
    IdleUpdate WhenIdle() const override {
        const int shown = Shown();
        if (shown == 0) return idle ? IdleUpdate::Nothing : IdleUpdate::Act;
        if (idle) return IdleUpdate::Act;
        const RectTransform* rect = RectOf(Object());
        if (!rect || rect->anchoredPosition.x != 0) return IdleUpdate::Act;
        return rect->anchoredPosition.y == Target(shown) ? IdleUpdate::Nothing : IdleUpdate::Redraw;
    }

  private:
    int Shown() const {
        int shown = 0;
        for (const ChoiceSlot* slot : slots) shown += slot && slot->choiceActive ? 1 : 0;
        return shown;
    }
    float Target(int shown) const {
        // The lowest option sits just over the dialogue box, which a long question in
        // large text makes taller.
        const float lift = DialogueManager::instance
                               ? std::min(DialogueManager::instance->LineBoxGrowth(), kMaxLift)
                               : 0;
        return lift - pitch * static_cast<float>(static_cast<int>(slots.size()) - shown);
    }

    bool idle = true;
};

void WireButton(Button& button, ChoiceSlot& slot) {
    WeakRef<ChoiceSlot> target(&slot);
    RectTransform* rect = &EnsureRectTransform(slot.Object());
    const Vec2 home = rect->anchoredPosition;
    GameObject* requirement = slot.notEnoughItemObj;
    button.onClick.AddListener([target, rect, home, requirement] {
        ChoiceSlot* s = target.Get();
        if (!s) return;
        const bool premium = s->isPremiumChoice;
        auto* choices = ChoiceManager::instance;
        const bool ready = choices && choices->IsWaitingForSelection();
        s->ButtonChoice();
        const bool taken = choices && choices->activeChoiceSlot == 0;
        if (!taken && !ready) {
            // Too early (another option still fades in): a small bump, no verdict.
            Tween::Kill(rect, false);
            rect->anchoredPosition = home;
            rect->localScale = {0.97f, 0.97f};
            Tween::Scale(rect, 1.0f, 0.15f).SetEase(Ease::OutQuad);
            return;
        }
        if (!taken) {
            Shake(rect, home, requirement);
            if (AudioManager::instance) AudioManager::instance->PlaySFX("error");
            return;
        }
        // The picked option swells a little and settles as the panel fades away.
        Tween::Kill(rect, false);
        rect->anchoredPosition = home;
        rect->localScale = {1, 1};
        Tween::Scale(rect, 1.06f, 0.15f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
        if (!premium && AudioManager::instance) AudioManager::instance->PlaySFX("uiclick");
    });
}

ChoiceSlot* BuildSlot(GameObject& panel, int index) {
    const float y = kFirstSlotY + index * (kSlotH + kSlotGap);
    GameObject* o = AddBox(panel, "Slot" + std::to_string(index), kSlotX, y, kSlotW, kSlotH);
    // Centred pivot, so the press feedback scales the slot about its middle.
    RectTransform& rect = EnsureRectTransform(*o);
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {kSlotX + kSlotW / 2, -(y + kSlotH / 2)};
    auto* group = o->AddComponent<CanvasGroup>();
    auto* slot = o->AddComponent<ChoiceSlot>();
    slot->choiceSlotCanvasGroup = group;
    slot->normalBG = SpriteOf("UI/choice_normal.png");
    slot->premiumBG = SpriteOf("UI/panel_dark.png");
    slot->affectionBG = SpriteOf("UI/button_primary.png");
    slot->premiumFrameYellow = SpriteOf("UI/choice_premium.png");
    slot->premiumFramePink = SpriteOf("UI/choice_affection.png");

    // The frame is drawn behind the face and a little larger, so it rims it.
    GameObject* frame = AddBox(*o, "Frame", -14, -12, kSlotW + 28, kSlotH + 28);
    slot->premiumFrame = AddImage(*frame, "UI/choice_premium.png");
    slot->premiumFrame->raycastTarget = false;
    frame->SetActive(false);
    GameObject* face = AddFill(*o, "BG");
    slot->choiceBG = AddImage(*face, "UI/choice_normal.png");

    slot->premiumFloatPS = AddFloatEffect(*o);
    slot->surroundingStarPS = AddSurroundEffect(*o, "Stars", "Particles/star.png", kGold);
    slot->surroundingHeartPS = AddSurroundEffect(*o, "Hearts", "Particles/heart.png", kHeartPink);

    GameObject* content = AddFill(*o, "Content", 96, 16, 96, 12);
    slot->choiceContentText =
        AddText(*content, "", {38, Color::Black(), TextAnchor::MiddleCenter, FontStyle::Bold});
    slot->choiceContentText->lineSpacing = 1.1f;

    BuildAffectionOverlay(*o, *slot);
    BuildPriceBadge(*o, *slot);
    BuildRequirementLine(*o, *slot);
    slot->choiceCostObj->SetActive(false);
    slot->affectionOverlayObj->SetActive(false);
    slot->notEnoughItemObj->SetActive(false);

    auto* button = o->AddComponent<Button>();
    // The press shrink of every button; the slot plays its own sounds (a click, the
    // premium chime, the refusal).
    o->AddComponent<UIEffectButtonExpand>();
    button->targetGraphic = slot->choiceBG;
    button->colors.pressedColor = Color::FromHex(0xD8CCE0);
    WireButton(*button, *slot);
    return slot;
}

}  // namespace

std::string ChoiceSlotPath(int index) {
    return "Canvas/Choices/Slot" + std::to_string(index);
}

void BuildChoicePanel(GameObject& canvas, ChoiceManager& choices) {
    GameObject* panel = AddFill(canvas, "Choices");
    choices.choiceSlots.clear();
    for (int i = 0; i < kChoiceSlotCount; ++i) choices.choiceSlots.push_back(BuildSlot(*panel, i));
    auto* stack = panel->AddComponent<ChoiceStack>();
    stack->slots = choices.choiceSlots;
    stack->pitch = kSlotH + kSlotGap;
}

}  // namespace scenes
