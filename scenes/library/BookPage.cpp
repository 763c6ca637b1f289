/*
 * Creates the book page and its restart dialog and stores the widgets in BookDetailsManager, which
 * drives them afterwards. The page is laid out from top to bottom: header, two views that share
 * one area behind tabs, then the message and play button. The views are switched through two
 * groups of objects, filled partly by the tabs and partly by the views themselves. Chapter rows
 * are not made here; the manager receives a builder function and the parent to put them under.
 */
#include "scenes/library/BookPage.h"

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "library/BookDetailsChapterSlot.h"
#include "library/BookDetailsManager.h"
#include "scenes/common/Widgets.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kTopBarH = 132;
// The page begins below the top bar, so y values inside it count from there and its height is 1920
// - 132 = 1788.
constexpr float kPageH = 1920 - kTopBarH;
constexpr float kEdge = 60;
// The stack below the header depends on these: tabs at 800 to 900, view at 900 to 1500, message at
// 1516 to 1580, play button at 1598 to 1748. A taller view needs room found further down.
constexpr float kViewY = 900, kViewH = 600;
constexpr float kSlotW = kScreenW - 2 * kEdge, kSlotH = 116;

// Serves as the prefab for one chapter row: it is handed to the manager as a function and fills in
// the empty object it is given. It therefore relies on nothing but that object and the constants
// above. The row sets only its size, as the list's layout group decides its position.
void BuildChapterSlot(GameObject& root) {
    EnsureRectTransform(root).sizeDelta = {kSlotW, kSlotH};
    auto* slot = root.AddComponent<BookDetailsChapterSlot>();
    Image* back = AddImage(root, "UI/chapter_slot.png");
    auto* button = MakeButton(root);
    button->targetGraphic = back;
    // Only the background is the target graphic, so a disabled row fades its panel while the text
    // and icons keep their full colour.
    button->colors.disabledColor = Color::White().WithAlpha(0.6f);
    slot->chapterButton = button;
    // Added before the text and icons so that the highlight is drawn beneath them.
    GameObject* selected = AddFill(root, "Selected");
    AddImage(*selected, "UI/chapter_slot_selected.png")->raycastTarget = false;
    slot->selectedIndicator = selected;
    GameObject* text = AddBox(root, "Text", 44, 0, 520, kSlotH);
    slot->chapterText =
        AddText(*text, "", {38, Color::White(), TextAnchor::MiddleLeft, FontStyle::Bold});

    // The right end of the row is shared. The lock spans x 856 to 912 and "Reading" 600 to 836, so
    // these two can appear together, but "Completed" spans 600 to 920 and would collide with
    // either.
    GameObject* locked = AddBox(root, "Locked", kSlotW - 104, (kSlotH - 56) / 2, 56, 56);
    AddImage(*locked, "UI/Icons/lock.png", palette::kLavender)->raycastTarget = false;
    slot->lockedObj = locked;
    GameObject* reading = AddBox(root, "Reading", kSlotW - 360, 0, 236, kSlotH);
    AddLocalisedLabel(*reading, "Text", "BookDetails_InProgress",
                      {30, palette::kLavender, TextAnchor::MiddleRight, FontStyle::Italic});
    slot->inProgressObj = reading;
    GameObject* completed = AddBox(root, "Completed", kSlotW - 360, 0, 320, kSlotH);
    AddLocalisedLabel(*completed, "Text", "BookDetails_Completed",
                      {30, palette::kPink, TextAnchor::MiddleRight, FontStyle::Bold});
    // Leaves 70 free on the right: the label ends at 250 within the box and the tick starts at
    // 264.
    EnsureRectTransform(*completed->Find("Text")).Stretch(0, 0, 70, 0);
    GameObject* check = AddBox(*completed, "Check", 320 - 56, (kSlotH - 56) / 2, 56, 56);
    AddImage(*check, "UI/Icons/check.png", palette::kPink)->raycastTarget = false;
    slot->chapterCompletedText = completed;

    // The click handler must not keep the row's component alive or call it once the row is
    // destroyed, hence the weak reference.
    WeakRef<BookDetailsChapterSlot> self(slot);
    button->onClick.AddListener([self] {
        if (self) self->ButtonSelectChapter();
    });
}

