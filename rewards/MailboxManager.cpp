/*
 * Makes or loads the player's ID, picks the mails to show from the downloaded list and pays a mail
 * when it is confirmed. ShowMails sets the order: the ID first, because targets are compared with
 * it, then one row per accepted mail, then the hints. Opening a mail records its number in
 * detailsPageMailID, and the confirm button works from that number. The mail texts and rewards are
 * looked up again in mailList, so the rows need only the number.
 */
#include "rewards/MailboxManager.h"

#include <chrono>
#include <random>

#include "assets/AddressableAssetData.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/ui/Text.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/LowerCase.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/MailboxSlot.h"
#include "services/DebugManager.h"
#include "story/LanguageManager.h"

namespace {

using DefinitionManager::ItemType;

PlayerPrefManager* Store() {
    return engine::Required<PlayerPrefManager>(
        "Mail manager: no PlayerPrefManager; mails cannot be claimed");
}

// "\n" written as two characters in the data stands for a line break.
std::string WithLineBreaks(std::string text) {
    // Two characters become one, and the step forward moves past the new line break to search the
    // rest of the text.
    for (size_t at = 0; (at = text.find("\\n", at)) != std::string::npos; ++at)
        text.replace(at, 2, "\n");
    return text;
}

bool IsDate(int32_t year, int32_t month, int32_t day) {
    // Checked before the conversions below, because a negative or very large number would not
    // survive the cast and could turn into a valid month or day.
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    // Catches days the month lacks: 2023-2-29 is refused, 2024-2-29 accepted.
    return std::chrono::year_month_day(std::chrono::year(year),
                                       std::chrono::month(static_cast<unsigned>(month)),
                                       std::chrono::day(static_cast<unsigned>(day)))
        .ok();
}

void Show(engine::GameObject* object, bool stat) {
    if (object) object->SetActive(stat);
}

}  // namespace

// Fixed widths keep the length constant: 2024, 3, 5, 7, 8, 9, 42 and 123456 give
// "20240305070809042123456", which is 4 + 5 x 2 + 3 + 6 = 23 digits. A random number of more than
// six digits would lengthen it.
std::string MailboxManager::MakeUserID(int32_t year, int32_t month, int32_t day, int32_t hour,
                                       int32_t minute, int32_t second, int32_t millisecond,
                                       int32_t random) {
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}{:03}{:06}", year, month, day, hour, minute,
                       second, millisecond, random);
}

void MailboxManager::Start() {
    ShowMails();
}

void MailboxManager::ShowMails() {
    // Must come before the rows, since SpawnMailSlot matches each target against userID.
    RetrieveUserID();
    mailList = AddressableAssetData::ReadMailList();
    for (const Mail& mail : mailList) SpawnMailSlot(mail);
    UpdateHints();
}

void MailboxManager::RetrieveUserID() {
    PlayerPrefManager* store = Store();
    // Without a store an ID is still made and shown, but not saved, so the next call makes a
    // different one.
    userID = store ? store->ReadUserID() : "";
    if (userID.empty()) {
        engine::World& world = GetWorld();
        const auto now = DateTimeManager::Now();
        engine::LocalDateTime local;
        if (world.services.device) local = engine::ToLocal(*world.services.device, now);
        const auto millisecond = static_cast<int32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
            1000);
        static thread_local std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<int32_t> pick(100000, 999998);
        // The remainder is negative for a time before the epoch, so 1000 is added and the
        // remainder taken again: -1 becomes 999 and 42 stays 42.
        userID = MakeUserID(local.year, local.month, local.day, local.hour, local.minute,
                            local.second, (millisecond + 1000) % 1000, pick(random));
        if (store) store->SaveUserID(userID);
    }
    if (userIDText) userIDText->text = LanguageManager::ReadText("Mail_UserID") + ": " + userID;
}

