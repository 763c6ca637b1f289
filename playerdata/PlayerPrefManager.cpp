/*
 * Keeps a player's story progress in two places: single values under text keys in a preference
 * store, and a structured record, dataOnlineUser, that can be kept as a JSON file. Setters that
 * store a value write the preference, then pass an edit of the record to WriteRecord, and the
 * matching getters ask UseRecord() which of the two answers. Facts that are simply present or
 * absent go through the keyed-set helpers, which take both the key and the record entry. Awake
 * loads the file, so until it has run the record holds its defaults. The read history stays in
 * preferences alone.
 */
#include "playerdata/PlayerPrefManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PreferenceStore.h"
#include "playerdata/CountMath.h"
#include "playerdata/LowerCase.h"
#include "playerdata/RecordList.h"

namespace {

// The save file, relative to the data folder.
constexpr std::string_view kSaveFolderName = "Saves";
constexpr std::string_view kSaveFileName = "DataOnlineUser.json";

// Reading and writing both take the path from here, so they can't drift apart. It is relative
// because the DataFolder calls work from their own root.
std::string SaveFileRel() {
    return fmt::format("{}/{}", kSaveFolderName, kSaveFileName);
}

}  // namespace

PlayerPrefManager::PlayerPrefManager() = default;
PlayerPrefManager::PlayerPrefManager(JsonFormat format)
    : saveWithJsonFormat(format.save), loadWithJsonFormat(format.load) {}
// Defined in this file, where the preference store types are complete: missingPrefs owns such a
// store and needs the full type to destroy it.
PlayerPrefManager::~PlayerPrefManager() = default;

// ------------------------------------------------------------------ start-up and file

void PlayerPrefManager::Awake() {
    // Without a data folder the root is empty and the paths start at "/Saves/". That does no harm
    // to file access, which goes through SaveFileRel; the full path is there for the parse error
    // message.
    const engine::DataFolder* data = GetWorld().services.data;
    std::string root = data ? data->Root().string() : std::string();
    saveFolder = root + "/Saves/";
    saveDataOnlineUserLoc = saveFolder + std::string(kSaveFileName);
    // Loading follows the save switch: a store that never writes the file never reads it.
    if (saveWithJsonFormat) RetrievenDataOnlineUser();
}

// Replaces the record only after the whole text has parsed. On every earlier return dataOnlineUser
// keeps what it held, so a failed load never leaves it half filled.
void PlayerPrefManager::RetrievenDataOnlineUser() {
    const engine::DataFolder* data = GetWorld().services.data;
    if (!data) {
        engine::LogError("PlayerPrefManager: no data folder, the save file is not used");
        return;
    }
    // Done before the file test, so that on a first start the folder is already there for the
    // first write.
    if (!data->Exists(kSaveFolderName)) data->CreateFolder(kSaveFolderName);
    std::string rel = SaveFileRel();
    if (!data->Exists(rel)) return;  // first start: the first write creates the file
    auto text = data->ReadAllText(rel);
    if (!text) return;  // the data folder logged why
    std::string error;
    auto loaded = ParseDataOnlineUser(*text, error);
    if (!loaded) {
        // Keep the defaults; the next write replaces the damaged file.
        engine::LogError("PlayerPrefManager: cannot parse {}: {}", saveDataOnlineUserLoc, error);
        return;
    }
    dataOnlineUser = std::move(*loaded);
}

// Writes the complete record each time, not just the changed part, so the cost of a save grows
// with the record.
void PlayerPrefManager::SaveDataOnlineUser() {
    const engine::DataFolder* data = GetWorld().services.data;
    if (!data) {
        engine::LogError("PlayerPrefManager: no data folder, the save file is not written");
        return;
    }
    // A failed write is logged by the data folder and leaves the old file; the record
    // stays in memory and the next write tries again.
    data->WriteAllText(SaveFileRel(), SerializeDataOnlineUser(dataOnlineUser));
}

// Never fails: without a preference store it creates an in-memory one and goes on using it, so
// values set in this session can still be read back. The error is logged once, when that store is
// created. The service is asked for on each call, so a real store takes over as soon as there is
// one.
engine::PreferenceStore& PlayerPrefManager::Prefs() const {
    if (engine::PreferenceStore* prefs = GetWorld().services.prefs) return *prefs;
    if (!missingPrefs) {
        engine::LogError("PlayerPrefManager: no preference store, progress is kept in memory only");
        missingPrefs = std::make_unique<engine::MemoryPreferenceStore>();
    }
    return *missingPrefs;
}

// ------------------------------------------------------------------ player name