// Places the cover on the left and the book's texts in a column beside it. Texts are created
// empty, and the manager gets pointers to fill them through.
void BuildHeader(GameObject& page, BookDetailsManager& details) {
    Button* back =
        AddButton(page, "Back", "UI/button_round.png", "", palette::kPlum, 30, 24, 100, 100);
    GameObject* glyph = AddBox(back->Object(), "Glyph", 24, 20, 52, 52);
    AddImage(*glyph, "UI/Icons/back.png", palette::kRose)->raycastTarget = false;
    OnClick(back, details, [](BookDetailsManager& d) { d.ButtonCloseDetailsPage(); });

    GameObject* cover = AddBox(page, "Cover", kEdge, 150, 380, 570);
    details.bookCoverImage = AddImage(*cover, "");
    details.bookCoverImage->raycastTarget = false;
    // Kept by the manager as the picture to fall back on when a book has no cover of its own.
    details.missingCoverSprite = SpriteOf("UI/cover_placeholder.png");
    // A child of the cover, so it is drawn over the picture and hides its edges.
    GameObject* frame = AddFill(*cover, "Frame");
    AddImage(*frame, "UI/cover_frame.png")->raycastTarget = false;

    // The column starts at 60 + 380 + 44 = 484 and is 536 wide, which leaves the same margin of 60
    // on the right.
    const float x = kEdge + 380 + 44, w = kScreenW - x - kEdge;
    GameObject* title = AddBox(page, "Title", x, 150, w, 210);
    details.chapterTitleText = AddText(
        *title, "", {60, palette::kCream, TextAnchor::UpperLeft, FontStyle::Normal, "title"});
    details.chapterTitleText->lineSpacing = 1.05f;
    GameObject* tags = AddBox(page, "HashTags", x, 370, w, 90);
    details.hashTagText = AddText(*tags, "", {30, palette::kPink, TextAnchor::UpperLeft});
    GameObject* line = AddBox(page, "Line", x, 470, 300, 12);
    AddImage(*line, "UI/divider.png")->raycastTarget = false;
    GameObject* index = AddBox(page, "ChapterIndex", x, 500, w, 70);
    details.chapterIndexText =
        AddText(*index, "", {44, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Bold});

    // Its bottom edge, 610 + 110 = 720, lines up with the cover's, 150 + 570. The click opens the
    // dialog with true; the dialog's cancel buttons close it with false.
    Button* restart = AddLocalisedButton(page, "Restart", "UI/button_secondary.png",
                                         "BookDetails_Restart", palette::kCream, x, 610, 340, 110);
    OnClick(restart, details,
            [](BookDetailsManager& d) { d.ButtonShowRestartProgressPanel(true); });
    details.restartButton = &restart->Object();
}

// One tab: its selected look ("On") and the button that switches to it ("Off").
void AddTab(GameObject& tabs, BookDetailsManager& details, std::string name, std::string key,
            float x, float w, bool startsSelected) {
    // Both looks fill the same box, so one of them has to be inactive at a time.
    GameObject* tab = AddBox(tabs, std::move(name), x, 0, w, 100);
    GameObject* on = AddFill(*tab, "On");
    AddImage(*on, "UI/tab_on.png");
    AddLocalisedLabel(*on, "Text", key,
                      {38, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Bold});
    GameObject* off = AddFill(*tab, "Off");
    Image* offLook = AddImage(*off, "UI/tab_off.png");
    AddLocalisedLabel(*off, "Text", key,
                      {38, palette::kLavender, TextAnchor::MiddleCenter, FontStyle::Bold});
    // Only the "Off" look gets a button. The handler toggles between the views instead of naming
    // one, so a tap on the selected tab would otherwise switch away from it.
    auto* button = MakeButton(*off);
    button->targetGraphic = offLook;
    OnClick(button, details, [](BookDetailsManager& d) { d.ButtonToggleInfoPage(); });
    // The description view's group holds its own tab's "On" and the other's "Off".
    auto& descriptionView = details.descTextObjGrpA;
    // For About (startsSelected true) "On" goes to group A and "Off" to group B; for Chapters it
    // is the reverse. Showing A and hiding B thus gives About lit, Chapters unlit and the
    // description visible.
    auto& chapterView = details.chapterSelectPanelGrpB;
    (startsSelected ? descriptionView : chapterView).push_back(on);
    (startsSelected ? chapterView : descriptionView).push_back(off);
}

