/*
 * Builds the widget tree of the messenger screen and hands its parts to a MessengerManager to
 * drive. BuildMessenger makes the dimmed panel, then the phone with its header and chat, then the
 * tap layer, then the reply area, and this order is also the stacking order that decides which of
 * them gets a tap. The chat starts empty: the manager receives two row templates, one per side,
 * instead of finished bubbles. Taps come back through weak references, to ButtonNextCommand on the
 * manager or to ButtonMessengerChoice on the tapped reply.
 */
#include "scenes/gameplay/Messenger.h"

#include "engine/anim/Animator.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/common/Widgets.h"
#include "story/MessengerChoiceSlot.h"
#include "story/MessengerManager.h"
#include "story/MessengerSlot.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenH = 1920;
// The phone is centred across the 1080-unit width (60 + 960 + 60) and spans 140 to 1840 down the
// screen, which leaves 80 units free beneath it.
constexpr float kPhoneX = 60;
constexpr float kPhoneY = 140;
constexpr float kPhoneW = 960;
constexpr float kPhoneH = 1700;
constexpr float kHeaderH = 200;
// The 60 is a margin of 30 on either side. BuildChat places the chat at x 30 to match, so change
// both together.
constexpr float kChatW = kPhoneW - 60;
constexpr float kBubbleRowH = 170;
constexpr float kBubbleW = 640;
// The reply area's height: the part of the screen it slides up by.
constexpr float kRepliesShare = 0.215f;
constexpr float kReplyW = 900;
constexpr float kReplyH = 150;

const Color kPlayerBubble = Color::FromHex(0xF48FB1);
const Color kContactBubble = Color::FromHex(0xFFF4EC);

// A bubble row of the chat: the bubble sits at the left (contact) or right (player).
Template BubbleTemplate(bool player) {
    // The flag is captured by value because the lambda outlives this call and runs when a row is
    // made from the template.
    return [player](GameObject& root) {
        RectTransform& row = EnsureRectTransform(root);
        row.sizeDelta = {kChatW, kBubbleRowH};
        // The row is as wide as the chat and the bubble is shifted inside it: x is 900 - 640 = 260
        // for the player and 0 for the contact. The layout group can therefore treat both kinds of
        // row alike.
        const float x = player ? kChatW - kBubbleW : 0;
        GameObject* bubble = AddBox(root, "Bubble", x, 10, kBubbleW, kBubbleRowH - 20);
        AddImage(*bubble, "UI/panel_light.png", player ? kPlayerBubble : kContactBubble)
            ->raycastTarget = false;
        GameObject* text = AddBox(*bubble, "Text", 36, 16, kBubbleW - 72, kBubbleRowH - 52);
        auto* slot = root.AddComponent<MessengerSlot>();
        slot->bubble = &EnsureRectTransform(*bubble);
        slot->messageContent = AddText(*text, "",
                                       {36, player ? palette::kCream : palette::kPlum,
                                        player ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft});
    };
}