void MailboxManager::SpawnMailSlot(const Mail& _mailData) {
    const std::string target = ToLowerText(_mailData.mailTarget);
    // Debug mode lets mails for other players through, but the claimed and last-day checks still
    // apply.
    const bool forThisPlayer = target == ToLowerText(userID) || target == "all" ||
                               (DebugManager::instance && DebugManager::instance->ReadDebugMode());
    // The order matters: MailClaimedBefore can clear debugShowAllMail, so it is asked only about a
    // mail that passed the target test.
    if (forThisPlayer && !MailClaimedBefore(_mailData.mailID)) {
        if (!IsDate(_mailData.yearLimit, _mailData.monthLimit, _mailData.dayLimit)) {
            engine::LogWarning(
                "Mail manager: mail {} has a last day that is not a date ({}-{}-{}); it is not "
                "shown",
                _mailData.mailID, _mailData.yearLimit, _mailData.monthLimit, _mailData.dayLimit);
        } else if (engine::DeviceServices* device = GetWorld().services.device) {
            engine::LocalDateTime lastDay;
            lastDay.year = _mailData.yearLimit;
            lastDay.month = _mailData.monthLimit;
            lastDay.day = _mailData.dayLimit;
            // The named day itself is excluded: with 2025-3-9 the mail shows through the end of
            // March 8, and the row's limit reads "<2025-03-09". Without device services local
            // midnight cannot be worked out, so no row is made.
            if (DateTimeManager::Now() < engine::FromLocal(*device, lastDay) && mailboxSlotPrefab &&
                mailboxSlotSpawnLoc) {
                const std::string limit = fmt::format("<{}-{:02}-{:02}", _mailData.yearLimit,
                                                      _mailData.monthLimit, _mailData.dayLimit);
                engine::GameObject* row =
                    GetWorld().Instantiate(mailboxSlotPrefab, mailboxSlotSpawnLoc,
                                           "Mail" + std::to_string(_mailData.mailID));
                if (auto* slot = row->GetComponent<MailboxSlot>()) {
                    slot->AssignMailSlotData(_mailData.mailID, _mailData.mailTitle, limit);
                    mailboxSlotList.push_back(slot);
                }
            }
        }
    }
    // Repeated here so that the dot is right when a single mail is added outside ShowMails, which
    // refreshes both hints at its end.
    Show(mailboxMailHintDot, !mailboxSlotList.empty());
}

void MailboxManager::UpdateHints() {
    Show(mailboxNoMailHint, mailboxSlotList.empty());
    Show(mailboxMailHintDot, !mailboxSlotList.empty());
}

void MailboxManager::ToggleMailboxPanel() {
    // A missing panel counts as closed, so the toggle then asks to open.
    EnableMailboxPanel(!(mailboxPanel && mailboxPanel->activeSelf()));
}

void MailboxManager::EnableMailboxPanel(bool _stat) {
    Show(mailboxPanel, _stat);
    UpdateHints();
    // The details page closes along with the mailbox. The -99 is not used when closing, and
    // detailsPageMailID keeps its last value.
    if (!_stat) EnableMailboxDetailsPanel(false, -99);
}