// Builds the tab row and the two views under it. Both views have the same rectangle, so each joins
// its group here and they take turns.
void BuildViews(GameObject& page, BookDetailsManager& details) {
    GameObject* tabs = AddBox(page, "Tabs", kEdge, kViewY - 100, kScreenW - 2 * kEdge, 100);
    // Two tabs of 470 with a gap of 20 fill the 960 between the margins.
    const float tabW = (kScreenW - 2 * kEdge - 20) / 2;
    AddTab(*tabs, details, "About", "BookDetails_About", 0, tabW, true);
    AddTab(*tabs, details, "Chapters", "BookDetails_Chapters", tabW + 20, tabW, false);

    GameObject* description =
        AddBox(page, "Description", kEdge, kViewY, kScreenW - 2 * kEdge, kViewH);
    AddImage(*description, "UI/panel_dark.png")->raycastTarget = false;
    GameObject* text = AddFill(*description, "Text", 52, 48, 52, 52);
    details.descText = AddText(*text, "", {38, palette::kCream, TextAnchor::UpperLeft});
    details.descText->lineSpacing = 1.2f;
    details.descTextObjGrpA.push_back(description);

    GameObject* list = AddBox(page, "ChapterList", kEdge, kViewY, kScreenW - 2 * kEdge, kViewH);
    // Fully transparent, yet still a touch target, so a drag that starts in the gap between two
    // rows also scrolls the list.
    AddImage(*list, "", Color::Clear());
    GameObject* viewport = AddFill(*list, "Viewport");
    // Cuts off rows that scroll beyond the view, which would otherwise be drawn over the tabs and
    // the play button.
    viewport->AddComponent<RectMask2D>();
    GameObject* content = AddBox(*viewport, "Content", 0, 0, kSlotW, kViewH);
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 14;
    column->padding.top = column->padding.bottom = 16;
    // Rows keep their own size; with forced expansion a short list would be spread over the spare
    // height.
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    // Lets the content grow with its rows, which gives the scroll its range. Four rows need 4 *
    // 116 + 3 * 14 + 2 * 16 = 538 and fit into 600; five need 668 and scroll.
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    SetUpScroll(*list->AddComponent<ScrollRect>(), *viewport, *content, false);
    // Stores the function itself; it runs when a row is made, not now.
    details.bookChapterSlotPrefab = BuildChapterSlot;
    details.bookChapterSlotSpawnLoc = content;
    details.chapterSelectPanelGrpB.push_back(list);
}

