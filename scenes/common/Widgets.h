#pragma once
// Small builders for widgets in the game's look, shared by every scene. Every helper places
// the new object by its top-left corner inside the parent (y measured down from the
// parent's top edge, as a designer reads a mock-up) with a fixed size.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class ScrollRectSnapper;

namespace scenes {

// The game's colours.
namespace palette {
inline const engine::Color kBackground = engine::Color::FromHex(0x24142F);
inline const engine::Color kCream = engine::Color::FromHex(0xFFF4EC);
inline const engine::Color kLavender = engine::Color::FromHex(0xC9B8E8);
inline const engine::Color kPink = engine::Color::FromHex(0xF48FB1);
inline const engine::Color kRose = engine::Color::FromHex(0xEC407A);
inline const engine::Color kPlum = engine::Color::FromHex(0x3B2350);
inline const engine::Color kMuted = engine::Color::FromHex(0x8A7A9E);
inline const engine::Color kGoldText = engine::Color::FromHex(0x5A3300);
}  // namespace palette

// A child with a rect transform at (x, y) from the parent's top-left, w x h.
engine::GameObject* AddBox(engine::GameObject& parent, std::string name, float x, float y, float w,
                           float h);
// A child stretched over the parent with insets (left, bottom, right, top).
engine::GameObject* AddFill(engine::GameObject& parent, std::string name, float left = 0,
                            float bottom = 0, float right = 0, float top = 0);

// The sprite of a content picture with its borders from UI/sprites.json.
engine::Sprite SpriteOf(std::string_view path);
// An image on the object: a picture (sliced when it has borders) or, with an empty
// path, a flat colour.
engine::Image* AddImage(engine::GameObject& object, std::string_view spritePath,
                        engine::Color color = engine::Color::White());

struct LabelStyle {
    LabelStyle(float size_, engine::Color color_ = palette::kCream,
               engine::TextAnchor alignment_ = engine::TextAnchor::MiddleLeft,
               engine::FontStyle style_ = engine::FontStyle::Normal, std::string font_ = "")
        : size(size_),
          color(color_),
          alignment(alignment_),
          style(style_),
          font(std::move(font_)) {}
    float size;
    engine::Color color;
    engine::TextAnchor alignment;
    engine::FontStyle style;
    std::string font;  // "" body, "title", "script"
};
engine::Text* AddText(engine::GameObject& object, std::string text, const LabelStyle& style);
// A label child filling the parent.
engine::Text* AddLabel(engine::GameObject& parent, std::string name, std::string text,
                       const LabelStyle& style);

// A label child filling the parent whose text is a text-table key, shown in the
// player's language and following language changes.
engine::Text* AddLocalisedLabel(engine::GameObject& parent, std::string name, std::string key,
                                const LabelStyle& style);

// The feel of every button of the game: it shrinks a little while held and clicks
// when tapped. The button builders below add it; a button made by hand gets it from
// MakeButton. A full-screen "tap anywhere" area goes without it.
void AddButtonEffects(engine::GameObject& object);
// Makes the object a button with the game's feel.
engine::Button* MakeButton(engine::GameObject& object);
// Pops the panel in each time it is shown (AddModal's panels have it).
void AddPanelEntrance(engine::GameObject& panel);

// A button with a picture and a centred bold label child named "Label".
engine::Button* AddButton(engine::GameObject& parent, std::string name, std::string_view sprite,
                          std::string label, engine::Color labelColor, float x, float y, float w,
                          float h);
// The same with a text-table key for its label, shown in the player's language.
engine::Button* AddLocalisedButton(engine::GameObject& parent, std::string name,
                                   std::string_view sprite, std::string key,
                                   engine::Color labelColor, float x, float y, float w, float h);

// Calls fn(owner) on each click while the owner (a manager of the scene) exists.
template <typename Owner, typename Fn>
void OnClick(engine::Button* button, Owner& owner, Fn fn) {
    engine::WeakRef<Owner> ref(&owner);
    button->onClick.AddListener([ref, fn] {
        if (ref) fn(*ref);
    });
}

// Makes the scroll view move `content` inside `viewport` along one axis.
void SetUpScroll(engine::ScrollRect& scroll, engine::GameObject& viewport,
                 engine::GameObject& content, bool horizontal);

// A horizontal slider (track, fill and knob; children "Track", "FillArea/Fill",
// "HandleArea/Handle") at (x, y), w x h, from 0 to 1; it clicks when pressed and let
// go.
engine::Slider* AddSlider(engine::GameObject& parent, std::string name, float x, float y, float w,
                          float h);

// An on/off switch (144 x 80) at (x, y): a track that lights up while on and a knob
// (child "Knob") at the end it points to, however the switch was set. Off when made.
engine::Toggle* AddSwitch(engine::GameObject& parent, std::string name, float x, float y);

// Makes `row` a row of pages a swipe turns one at a time: `content` (inside the masked
// `viewport`) holds the pages side by side, pageWidth apart, and scrolls sideways; a
// mostly vertical swipe goes to the scroll views around the row. With `dots`, one page
// dot per page is made there when the page count is set.
ScrollRectSnapper* MakePagedRow(engine::GameObject& row, engine::GameObject& viewport,
                                engine::GameObject& content, float pageWidth,
                                engine::GameObject* dots = nullptr);

// A dimmed overlay over the whole canvas with a framed panel (child "Panel", full width
// less 70 on each side, panelH tall) in its middle. The panel pops in when shown.
engine::GameObject* AddModal(engine::GameObject& canvas, std::string name, float panelH);

// A currency pill (250 x 80) at (x, y): the icon in the round well on the left, the
// count (child "Count") beside it. Returns the count's label.
engine::Text* AddCurrencyPill(engine::GameObject& parent, std::string name, std::string_view icon,
                              float x, float y);

}  // namespace scenes
