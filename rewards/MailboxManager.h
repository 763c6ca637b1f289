#pragma once
// The library's mailbox: gifts and messages for every player or for one, and the place
// where the player's user ID is made and shown (so a player can quote it to support and
// receive a mail of their own).
//
// The mails travel with the downloaded remote data object
// (AddressableManager::assetData, ReadMailList). A mail is shown when it is for this
// player (its target, lower-cased, is "all" or the user ID), not yet claimed, and its
// last day has not begun (it is shown before 00:00:00 local time of that date, by the
// device clock). Confirming a mail on its details page stores it as claimed and grants
// its rewards (ItemObtainer) in the same frame, so the claim and the grant reach the
// save store in one commit; a claimed mail never shows again.
//
// Bad data is told, never fatal: a last day that is not a date hides the mail with a
// warning; a reward of an unknown kind is left out of the mail (warned when the data
// object is read).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "playerdata/DefinitionManager.h"

namespace engine {
class Text;
}
class MailboxSlot;

class MailboxManager : public engine::SceneSingleton<MailboxManager> {
  public:
    struct Mail {
        int32_t mailID = 0;      // the claim record's key
        std::string mailTarget;  // "all" or one player's user ID (compared lower-cased)
        std::string mailTitle;
        std::string mailContent;  // backslash and n stand for a line break
        std::vector<DefinitionManager::Item> mailRewardList;
        // Shown only before 00:00:00 local time of this date.
        int32_t yearLimit = 0;
        int32_t monthLimit = 0;
        int32_t dayLimit = 0;
    };

    // Editor fields.
    engine::GameObject* mailboxPanel = nullptr;
    engine::Text* userIDText = nullptr;
    engine::Text* copyUserIDButtonText = nullptr;
    engine::GameObject* mailboxNoMailHint = nullptr;
    engine::GameObject* mailboxMailHintDot = nullptr;
    engine::GameObject* mailboxDetailsPanel = nullptr;
    engine::Text* mailDetailsTitle = nullptr;
    engine::Text* mailDetailsContent = nullptr;
    engine::GameObject* mailDetailsRubyReward = nullptr;
    engine::GameObject* mailDetailsKeyReward = nullptr;
    engine::GameObject* mailDetailsMembershipReward = nullptr;
    engine::Text* mailDetailsRubyCount = nullptr;
    engine::Text* mailDetailsKeyCount = nullptr;
    engine::Text* mailDetailsMembershipCount = nullptr;
    engine::Text* confirmButtonText = nullptr;
    // Optional: the caption over the reward badges, shown when one of them is.
    engine::GameObject* mailDetailsRewardsTitle = nullptr;
    engine::Template mailboxSlotPrefab;  // a row carrying a MailboxSlot
    engine::GameObject* mailboxSlotSpawnLoc = nullptr;

    std::vector<Mail> mailList;
    std::string userID;
    std::vector<MailboxSlot*> mailboxSlotList;  // the rows shown, in mail-list order
    int32_t detailsPageMailID = -99;
    bool debugShowAllMail = false;

    // Reads the stored user ID, making and storing one on the first visit, and shows it.
    void RetrieveUserID();
    // Adds a row for the mail when it is for this player, unclaimed and before its day.
    void SpawnMailSlot(const Mail& _mailData);
    // The mailbox button.
    void ToggleMailboxPanel();
    void EnableMailboxPanel(bool _stat);
    // Opens (with the mail's title, text, rewards and button label) or closes the
    // details page.
    void EnableMailboxDetailsPanel(bool _stat, int32_t _mailID);
    // The first mail of the list with that ID; an empty Mail (logged) when none has it.
    Mail ReadMailDetails(int32_t _mailID) const;
    // The details page's button: claims and grants the mail (once), removes its row and
    // closes the page.
    void ButtonConfirmMail();
    // Puts the user ID on the device's clipboard.
    void ButtonCopyUserID();
    bool MailClaimedBefore(int32_t _mailID);
    // For the debug console: the next claimed mail is shown once more.
    void DebugOverrideShowAllMail();

    // The user ID made for a first visit at that local moment with that random number
    // (100000 to 999998): year, month, day, hour, minute, second, millisecond and the
    // number as one run of 23 digits.
    static std::string MakeUserID(int32_t year, int32_t month, int32_t day, int32_t hour,
                                  int32_t minute, int32_t second, int32_t millisecond,
                                  int32_t random);

  protected:
    void Start() override;

  private:
    void ShowMails();
    void UpdateHints();
};