namespace {
// Key texts are part of the saved data: after a change to the format, names stored under the old
// text would no longer be found. Book 3 gives "playerName_Book3". The same holds for the other key
// builders below.
std::string PlayerNameKey(int32_t book) {
    return fmt::format("playerName_Book{}", book);
}
// Shared by both branches of ReadPlayerName, so a book without a name reads the same whichever
// store answers.
constexpr std::string_view kDefaultPlayerName = "Charlie";
}  // namespace

// The pattern for stored values: set the preference, then give WriteRecord an edit that finds the
// entry by its identifying fields and puts the new one in its place, or adds it. Here the book
// alone identifies the entry, so a book has one name.
void PlayerPrefManager::SavePlayerName(int32_t _bookID, std::string_view _playerName) {
    Prefs().SetString(PlayerNameKey(_bookID), _playerName);
    WriteRecord([&](DataOnlineUser& d) {
        record::Upsert(
            d.storyPlayerNameList, [&](const auto& e) { return e.bookID == _bookID; },
            StoryPlayerNameStruct{_bookID, std::string(_playerName)});
    });
}

std::string PlayerPrefManager::ReadPlayerName(int32_t _bookID) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.storyPlayerNameList,
                                    [&](const auto& x) { return x.bookID == _bookID; });
        return e ? e->playerName : std::string(kDefaultPlayerName);
    }
    return Prefs().GetString(PlayerNameKey(_bookID), kDefaultPlayerName);
}

// ------------------------------------------------------------------ outfit bindings

namespace {
// The tag is lowered inside the builder, so saving and reading can't disagree on case: "Hat" and
// "hat" give the same key.
std::string PlayerOutfitKey(int32_t book, std::string_view tag) {
    return fmt::format("playerOutfit_Book{}OutfitTag{}", book, ToLowerText(tag));
}
}  // namespace

void PlayerPrefManager::SavePlayerOutfitBinding(int32_t _bookID, std::string_view _bindingTag,
                                                std::string_view _outfitName) {
    Prefs().SetString(PlayerOutfitKey(_bookID, _bindingTag), _outfitName);
    WriteRecord([&](DataOnlineUser& d) {
        // Book and tag together identify a binding, so a new outfit for the same tag replaces the
        // old one and leaves the book's other tags alone.
        record::Upsert(
            d.storyPlayerOutfitList,
            [&](const auto& e) { return e.bookID == _bookID && e.bindingTag == _bindingTag; },
            StoryPlayerOutfitStruct{_bookID, std::string(_bindingTag), std::string(_outfitName)});
    });
}

// An unbound tag reads as the tag itself, in the spelling the caller passed, so callers get a
// usable name without testing for a missing binding.
std::string PlayerPrefManager::ReadPlayerOutfitBinding(int32_t _bookID,
                                                       std::string_view _bindingTag) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.storyPlayerOutfitList, [&](const auto& x) {
            return x.bookID == _bookID && x.bindingTag == _bindingTag;
        });
        return e ? e->outfitName : std::string(_bindingTag);
    }
    return Prefs().GetString(PlayerOutfitKey(_bookID, _bindingTag), _bindingTag);
}

// ------------------------------------------------------------------ skin prefix

namespace {
std::string SkinPrefixKey(int32_t book) {
    return fmt::format("playerSkinPrefix_Book{}", book);
}
}  // namespace

void PlayerPrefManager::SaveSkinPrefix(int32_t _bookID, std::string_view _skinPrefix) {
    Prefs().SetString(SkinPrefixKey(_bookID), _skinPrefix);
    WriteRecord([&](DataOnlineUser& d) {
        record::Upsert(
            d.storyPlayerSkinList,
            [&](const auto& e) { return e.bookID == _bookID && e.skinPrefix == _skinPrefix; },
            StoryPlayerSkinStruct{_bookID, std::string(_skinPrefix)});
    });
}

std::string PlayerPrefManager::ReadSkinPrefix(int32_t _bookID) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.storyPlayerSkinList,
                                    [&](const auto& x) { return x.bookID == _bookID; });
        return e ? e->skinPrefix : std::string();
    }
    return Prefs().GetString(SkinPrefixKey(_bookID), "");
}

// Deletes the key instead of storing a blank value, so ReadSkinPrefix goes back to its own
// default. The record entry is removed for the same reason.
void PlayerPrefManager::ResetSkinPrefix(int32_t _bookID) {
    Prefs().DeleteKey(SkinPrefixKey(_bookID));
    WriteRecord([&](DataOnlineUser& d) {
        record::RemoveFirst(d.storyPlayerSkinList,
                            [&](const auto& e) { return e.bookID == _bookID; });
    });
}

// ------------------------------------------------------------------ purchased choices

