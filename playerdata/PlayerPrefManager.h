#pragma once
// The single door to the player's persistent data. The engine's preference store is
// the authority; the save record `DataOnlineUser` can mirror every write into one JSON
// file ("DataOnlineUser.json" under "/Saves/" in the data folder) and answer reads,
// but both switches are off in the game.
//
// Write path: change the preference store, then (mirroring on) apply the same change
// to the record and rewrite the whole file. Read path: from the record when reading
// from it is on, otherwise from the preference store with the operation's default.
// Defaults of yes-or-no facts are "no": those read whether the key exists.
//
// The operations are written by subject: PlayerPrefManager.cpp (start-up, file, story
// progress), PlayerPrefManagerWallet.cpp (wallet, unlocks, membership expiry),
// PlayerPrefManagerAccount.cpp (user, purchases, mail, gifts, achievements, profile)
// PlayerPrefManagerDailies.cpp (the dated daily records and their cultures) and
// PlayerPrefManagerReader.cpp (the reader's own records and settings).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/storage/PreferenceStore.h"
#include "playerdata/DataOnlineUser.h"
#include "playerdata/DateText.h"
#include "playerdata/RecordList.h"

namespace engine {
class MemoryPreferenceStore;
}  // namespace engine

class PlayerPrefManager : public engine::PersistentSingleton<PlayerPrefManager> {
  public:
    // The two switches of the JSON mirror. The game uses the defaults (both off); they
    // are fixed at construction, so only tests pass other values.
    struct JsonFormat {
        bool save = false;  // mirror every write into the record and the file
        bool load = false;  // answer reads from the record
    };

    PlayerPrefManager();
    explicit PlayerPrefManager(JsonFormat format);
    ~PlayerPrefManager() override;

    // --- player name and outfits ---------------------------------------------------
    void SavePlayerName(int32_t _bookID, std::string_view _playerName);
    // "Charlie" when the book has no name yet.
    std::string ReadPlayerName(int32_t _bookID) const;
    void SavePlayerOutfitBinding(int32_t _bookID, std::string_view _bindingTag,
                                 std::string_view _outfitName);
    // The tag itself, as passed, when nothing is bound to it.
    std::string ReadPlayerOutfitBinding(int32_t _bookID, std::string_view _bindingTag) const;
    void SaveSkinPrefix(int32_t _bookID, std::string_view _skinPrefix);
    std::string ReadSkinPrefix(int32_t _bookID) const;
    void ResetSkinPrefix(int32_t _bookID);

    // --- purchases inside a chapter ------------------------------------------------
    void SavePurchasedChoice(int32_t _bookID, int32_t _chapterID, std::string_view _choiceTag);
    bool ReadPurchasedChoice(int32_t _bookID, int32_t _chapterID,
                             std::string_view _choiceTag) const;
    void SavePurchasedOutfit(int32_t _bookID, int32_t _chapterID, std::string_view _outfitTag);
    bool ReadPurchasedOutfit(int32_t _bookID, int32_t _chapterID,
                             std::string_view _outfitTag) const;

    // --- story flags and text bindings ---------------------------------------------
    // Stores the value lower-cased; flag names are kept as passed.
    void StoryFlagSet(int32_t _bookID, std::string_view _flagName, std::string_view _flagValue);
    // True when the stored value equals the lower-cased `_flagValue`; an unset flag
    // matches nothing (but the sentinel text itself).
    bool StoryFlagJumpMatch(int32_t _bookID, std::string_view _flagName,
                            std::string_view _flagValue) const;
    void SaveStoryCharacterNameBinding(int32_t _bookID, std::string_view _characterNameBinding,
                                       std::string_view _characterName);
    std::string ReadStoryCharacterNameBinding(int32_t _bookID,
                                              std::string_view _characterNameBinding) const;
    // Tags are "@content1" to "@content5" in any letter case; others are refused
    // (save) or warned about (read).
    void SaveContentTagBinding(int32_t _bookID, std::string_view _contentTagBinding,
                               std::string_view _content);
    std::string ReadContentTagBinding(int32_t _bookID, std::string_view _contentTagBinding) const;

