/*
 * Builds two modal reward panels, the daily login calendar and the member's gift, along with the
 * managers that run them. BuildRewardPanels first creates each manager and loads its reward
 * content, because the panel builders draw the pictures and amounts from those lists straight
 * away. The builders then hand the panel, and for the calendar also its labels and marks, to the
 * manager and bind the claim button to it. Both panels start hidden.
 */
#include "scenes/library/RewardPanels.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/DailyLoginRewardManager.h"
#include "rewards/MembershipRewardManager.h"
#include "rewards/RewardContent.h"
#include "scenes/library/RewardWidgets.h"

namespace scenes {

using namespace engine;

namespace {

// The width the layout assumes for a modal's panel: 940.
constexpr float kPanelW = 1080 - 140;
constexpr float kCellW = 190, kCellH = 250, kCellGap = 20;
// Centres four columns: 4 x 190 plus 3 x 20 is 820, which leaves 60 on each side of the 940 panel.
constexpr float kGridX = (kPanelW - 4 * kCellW - 3 * kCellGap) / 2;
constexpr float kGridY = 290;

void AddHeading(GameObject& panel, std::string_view titleKey, std::string_view contentKey,
                float y) {
    GameObject* title = AddBox(panel, "Title", 60, y, kPanelW - 120, 100);
    AddLocalisedLabel(*title, "Text", std::string(titleKey),
                      {64, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    GameObject* content = AddBox(panel, "Content", 80, y + 104, kPanelW - 160, 60);
    AddLocalisedLabel(*content, "Text", std::string(contentKey),
                      {34, palette::kMuted, TextAnchor::MiddleCenter});
}

// The rewards of a day (or of the member's gift) in a box of width w: one item as a
// picture with its amount under it, centred on `middle`; more as rows of smaller chips.
void AddRewardStack(GameObject& parent, const std::vector<DefinitionManager::Item>& items, float w,
                    float middle, float icon, float size) {
    const LabelStyle style{size, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Bold};
    // The picture and its amount are centred as one block of height icon + size + 16. In a day
    // cell with icon 100, size 34 and middle 150, the block is 150 high and runs from 75 to 225.
    if (items.size() == 1) {
        GameObject* item =
            AddBox(parent, "Item1", 0, middle - (icon + size + 16) / 2, w, icon + size + 16);
        GameObject* picture = AddBox(*item, "Icon", (w - icon) / 2, 0, icon, icon);
        Image* image = AddImage(*picture, RewardItemIcon(items[0].itemType));
        image->preserveAspect = true;
        image->raycastTarget = false;
        GameObject* amount = AddBox(*item, "Amount", 0, icon + 4, w, size + 12);
        AddText(*amount, RewardAmountText(items[0]), style);
        return;
    }
    // Several items use pictures at 62% and are stacked evenly around the middle. With icon 100 a
    // row is 72 high, so two items start at 78 and 150 in a day cell. An empty list draws nothing.
    const float small = icon * 0.62f, rowH = small + 10;
    const float chipW = small + 8 + size * 2.6f;
    const float top = middle - rowH * static_cast<float>(items.size()) / 2;
    LabelStyle left = style;
    left.alignment = TextAnchor::MiddleLeft;
    for (size_t i = 0; i < items.size(); ++i)
        AddRewardChip(parent, "Item" + std::to_string(i + 1), items[i], (w - chipW) / 2,
                      top + static_cast<float>(i) * rowH, chipW, small, left);
}

// Must be called once per day in rising order: the label and both marks are appended to the
// manager's lists, and their position there is the day's index.
void BuildDayCell(GameObject& panel, DailyLoginRewardManager& login, int32_t day, float x, float y,
                  float w) {
    GameObject* cell = AddBox(panel, "Day" + std::to_string(day + 1), x, y, w, kCellH);
    AddImage(*cell, "UI/reward_day.png")->raycastTarget = false;
    GameObject* label = AddBox(*cell, "Label", 0, 18, w, 48);
    login.dayLabels.push_back(
        AddText(*label, "", {30, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Bold}));
    GameObject* reward = AddBox(*cell, "Reward", 0, 0, w, kCellH);
    const auto& days = login.rewardDetailList;
    const bool big = day == DailyLoginRewardManager::kCalendarDays - 1;
    // A day beyond the loaded list still gets its cell, label and marks, only without a reward, so
    // the manager's lists keep one entry per calendar day.
    if (static_cast<size_t>(day) < days.size())
        AddRewardStack(*reward, days[static_cast<size_t>(day)].rewardContent, w, 150,
                       big ? 110 : 100, 34);
    // Added after the reward so that it draws over it. It starts hidden, as does the next-day
    // mark.
    GameObject* done = AddFill(*cell, "Done");
    AddImage(*done, "UI/reward_day_done.png")->raycastTarget = false;
    GameObject* stamp = AddBox(*done, "Stamp", (w - 110) / 2, 92, 110, 110);
    AddImage(*stamp, "UI/claimed_stamp.png")->raycastTarget = false;
    done->SetActive(false);
    // Negative insets let this frame stand out 6 pixels on every side; the cell gap of 20 leaves
    // room for it.
    GameObject* next = AddFill(*cell, "Next", -6, -6, -6, -6);
    AddImage(*next, "UI/reward_day_next.png")->raycastTarget = false;
    next->SetActive(false);
    login.DailyLoginCompleteMark.push_back(done);
    login.DailyLoginNextMark.push_back(next);
}

void BuildLoginPanel(GameObject& canvas, DailyLoginRewardManager& login) {
    constexpr float kPanelH = 1100;
    GameObject* modal = AddModal(canvas, "DailyLogin", kPanelH);
    GameObject* panel = modal->Find("Panel");
    AddHeading(*panel, "DailyLogin_Title", "DailyLogin_Content", 84);
    for (int32_t day = 0; day < DailyLoginRewardManager::kCalendarDays; ++day) {
        // Days run four to a row, and the last one is two columns wide to close its row. With
        // seven days, index 6 falls in row 1, column 2: x 480, y 560 and width 400, ending at 880
        // like the row above.
        const int32_t row = day / 4, column = day % 4;
        const bool big = day == DailyLoginRewardManager::kCalendarDays - 1;
        const float x = kGridX + static_cast<float>(column) * (kCellW + kCellGap);
        const float y = kGridY + static_cast<float>(row) * (kCellH + kCellGap);
        BuildDayCell(*panel, login, day, x, y, big ? 2 * kCellW + kCellGap : kCellW);
    }
    const float w = 560;
    // Placed for a grid of exactly two rows: 290 + 500 + 20 + 56 puts it at 866. A third row would
    // run into it.
    Button* claim = AddButton(*panel, "Claim", "UI/button_primary.png", "", palette::kCream,
                              (kPanelW - w) / 2, kGridY + 2 * kCellH + kCellGap + 56, w, 130);
    // The button is built without a caption; the manager keeps this text so that it can set the
    // wording itself.
    login.claimText = claim->Object().Find("Label")->GetComponent<Text>();
    login.claimText->fontSize = 48;
    OnClick(claim, login, [](DailyLoginRewardManager& l) { l.ButtonCloseLoginRewardPanel(); });
    login.DailyLoginRewardPanel = modal;
    modal->SetActive(false);
}

void BuildMemberPanel(GameObject& canvas, MembershipRewardManager& member) {
    constexpr float kPanelH = 980;
    GameObject* modal = AddModal(canvas, "MemberReward", kPanelH);
    GameObject* panel = modal->Find("Panel");
    GameObject* crown = AddBox(*panel, "Crown", (kPanelW - 150) / 2, 84, 150, 150);
    AddImage(*crown, "UI/Icons/crown.png")->raycastTarget = false;
    AddHeading(*panel, "MemberReward_Title", "MemberReward_Content", 250);
    GameObject* well = AddBox(*panel, "Rewards", 130, 450, kPanelW - 260, 250);
    AddImage(*well, "UI/reward_day.png")->raycastTarget = false;
    // The gift's list must already be loaded here, since later changes to it would not alter what
    // was drawn. The middle, 125, is half the box's height of 250.
    AddRewardStack(*well, member.membershipDailyRewardContent, kPanelW - 260, 125, 130, 44);
    const float w = 560;
    Button* claim = AddLocalisedButton(*panel, "Claim", "UI/button_premium.png", "Rewards_Claim",
                                       palette::kGoldText, (kPanelW - w) / 2, 740, w, 130);
    claim->Object().Find("Label")->GetComponent<Text>()->fontSize = 48;
    OnClick(claim, member, [](MembershipRewardManager& m) { m.ButtonClaimMembershipReward(); });
    member.membershipRewardPanel = modal;
    modal->SetActive(false);
}

}  // namespace

void BuildRewardPanels(GameObject& root, GameObject& canvas) {
    ContentFolder* content = root.GetWorld().services.content;
    GameObject* managers = root.AddChild("Rewards");
    auto* member = managers->AddComponent<MembershipRewardManager>();
    // Read before BuildMemberPanel runs, as the calendar's list is before BuildLoginPanel; a panel
    // built first would show no rewards.
    member->membershipDailyRewardContent = ReadMemberReward(content);
    auto* login = managers->AddComponent<DailyLoginRewardManager>();
    login->rewardDetailList = ReadDailyLoginRewards(content);
    // The calendar over the member's gift: it is the day's first news.
    BuildMemberPanel(canvas, *member);
    BuildLoginPanel(canvas, *login);
}

}  // namespace scenes