namespace {
// Book 1, chapter 2 and tag "kiss" give "purchasedChoice_Book1Ch2kiss". The tag goes in as
// written, so its case matters.
std::string PurchasedChoiceKey(int32_t book, int32_t chapter, std::string_view tag) {
    return fmt::format("purchasedChoice_Book{}Ch{}{}", book, chapter, tag);
}
}  // namespace

// The pattern for facts that are present or absent: no value is stored, just a key for the
// preferences and an entry for the record list. Save and read must build both from the same
// arguments, or a purchase is not found again.
void PlayerPrefManager::SavePurchasedChoice(int32_t _bookID, int32_t _chapterID,
                                            std::string_view _choiceTag) {
    AddToKeyedSet(PurchasedChoiceKey(_bookID, _chapterID, _choiceTag),
                  &DataOnlineUser::storyPurchasedChoiceList,
                  StoryPurchasedChoiceStruct{_bookID, _chapterID, std::string(_choiceTag)});
}

bool PlayerPrefManager::ReadPurchasedChoice(int32_t _bookID, int32_t _chapterID,
                                            std::string_view _choiceTag) const {
    return ReadKeyedSet(PurchasedChoiceKey(_bookID, _chapterID, _choiceTag),
                        &DataOnlineUser::storyPurchasedChoiceList,
                        StoryPurchasedChoiceStruct{_bookID, _chapterID, std::string(_choiceTag)});
}

// ------------------------------------------------------------------ purchased outfits

namespace {
// No separator between the book and chapter numbers: book 1 chapter 12 and book 11
// chapter 2 share a key. Saved games depend on the key, so it stays as it is.
std::string PurchasedOutfitKey(int32_t book, int32_t chapter, std::string_view tag) {
    return fmt::format("purchasedOutfit_Book{}{}{}", book, chapter, tag);
}
}  // namespace

void PlayerPrefManager::SavePurchasedOutfit(int32_t _bookID, int32_t _chapterID,
                                            std::string_view _outfitTag) {
    // The record entry holds book and chapter in fields of their own, unlike the joined number in
    // the key.
    AddToKeyedSet(PurchasedOutfitKey(_bookID, _chapterID, _outfitTag),
                  &DataOnlineUser::storyPurchasedOutfitList,
                  StoryPurchasedOutfitStruct{_bookID, _chapterID, std::string(_outfitTag)});
}

bool PlayerPrefManager::ReadPurchasedOutfit(int32_t _bookID, int32_t _chapterID,
                                            std::string_view _outfitTag) const {
    return ReadKeyedSet(PurchasedOutfitKey(_bookID, _chapterID, _outfitTag),
                        &DataOnlineUser::storyPurchasedOutfitList,
                        StoryPurchasedOutfitStruct{_bookID, _chapterID, std::string(_outfitTag)});
}

// ------------------------------------------------------------------ story flags

namespace {
// The flag name keeps its case here and in the record; only flag values are lowered, in the two
// methods below.
std::string StoryFlagKey(int32_t book, std::string_view flagName) {
    return fmt::format("storyFlag_Book{}FlagName{}", book, flagName);
}
// What an unset flag reads as; no authored value looks like it.
constexpr std::string_view kUnsetFlag = "0a1b2cerror0a1b2c";
}  // namespace

void PlayerPrefManager::StoryFlagSet(int32_t _bookID, std::string_view _flagName,
                                     std::string_view _flagValue) {
    // Lowered once, so both stores hold the same text. StoryFlagJumpMatch lowers its own argument,
    // which makes the comparison ignore case: a flag set to "Yes" matches "YES".
    std::string value = ToLowerText(_flagValue);
    Prefs().SetString(StoryFlagKey(_bookID, _flagName), value);
    WriteRecord([&](DataOnlineUser& d) {
        record::Upsert(
            d.storyFlagList,
            [&](const auto& e) { return e.bookID == _bookID && e.flagName == _flagName; },
            StoryFlagStruct{_bookID, std::string(_flagName), value});
    });
}

// Fetches the stored text or the unset marker, then compares. The marker keeps a flag that was
// never set apart from one that was set to empty text: the first does not match an empty value,
// the second does.
bool PlayerPrefManager::StoryFlagJumpMatch(int32_t _bookID, std::string_view _flagName,
                                           std::string_view _flagValue) const {
    std::string stored;
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.storyFlagList, [&](const auto& x) {
            return x.bookID == _bookID && x.flagName == _flagName;
        });
        stored = e ? e->flagValue : std::string(kUnsetFlag);
    } else {
        stored = Prefs().GetString(StoryFlagKey(_bookID, _flagName), kUnsetFlag);
    }
    return stored == ToLowerText(_flagValue);
}

