/*
 * Builds the phone-call screen and hands its parts to a PhoneCallManager. BuildCaller makes the
 * picture, name and status line, BuildIncoming the row for answering and BuildConnected the row
 * for a running call; each row is a group of its own, so the manager can switch them separately.
 * Only Accept reports back to the manager, while Decline merely animates Accept. Pictures, buttons
 * and captions are placed by their centres through AddCentredBox, which the pulses and the nudge
 * rely on to scale evenly.
 */
#include "scenes/gameplay/PhoneCall.h"

#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "story/LanguageDisplay.h"
#include "story/PhoneCallManager.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kAvatar = 320;
constexpr float kAvatarY = 560;  // centre of the caller's picture
constexpr float kCallButton = 210;

// A box placed by its centre, so it scales and pulses about its middle.
GameObject* AddCentredBox(GameObject& parent, std::string name, float cx, float cy, float w,
                          float h) {
    // AddBox places by the top left corner, so the centre given here is only provisional. Moving
    // the pivot to the middle and then setting the position again puts the centre at (cx, cy); y
    // is negated because cy counts downwards. Accept, at 810, 130 with size 210, covers x 705 to
    // 915 and y 25 to 235.
    GameObject* o = AddBox(parent, std::move(name), cx, cy, w, h);
    RectTransform& r = EnsureRectTransform(*o);
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {cx, -cy};
    return o;
}

