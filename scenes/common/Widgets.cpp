/*
 * Supplies the small building blocks that the screen builders put together: boxes, pictures,
 * texts, buttons, sliders, switches, paged rows and popups. Almost all of them rest on AddBox or
 * AddFill for placement and on AddImage or AddText for content, so a change to those four reaches
 * every screen built with them. The larger pieces are plain object trees whose children have fixed
 * names, such as "Label" or "Panel", and callers look parts up by these names. The one piece with
 * behaviour of its own is the switch, whose knob is moved by a component on each update.
 */
#include "scenes/common/Widgets.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRuntime.h"
#include "services/ScrollRectEx.h"
#include "services/ScrollRectSnapper.h"
#include "services/UIEffectButtonExpand.h"
#include "services/UIEffectEnableExpand.h"
#include "services/UIEffectSound.h"
#include "story/LanguageDisplay.h"

namespace scenes {

using namespace engine;

// Coordinates count from the parent's top left corner with y going down, while the rect's own y
// goes up, hence the minus: x 45, y 18 becomes the position (45, -18). Anchors and pivot share
// that corner, so the box keeps its place and size when the parent is resized.
GameObject* AddBox(GameObject& parent, std::string name, float x, float y, float w, float h) {
    GameObject* o = parent.AddChild(std::move(name));
    RectTransform& r = EnsureRectTransform(*o);
    r.anchorMin = r.anchorMax = {0, 1};
    r.pivot = {0, 1};
    r.anchoredPosition = {x, -y};
    r.sizeDelta = {w, h};
    return o;
}

// The four numbers are insets from the parent's edges in the order left, bottom, right, top, not a
// position and size as in AddBox. The result follows the parent's size.
GameObject* AddFill(GameObject& parent, std::string name, float left, float bottom, float right,
                    float top) {
    GameObject* o = parent.AddChild(std::move(name));
    EnsureRectTransform(*o).Stretch(left, bottom, right, top);
    return o;
}

// Without a current world or its UI runtime, the sprite carries just the path, so builders can run
// before or without a UI.
Sprite SpriteOf(std::string_view path) {
    World* world = World::CurrentOrNull();
    UiRuntime* ui = world ? UiRuntime::Of(*world) : nullptr;
    if (ui) return ui->Sprites().Get(path);
    Sprite s;
    s.path = std::string(path);
    return s;
}

Image* AddImage(GameObject& object, std::string_view spritePath, Color color) {
    auto* image = object.AddComponent<Image>();
    image->color = color;
    // An empty path leaves the sprite unset and gives a plain area of the colour, as used for
    // dimmers and backgrounds. A picture with a border is drawn sliced, so its corners keep their
    // shape when the box is stretched.
    if (!spritePath.empty()) {
        image->sprite = SpriteOf(spritePath);
        if (image->sprite->HasBorder()) image->type = ImageType::Sliced;
    }
    return image;
}

Text* AddText(GameObject& object, std::string text, const LabelStyle& style) {
    auto* label = object.AddComponent<Text>();
    label->text = std::move(text);
    // The cast drops any fraction: a style size of 40.5 gives 40.
    label->fontSize = static_cast<int32_t>(style.size);
    label->color = style.color;
    label->alignment = style.alignment;
    label->fontStyle = style.style;
    label->font = style.font;
    // Words take no raycasts, so a press on a label goes to the button or panel behind it.
    label->raycastTarget = false;
    // Boxes are drawn to the size of the words; a line a pixel taller than its box
    // should still show rather than vanish.
    label->verticalOverflow = VerticalWrapMode::Overflow;
    return label;
}

// The Text sits on a new child that fills the parent, so its Object() is that child and not the
// parent.
Text* AddLabel(GameObject& parent, std::string name, std::string text, const LabelStyle& style) {
    return AddText(*AddFill(parent, std::move(name)), std::move(text), style);
}

Text* AddLocalisedLabel(GameObject& parent, std::string name, std::string key,
                        const LabelStyle& style) {
    Text* text = AddLabel(parent, std::move(name), "", style);
    text->Object().AddComponent<LanguageDisplay>()->queryKey = std::move(key);
    return text;
}

// Each effect is added only if it is missing, so an object that already has one, perhaps set up
// differently, keeps it and does not play it twice.
void AddButtonEffects(GameObject& object) {
    if (!object.GetComponent<UIEffectButtonExpand>()) object.AddComponent<UIEffectButtonExpand>();
    if (!object.GetComponent<UIEffectSound>()) object.AddComponent<UIEffectSound>();
}

// Unlike the effects, the Button is added without looking for an existing one, so call this once
// per object.
Button* MakeButton(GameObject& object) {
    auto* button = object.AddComponent<Button>();
    AddButtonEffects(object);
    return button;
}

void AddPanelEntrance(GameObject& panel) {
    if (!panel.GetComponent<UIEffectEnableExpand>()) panel.AddComponent<UIEffectEnableExpand>();
}

// The text's bottom inset of 10 has no match at the top, which lifts its centre by 5. The child
// must keep the name "Label": AddLocalisedButton and the shop's builders find it by that name to
// attach a language key.
Button* AddButton(GameObject& parent, std::string name, std::string_view sprite, std::string label,
                  Color labelColor, float x, float y, float w, float h) {
    GameObject* o = AddBox(parent, std::move(name), x, y, w, h);
    AddImage(*o, sprite);
    Button* button = MakeButton(*o);
    // The glossy pictures carry a drop shadow at the bottom; centre the words on the face.
    GameObject* text = AddFill(*o, "Label", 16, 10, 16, 0);
    AddText(*text, std::move(label), {40, labelColor, TextAnchor::MiddleCenter, FontStyle::Bold});
    return button;
}

Button* AddLocalisedButton(GameObject& parent, std::string name, std::string_view sprite,
                           std::string key, Color labelColor, float x, float y, float w, float h) {
    Button* button = AddButton(parent, std::move(name), sprite, "", labelColor, x, y, w, h);
    button->Object().Find("Label")->AddComponent<LanguageDisplay>()->queryKey = std::move(key);
    return button;
}

// A scroll set up here moves along exactly one axis, since vertical is the opposite of horizontal.
void SetUpScroll(ScrollRect& scroll, GameObject& viewport, GameObject& content, bool horizontal) {
    scroll.content = &EnsureRectTransform(content);
    scroll.viewport = &EnsureRectTransform(viewport);
    scroll.horizontal = horizontal;
    scroll.vertical = !horizontal;
}

Slider* AddSlider(GameObject& parent, std::string name, float x, float y, float w, float h) {
    constexpr float kKnob = 72;
    GameObject* o = AddBox(parent, std::move(name), x, y, w, h);
    // Keeps the track 40 tall and centred whatever the slider's height: h = 80 gives 20 above and
    // below.
    const float inset = (h - 40) / 2;
    GameObject* track = AddFill(*o, "Track", 0, inset, 0, inset);
    AddImage(*track, "UI/slider_track.png");
    // The fill ends under the knob's centre at both ends of the track.
    GameObject* fillArea = AddFill(*o, "FillArea", 0, inset, kKnob / 2, inset);
    GameObject* fill = AddFill(*fillArea, "Fill");
    AddImage(*fill, "UI/slider_fill.png");
    // Half a knob is kept free at each end, so the knob never leaves the box. With w = 600 its
    // centre travels from 36 to 564, and the fill area also ends at 564.
    GameObject* handleArea = AddFill(*o, "HandleArea", kKnob / 2, 0, kKnob / 2, 0);
    GameObject* handle = handleArea->AddChild("Handle");
    RectTransform& handleRect = EnsureRectTransform(*handle);
    // The vertical size is relative to the handle area, which is h tall: with h = 80 the value is
    // -8 and the knob comes out at 72.
    handleRect.sizeDelta = {kKnob, kKnob - h};  // the knob is as wide as it is tall
    Image* knob = AddImage(*handle, "UI/slider_handle.png");

    auto* slider = o->AddComponent<Slider>();
    slider->fillRect = &EnsureRectTransform(*fill);
    slider->handleRect = &handleRect;
    slider->targetGraphic = knob;
    slider->minValue = 0;
    slider->maxValue = 1;
    // A slider gets the sound but not the expand effect that buttons have.
    o->AddComponent<UIEffectSound>();
    return slider;
}

ScrollRectSnapper* MakePagedRow(GameObject& row, GameObject& viewport, GameObject& content,
                                float pageWidth, GameObject* dots) {
    auto* scroll = row.AddComponent<ScrollRectEx>();
    SetUpScroll(*scroll, viewport, content, true);
    // Elastic: a swipe past either end pulls the row a little, and it springs back.
    scroll->movementType = MovementType::Elastic;
    auto* snapper = row.AddComponent<ScrollRectSnapper>();
    snapper->elementSize = pageWidth;
    // Without a dots object the snapper is given no dot pictures and no place to put them, and the
    // row still snaps by page width.
    if (dots) {
        snapper->dotOn = SpriteOf("UI/page_dot_on.png");
        snapper->dotOff = SpriteOf("UI/page_dot_off.png");
        snapper->dotSpawnLoc = dots;
    }
    return snapper;
}

namespace {

// Keeps a switch's knob at the end the switch points to, also when the switch was set
// without telling its listeners (to what the store holds, as a screen opens).
class SwitchKnob : public Behaviour {
  public:
    WeakRef<Toggle> toggle;
    WeakRef<RectTransform> knob;

