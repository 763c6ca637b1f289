/*
 * Assembles the small UI pieces that larger pages are composed of, as trees of GameObjects placed
 * from the top left of their parent. The helpers keep no state; each hands back the object or
 * component its caller has to fill, show or bind. Child names such as "Back", "Content" and "Icon"
 * are part of the contract, because callers look them up by name. Decorative images turn
 * raycastTarget off so that a touch goes to whatever lies behind them.
 */
#include "scenes/library/ProfilePageParts.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace scenes::profilepage {

using namespace engine;

GameObject* AddCoverPage(GameObject& parent, std::string name, std::string titleKey) {
    GameObject* page = AddFill(parent, std::move(name));
    AddImage(*page, "UI/library_background.png");
    // The button has no click handler yet: the caller finds the child "Back" and binds its own
    // close action. It spans x 30 to 130, which is why the title starts at 150.
    AddIconButton(*page, "Back", "UI/Icons/back.png", 30, 20, 100);
    GameObject* title = AddBox(*page, "Title", 150, 20, 600, 100);
    AddLocalisedLabel(*title, "Text", std::move(titleKey),
                      {52, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
    GameObject* line = AddBox(*page, "Line", 150, 118, 360, 12);
    AddImage(*line, "UI/divider.png")->raycastTarget = false;
    return page;
}

Button* AddIconButton(GameObject& parent, std::string name, std::string_view icon, float x, float y,
                      float size) {
    Button* button = AddButton(parent, std::move(name), "UI/button_round.png", "", palette::kPlum,
                               x, y, size, size);
    // The glyph takes 52% of the button and sits 2 pixels above the centre. For size 100 it is 52
    // wide, at x 24 and y 22.
    const float glyph = size * 0.52f;
    GameObject* box =
        AddBox(button->Object(), "Glyph", (size - glyph) / 2, (size - glyph) / 2 - 2, glyph, glyph);
    Image* image = AddImage(*box, icon, palette::kRose);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return button;
}

GameObject* AddVerticalList(GameObject& page, float y, float spacing) {
    GameObject* list = AddBox(page, "List", 0, y, kScreenW, kPageH - y);
    // Invisible, but its raycastTarget stays on, so a drag that starts in a gap between two rows
    // still lands on the list.
    AddImage(*list, "", Color::Clear());
    GameObject* viewport = AddFill(*list, "Viewport");
    viewport->AddComponent<RectMask2D>();
    GameObject* content = AddBox(*viewport, "Content", 0, 0, kScreenW, kPageH - y);
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = spacing;
    column->padding.top = 20;
    column->padding.bottom = 60;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    column->childAlignment = TextAnchor::UpperCenter;
    // The content grows with its rows, which gives the scroll its range; its width stays at the
    // full 1080.
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    SetUpScroll(*list->AddComponent<ScrollRect>(), *viewport, *content, false);
    return content;
}

Slider* AddProgressBar(GameObject& parent, std::string name, float x, float y, float w, float h) {
    GameObject* bar = AddBox(parent, std::move(name), x, y, w, h);
    AddImage(*bar, "UI/progress_track.png")->raycastTarget = false;
    GameObject* area = AddFill(*bar, "FillArea");
    GameObject* fill = AddFill(*area, "Fill");
    AddImage(*fill, "UI/progress_fill.png")->raycastTarget = false;
    auto* slider = bar->AddComponent<Slider>();
    // The slider resizes this rect within its parent, so the fill needs "FillArea" around it as
    // the full-length reference.
    slider->fillRect = &EnsureRectTransform(*fill);
    // It shows progress; the player does not drag it.
    slider->interactable = false;
    slider->transition = SelectableTransition::None;
    return slider;
}

GameObject* AddToast(GameObject& parent, std::string name, float y, Text** label) {
    constexpr float kW = 860, kH = 110;
    GameObject* toast = AddBox(parent, std::move(name), (kScreenW - kW) / 2, y, kW, kH);
    AddImage(*toast, "UI/rose_badge.png")->raycastTarget = false;
    Text* text = AddLabel(*toast, "Text", "",
                          {34, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    EnsureRectTransform(text->Object()).Stretch(30, 0, 30, 0);
    // The label is optional; pass null when the text needs no later change.
    if (label) *label = text;
    toast->SetActive(false);
    return toast;
}

Text* AddGemAmount(GameObject& parent, std::string name, float x, float y, float w, float h,
                   Color color) {
    GameObject* row = AddBox(parent, std::move(name), x, y, w, h);
    GameObject* icon = AddBox(*row, "Icon", 0, 0, h, h);
    Image* ruby = AddImage(*icon, "UI/Icons/ruby.png");
    ruby->raycastTarget = false;
    ruby->preserveAspect = true;
    // The count takes what the square icon and a gap of 8 leave, so w must exceed h + 8. With w
    // 130 and h 50 it starts at 58 and is 72 wide.
    GameObject* count = AddBox(*row, "Count", h + 8, 0, w - h - 8, h);
    return AddText(*count, "", {h * 0.78f, color, TextAnchor::MiddleLeft, FontStyle::Bold});
}

}  // namespace scenes::profilepage
