/*
 * Builds the mailbox: a panel with the player's ID and a list of mails, and a details page that
 * covers the panel when a mail is read. The widgets are stored in MailboxManager's fields and the
 * buttons call its methods, so the manager decides what is shown and this code holds no state of
 * its own. Rows come from a template that the manager receives together with the object to put
 * them in. The library gets two functions back, one to open or close the panel through the manager
 * and one to ask whether it is open.
 */
#include "scenes/library/MailboxScreen.h"

#include "engine/core/WeakRef.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "rewards/MailboxManager.h"
#include "rewards/MailboxSlot.h"
#include "scenes/common/Widgets.h"

namespace scenes {

using namespace engine;

namespace {

// The panel is 980 wide with 50 free on both sides, and starts at 150, just below the 132-high top
// bar.
constexpr float kPanelX = 50, kPanelY = 150, kPanelW = 1080 - 100, kPanelH = 1300;
constexpr float kRowW = kPanelW - 120, kRowH = 150;
// The list takes what is left under the title and the ID box: 1300 - 330 - 60 = 910.
constexpr float kListY = 330, kListH = kPanelH - kListY - 60;

void BuildMailRow(GameObject& root) {
    EnsureRectTransform(root).sizeDelta = {kRowW, kRowH};
    AddImage(root, "UI/panel_dark.png");
    auto* slot = root.AddComponent<MailboxSlot>();
    GameObject* icon = AddBox(root, "Icon", 30, 35, 80, 80);
    AddImage(*icon, "UI/Icons/mail.png", palette::kPink)->raycastTarget = false;
    GameObject* title = AddBox(root, "Title", 140, 16, kRowW - 180, 64);
    slot->mailTitle =
        AddText(*title, "", {38, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Bold});
    // The title's box ends at 80, where the time limit has already begun at 78, so a long title is
    // cut and not wrapped over it.
    slot->mailTitle->verticalOverflow = VerticalWrapMode::Truncate;
    GameObject* limit = AddBox(root, "Limit", 140, 78, kRowW - 180, 44);
    slot->timeLimit = AddText(*limit, "", {28, palette::kLavender});
    // The button is on the row's root, which has the dark panel as its picture, so a tap anywhere
    // on the row opens the mail.
    auto* button = MakeButton(root);
    OnClick(button, *slot, [](MailboxSlot& s) { s.ButtonReadMail(); });
}

// A reward badge of the details page: the icon and its count.
GameObject* AddReward(GameObject& row, std::string name, std::string_view icon, float x,
                      Text*& count) {
    // The badge is returned so that it can be hidden as a whole, while its number goes out through
    // `count`, here straight into a field of the manager.
    GameObject* badge = AddBox(row, std::move(name), x, 0, 250, 110);
    AddImage(*badge, "UI/currency_pill.png")->raycastTarget = false;
    GameObject* iconBox = AddBox(*badge, "Icon", 16, 15, 80, 80);
    Image* image = AddImage(*iconBox, icon);
    image->raycastTarget = false;
    image->preserveAspect = true;
    GameObject* text = AddBox(*badge, "Count", 100, 0, 130, 110);
    count = AddText(*text, "0", {46, palette::kCream, TextAnchor::MiddleRight, FontStyle::Bold});
    return badge;
}

void BuildDetails(GameObject& panel, MailboxManager& mailbox) {
    // Fills the whole panel and has its own background, so while it is open it hides the list, the
    // ID box and the close button. Back is the way to return to them.
    GameObject* details = AddFill(panel, "Details");
    AddImage(*details, "UI/panel_light.png");
    GameObject* title = AddBox(*details, "Title", 70, 70, kPanelW - 140, 110);
    mailbox.mailDetailsTitle = AddText(
        *title, "", {54, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    GameObject* line = AddBox(*details, "Line", (kPanelW - 360) / 2, 190, 360, 12);
    AddImage(*line, "UI/divider.png")->raycastTarget = false;
    GameObject* content = AddBox(*details, "Content", 90, 240, kPanelW - 180, 520);
    mailbox.mailDetailsContent =
        AddText(*content, "", {38, palette::kMuted, TextAnchor::UpperLeft});
    mailbox.mailDetailsContent->lineSpacing = 1.2f;

    GameObject* caption = AddBox(*details, "RewardsTitle", 90, 790, kPanelW - 180, 60);
    AddLocalisedLabel(*caption, "Text", "Mail_Rewards",
                      {34, palette::kRose, TextAnchor::MiddleCenter, FontStyle::Bold});
    mailbox.mailDetailsRewardsTitle = caption;
    // The badges a mail has, side by side in the middle.
    GameObject* rewards = AddBox(*details, "Rewards", (kPanelW - 790) / 2, 860, 790, 110);
    auto* row = rewards->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 20;
    // The layout group centres the badges that are shown: two take 250 + 20 + 250 = 520 and start
    // at (790 - 520) / 2 = 135. The x values passed below match the places of a full row.
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    mailbox.mailDetailsRubyReward =
        AddReward(*rewards, "Ruby", "UI/Icons/ruby.png", 0, mailbox.mailDetailsRubyCount);
    mailbox.mailDetailsKeyReward =
        AddReward(*rewards, "Key", "UI/Icons/key.png", 270, mailbox.mailDetailsKeyCount);
    mailbox.mailDetailsMembershipReward = AddReward(*rewards, "Membership", "UI/Icons/crown.png",
                                                    540, mailbox.mailDetailsMembershipCount);

    Button* confirm = AddButton(*details, "Confirm", "UI/button_primary.png", "", palette::kCream,
                                (kPanelW - 520) / 2, 1010, 520, 124);
    // The button is made without a caption and the manager gets its text to fill in. This relies
    // on AddButton naming the caption's object "Label".
    mailbox.confirmButtonText = confirm->Object().Find("Label")->GetComponent<Text>();
    OnClick(confirm, mailbox, [](MailboxManager& m) { m.ButtonConfirmMail(); });
    Button* back = AddLocalisedButton(*details, "Back", "UI/button_secondary.png", "Common_Back",
                                      palette::kCream, (kPanelW - 360) / 2, 1150, 360, 100);
    // Closing goes through the manager, not by hiding the page directly, so the manager knows of
    // it.
    OnClick(back, mailbox, [](MailboxManager& m) { m.EnableMailboxDetailsPanel(false, -99); });
    mailbox.mailboxDetailsPanel = details;
    details->SetActive(false);
}

void BuildList(GameObject& panel, MailboxManager& mailbox) {
    GameObject* list = AddBox(panel, "List", 60, kListY, kRowW, kListH);
    AddImage(*list, "", Color::Clear());
    GameObject* viewport = AddFill(*list, "Viewport");
    viewport->AddComponent<RectMask2D>();
    GameObject* content = AddBox(*viewport, "Content", 0, 0, kRowW, kListH);
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 20;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    // The content's height follows the rows, so the list scrolls as far as there are mails.
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    SetUpScroll(*list->AddComponent<ScrollRect>(), *viewport, *content, false);
    // The manager needs both: the template that makes a row and the content that the row becomes a
    // child of.
    mailbox.mailboxSlotSpawnLoc = content;
    mailbox.mailboxSlotPrefab = BuildMailRow;

    // It sits beside the list and not inside its content, so it takes no part in the column layout
    // and can be switched separately.
    GameObject* none = AddBox(panel, "NoMail", 90, kListY + 200, kPanelW - 180, 200);
    AddLocalisedLabel(*none, "Text", "Mail_NoMail",
                      {38, palette::kMuted, TextAnchor::MiddleCenter, FontStyle::Italic});
    mailbox.mailboxNoMailHint = none;
}

}  // namespace

LibraryScreen BuildMailboxScreen(GameObject& canvas, const LibraryPageEntry& entry) {
    // The manager has its own object beside the panel, because on the panel it would be switched
    // off whenever the mailbox is closed.
    auto* mailbox = canvas.AddChild("MailboxManager")->AddComponent<MailboxManager>();

    GameObject* panel = AddBox(canvas, entry.name, kPanelX, kPanelY, kPanelW, kPanelH);
    AddImage(*panel, "UI/panel_light.png");
    mailbox->mailboxPanel = panel;
    GameObject* title = AddBox(*panel, "Title", 60, 50, kPanelW - 240, 100);
    AddLocalisedLabel(*title, "Text", entry.titleKey,
                      {60, palette::kPlum, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
    Button* close = AddButton(*panel, "Close", "UI/button_round.png", "", palette::kPlum,
                              kPanelW - 60 - 100, 50, 100, 100);
    GameObject* glyph = AddBox(close->Object(), "Glyph", 26, 24, 48, 48);
    AddImage(*glyph, "UI/Icons/close.png", palette::kPlum)->raycastTarget = false;
    // Goes to the same method as the library's own show and hide function, so both ways of closing
    // act alike.
    OnClick(close, *mailbox, [](MailboxManager& m) { m.EnableMailboxPanel(false); });

    GameObject* id = AddBox(*panel, "UserID", 60, 180, kPanelW - 120, 110);
    AddImage(*id, "UI/panel_dark.png")->raycastTarget = false;
    // Inside the 860-wide box the ID has 600, from 30 to 630, and the copy button runs from 640 to
    // 840. A wider text would slide under the button.
    GameObject* idText = AddBox(*id, "Text", 30, 0, kPanelW - 120 - 260, 110);
    mailbox->userIDText =
        AddText(*idText, "", {30, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Bold});
    Button* copy = AddLocalisedButton(*id, "Copy", "UI/button_secondary.png", "Mail_Copy",
                                      palette::kCream, kPanelW - 120 - 220, 12, 200, 86);
    // Kept so that the manager can change the caption, which must be a child named "Label".
    mailbox->copyUserIDButtonText = copy->Object().Find("Label")->GetComponent<Text>();
    OnClick(copy, *mailbox, [](MailboxManager& m) { m.ButtonCopyUserID(); });

    BuildList(*panel, *mailbox);
    // Must come after the other parts of the panel, since later children lie over earlier ones and
    // the details page has to cover them.
    BuildDetails(*panel, *mailbox);
    panel->SetActive(false);

    // The dot on the top bar's mail button.
    if (GameObject* button = canvas.Find("TopBar/Mailbox")) {
        // Placed in the upper right corner of the 100-wide button: 66 + 30 = 96, which leaves 4 at
        // the right and 4 above.
        GameObject* dot = AddBox(*button, "Dot", 66, 4, 30, 30);
        AddImage(*dot, "UI/badge.png", palette::kRose)->raycastTarget = false;
        dot->SetActive(false);
        // Set only if the top bar was built first; otherwise the mailbox works without a dot and
        // this field is left as it was.
        mailbox->mailboxMailHintDot = dot;
    }

    // The library may keep the functions longer than the manager lives, so they hold it weakly.
    // With the manager or its panel gone, the mailbox counts as closed.
    WeakRef<MailboxManager> ref(mailbox);
    return {[ref](bool stat, int32_t) {
                if (ref) ref->EnableMailboxPanel(stat);
            },
            [ref] { return ref && ref->mailboxPanel && ref->mailboxPanel->activeSelf(); }};
}

}  // namespace scenes