// ------------------------------------------------------------------ character name bindings

namespace {
// Expects a binding that is already lowered and doesn't do it itself, so that callers can use one
// lowered text for the key and for the record.
std::string CharacterNameBindingKey(int32_t book, std::string_view loweredBinding) {
    return fmt::format("storyCharacterNameBinding_Book{}CharacterNameBinding{}", book,
                       loweredBinding);
}
}  // namespace

// Only the binding is lowered. The character name is for showing and is stored exactly as given.
void PlayerPrefManager::SaveStoryCharacterNameBinding(int32_t _bookID,
                                                      std::string_view _characterNameBinding,
                                                      std::string_view _characterName) {
    std::string binding = ToLowerText(_characterNameBinding);
    Prefs().SetString(CharacterNameBindingKey(_bookID, binding), _characterName);
    WriteRecord([&](DataOnlineUser& d) {
        record::Upsert(
            d.storyCharacterNameBindingList,
            [&](const auto& e) { return e.bookID == _bookID && e.characterNameBinding == binding; },
            StoryCharacterNameBindingStruct{_bookID, binding, std::string(_characterName)});
    });
}

std::string PlayerPrefManager::ReadStoryCharacterNameBinding(
    int32_t _bookID, std::string_view _characterNameBinding) const {
    // Must follow the same rule as the save, because the record comparison below is exact and
    // holds lowered bindings.
    std::string binding = ToLowerText(_characterNameBinding);
    if (UseRecord()) {
        auto* e =
            record::FindFirst(dataOnlineUser.storyCharacterNameBindingList, [&](const auto& x) {
                return x.bookID == _bookID && x.characterNameBinding == binding;
            });
        return e ? e->characterName : std::string();
    }
    return Prefs().GetString(CharacterNameBindingKey(_bookID, binding), "");
}

// ------------------------------------------------------------------ content-tag bindings

namespace {
// Like the character binding key, this needs a lowered tag from its caller.
std::string ContentTagKey(int32_t book, std::string_view loweredTag) {
    return fmt::format("storyContentTagBinding_Book{}ContentTagBinding{}", book, loweredTag);
}
// The complete set of accepted tags, compared exactly. "@Content1" passes only because callers
// lower it first, and "@content6" is refused. A new tag must be added here before it can be saved.
bool IsContentTag(std::string_view loweredTag) {
    static constexpr std::array<std::string_view, 5> tags{"@content1", "@content2", "@content3",
                                                          "@content4", "@content5"};
    for (auto t : tags)
        if (t == loweredTag) return true;
    return false;
}
}  // namespace

void PlayerPrefManager::SaveContentTagBinding(int32_t _bookID, std::string_view _contentTagBinding,
                                              std::string_view _content) {
    std::string tag = ToLowerText(_contentTagBinding);
    // An unknown tag is refused before either store is touched, so a typing error in a story can't
    // create entries.
    if (!IsContentTag(tag)) {
        engine::LogWarning(
            "PlayerPrefManager: Set, Story having incorrect content tag binding, pls fix");
        return;
    }
    Prefs().SetString(ContentTagKey(_bookID, tag), _content);
    WriteRecord([&](DataOnlineUser& d) {
        record::Upsert(
            d.storyContentTagList,
            [&](const auto& e) { return e.bookID == _bookID && e.contentTagBinding == tag; },
            StoryContentTagStruct{_bookID, tag, std::string(_content)});
    });
}

// Unlike the save, an unknown tag is only warned about and the lookup goes on. As
// SaveContentTagBinding stores nothing for such a tag, the result is then normally the default.
std::string PlayerPrefManager::ReadContentTagBinding(int32_t _bookID,
                                                     std::string_view _contentTagBinding) const {
    std::string tag = ToLowerText(_contentTagBinding);
    if (!IsContentTag(tag)) {
        engine::LogWarning(
            "PlayerPrefManager: Read, Story having incorrect content tag binding, pls fix");
    }
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.storyContentTagList, [&](const auto& x) {
            return x.bookID == _bookID && x.contentTagBinding == tag;
        });
        return e ? e->content : std::string();
    }
    return Prefs().GetString(ContentTagKey(_bookID, tag), "");
}

// ------------------------------------------------------------------ affection

namespace {
// Lowers the name itself, so callers pass the character name as they have it.
std::string AffectionKey(int32_t book, int32_t chapter, std::string_view name) {
    return fmt::format("affection_Book{}Ch{}Char_{}", book, chapter, ToLowerText(name));
}
}  // namespace