    // --- affection -----------------------------------------------------------------
    // Adds to the chapter's value, then raises the book's highest value to the total.
    // Values and totals are held at the 32-bit limits instead of wrapping.
    void AddAffection(int32_t _bookID, int32_t _chapterID, std::string_view _characterName,
                      int32_t _affectionValue);
    int32_t ReadChapterAffection(int32_t _bookID, int32_t _chapterID,
                                 std::string_view _characterName) const;
    // Sets the chapter's value to 0; the highest value stays.
    void ResetAffection(int32_t _bookID, int32_t _chapterID, std::string_view _characterName);
    // Sum of the chapter values of chapters 1 to `_chapterID`.
    int32_t ReadTotalAffection(int32_t _bookID, int32_t _chapterID,
                               std::string_view _characterName) const;
    // Stores the value only when it beats the current highest one.
    void SetHighestAffection(int32_t _bookID, std::string_view _characterName,
                             int32_t _affectionValue);
    int32_t ReadHighestAffection(int32_t _bookID, std::string_view _characterName) const;

    // --- chapters and books --------------------------------------------------------
    void SavePurchasedBookChapter(int32_t _bookID, int32_t _chapterID);
    bool ReadPurchasedBookChapter(int32_t _bookID, int32_t _chapterID) const;
    // The chapter's resume point (a command index; 0 = from the start).
    void SaveBookChapterProgress(int32_t _bookID, int32_t _chapterID, int32_t _progress);
    int32_t ReadBookChapterProgress(int32_t _bookID, int32_t _chapterID) const;
    // -99 as the chapter clears chapters 0 to 99 of the book.
    void ResetBookChapterProgress(int32_t _bookID, int32_t _chapterID);
    // The book's current chapter (the next one to read); 1 when never saved.
    void SaveBookProgress(int32_t _bookID, int32_t _bookProgress);
    int32_t ReadBookProgress(int32_t _bookID) const;
    void SaveBookChapterCompleted(int32_t _bookID, int32_t _chapterID);
    bool ReadBookChapterCompleted(int32_t _bookID, int32_t _chapterID) const;
    // The chapter-end bonus advertisement was watched.
    void SaveBookChapterRewardCompleted(int32_t _bookID, int32_t _chapterID);
    bool ReadBookChapterRewardCompleted(int32_t _bookID, int32_t _chapterID) const;

    // --- collections and one-time rewards ------------------------------------------
    void UnlockStoryCG(int32_t _bookID, std::string_view _cgName);
    bool ReadStoryCGUnlocked(int32_t _bookID, std::string_view _cgName) const;
    void RemoveStoryCG(int32_t _bookID, std::string_view _cgName);
    void UnlockStoryItem(int32_t _bookID, std::string_view _itemName);
    bool ReadStoryItemUnlocked(int32_t _bookID, std::string_view _itemName) const;
    void RemoveStoryItem(int32_t _bookID, std::string_view _itemName);
    void SaveSystemRewardRecord(int32_t _bookID, int32_t _chapterID,
                                std::string_view _itemUniqueID);
    bool ReadSystemRewardRecord(int32_t _bookID, int32_t _chapterID,
                                std::string_view _itemUniqueID) const;
    void RemoveSystemRewardRecord(int32_t _bookID, int32_t _chapterID,
                                  std::string_view _itemUniqueID);

    // --- read history (preference store only; three slots, most recent first) ------
    // Moves the book to the front; -1 and the tutorial book 99 change nothing.
    void UpdateBookReadHistory(int32_t _bookID);
    // -1 for an empty slot.
    int32_t ReadBookReadHistory(int32_t _index) const;
    void SaveBookReadHistory(int32_t _index, int32_t _bookID);

    // --- the reader's records (preference store only) -------------------------------
    // The mark of the row the resume point names (story/ResumePoint.h), so a resume
    // finds the line again after the chapter was edited; "" when none was saved.
    void SaveBookChapterProgressMark(int32_t _bookID, int32_t _chapterID, std::string_view _mark);
    std::string ReadBookChapterProgressMark(int32_t _bookID, int32_t _chapterID) const;
    // The rows of the chapter whose lines were shown (story/SeenRows.h); "" for none.
    void SaveSeenRows(int32_t _bookID, int32_t _chapterID, std::string_view _rows);
    std::string ReadSeenRows(int32_t _bookID, int32_t _chapterID) const;