void MailboxManager::EnableMailboxDetailsPanel(bool _stat, int32_t _mailID) {
    Show(mailboxDetailsPanel, _stat);
    if (_stat) {
        // Remembered for ButtonConfirmMail, which takes no argument and acts on the mail last
        // opened.
        detailsPageMailID = _mailID;
        const Mail mail = ReadMailDetails(_mailID);
        if (mailDetailsTitle) mailDetailsTitle->text = mail.mailTitle;
        if (mailDetailsContent) mailDetailsContent->text = WithLineBreaks(mail.mailContent);
        // Each badge shows the count for its kind over the whole reward list, and a kind with no
        // count hides its badge.
        const int32_t gems =
            ItemObtainer::ItemListContainsItemCount(mail.mailRewardList, ItemType::Gem);
        const int32_t keys =
            ItemObtainer::ItemListContainsItemCount(mail.mailRewardList, ItemType::Key);
        const int32_t days =
            ItemObtainer::ItemListContainsItemCount(mail.mailRewardList, ItemType::Membership);
        Show(mailDetailsRubyReward, gems > 0);
        Show(mailDetailsKeyReward, keys > 0);
        Show(mailDetailsMembershipReward, days > 0);
        Show(mailDetailsRewardsTitle, gems > 0 || keys > 0 || days > 0);
        if (mailDetailsRubyCount) mailDetailsRubyCount->text = std::to_string(gems);
        if (mailDetailsKeyCount) mailDetailsKeyCount->text = std::to_string(keys);
        if (mailDetailsMembershipCount) mailDetailsMembershipCount->text = std::to_string(days);
        if (confirmButtonText)
            confirmButtonText->text = LanguageManager::ReadText(
                static_cast<int64_t>(gems) + keys <= 0 ? "Mail_Details_Confirm"
                                                       : "Mail_Details_Claim");
    }
    UpdateHints();
}

MailboxManager::Mail MailboxManager::ReadMailDetails(int32_t _mailID) const {
    for (const Mail& mail : mailList)
        if (mail.mailID == _mailID) return mail;
    engine::LogWarning("Mail manager: Cannot find mail of id: {}", _mailID);
    return Mail{};
}

void MailboxManager::ButtonConfirmMail() {
    // Guards against paying twice: for a mail already claimed the grant is skipped, while its row
    // is still removed and the page closed.
    if (!MailClaimedBefore(detailsPageMailID)) {
        PlayerPrefManager* store = Store();
        // The claim first, in the same frame as the grant: one commit holds both, and a
        // mail whose claim cannot be stored grants nothing.
        if (store) {
            store->ClaimMail(detailsPageMailID);
            const Mail mail = ReadMailDetails(detailsPageMailID);
            if (ItemObtainer::instance)
                ItemObtainer::instance->AddItemToPlayerInventory(mail.mailRewardList);
            else if (!mail.mailRewardList.empty())
                engine::LogError("Mail manager: no ItemObtainer; the rewards of mail {} are lost",
                                 detailsPageMailID);
        }
    }
    for (auto it = mailboxSlotList.begin(); it != mailboxSlotList.end(); ++it) {
        // The row decides whether it belongs to the confirmed mail.
        if (!(*it)->DetectRemoveMail(detailsPageMailID)) continue;
        GetWorld().Destroy(&(*it)->Object());
        mailboxSlotList.erase(it);
        // The loop has to stop here, since erasing invalidates the iterator it would advance. At
        // most one row is removed per press.
        break;
    }
    EnableMailboxDetailsPanel(false, -99);
}

void MailboxManager::ButtonCopyUserID() {
    if (engine::DeviceServices* device = GetWorld().services.device) device->SetClipboard(userID);
    if (copyUserIDButtonText) copyUserIDButtonText->text = LanguageManager::ReadText("Mail_Copied");
}

bool MailboxManager::MailClaimedBefore(int32_t _mailID) {
    // The flag is used up by the first question asked after it is set, so this read changes state
    // and a second call can answer differently.
    if (debugShowAllMail) {
        debugShowAllMail = false;
        return false;
    }
    PlayerPrefManager* store = Store();
    // Without a store the answer is "not claimed", but ButtonConfirmMail then finds no store
    // either and grants nothing.
    return store && store->ReadMailClaimed(_mailID);
}

void MailboxManager::DebugOverrideShowAllMail() {
    debugShowAllMail = true;
    // The old rows are destroyed and the list emptied before ShowMails, which only appends;
    // otherwise the list would keep pointers to destroyed rows beside the new ones.
    for (MailboxSlot* slot : mailboxSlotList) GetWorld().Destroy(&slot->Object());
    mailboxSlotList.clear();
    ShowMails();
}