void BuildHeader(GameObject& phone, MessengerManager& messenger) {
    GameObject* header = AddBox(phone, "Header", 0, 0, kPhoneW, kHeaderH);
    AddImage(*header, "", palette::kPlum)->raycastTarget = false;
    GameObject* icon = AddBox(*header, "Icon", 40, 40, 130, 130);
    messenger.messengerIcon = AddImage(*icon, "UI/caller_default.png");
    messenger.messengerIcon->raycastTarget = false;
    messenger.messengerIcon->preserveAspect = true;
    messenger.messengerDefaultIcon = SpriteOf("UI/caller_default.png");
    GameObject* name = AddBox(*header, "Name", 200, 50, kPhoneW - 260, 110);
    messenger.messengerName = AddText(
        *name, "", {64, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
}

void BuildChat(GameObject& phone, MessengerManager& messenger) {
    GameObject* chat = AddBox(phone, "Chat", 30, kHeaderH + 30, kChatW, kPhoneH - kHeaderH - 60);
    // Rows keep their own height of 170 with 12 between them. Seven rows take 1262 of the chat's
    // 1440 units and an eighth would need 1444, so seven fit whole.
    auto* layout = chat->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 12;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::UpperCenter;
    messenger.messengerSlotSpawnPos = chat;
    messenger.messengerSlotPrefab_Player = BubbleTemplate(true);
    messenger.messengerSlotPrefab_NPC = BubbleTemplate(false);
}

void BuildNext(GameObject& panel, MessengerManager& messenger) {
    // Full screen and invisible, like the dialogue's: a tap anywhere reads on.
    GameObject* next = AddFill(panel, "Next");
    // The clear image is what receives the taps: without a graphic that takes raycasts the button
    // would have nothing to hit.
    AddImage(*next, "", Color::Clear());
    auto* button = next->AddComponent<Button>();
    button->colors.pressedColor = Color::White();
    WeakRef<MessengerManager> manager(&messenger);
    button->onClick.AddListener([manager] {
        if (manager) manager->ButtonNextCommand();
    });
    GameObject* arrow = AddBox(*next, "Arrow", 1080 - 160, kScreenH - 150, 64, 64);
    AddImage(*arrow, "UI/tap_arrow.png")->raycastTarget = false;
    messenger.nextCommandButton = next;
    next->SetActive(false);
}

MessengerChoiceSlot* BuildReply(GameObject& area, int index) {
    // The replies are stacked 180 units apart, at y 40 and 220. The second ends at 370, inside the
    // area's 412.8 units, while a third would run on to 550, so more replies need a larger
    // kRepliesShare or smaller buttons.
    GameObject* o = AddBox(area, "Reply" + std::to_string(index + 1), (1080 - kReplyW) / 2,
                           40 + index * (kReplyH + 30), kReplyW, kReplyH);
    auto* slot = o->AddComponent<MessengerChoiceSlot>();
    slot->normalBG = SpriteOf("UI/choice_normal.png");
    slot->premiumBG = SpriteOf("UI/choice_premium.png");
    slot->choiceBG = AddImage(*o, "UI/choice_normal.png");
    GameObject* border = AddFill(*o, "Border", -6, -6, -6, -6);
    AddImage(*border, "UI/panel_light.png", Color::FromHex(0xFFD54F, 0.55f))->raycastTarget = false;
    border->SetActive(false);
    slot->premiumBoarder = border;
    // The text stops at x 700 and the cost badge starts at 710, so a long reply does not run under
    // the price even when the badge is shown.
    GameObject* text = AddBox(*o, "Text", 40, 20, kReplyW - 240, kReplyH - 40);
    slot->choiceContent = AddText(*text, "", {38, Color{0, 0, 0, 1}, TextAnchor::MiddleLeft});

    GameObject* badge = AddBox(*o, "Cost", kReplyW - 190, (kReplyH - 80) / 2, 160, 80);
    AddImage(*badge, "UI/badge.png")->raycastTarget = false;
    GameObject* ruby = AddBox(*badge, "Ruby", 12, 14, 52, 52);
    AddImage(*ruby, "UI/Icons/ruby.png")->raycastTarget = false;
    GameObject* price = AddBox(*badge, "Price", 70, 0, 80, 80);
    slot->choiceCost =
        AddText(*price, "", {38, Color{0, 0, 0, 1}, TextAnchor::MiddleCenter, FontStyle::Bold});
    badge->SetActive(false);
    slot->choiceCostObj = badge;

    auto* button = MakeButton(*o);
    // A reply takes no taps until interactable is switched on, so a slot that holds no choice yet
    // cannot be picked.
    button->interactable = false;
    slot->choiceBUtton = button;
    WeakRef<MessengerChoiceSlot> weak(slot);
    button->onClick.AddListener([weak] {
        if (weak) weak->ButtonMessengerChoice();
    });
    return slot;
}

// Slides the reply area up by its own height and back, in real time.
void AddReplyAnimation(GameObject& area, MessengerManager& messenger) {
    // This is 0.215 * 1920 = 412.8 units. The area's height comes from its anchors as the same
    // share of the panel, so the two agree as long as the panel is 1920 units tall.
    const float rise = kRepliesShare * kScreenH;
    // The duration is copied into the clips here, so fadeDuration has to be set before
    // BuildMessenger runs; a later change does not alter the slide.
    const float seconds = messenger.fadeDuration;
    // A resting state is a short clip with the same value at both ends, which pins the area at y
    // while the state lasts.
    auto hold = [](std::string name, float y) {
        AnimationClip clip(std::move(name), 0.1f, false);
        clip.AddTrack(AnimProperty::AnchoredPositionY).Key(0, y).Key(0.1f, y);
        return clip;
    };
    auto slide = [seconds](std::string name, float from, float to) {
        AnimationClip clip(std::move(name), seconds, false);
        clip.AddTrack(AnimProperty::AnchoredPositionY)
            .Key(0, from, Ease::OutCubic)
            .Key(seconds, to);
        return clip;
    };
    auto* animator = area.AddComponent<Animator>();
    animator->updateMode = AnimTime::Unscaled;
    animator->AddState("Closed", hold("Closed", 0));
    // Each slide names the resting state that follows it: "expand" plays Expand and settles in
    // Open, "retract" plays Retract and settles in Closed. The end value of a slide must equal the
    // value its resting state holds, or the area would jump.
    animator->AddState("Expand", slide("Expand", 0, rise), "Open");
    animator->AddState("Open", hold("Open", rise));
    animator->AddState("Retract", slide("Retract", rise, 0), "Closed");
    animator->AddTransition("expand", "Expand");
    animator->AddTransition("retract", "Retract");
    messenger.messengerChoiceAnimator = animator;
}

void BuildReplies(GameObject& panel, MessengerManager& messenger) {
    GameObject* area = panel.AddChild("Replies");
    RectTransform& rect = EnsureRectTransform(*area);
    // The anchors run from 0.215 below the panel's bottom edge up to that edge, and sizeDelta is
    // zero, so at y 0 the area lies just off screen.
    rect.SetAnchors({0, -kRepliesShare}, {1, 0});
    rect.sizeDelta = {0, 0};
    rect.anchoredPosition = {0, 0};
    // This image keeps its raycasts, so a tap between the replies stops here and does not reach
    // the Next layer underneath.
    AddImage(*area, "", Color::FromHex(0x1A0F26, 0.92f));
    // Slots are appended, so a reply's position in messengerChoiceText equals its index. Building
    // twice for one manager would leave the first set of slots in the list.
    for (int i = 0; i < MessengerManager::kMaxChoices; ++i)
        messenger.messengerChoiceText.push_back(BuildReply(*area, i));
    AddReplyAnimation(*area, messenger);
    messenger.messengerChoiceRT = &rect;
}

}  // namespace

// Has to follow the object names given in BuildReply, which count from 1: index 0 gives
// ".../Reply1".
std::string MessengerReplyPath(int index) {
    return "Canvas/Messenger/Replies/Reply" + std::to_string(index + 1);
}

void BuildMessenger(GameObject& canvas, MessengerManager& messenger) {
    GameObject* panel = AddFill(canvas, "Messenger");
    AddImage(*panel, "", Color::FromHex(0x120A1C, 0.85f));
    // Below the top bar, which stays over the chat with the wallet.
    GameObject* phone = AddBox(*panel, "Phone", kPhoneX, kPhoneY, kPhoneW, kPhoneH);
    AddImage(*phone, "UI/panel_light.png", palette::kLavender)->raycastTarget = false;
    BuildHeader(*phone, messenger);
    BuildChat(*phone, messenger);
    // Next must come after the phone to cover it, and Replies after Next, or the full-screen tap
    // layer would take the taps meant for the replies.
    BuildNext(*panel, messenger);
    BuildReplies(*panel, messenger);
    messenger.messengerPanel = panel;
    panel->SetActive(false);
}

}  // namespace scenes