    // --- the reader's settings (preference store only) ------------------------------
    // Seconds between two characters as a line is written out (0: at once); `_default`
    // (the scene's own speed) until the player picks one.
    void SaveTextSpeed(float _secondsPerCharacter);
    float ReadTextSpeed(float _default) const;
    // Auto-play moves on by itself, each line after a pause of its own (1.5 seconds
    // until the player picks one); off until turned on.
    void SaveAutoPlay(bool _on);
    bool ReadAutoPlay() const;
    void SaveAutoPlayPause(float _seconds);
    float ReadAutoPlayPause() const;
    // The size of the story's text in percent: 100, 125 or 150 (100 until the player
    // picks one; a stored value of another size reads as 100).
    void SaveTextSize(int32_t _percent);
    int32_t ReadTextSize() const;
    // A high-contrast dialogue box, and a font made for dyslexic readers; off until
    // turned on.
    void SaveHighContrastText(bool _on);
    bool ReadHighContrastText() const;
    void SaveReadableFont(bool _on);
    bool ReadReadableFont() const;

    // --- wallet, unlocks and membership expiry -------------------------------------
    // Whole counts, no arithmetic (DataInventory adds). A fresh player has 40 gems,
    // 4 keys and no coins.
    void SetPlayerGem(int32_t _gemCount);
    int32_t ReadPlayerGem() const;
    void SetPlayerKey(int32_t _keyCount);
    int32_t ReadPlayerKey() const;
    void SetPlayerCoin(int32_t _coinCount);
    int32_t ReadPlayerCoin() const;
    void UnlockTouchEffect(int32_t _touchEffectID);
    bool ReadTouchEffectUnlocked(int32_t _touchEffectID) const;
    void DebugRemoveTouchEffectUnlock(int32_t _touchEffectID);
    void UnlockProfileShopItem(std::string_view _itemName);
    bool ReadProfileShopItemUnlocked(std::string_view _itemName) const;
    // The expiry as stored ("F" text); 1 January 2023 00:00:00 local when never set.
    // Not const: a record without a date takes the default text (in memory).
    std::string ReadMembershipExpireDate();
    // Stores the text and, when it reads as a date, a culture-free UTC copy under
    // "MembershipExpireDateUtc", so paid days survive a change of the phone's culture.
    void UpdateMembershipExpireDate(std::string_view _newExpireDate);
    void DebugClearMembershipExpireDate();
    // The expiry as a moment: the text when it reads, else its UTC copy, else the
    // default date (logged).
    DateTimePoint ReadMembershipExpireTime();

