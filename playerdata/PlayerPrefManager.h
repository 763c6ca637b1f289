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
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "playerdata/DataOnlineUser.h"

namespace engine {
class PreferenceStore;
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

    // --- wallet, unlocks and membership expiry -------------------------------------
    // (room for the wallet operations: SetPlayerGem, SetPlayerKey, SetPlayerCoin,
    // touch-effect and profile-shop unlocks, membership expiry. They follow the same
    // write and read paths: WriteRecord after the preference store, UseRecord to read.)

    // --- account records -----------------------------------------------------------
    // (room for the account records: user ID, purchases, mail, dailies, achievements,
    // profile, coin exchange, gifts and ad timers, on the same paths.)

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

    bool saveWithJsonFormat = false;
    bool loadWithJsonFormat = false;
    DataOnlineUser dataOnlineUser;
    std::string saveFolder;
    std::string saveDataOnlineUserLoc;
    // Stands in when the world has no preference store, so a misbuilt scene logs
    // instead of crashing.
    mutable std::unique_ptr<engine::MemoryPreferenceStore> missingPrefs;
};