// The message line sits directly above the button, so the reason a tap failed appears next to the
// finger.
void BuildPlayButton(GameObject& page, BookDetailsManager& details) {
    GameObject* message =
        AddBox(page, "Message", kEdge, kViewY + kViewH + 16, kScreenW - 2 * kEdge, 64);
    details.messageText =
        AddText(*message, "", {34, palette::kPink, TextAnchor::MiddleCenter, FontStyle::Bold});

    const float w = 760, h = 150;
    // Positioned from the bottom of the page: 1788 - 150 - 40 = 1598, 18 below the message line.
    Button* play = AddButton(page, "Play", "UI/button_primary.png", "", palette::kCream,
                             (kScreenW - w) / 2, kPageH - h - 40, w, h);
    details.playButton = play;
    // Relies on AddButton making a "Label" child even for an empty caption, since the result is
    // used without a check.
    details.playButtonText = play->Object().Find("Label")->GetComponent<Text>();
    details.playButtonText->fontSize = 50;
    OnClick(play, details, [](BookDetailsManager& d) { d.ButtonStartReading(); });

    // The key price, at the button's right end.
    GameObject* cost = AddBox(play->Object(), "KeyCost", w - 210, 30, 160, 80);
    // The price lies on the button, so its background and icon let touches through to it.
    AddImage(*cost, "UI/currency_pill.png", Color::White().WithAlpha(0.9f))->raycastTarget = false;
    GameObject* key = AddBox(*cost, "Icon", 10, 8, 64, 64);
    Image* keyIcon = AddImage(*key, "UI/Icons/key.png");
    keyIcon->raycastTarget = false;
    keyIcon->preserveAspect = true;
    GameObject* count = AddBox(*cost, "Count", 80, 0, 60, 80);
    details.keyCostText =
        AddText(*count, "1", {42, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    details.keyCostObj = cost;
}

// One modal with two steps: choosing chapter or book, then confirming. Both steps occupy the same
// area under a common title, and the manager holds each as a separate panel so it can swap them.
void BuildRestartDialog(GameObject& canvas, BookDetailsManager& details) {
    GameObject* modal = AddModal(canvas, "RestartDialog", 760);
    GameObject* panel = modal->Find("Panel");
    // Worked out here (940) and not read from the panel, so it has to agree with the panel width
    // AddModal uses.
    const float w = kScreenW - 140;
    GameObject* title = AddBox(*panel, "Title", 60, 100, w - 120, 100);
    AddLocalisedLabel(*title, "Text", "BookDetails_Restart",
                      {60, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});

    GameObject* choose = AddBox(*panel, "Choose", 0, 230, w, 480);
    const float bw = 640, bx = (w - bw) / 2;
    Button* chapter =
        AddLocalisedButton(*choose, "Chapter", "UI/button_primary.png",
                           "BookDetails_RestartChapter", palette::kCream, bx, 0, bw, 124);
    // The flag carries the choice: true restarts the chapter, false the whole book.
    OnClick(chapter, details, [](BookDetailsManager& d) { d.ButtonRestartProgress(true); });
    Button* book = AddLocalisedButton(*choose, "Book", "UI/button_primary.png",
                                      "BookDetails_RestartBook", palette::kCream, bx, 150, bw, 124);
    OnClick(book, details, [](BookDetailsManager& d) { d.ButtonRestartProgress(false); });
    Button* cancel =
        AddLocalisedButton(*choose, "Cancel", "UI/button_secondary.png", "Common_Cancel",
                           palette::kCream, bx + 120, 300, bw - 240, 116);
    OnClick(cancel, details,
            [](BookDetailsManager& d) { d.ButtonShowRestartProgressPanel(false); });

    GameObject* confirm = AddBox(*panel, "Confirm", 0, 230, w, 480);
    GameObject* text = AddBox(*confirm, "Text", 80, 0, w - 160, 230);
    details.restartInfoText = AddText(*text, "", {38, palette::kPlum, TextAnchor::MiddleCenter});
    details.restartInfoText->lineSpacing = 1.15f;
    // Three gaps of 50 around two buttons: (940 - 150) / 2 = 395, which puts "Yes" at 50 to 445
    // and "No" at 495 to 890.
    const float half = (w - 3 * 50) / 2;
    Button* yes = AddLocalisedButton(*confirm, "Yes", "UI/button_primary.png", "Common_Confirm",
                                     palette::kCream, 50, 290, half, 120);
    OnClick(yes, details, [](BookDetailsManager& d) { d.ButtonConfirmRestartProgress(); });
    Button* no = AddLocalisedButton(*confirm, "No", "UI/button_secondary.png", "Common_Cancel",
                                    palette::kCream, 100 + half, 290, half, 120);
    OnClick(no, details, [](BookDetailsManager& d) { d.ButtonShowRestartProgressPanel(false); });

    // Hands over the outer modal and both inner steps; hiding the modal hides whichever step is
    // active.
    details.restartProgressPanel = modal;
    details.restartProgressSelectPanel = choose;
    details.restartProgressConfirmPanel = confirm;
}

}  // namespace

// The dialog is attached to the canvas, not the page, and after it, so it is drawn above the page
// and is not hidden along with it.
void BuildBookPage(GameObject& canvas, BookDetailsManager& details) {
    GameObject* page = AddBox(canvas, "BookDetails", 0, kTopBarH, kScreenW, kPageH);
    // Covers the shelves and the navigation bar, and takes their touches.
    AddImage(*page, "UI/library_background.png");
    details.bookDetailsPanel = page;
    BuildHeader(*page, details);
    BuildViews(*page, details);
    BuildPlayButton(*page, details);
    BuildRestartDialog(canvas, details);
}

}  // namespace scenes