    // --- account records -----------------------------------------------------------
    void SaveUserID(std::string_view _userID);
    std::string ReadUserID() const;
    // Counts purchases per product tag. A count below zero (an edit, an older build)
    // counts on from 0.
    void AddIAPPurchaseRecord(std::string_view _productID);
    int32_t ReadIAPPurchaseRecord(std::string_view _productID) const;
    // Sets the tag's count back to 0 in the preference store (the record keeps its).
    void DebugClearIAPPurchaseRecord(std::string_view _productID);
    // The contents of a paid order were granted (preference store only), by the
    // purchase service's order id, so an order handed over again is not granted twice.
    void SaveIAPOrderGranted(std::string_view _orderID);
    bool ReadIAPOrderGranted(std::string_view _orderID) const;
    // Its key, for tools that read the store's file.
    static std::string IAPOrderGrantedKey(std::string_view _orderID);
    // Writes the record and file before the key (the one operation that does).
    void UpdateMembershipRewardLastObtainDate(std::string_view _lastObtainDate);
    std::string ReadMembershipRewardLastObtainDate() const;
    void ClaimMail(int32_t _mailID);
    bool ReadMailClaimed(int32_t _mailID) const;
    // The daily-login calendar's day index (0 to 6); -1 before the first claim.
    void SetDailyLoginLastObtainDateNumber(int32_t _dateNumber);
    int32_t ReadDailyLoginLastObtainDateNumber() const;
    void SetDailyLoginLastObtainDateTime(std::string_view _dateTime);
    std::string ReadDailyLoginLastObtainDateTime() const;
    void SaveDailyMissionLastResetTimer(std::string_view _dateTime);
    std::string ReadDailyMissionLastResetTimer() const;
    void SetDailyMissionProgress(int32_t _missionID, int32_t _progress);
    int32_t ReadDailyMissionProgress(int32_t _missionID) const;
    // 1 when the mission's reward was claimed, else 0.
    void SetDailyMissionProgressClaimed(int32_t _missionID, int32_t _claimed);
    int32_t ReadDailyMissionProgressClaimed(int32_t _missionID) const;
    // One-time gifts for rating and following.
    void GiftRateUsDone();
    bool ReadGiftRateUsDone() const;
    void GiftTwitterUsDone();
    bool ReadGiftTwitterUsDone() const;
    void GiftFacebookUsDone();
    bool ReadGiftFacebookUsDone() const;
    void GiftInstagramUsDone();
    bool ReadGiftInstagramUsDone() const;
    // When the gem and key ad gifts were last taken (date texts).
    void SetLastGemADDateTime(std::string_view _lastSeenDateTime);
    std::string ReadLastGemADDateTime() const;
    void SetLastKeyADDateTime(std::string_view _lastSeenDateTime);
    std::string ReadLastKeyADDateTime() const;
    // 1 once the book was completed (claimed), else 0.
    void SetAchievementCompleteBook(int32_t _bookID);
    int32_t ReadAchievementCompleteBook(int32_t _bookID) const;
    void SetAchievementClaimCompleteBook(int32_t _bookID);
    int32_t ReadAchievementClaimCompleteBook(int32_t _bookID) const;
    // Achievement counters (from 0) and their next tiers (from 1); each Set adds one.
    void SetAchievementUnlockPremiumOutfit();
    int32_t ReadAchievementUnlockPremiumOutfit() const;
    void SetAchievementNextTierUnlockPremiumOutfit();
    int32_t ReadAchievementNextTierUnlockPremiumOutfit() const;
    void SetAchievementUnlockPremiumChoice();
    int32_t ReadAchievementUnlockPremiumChoice() const;
    void SetAchievementNextTierUnlockPremiumChoice();
    int32_t ReadAchievementNextTierUnlockPremiumChoice() const;
    void SetAchievementUnlockNormalChoice();
    int32_t ReadAchievementUnlockNormalChoice() const;
    void SetAchievementNextTierUnlockNormalChoice();
    int32_t ReadAchievementNextTierUnlockNormalChoice() const;
    // "Player" until the player names the profile.
    void SaveProfileName(std::string_view _name);
    std::string ReadProfileName() const;
    // A book's collection rewards (pictures, items, love interests) were claimed.
    void ClaimProfileCGReward(int32_t _bookID);
    bool ReadProfileCGRewardClaimed(int32_t _bookID) const;
    void ClaimProfileItemReward(int32_t _bookID);
    bool ReadProfileItemRewardClaimed(int32_t _bookID) const;
    void ClaimProfileLoverReward(int32_t _bookID);
    bool ReadProfileLoverRewardClaimed(int32_t _bookID) const;
    void DebugClearProfileRewardClaim(int32_t _bookID);
    // The profile's current cosmetics (preference store only): "avatar1", "frame1",
    // "banner1" until changed.
    void SetCurrentProfileAvatar(std::string_view _itemName);
    std::string ReadCurrentProfileAvatar() const;
    void SetCurrentProfileFrame(std::string_view _itemName);
    std::string ReadCurrentProfileFrame() const;
    void SetCurrentProfileBanner(std::string_view _itemName);
    std::string ReadCurrentProfileBanner() const;
    // A coin-exchange offer's current cycle start (date text) and purchases left.
    void SetCoinExchangeLastExchangeTime(int32_t _itemID, std::string_view _dateTime);
    std::string ReadCoinExchangeLastExchangeTime(int32_t _itemID) const;
    void SetCoinExchangePurchaseLeft(int32_t _itemID, int32_t _purchaseLeft);
    int32_t ReadCoinExchangePurchaseLeft(int32_t _itemID, int32_t _defaultLimit) const;