// Adds to one chapter's points, then lets the running total raise the best score. With 3 points in
// chapter 1 and 4 in chapter 2, adding 5 to chapter 2 stores 9 there, and the total through
// chapter 2 becomes 12. A negative value lowers the chapter in the same way.
void PlayerPrefManager::AddAffection(int32_t _bookID, int32_t _chapterID,
                                     std::string_view _characterName, int32_t _affectionValue) {
    // Held at the 32-bit limits, as the wallet is, rather than wrapping to the other end.
    int32_t current = ReadChapterAffection(_bookID, _chapterID, _characterName);
    // current was read before either store changed, from whichever one UseRecord() picks, so the
    // preference ends up at that value plus the new points.
    Prefs().SetInt(AffectionKey(_bookID, _chapterID, _characterName),
                   SaturatingAdd(current, _affectionValue));
    WriteRecord([&](DataOnlineUser& d) {
        auto match = [&](const StoryAffectionStruct& e) {
            return e.bookID == _bookID && e.chapterID == _chapterID &&
                   e.characterName == _characterName;
        };
        // The record adds to its own earlier value and not to current, which may have come from
        // the preferences. A missing entry counts as 0.
        auto* e = record::FindFirst(d.storyAffectionList, match);
        int32_t recorded = e ? e->affectionValue : 0;
        record::Upsert(d.storyAffectionList, match,
                       StoryAffectionStruct{_bookID, _chapterID, std::string(_characterName),
                                            SaturatingAdd(recorded, _affectionValue)});
    });
    // Has to come after both writes, because ReadTotalAffection reads the chapters back and must
    // see the new points. Chapters after _chapterID are not part of this total.
    SetHighestAffection(_bookID, _characterName,
                        ReadTotalAffection(_bookID, _chapterID, _characterName));
}

// A chapter without an entry reads as 0, which lets ReadTotalAffection add up chapters that were
// never played.
int32_t PlayerPrefManager::ReadChapterAffection(int32_t _bookID, int32_t _chapterID,
                                                std::string_view _characterName) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.storyAffectionList, [&](const auto& x) {
            return x.bookID == _bookID && x.chapterID == _chapterID &&
                   x.characterName == _characterName;
        });
        return e ? e->affectionValue : 0;
    }
    return Prefs().GetInt(AffectionKey(_bookID, _chapterID, _characterName), 0);
}

// Clears one chapter only. The highest affection is left as it is, so a replay starts from 0 but
// keeps the best score. The preference is set to 0 even if it had no value before.
void PlayerPrefManager::ResetAffection(int32_t _bookID, int32_t _chapterID,
                                       std::string_view _characterName) {
    Prefs().SetInt(AffectionKey(_bookID, _chapterID, _characterName), 0);
    WriteRecord([&](DataOnlineUser& d) {
        // The record only changes an entry it has; a reset never creates one.
        auto* e = record::FindFirst(d.storyAffectionList, [&](const auto& x) {
            return x.bookID == _bookID && x.chapterID == _chapterID &&
                   x.characterName == _characterName;
        });
        if (e) e->affectionValue = 0;
    });
}

// Adds chapters 1 to _chapterID, both included. With 3, 9 and 2 points in the first three
// chapters, asking for chapter 2 gives 12. Chapter 0 is not counted, and an argument below 1 gives
// 0.
int32_t PlayerPrefManager::ReadTotalAffection(int32_t _bookID, int32_t _chapterID,
                                              std::string_view _characterName) const {
    // 64 bits hold the sum of many chapters near the 32-bit limit, so the clamp works on the true
    // total and not on a wrapped one.
    int64_t total = 0;
    for (int32_t chapter = 1; chapter <= _chapterID; ++chapter)
        total += ReadChapterAffection(_bookID, chapter, _characterName);
    return ClampCount(total);
}

namespace {
std::string HighestAffectionKey(int32_t book, std::string_view name) {
    return fmt::format("highestAffection_Book{}Char_{}", book, ToLowerText(name));
}
}  // namespace

void PlayerPrefManager::SetHighestAffection(int32_t _bookID, std::string_view _characterName,
                                            int32_t _affectionValue) {
    // The stored best can only rise. With 12 stored, a total of 7 or of 12 returns without a
    // write, and 15 replaces it. As a missing value reads as 0, a total of 0 or less is never
    // stored.
    if (_affectionValue <= ReadHighestAffection(_bookID, _characterName)) return;
    Prefs().SetInt(HighestAffectionKey(_bookID, _characterName), _affectionValue);
    WriteRecord([&](DataOnlineUser& d) {
        record::Upsert(
            d.storyHighestAffectionList,
            [&](const auto& e) { return e.bookID == _bookID && e.characterName == _characterName; },
            StoryHighestAffectionStruct{_bookID, std::string(_characterName), _affectionValue});
    });
}