Image* AddPicture(GameObject& parent, std::string name, std::string_view sprite, float cx, float cy,
                  float size, Color color = Color::White()) {
    Image* image =
        AddImage(*AddCentredBox(parent, std::move(name), cx, cy, size, size), sprite, color);
    // Pictures let taps through, so a glyph lying on a button does not take the tap from it.
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// A looping clip that breathes the object's scale (and, with fade, its alpha).
void AddPulse(GameObject& object, float from, float to, float seconds, bool fade) {
    // The last key repeats the first, so the loop restarts without a jump. The alpha is lowest at
    // the halfway key, where the scale reaches its "to" value, so the ring looks as if it spreads
    // and fades out.
    AnimationClip clip("Pulse", seconds, true);
    clip.AddTrack(AnimProperty::LocalScale)
        .Key(0, Vec2{from, from}, Ease::InOutSine)
        .Key(seconds / 2, Vec2{to, to}, Ease::InOutSine)
        .Key(seconds, Vec2{from, from});
    if (fade)
        clip.AddTrack(AnimProperty::GraphicAlpha)
            .Key(0, 1.0f)
            .Key(seconds / 2, 0.35f)
            .Key(seconds, 1.0f);
    object.AddComponent<Animator>()->AddState("Pulse", std::move(clip));
}

void AddCaption(GameObject& parent, std::string name, std::string key, float cx, float cy) {
    // Captions are 320 wide around their centre: at 270 and 810 they cover 110 to 430 and 650 to
    // 970, and so stay apart.
    GameObject* box = AddCentredBox(parent, std::move(name), cx, cy, 320, 60);
    AddText(*box, "", {34, palette::kLavender, TextAnchor::MiddleCenter});
    box->AddComponent<LanguageDisplay>()->queryKey = std::move(key);
}

Button* AddCallButton(GameObject& parent, std::string name, std::string_view face, float cx,
                      float cy, float size, float glyphTurn) {
    GameObject* o = AddCentredBox(parent, std::move(name), cx, cy, size, size);
    AddImage(*o, face);
    auto* button = MakeButton(*o);
    // The glyph is placed in the button's own space, hence size / 2, and sits 6 units above the
    // middle. At size 210 it is about 97 units wide.
    Image* glyph =
        AddPicture(*o, "Glyph", "UI/Icons/handset.png", size / 2, size / 2 - 6, size * 0.46f);
    // The hang-up handset lies on its side, as phones draw it.
    glyph->Object().GetComponent<RectTransform>()->localRotation = glyphTurn;
    return button;
}

void BuildCaller(GameObject& panel, PhoneCallManager& phone) {
    GameObject* caller = AddBox(panel, "Caller", 0, 0, kScreenW, 1000);
    // Created before the icon so that it is drawn behind it. At 320 * 1.55 = 496 units, and still
    // about 456 at the smallest point of the pulse, it shows all round the 320-unit picture.
    Image* ring =
        AddPicture(*caller, "Ring", "UI/call_ring.png", kScreenW / 2, kAvatarY, kAvatar * 1.55f);
    AddPulse(ring->Object(), 0.92f, 1.08f, 1.6f, true);
    phone.phoneCallIcon =
        AddPicture(*caller, "Icon", "UI/caller_default.png", kScreenW / 2, kAvatarY, kAvatar);
    phone.defaultIcon = SpriteOf("UI/caller_default.png");

    GameObject* name = AddBox(panel, "Name", 60, kAvatarY + kAvatar / 2 + 60, kScreenW - 120, 110);
    phone.phoneCallName = AddText(
        *name, "", {84, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    GameObject* info = AddBox(panel, "Info", 60, kAvatarY + kAvatar / 2 + 180, kScreenW - 120, 70);
    phone.phoneCallInfo =
        AddText(*info, "", {44, palette::kPink, TextAnchor::MiddleCenter, FontStyle::Bold});
}

void BuildIncoming(GameObject& panel, PhoneCallManager& phone) {
    GameObject* group = AddBox(panel, "Incoming", 0, 1420, kScreenW, 420);
    const float y = 130;
    Button* decline =
        AddCallButton(*group, "Decline", "UI/button_call_decline.png", 270, y, kCallButton, 135);
    Button* accept = AddCallButton(*group, "Accept", "UI/button_call_accept.png", kScreenW - 270, y,
                                   kCallButton, 0);
    // The halo is 315 units wide and pulses between 252 and about 347, so it stays visible around
    // the 210-unit button at its smallest.
    AddPulse(
        *AddCentredBox(*group, "Halo", kScreenW - 270, y, kCallButton * 1.5f, kCallButton * 1.5f),
        0.8f, 1.1f, 1.2f, true);
    // The halo is larger than the Accept button, so its raycasts are off to keep it from taking
    // taps around the button.
    AddImage(*group->Find("Halo"), "UI/call_ring.png", Color::FromHex(0x7BE0A0))->raycastTarget =
        false;
    // Draw the halo behind the button.
    group->Find("Halo")->SetSiblingIndex(0);
    AddCaption(*group, "DeclineLabel", "Gameplay_Phone_Decline", 270, y + kCallButton / 2 + 50);
    AddCaption(*group, "AcceptLabel", "Gameplay_Phone_Accept", kScreenW - 270,
               y + kCallButton / 2 + 50);

    WeakRef<PhoneCallManager> manager(&phone);
    // The weak reference is tested on the tap itself, so accepting does nothing once the manager
    // is gone.
    accept->onClick.AddListener([manager] {
        if (manager) manager->ButtonAcceptCall();
    });
    // The story goes on only through the call, so declining points at the green button.
    RectTransform* acceptRect = accept->Object().GetComponent<RectTransform>();
    // A nudge still running from an earlier tap is stopped first; otherwise two tweens would write
    // the same scale. The button then jumps to 1.22 and eases back to 1 in 0.35 seconds, so quick
    // repeated taps start from the same size and do not add up.
    decline->onClick.AddListener([acceptRect] {
        Tween::Kill(acceptRect, false);
        acceptRect->localScale = {1.22f, 1.22f};
        Tween::Scale(acceptRect, 1.0f, 0.35f).SetEase(Ease::OutBack);
    });
    phone.phoneCallAcceptGroup = group;
}

void BuildConnected(GameObject& panel, PhoneCallManager& phone) {
    // Above the dialogue box, which covers the lower screen during the call.
    GameObject* group = AddBox(panel, "Connected", 0, 1130, kScreenW, 230);
    const float y = 110;
    // Both tuples need the same type for the braced list to be deduced, which is why 250.0f is
    // written as a float: kScreenW - 250 is one already.
    for (auto [name, icon, x] : {std::tuple{"Mute", "UI/Icons/sound_off.png", 250.0f},
                                 std::tuple{"Speaker", "UI/Icons/sound_on.png", kScreenW - 250}}) {
        GameObject* key = AddCentredBox(*group, name, x, y, 130, 130);
        // Mute and Speaker get no Button and no raycasts; they are there for the look of the phone
        // only.
        AddImage(*key, "UI/button_round.png", Color::White().WithAlpha(0.22f))->raycastTarget =
            false;
        AddPicture(*key, "Glyph", icon, 65, 60, 64, palette::kCream);
    }
    // The script hangs up; the button shows the call's state at full colour and takes no taps.
    Button* hangUp =
        AddCallButton(*group, "HangUp", "UI/button_call_decline.png", kScreenW / 2, y, 170, 135);
    // A button that is not interactable would normally be tinted as disabled; without a transition
    // the face keeps its colour.
    hangUp->transition = SelectableTransition::None;
    hangUp->interactable = false;
    phone.phoneCallConnectedGroup = group;
}

}  // namespace

void BuildPhoneCall(GameObject& canvas, PhoneCallManager& phone) {
    GameObject* panel = AddFill(canvas, "PhoneCall");
    // The scene stays faintly visible behind the phone's face.
    AddImage(*panel, "", Color::FromHex(0x1A0F26, 0.9f));
    // Caller goes first because its box reaches down to 1000 and the name and status line, at 780
    // and 900, lie over it.
    BuildCaller(*panel, phone);
    BuildIncoming(*panel, phone);
    BuildConnected(*panel, phone);
    phone.phoneCallPanel = panel;
    // Only the panel is hidden here. The incoming and connected groups both stay active inside it,
    // so which row shows has to be set through their own handles.
    panel->SetActive(false);
}

}  // namespace scenes
