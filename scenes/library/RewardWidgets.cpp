/*
 * Assembles small widget trees from boxes, images and layout components, and hands back the one
 * object the caller goes on to work with: the slider whose value it sets, the chip's box, or the
 * content object that takes the rows. Nothing is remembered between calls. Positions and sizes are
 * set once here; later only the slider's fill and the height of the scrolled content change.
 */
#include "scenes/library/RewardWidgets.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "rewards/RewardContent.h"

namespace scenes {

using namespace engine;

Slider* AddProgressBar(GameObject& parent, std::string name, float x, float y, float w, float h) {
    GameObject* bar = AddBox(parent, std::move(name), x, y, w, h);
    AddImage(*bar, "UI/progress_track.png")->raycastTarget = false;
    // The fill runs inside an inset of 4 units per side, so even at value 1 a rim of the track
    // stays visible.
    GameObject* fillArea = AddFill(*bar, "FillArea", 4, 4, 4, 4);
    GameObject* fill = AddFill(*fillArea, "Fill");
    AddImage(*fill, "UI/progress_fill.png")->raycastTarget = false;
    auto* slider = bar->AddComponent<Slider>();
    slider->fillRect = &EnsureRectTransform(*fill);
    slider->interactable = false;
    slider->transition = SelectableTransition::None;
    slider->minValue = 0;
    slider->maxValue = 1;
    // Sets the starting value after the range, without calling change listeners.
    slider->SetValueWithoutNotify(0);
    return slider;
}

std::string RewardAmountText(const DefinitionManager::Item& item) {
    // The escape is the multiplication sign, not the letter x.
    return "\u00D7" + std::to_string(item.itemCount);
}

GameObject* AddRewardChip(GameObject& parent, std::string name, const DefinitionManager::Item& item,
                          float x, float y, float w, float icon, const LabelStyle& amountStyle) {
    GameObject* chip = AddBox(parent, std::move(name), x, y, w, icon);
    GameObject* picture = AddBox(*chip, "Icon", 0, 0, icon, icon);
    Image* image = AddImage(*picture, RewardItemIcon(item.itemType));
    image->preserveAspect = true;
    image->raycastTarget = false;
    // The amount gets what the icon and a gap of 8 leave: with w 200 and icon 64 it starts at 72
    // and is 128 wide. Keep w above icon + 8, or no width remains.
    GameObject* amount = AddBox(*chip, "Amount", icon + 8, 0, w - icon - 8, icon);
    AddText(*amount, RewardAmountText(item), amountStyle);
    return chip;
}

GameObject* AddScrollList(GameObject& parent, std::string name, float x, float y, float w, float h,
                          float spacing) {
    GameObject* list = AddBox(parent, std::move(name), x, y, w, h);
    // Catches drags between the rows.
    AddImage(*list, "", Color::Clear());
    GameObject* viewport = AddFill(*list, "Viewport");
    viewport->AddComponent<RectMask2D>();
    GameObject* content = AddBox(*viewport, "Content", 0, 0, w, h);
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = spacing;
    column->padding.top = column->padding.bottom = 8;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    // Overrides the starting height h with that of the rows: two rows of 100 with spacing 20 give
    // 8 + 100 + 20 + 100 + 8 = 236.
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    SetUpScroll(*list->AddComponent<ScrollRect>(), *viewport, *content, false);
    return content;
}

}  // namespace scenes