int32_t PlayerPrefManager::ReadHighestAffection(int32_t _bookID,
                                                std::string_view _characterName) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.storyHighestAffectionList, [&](const auto& x) {
            return x.bookID == _bookID && x.characterName == _characterName;
        });
        return e ? e->affectionValue : 0;
    }
    return Prefs().GetInt(HighestAffectionKey(_bookID, _characterName), 0);
}

// ------------------------------------------------------------------ purchased chapters

namespace {
std::string PurchasedBookChapterKey(int32_t book, int32_t chapter) {
    return fmt::format("purchasedBookChapter_Book{}Ch{}", book, chapter);
}
}  // namespace

// Book and chapter say everything here, so the entry has no further field.
void PlayerPrefManager::SavePurchasedBookChapter(int32_t _bookID, int32_t _chapterID) {
    AddToKeyedSet(PurchasedBookChapterKey(_bookID, _chapterID),
                  &DataOnlineUser::storyPurchasedBookChapterList,
                  StoryPurchasedBookChapterStruct{_bookID, _chapterID});
}

bool PlayerPrefManager::ReadPurchasedBookChapter(int32_t _bookID, int32_t _chapterID) const {
    return ReadKeyedSet(PurchasedBookChapterKey(_bookID, _chapterID),
                        &DataOnlineUser::storyPurchasedBookChapterList,
                        StoryPurchasedBookChapterStruct{_bookID, _chapterID});
}

// ------------------------------------------------------------------ chapter progress

namespace {
std::string ChapterProgressKey(int32_t book, int32_t chapter) {
    return fmt::format("chapterProgress_Book{}Ch{}", book, chapter);
}
// Resetting with this chapter number clears the book's chapters 0 to 99.
constexpr int32_t kAllChapters = -99;
// Preferences are cleared key by key, so a reset of the whole book needs a fixed upper end. A book
// with chapters above 99 would need a larger number here.
constexpr int32_t kLastResetChapter = 99;
}  // namespace

// Overwrites without comparing, so progress can also go back, unlike the highest affection.
void PlayerPrefManager::SaveBookChapterProgress(int32_t _bookID, int32_t _chapterID,
                                                int32_t _progress) {
    Prefs().SetInt(ChapterProgressKey(_bookID, _chapterID), _progress);
    WriteRecord([&](DataOnlineUser& d) {
        record::Upsert(
            d.storyChapterProgressList,
            [&](const auto& e) { return e.bookID == _bookID && e.chapterID == _chapterID; },
            StoryChapterProgressStruct{_bookID, _chapterID, _progress});
    });
}

// 0 stands both for a chapter never started and for one that was reset.
int32_t PlayerPrefManager::ReadBookChapterProgress(int32_t _bookID, int32_t _chapterID) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.storyChapterProgressList, [&](const auto& x) {
            return x.bookID == _bookID && x.chapterID == _chapterID;
        });
        return e ? e->progress : 0;
    }
    return Prefs().GetInt(ChapterProgressKey(_bookID, _chapterID), 0);
}

// Resets one chapter, or the whole book when _chapterID is -99. For the book it deletes 100
// preference keys, many of which may not exist, while the record drops the book's entries by one
// test. Completion, rewards and purchases are kept elsewhere and stay.
void PlayerPrefManager::ResetBookChapterProgress(int32_t _bookID, int32_t _chapterID) {
    bool all = _chapterID == kAllChapters;
    if (all) {
        for (int32_t chapter = 0; chapter <= kLastResetChapter; ++chapter)
            Prefs().DeleteKey(ChapterProgressKey(_bookID, chapter));
    } else {
        Prefs().DeleteKey(ChapterProgressKey(_bookID, _chapterID));
    }
    WriteRecord([&](DataOnlineUser& d) {
        record::RemoveAll(d.storyChapterProgressList, [&](const auto& e) {
            // The book test comes first and always applies, so even a full reset can't remove
            // another book's progress.
            return e.bookID == _bookID && (all || e.chapterID == _chapterID);
        });
    });
}

// ------------------------------------------------------------------ book progress

namespace {
std::string BookProgressKey(int32_t book) {
    return fmt::format("bookProgress_Book{}", book);
}
// A book without stored progress reads as being at chapter 1, not 0, so callers can use the result
// as a chapter number.
constexpr int32_t kFirstChapter = 1;
}  // namespace