  protected:
    // Reads the switch's state on each update instead of listening for changes, which is what
    // catches silent ones. If the toggle or the knob is gone, nothing moves.
    void Update() override {
        if (toggle && knob) knob->anchoredPosition = Place();
    }
    // Where the knob is drawn is all it changes.
    IdleUpdate WhenIdle() const override {
        // Exact comparison works here because Update stores the very value Place returns, so a
        // settled knob compares equal.
        return !toggle || !knob || knob->anchoredPosition == Place() ? IdleUpdate::Nothing
                                                                     : IdleUpdate::Redraw;
    }

  private:
    // The knob is 64 wide in a box of 144, so 8 and 72 leave the same margin of 8 at either end.
    // These match the box that AddSwitch builds and must change with it.
    Vec2 Place() const { return {toggle && toggle->isOn() ? 72.0f : 8.0f, -8.0f}; }
};

}  // namespace

Toggle* AddSwitch(GameObject& parent, std::string name, float x, float y) {
    GameObject* o = AddBox(parent, std::move(name), x, y, 144, 80);
    Image* back = AddImage(*o, "UI/toggle_off.png");
    Image* on = AddImage(*AddFill(*o, "On"), "UI/toggle_on.png");
    on->raycastTarget = false;
    GameObject* knob = AddBox(*o, "Knob", 8, 8, 64, 64);
    AddImage(*knob, "UI/toggle_knob.png")->raycastTarget = false;
    auto* toggle = o->AddComponent<Toggle>();
    toggle->targetGraphic = back;
    toggle->graphic = on;
    // Starts the switch in the off state without calling listeners; callers set the real value
    // afterwards.
    toggle->SetIsOnWithoutNotify(false);
    auto* follow = o->AddComponent<SwitchKnob>();
    follow->toggle = toggle;
    follow->knob = &EnsureRectTransform(*knob);
    return toggle;
}

// Returns the full-screen dimmer, still active. Content belongs in its child "Panel", which is
// centred vertically with 70 free on each side.
GameObject* AddModal(GameObject& canvas, std::string name, float panelH) {
    GameObject* modal = AddFill(canvas, std::move(name));
    AddImage(*modal, "", Color::FromHex(0x120A1C, 0.72f));
    const float height = kReferenceResolution.y;
    GameObject* panel =
        AddBox(*modal, "Panel", 70, (height - panelH) / 2, kReferenceResolution.x - 140, panelH);
    AddImage(*panel, "UI/chapter_end_frame.png");
    // The entrance is on the panel alone, so the dimmer behind it does not grow with it.
    AddPanelEntrance(*panel);
    return modal;
}

Text* AddCurrencyPill(GameObject& parent, std::string name, std::string_view icon, float x,
                      float y) {
    constexpr float kPillW = 250, kPillH = 80;
    GameObject* pill = AddBox(parent, std::move(name), x, y, kPillW, kPillH);
    AddImage(*pill, "UI/currency_pill.png")->raycastTarget = false;
    GameObject* iconBox = AddBox(*pill, "Icon", 10, 8, 64, 64);
    Image* image = AddImage(*iconBox, icon);
    image->raycastTarget = false;
    image->preserveAspect = true;
    // The count starts right of the icon's well and stops 24 before the pill's end, which leaves
    // 250 - 88 - 24 = 138 for the digits. They are right-aligned, so longer numbers grow towards
    // the icon.
    GameObject* count = AddBox(*pill, "Count", 88, 0, kPillW - 88 - 24, kPillH);
    return AddText(*count, "0", {40, palette::kCream, TextAnchor::MiddleRight, FontStyle::Bold});
}

}  // namespace scenes
