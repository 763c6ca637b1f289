/*
 * Builds the history window: a dimmed backdrop, a card with title and close button, and a masked
 * scrolling list. BuildHistoryPanel makes the fixed parts once and stores them in the
 * ChapterHistoryManager together with BuildHistoryRow, the function that turns an empty object
 * into one row. Rows are not made here; the manager gets the recipe and the spacing to lay them
 * out.
 */
#include "scenes/gameplay/HistoryPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "story/ChapterHistoryManager.h"
#include "story/HistorySlot.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kPanelX = 50, kPanelY = 150, kPanelW = kScreenW - 100, kPanelH = 1680;
constexpr float kListX = 60, kListY = 190, kListW = kPanelW - 120;
constexpr float kListH = kPanelH - kListY - 60;
constexpr float kRowSpacing = 36;

void BuildHistoryRow(GameObject& root) {
    // Placed from the top of the list down; the history sizes each row to its words.
    RectTransform& rect = EnsureRectTransform(root);
    // Anchor and pivot are both the top left, so a row grows downward when its height changes. The
    // height of 120 is a starting value.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.sizeDelta = {kListW, 120};
    auto* slot = root.AddComponent<HistorySlot>();
    GameObject* speaker = AddBox(root, "Speaker", 0, 0, kListW, 48);
    slot->speakerText =
        AddText(*speaker, "", {32, palette::kRose, TextAnchor::MiddleLeft, FontStyle::Bold});
    // Equal to the top of the Line box below: 48 for the speaker plus a gap of 4. Change both
    // together.
    slot->nameHeight = 52;
    GameObject* line = AddBox(root, "Line", 0, 52, kListW, 60);
    slot->lineText = AddText(*line, "", {36, palette::kPlum, TextAnchor::UpperLeft});
    slot->lineText->lineSpacing = 1.15f;
    slot->lineText->verticalOverflow = VerticalWrapMode::Overflow;
    // A rule in the space below the row parts it from the next.
    GameObject* divider = AddBox(root, "Divider", 0, 0, kListW, 3);
    AddImage(*divider, "", palette::kLavender.WithAlpha(0.45f))->raycastTarget = false;
    RectTransform& rule = EnsureRectTransform(*divider);
    rule.anchorMin = {0, 0};
    rule.anchorMax = {1, 0};
    rule.pivot = {0, 0};
    // Hangs from the row's bottom edge, so it follows the row's height. With a spacing of 36 the
    // rule starts at -18 - 1.5 = -19.5 and is 3 high, so its middle is at -18, halfway to the next
    // row.
    rule.anchoredPosition = {0, -kRowSpacing / 2 - 1.5f};
    rule.sizeDelta = {0, 3};
    slot->padding = 8;
}

}  // namespace

void BuildHistoryPanel(GameObject& canvas, ChapterHistoryManager& history) {
    GameObject* modal = AddFill(canvas, "History");
    // Beside the card, under it: a tap there closes the history.
    GameObject* backdrop = AddFill(*modal, "Backdrop");
    AddImage(*backdrop, "", Color::FromHex(0x120A1C, 0.72f));
    OnClick(backdrop->AddComponent<Button>(), history,
            [](ChapterHistoryManager& h) { h.ButtonCloseHistory(); });

    GameObject* panel = AddBox(*modal, "Panel", kPanelX, kPanelY, kPanelW, kPanelH);
    AddImage(*panel, "UI/panel_light.png");
    AddPanelEntrance(*panel);
    GameObject* title = AddBox(*panel, "Title", 60, 50, kPanelW - 240, 100);
    AddLocalisedLabel(*title, "Text", "Gameplay_History_Title",
                      {60, palette::kPlum, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
    Button* close = AddButton(*panel, "Close", "UI/button_round.png", "", palette::kPlum,
                              kPanelW - 60 - 100, 50, 100, 100);
    GameObject* glyph = AddBox(close->Object(), "Glyph", 26, 24, 48, 48);
    AddImage(*glyph, "UI/Icons/close.png", palette::kPlum)->raycastTarget = false;
    OnClick(close, history, [](ChapterHistoryManager& h) { h.ButtonCloseHistory(); });

    GameObject* list = AddBox(*panel, "List", kListX, kListY, kListW, kListH);
    // Invisible, but gives the list a surface to drag on between the words.
    AddImage(*list, "", Color::Clear());
    GameObject* viewport = AddFill(*list, "Viewport");
    viewport->AddComponent<RectMask2D>();
    GameObject* content = AddBox(*viewport, "Content", 0, 0, kListW, kListH);
    auto* scroll = list->AddComponent<ScrollRect>();
    SetUpScroll(*scroll, *viewport, *content, false);

    GameObject* empty = AddBox(*panel, "Empty", 90, kListY + 200, kPanelW - 180, 200);
    AddLocalisedLabel(*empty, "Text", "Gameplay_History_Empty",
                      {36, palette::kMuted, TextAnchor::MiddleCenter, FontStyle::Italic});

    history.historyPanel = modal;
    history.historyScroll = scroll;
    history.historyContent = content;
    // A function, not a built object: each call fills a fresh root.
    history.historyRowPrefab = BuildHistoryRow;
    history.historyEmptyHint = empty;
    // The divider offset in BuildHistoryRow uses the same constant, so the rules stay centred in
    // the gaps.
    history.rowSpacing = kRowSpacing;
}

}  // namespace scenes