// Stores the value as given, with no check against the old one, so the book can be set back to an
// earlier chapter.
void PlayerPrefManager::SaveBookProgress(int32_t _bookID, int32_t _bookProgress) {
    Prefs().SetInt(BookProgressKey(_bookID), _bookProgress);
    WriteRecord([&](DataOnlineUser& d) {
        record::Upsert(
            d.storyBookProgressList, [&](const auto& e) { return e.bookID == _bookID; },
            StoryBookProgressStruct{_bookID, _bookProgress});
    });
}

int32_t PlayerPrefManager::ReadBookProgress(int32_t _bookID) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.storyBookProgressList,
                                    [&](const auto& x) { return x.bookID == _bookID; });
        return e ? e->bookProgress : kFirstChapter;
    }
    return Prefs().GetInt(BookProgressKey(_bookID), kFirstChapter);
}

// ------------------------------------------------------------------ completed chapters

namespace {
std::string ChapterCompletedKey(int32_t book, int32_t chapter) {
    return fmt::format("completeChapter_Book{}Ch{}", book, chapter);
}
}  // namespace

// Kept apart from the progress value: ResetBookChapterProgress doesn't touch this list or its
// keys, so a chapter stays completed when it is played again.
void PlayerPrefManager::SaveBookChapterCompleted(int32_t _bookID, int32_t _chapterID) {
    AddToKeyedSet(ChapterCompletedKey(_bookID, _chapterID), &DataOnlineUser::storyCompleteList,
                  StoryCompleteStruct{_bookID, _chapterID});
}

bool PlayerPrefManager::ReadBookChapterCompleted(int32_t _bookID, int32_t _chapterID) const {
    return ReadKeyedSet(ChapterCompletedKey(_bookID, _chapterID),
                        &DataOnlineUser::storyCompleteList,
                        StoryCompleteStruct{_bookID, _chapterID});
}

// ------------------------------------------------------------------ chapter-end ad bonus

namespace {
// A key and a list of its own, separate from completion, so a chapter can be completed while its
// bonus is still open.
std::string ChapterRewardKey(int32_t book, int32_t chapter) {
    return fmt::format("completeChapterADReward_Book{}Ch{}", book, chapter);
}
}  // namespace

void PlayerPrefManager::SaveBookChapterRewardCompleted(int32_t _bookID, int32_t _chapterID) {
    AddToKeyedSet(ChapterRewardKey(_bookID, _chapterID), &DataOnlineUser::storyADCompleteList,
                  StoryADCompleteStruct{_bookID, _chapterID});
}

bool PlayerPrefManager::ReadBookChapterRewardCompleted(int32_t _bookID, int32_t _chapterID) const {
    return ReadKeyedSet(ChapterRewardKey(_bookID, _chapterID), &DataOnlineUser::storyADCompleteList,
                        StoryADCompleteStruct{_bookID, _chapterID});
}

// ------------------------------------------------------------------ story pictures

namespace {
// Book 2 and "beach" give "CGUnlock_Book2CGName beach" without the space. The name is not lowered,
// so its spelling must match in the unlock, the read and the removal.
std::string StoryCGKey(int32_t book, std::string_view name) {
    return fmt::format("CGUnlock_Book{}CGName{}", book, name);
}
}  // namespace

void PlayerPrefManager::UnlockStoryCG(int32_t _bookID, std::string_view _cgName) {
    AddToKeyedSet(StoryCGKey(_bookID, _cgName), &DataOnlineUser::storyCGList,
                  StoryCGStruct{_bookID, std::string(_cgName)});
}

bool PlayerPrefManager::ReadStoryCGUnlocked(int32_t _bookID, std::string_view _cgName) const {
    return ReadKeyedSet(StoryCGKey(_bookID, _cgName), &DataOnlineUser::storyCGList,
                        StoryCGStruct{_bookID, std::string(_cgName)});
}

// Undoes UnlockStoryCG. The key and entry have to be built just as they were there, or the removal
// finds nothing to take out.
void PlayerPrefManager::RemoveStoryCG(int32_t _bookID, std::string_view _cgName) {
    RemoveFromKeyedSet(StoryCGKey(_bookID, _cgName), &DataOnlineUser::storyCGList,
                       StoryCGStruct{_bookID, std::string(_cgName)});
}

// ------------------------------------------------------------------ story items

namespace {
std::string StoryItemKey(int32_t book, std::string_view name) {
    return fmt::format("ItemUnlock_Book{}ItemName{}", book, name);
}
}  // namespace

// An item is either held or not; there is no count, so RemoveStoryItem takes it away completely
// however often it was unlocked.
void PlayerPrefManager::UnlockStoryItem(int32_t _bookID, std::string_view _itemName) {
    AddToKeyedSet(StoryItemKey(_bookID, _itemName), &DataOnlineUser::storyItemList,
                  StoryItemStruct{_bookID, std::string(_itemName)});
}