    // --- cultures of stored dates (preference store only) --------------------------
    // Every operation above that stores a date text notes the device culture it was
    // written in, most recent first (at most 8), so a text still reads after the
    // player changes the phone's language.
    void RememberDateTextCulture(std::string_view _locale);
    std::vector<std::string> ReadDateTextCultures() const;

    // --- the save record -----------------------------------------------------------
    // Serialises the whole record and overwrites the save file (mirroring does this
    // after every write).
    void SaveDataOnlineUser();
    const DataOnlineUser& DataOnlineUserRecord() const { return dataOnlineUser; }
    // The data folder followed by "/Saves/", and that followed by "DataOnlineUser.json".
    const std::string& SaveFolder() const { return saveFolder; }
    const std::string& SaveDataOnlineUserLoc() const { return saveDataOnlineUserLoc; }

  protected:
    void Awake() override;

  private:
    engine::PreferenceStore& Prefs() const;
    // Reading from the record (the load switch).
    bool UseRecord() const { return loadWithJsonFormat; }
    // Step 2 of the write path: with mirroring on, change the record and rewrite the file.
    template <typename Change>
    void WriteRecord(Change&& change) {
        if (!saveWithJsonFormat) return;
        change(dataOnlineUser);
        SaveDataOnlineUser();
    }
    // Start-up load of the save file (mirroring on).
    void RetrievenDataOnlineUser();
    // Notes the device culture after a date text was stored ("" stores no date).
    void NoteDateText(std::string_view text);

    // The shapes most records share, each on both paths: a text member, a yes-or-no
    // member (presence of the key), a number member (with a counter that adds one to
    // what it reads) and a keyed set.
    void SaveTextMember(std::string_view key, std::string_view value,
                        std::string DataOnlineUser::*member);
    std::string ReadTextMember(std::string_view key, std::string_view def,
                               std::string DataOnlineUser::*member) const;
    void SaveFlagMember(std::string_view key, bool DataOnlineUser::*member);
    bool ReadFlagMember(std::string_view key, bool DataOnlineUser::*member) const;
    void SaveIntMember(std::string_view key, int32_t value, int32_t DataOnlineUser::*member);
    int32_t ReadIntMember(std::string_view key, int32_t DataOnlineUser::*member, int32_t def) const;
    void CountUp(std::string_view key, int32_t DataOnlineUser::*member, int32_t def);

    // A keyed set: each entry (a number, a name, or a record of the book, chapter and
    // tag it is about) is yes under its own key, stored as 1, and one equal entry in
    // the record's list.
    template <typename Entry>
    void AddToKeyedSet(std::string_view key, std::vector<Entry> DataOnlineUser::*list,
                       Entry entry) {
        Prefs().SetInt(key, 1);
        WriteRecord([&](DataOnlineUser& d) { record::AddToSet(d.*list, entry); });
    }
    template <typename Entry>
    bool ReadKeyedSet(std::string_view key, std::vector<Entry> DataOnlineUser::*list,
                      const Entry& entry) const {
        if (UseRecord()) return record::InSet(dataOnlineUser.*list, entry);
        return Prefs().HasKey(key);
    }
    template <typename Entry>
    void RemoveFromKeyedSet(std::string_view key, std::vector<Entry> DataOnlineUser::*list,
                            const Entry& entry) {
        Prefs().DeleteKey(key);
        WriteRecord([&](DataOnlineUser& d) { record::RemoveFromSet(d.*list, entry); });
    }

    bool saveWithJsonFormat = false;
    bool loadWithJsonFormat = false;
    DataOnlineUser dataOnlineUser;
    std::string saveFolder;
    std::string saveDataOnlineUserLoc;
    // Stands in when the world has no preference store, so a misbuilt scene logs
    // instead of crashing.
    mutable std::unique_ptr<engine::MemoryPreferenceStore> missingPrefs;
};