bool PlayerPrefManager::ReadStoryItemUnlocked(int32_t _bookID, std::string_view _itemName) const {
    return ReadKeyedSet(StoryItemKey(_bookID, _itemName), &DataOnlineUser::storyItemList,
                        StoryItemStruct{_bookID, std::string(_itemName)});
}

void PlayerPrefManager::RemoveStoryItem(int32_t _bookID, std::string_view _itemName) {
    RemoveFromKeyedSet(StoryItemKey(_bookID, _itemName), &DataOnlineUser::storyItemList,
                       StoryItemStruct{_bookID, std::string(_itemName)});
}

// ------------------------------------------------------------------ one-time chapter rewards

namespace {
// The id is text and ends the key, so book 1, chapter 2 and id "a7" give
// "SystemRewardItem_Book1Chapter2ItemIDa7".
std::string SystemRewardKey(int32_t book, int32_t chapter, std::string_view id) {
    return fmt::format("SystemRewardItem_Book{}Chapter{}ItemID{}", book, chapter, id);
}
}  // namespace

// Only notes that the reward was given. Granting it is up to the caller, who should ask
// ReadSystemRewardRecord first to keep it a one-time reward.
void PlayerPrefManager::SaveSystemRewardRecord(int32_t _bookID, int32_t _chapterID,
                                               std::string_view _itemUniqueID) {
    AddToKeyedSet(SystemRewardKey(_bookID, _chapterID, _itemUniqueID),
                  &DataOnlineUser::systemRewardList,
                  SystemRewardStruct{_bookID, _chapterID, std::string(_itemUniqueID)});
}

bool PlayerPrefManager::ReadSystemRewardRecord(int32_t _bookID, int32_t _chapterID,
                                               std::string_view _itemUniqueID) const {
    return ReadKeyedSet(SystemRewardKey(_bookID, _chapterID, _itemUniqueID),
                        &DataOnlineUser::systemRewardList,
                        SystemRewardStruct{_bookID, _chapterID, std::string(_itemUniqueID)});
}

// Makes the reward read as not given, so a caller that tests the record can grant it again.
void PlayerPrefManager::RemoveSystemRewardRecord(int32_t _bookID, int32_t _chapterID,
                                                 std::string_view _itemUniqueID) {
    RemoveFromKeyedSet(SystemRewardKey(_bookID, _chapterID, _itemUniqueID),
                       &DataOnlineUser::systemRewardList,
                       SystemRewardStruct{_bookID, _chapterID, std::string(_itemUniqueID)});
}

// ------------------------------------------------------------------ read history

namespace {
std::string ReadHistoryKey(int32_t index) {
    return fmt::format("BookReadHistory{}", index);
}
constexpr int32_t kHistorySlots = 3;
// Marks an empty history slot and is also what a slot that was never written reads as.
constexpr int32_t kNoBook = -1;
constexpr int32_t kTutorialBook = 99;
}  // namespace

// Moves a book to the front of the recent list. From 5, 7, empty, reading book 7 gives 7, 5,
// empty. Reading book 9 instead gives 9, 5, 7, and on a full list the oldest book falls off the
// end. The two excluded ids return early and leave the list unchanged.
void PlayerPrefManager::UpdateBookReadHistory(int32_t _bookID) {
    if (_bookID == kNoBook || _bookID == kTutorialBook) return;
    std::vector<int32_t> history;
    // All slots are read before any is written, because the loop at the end overwrites the same
    // keys.
    for (int32_t i = 0; i < kHistorySlots; ++i) history.push_back(ReadBookReadHistory(i));
    // Taking out the old place first keeps a book from appearing twice.
    if (auto it = std::find(history.begin(), history.end(), _bookID); it != history.end())
        history.erase(it);
    history.insert(history.begin(), _bookID);
    // The list has three entries if the book was already in it and four if not, so the index stays
    // in range and a fourth entry is dropped.
    for (int32_t i = 0; i < kHistorySlots; ++i) SaveBookReadHistory(i, history[i]);
}

// Slot 0 is the most recent book. The index isn't checked, and a slot with no stored value gives
// -1, so callers must be ready for that.
int32_t PlayerPrefManager::ReadBookReadHistory(int32_t _index) const {
    return Prefs().GetInt(ReadHistoryKey(_index), kNoBook);
}

// Sets one slot without looking at the others. UpdateBookReadHistory is what keeps the order and
// prevents duplicates.
void PlayerPrefManager::SaveBookReadHistory(int32_t _index, int32_t _bookID) {
    Prefs().SetInt(ReadHistoryKey(_index), _bookID);
}
