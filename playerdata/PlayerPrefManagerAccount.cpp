// PlayerPrefManager: the account records of the meta-game (user ID, purchases, mail,
// gifts, achievements, profile) and the record shapes they share. Same write and read
// paths as the story operations.
#include <fmt/format.h>

#include <algorithm>

#include "engine/storage/PreferenceStore.h"
#include "playerdata/CountMath.h"
#include "playerdata/PlayerPrefManager.h"
#include "playerdata/RecordList.h"

// ------------------------------------------------------------------ shared shapes

void PlayerPrefManager::SaveTextMember(std::string_view key, std::string_view value,
                                       std::string DataOnlineUser::*member) {
    // The key is written outside the record callback, so it is set whatever WriteRecord does with
    // the edit. The member pointer picks the field, so each caller must pass a key and a member
    // that belong together, and its reader must pass the same pair.
    Prefs().SetString(key, value);
    WriteRecord([&](DataOnlineUser& d) { d.*member = std::string(value); });
}

// One source answers per call. With UseRecord() true the member comes back as it stands, even when
// empty, and def is not consulted; def fills in only for a missing preference key.
std::string PlayerPrefManager::ReadTextMember(std::string_view key, std::string_view def,
                                              std::string DataOnlineUser::*member) const {
    if (UseRecord()) return dataOnlineUser.*member;
    return Prefs().GetString(key, def);
}

// A flag only goes up here: there is no value argument, and saving it again leaves the same state.
void PlayerPrefManager::SaveFlagMember(std::string_view key, bool DataOnlineUser::*member) {
    Prefs().SetInt(key, 1);
    WriteRecord([&](DataOnlineUser& d) { d.*member = true; });
}

bool PlayerPrefManager::ReadFlagMember(std::string_view key, bool DataOnlineUser::*member) const {
    if (UseRecord()) return dataOnlineUser.*member;
    // Presence of the key is the answer, not its number: a key holding 0 would still read as true.
    // Clearing such a flag therefore takes a deletion, not a write of 0.
    return Prefs().HasKey(key);
}

// The value goes to both places unchanged, with no range check, so negative numbers are stored as
// given.
void PlayerPrefManager::SaveIntMember(std::string_view key, int32_t value,
                                      int32_t DataOnlineUser::*member) {
    Prefs().SetInt(key, value);
    WriteRecord([&](DataOnlineUser& d) { d.*member = value; });
}

// def matters when the key path answers and nothing is stored: with def 1 the first call writes 2,
// with def 0 it writes 1. It must be the same def the matching reader passes, or the first step
// would not continue from the value shown before it.
void PlayerPrefManager::CountUp(std::string_view key, int32_t DataOnlineUser::*member,
                                int32_t def) {
    // The key gets what the read path answers plus one, the record its own value plus
    // one; both stop at the 32-bit limit.
    Prefs().SetInt(key, SaturatingAdd(ReadIntMember(key, member, def), 1));
    // This has to come after the key write. With the record in use and a member of 4, the read
    // above gives 4 and the key gets 5; if the edit reached the record first, the read would see 5
    // and the key would run ahead to 6.
    WriteRecord([&](DataOnlineUser& d) { d.*member = SaturatingAdd(d.*member, 1); });
}

int32_t PlayerPrefManager::ReadIntMember(std::string_view key, int32_t DataOnlineUser::*member,
                                         int32_t def) const {
    // The record's own value is returned without regard to def, so a default such as the first
    // tier applies on the key path alone.
    if (UseRecord()) return dataOnlineUser.*member;
    return Prefs().GetInt(key, def);
}

// ------------------------------------------------------------------ user ID

namespace {
constexpr std::string_view kUserIDKey = "PlayerUserID";
}  // namespace

void PlayerPrefManager::SaveUserID(std::string_view _userID) {
    SaveTextMember(kUserIDKey, _userID, &DataOnlineUser::userID);
}

std::string PlayerPrefManager::ReadUserID() const {
    // On the key path, an ID that was not saved reads as empty text, so callers can test for empty
    // instead of a separate flag.
    return ReadTextMember(kUserIDKey, "", &DataOnlineUser::userID);
}

// ------------------------------------------------------------------ purchase counts

namespace {
// Each product has its own integer key, built from the ID as given. The adder, the reader and the
// debug clear all go through this function so that they meet on the same key.
std::string IAPPurchaseKey(std::string_view productID) {
    return fmt::format("IAP_{}", productID);
}
}  // namespace

void PlayerPrefManager::AddIAPPurchaseRecord(std::string_view _productID) {
    // A negative stored count is treated as none, so the purchase being added always counts: a
    // stored -3 becomes 1, a stored 2 becomes 3.
    const int32_t count = std::max<int32_t>(0, ReadIAPPurchaseRecord(_productID));
    Prefs().SetInt(IAPPurchaseKey(_productID), SaturatingAdd(count, 1));
    // The record counts on from its own entry, not from the number just written to the key, so the
    // two can differ if they differed before. Despite its name, purchaseTime holds a count.
    WriteRecord([&](DataOnlineUser& d) {
        auto match = [&](const IAPPurchaseRecordStruct& e) { return e.productID == _productID; };
        const IAPPurchaseRecordStruct* e = record::FindFirst(d.iapPurchaseRecordList, match);
        // A missing entry gives a null pointer and counts as 0. The number is copied out before
        // Upsert is handed the list, so e is not used once the list may have changed.
        int32_t previous = e ? std::max<int32_t>(0, e->purchaseTime) : 0;
        // The whole entry is built anew with the same product ID that match looks for: an entry
        // with 2 purchases is passed on as 3, a product without one as 1.
        record::Upsert(
            d.iapPurchaseRecordList, match,
            IAPPurchaseRecordStruct{std::string(_productID), SaturatingAdd(previous, 1)});
    });
}

// Unlike the adder, this does not raise negative values to 0; what is stored comes back as it is.
// A product with no entry or no key reads as 0.
int32_t PlayerPrefManager::ReadIAPPurchaseRecord(std::string_view _productID) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.iapPurchaseRecordList,
                                    [&](const auto& x) { return x.productID == _productID; });
        return e ? e->purchaseTime : 0;
    }
    return Prefs().GetInt(IAPPurchaseKey(_productID), 0);
}

void PlayerPrefManager::DebugClearIAPPurchaseRecord(std::string_view _productID) {
    Prefs().SetInt(IAPPurchaseKey(_productID), 0);
}

// Saving and checking an order must build the same text, so both take it from here. The order ID
// goes in unaltered, and a different spelling of it would be a different order.
std::string PlayerPrefManager::IAPOrderGrantedKey(std::string_view _orderID) {
    return fmt::format("IAPOrderGranted_{}", _orderID);
}

// The mark is kept in the preference store alone and never reaches the save record. Marking an
// order twice leaves the same single key.
void PlayerPrefManager::SaveIAPOrderGranted(std::string_view _orderID) {
    Prefs().SetInt(IAPOrderGrantedKey(_orderID), 1);
}

bool PlayerPrefManager::ReadIAPOrderGranted(std::string_view _orderID) const {
    // Tests for the key rather than its number, and does not ask UseRecord(), so the answer is the
    // same whether or not the record is in use.
    return Prefs().HasKey(IAPOrderGrantedKey(_orderID));
}

// ------------------------------------------------------------------ mail

namespace {
std::string ClaimMailKey(int32_t mailID) {
    return fmt::format("ClaimMail_{}", mailID);
}
}  // namespace

void PlayerPrefManager::ClaimMail(int32_t _mailID) {
    // The mail ID travels twice, once inside the key for the preference store and once as the
    // element for the record's list. ReadMailClaimed passes the same three arguments and has to
    // stay in step.
    AddToKeyedSet(ClaimMailKey(_mailID), &DataOnlineUser::claimedMailIDList, _mailID);
}

bool PlayerPrefManager::ReadMailClaimed(int32_t _mailID) const {
    return ReadKeyedSet(ClaimMailKey(_mailID), &DataOnlineUser::claimedMailIDList, _mailID);
}

// ------------------------------------------------------------------ one-time gifts

namespace {
// These texts are names in stored data. Changing one would leave earlier marks under the old name,
// and on the key path a gift already taken would read as not taken.
constexpr std::string_view kRateUsKey = "RateUsRewardDone";
constexpr std::string_view kTwitterKey = "TwitterUsRewardDone";
constexpr std::string_view kFacebookKey = "FacebookUsRewardDone";
constexpr std::string_view kInstagramKey = "InstagramUsRewardDone";
}  // namespace

// This and the three gift methods below differ only in key and member. Each gift keeps its own
// pair, so taking one has no effect on the others.
void PlayerPrefManager::GiftRateUsDone() {
    SaveFlagMember(kRateUsKey, &DataOnlineUser::rateUsRewardDone);
}
bool PlayerPrefManager::ReadGiftRateUsDone() const {
    return ReadFlagMember(kRateUsKey, &DataOnlineUser::rateUsRewardDone);
}
void PlayerPrefManager::GiftTwitterUsDone() {
    SaveFlagMember(kTwitterKey, &DataOnlineUser::twitterUsRewardDone);
}
bool PlayerPrefManager::ReadGiftTwitterUsDone() const {
    return ReadFlagMember(kTwitterKey, &DataOnlineUser::twitterUsRewardDone);
}
void PlayerPrefManager::GiftFacebookUsDone() {
    SaveFlagMember(kFacebookKey, &DataOnlineUser::facebookUsRewardDone);
}
bool PlayerPrefManager::ReadGiftFacebookUsDone() const {
    return ReadFlagMember(kFacebookKey, &DataOnlineUser::facebookUsRewardDone);
}
void PlayerPrefManager::GiftInstagramUsDone() {
    SaveFlagMember(kInstagramKey, &DataOnlineUser::instagramUsRewardDone);
}
bool PlayerPrefManager::ReadGiftInstagramUsDone() const {
    return ReadFlagMember(kInstagramKey, &DataOnlineUser::instagramUsRewardDone);
}

// ------------------------------------------------------------------ achievements

namespace {
// Completing a book and claiming its reward are separate marks with separate keys and lists.
// Setting one does not set the other, and neither setter checks the other's state.
std::string CompleteBookKey(int32_t book) {
    return fmt::format("Achievement_CompleteBook_{}", book);
}
std::string ClaimCompleteBookKey(int32_t book) {
    return fmt::format("Achievement_Claim_CompleteBook_{}", book);
}
constexpr std::string_view kPremiumOutfitKey = "Achievement_UnlockPremiumOutfit";
constexpr std::string_view kPremiumOutfitTierKey = "Achievement_Tier_UnlockPremiumOutfit";
constexpr std::string_view kPremiumChoiceKey = "Achievement_UnlockPremiumChoice";
constexpr std::string_view kPremiumChoiceTierKey = "Achievement_Tier_UnlockPremiumChoice";
constexpr std::string_view kNormalChoiceKey = "Achievement_UnlockNormalChoice";
constexpr std::string_view kNormalChoiceTierKey = "Achievement_Tier_UnlockNormalChoice";
// Tiers count from 1 while the unlock counters count from 0. Setters and readers share this
// constant, so on the key path an untouched tier reads 1 and its first advance stores 2.
constexpr int32_t kFirstTier = 1;

// The book achievements read the stored integer; the record answers 1 for a member.
int32_t ReadBookMark(const engine::PreferenceStore& prefs, bool useRecord,
                     const std::vector<int32_t>& list, const std::string& key, int32_t book) {
    // Membership is the whole answer on this path: a repeated ID still gives 1 and an absent one
    // 0. The key text is not used here, though callers have built it already.
    if (useRecord) return std::find(list.begin(), list.end(), book) != list.end() ? 1 : 0;
    // The number is handed on unchanged, so a stored value other than 1 reaches the caller, and a
    // missing key gives 0.
    return prefs.GetInt(key, 0);
}
}  // namespace

void PlayerPrefManager::SetAchievementCompleteBook(int32_t _bookID) {
    AddToKeyedSet(CompleteBookKey(_bookID), &DataOnlineUser::achievementCompleteBookList, _bookID);
}
int32_t PlayerPrefManager::ReadAchievementCompleteBook(int32_t _bookID) const {
    // The helper is a free function, so the store, the choice of source and the list are passed in
    // from the object.
    return ReadBookMark(Prefs(), UseRecord(), dataOnlineUser.achievementCompleteBookList,
                        CompleteBookKey(_bookID), _bookID);
}
void PlayerPrefManager::SetAchievementClaimCompleteBook(int32_t _bookID) {
    AddToKeyedSet(ClaimCompleteBookKey(_bookID), &DataOnlineUser::achievementClaimCompleteBookList,
                  _bookID);
}
int32_t PlayerPrefManager::ReadAchievementClaimCompleteBook(int32_t _bookID) const {
    return ReadBookMark(Prefs(), UseRecord(), dataOnlineUser.achievementClaimCompleteBookList,
                        ClaimCompleteBookKey(_bookID), _bookID);
}

// Each call adds one unlock, so it belongs at the moment of the unlock; calling it twice for the
// same outfit counts two.
void PlayerPrefManager::SetAchievementUnlockPremiumOutfit() {
    CountUp(kPremiumOutfitKey, &DataOnlineUser::achievementUnlockPremiumOutfit, 0);
}
int32_t PlayerPrefManager::ReadAchievementUnlockPremiumOutfit() const {
    return ReadIntMember(kPremiumOutfitKey, &DataOnlineUser::achievementUnlockPremiumOutfit, 0);
}
// Moves the tier on by one without comparing it to the unlock count. Whether the tier has been
// earned is for the caller to decide beforehand.
void PlayerPrefManager::SetAchievementNextTierUnlockPremiumOutfit() {
    CountUp(kPremiumOutfitTierKey, &DataOnlineUser::achievementTierUnlockPremiumOutfit, kFirstTier);
}
int32_t PlayerPrefManager::ReadAchievementNextTierUnlockPremiumOutfit() const {
    return ReadIntMember(kPremiumOutfitTierKey, &DataOnlineUser::achievementTierUnlockPremiumOutfit,
                         kFirstTier);
}
// Premium and normal choices have their own counters and tiers, built like the outfit pair. An
// unlock of one kind leaves the other kind's numbers alone.
void PlayerPrefManager::SetAchievementUnlockPremiumChoice() {
    CountUp(kPremiumChoiceKey, &DataOnlineUser::achievementUnlockPremiumChoice, 0);
}
int32_t PlayerPrefManager::ReadAchievementUnlockPremiumChoice() const {
    return ReadIntMember(kPremiumChoiceKey, &DataOnlineUser::achievementUnlockPremiumChoice, 0);
}
void PlayerPrefManager::SetAchievementNextTierUnlockPremiumChoice() {
    CountUp(kPremiumChoiceTierKey, &DataOnlineUser::achievementTierUnlockPremiumChoice, kFirstTier);
}
int32_t PlayerPrefManager::ReadAchievementNextTierUnlockPremiumChoice() const {
    return ReadIntMember(kPremiumChoiceTierKey, &DataOnlineUser::achievementTierUnlockPremiumChoice,
                         kFirstTier);
}
void PlayerPrefManager::SetAchievementUnlockNormalChoice() {
    CountUp(kNormalChoiceKey, &DataOnlineUser::achievementUnlockNormalChoice, 0);
}
int32_t PlayerPrefManager::ReadAchievementUnlockNormalChoice() const {
    return ReadIntMember(kNormalChoiceKey, &DataOnlineUser::achievementUnlockNormalChoice, 0);
}
void PlayerPrefManager::SetAchievementNextTierUnlockNormalChoice() {
    CountUp(kNormalChoiceTierKey, &DataOnlineUser::achievementTierUnlockNormalChoice, kFirstTier);
}
int32_t PlayerPrefManager::ReadAchievementNextTierUnlockNormalChoice() const {
    return ReadIntMember(kNormalChoiceTierKey, &DataOnlineUser::achievementTierUnlockNormalChoice,
                         kFirstTier);
}

// ------------------------------------------------------------------ profile

namespace {
constexpr std::string_view kProfileNameKey = "PlayerProfileName";
constexpr std::string_view kDefaultProfileName = "Player";
// The three reward keys join the book number directly to the prefix, without the underscore used
// by the achievement keys. That spelling is part of the stored data and has to stay as it is.
std::string ProfileCGRewardKey(int32_t book) {
    return fmt::format("ProfileCGRewardClaimed{}", book);
}
std::string ProfileItemRewardKey(int32_t book) {
    return fmt::format("ProfileItemRewardClaimed{}", book);
}
std::string ProfileLoverRewardKey(int32_t book) {
    return fmt::format("ProfileLoverRewardClaimed{}", book);
}
constexpr std::string_view kAvatarKey = "ProfileCurrentAvatar";
constexpr std::string_view kFrameKey = "ProfileCurrentFrame";
constexpr std::string_view kBannerKey = "ProfileCurrentBanner";
}  // namespace

// The name is stored as given: no trimming, length limit or check for empty text takes place here.
void PlayerPrefManager::SaveProfileName(std::string_view _name) {
    SaveTextMember(kProfileNameKey, _name, &DataOnlineUser::playerProfileName);
}
std::string PlayerPrefManager::ReadProfileName() const {
    // The default name stands in for a missing key only. An empty name that was saved, or an empty
    // member of the record in use, comes back empty.
    return ReadTextMember(kProfileNameKey, kDefaultProfileName, &DataOnlineUser::playerProfileName);
}

// The three reward kinds are claimed separately per book, each with its own key and list, so
// claiming one leaves the other two open.
void PlayerPrefManager::ClaimProfileCGReward(int32_t _bookID) {
    AddToKeyedSet(ProfileCGRewardKey(_bookID), &DataOnlineUser::profileCGRewardClaimedList,
                  _bookID);
}
bool PlayerPrefManager::ReadProfileCGRewardClaimed(int32_t _bookID) const {
    return ReadKeyedSet(ProfileCGRewardKey(_bookID), &DataOnlineUser::profileCGRewardClaimedList,
                        _bookID);
}
void PlayerPrefManager::ClaimProfileItemReward(int32_t _bookID) {
    AddToKeyedSet(ProfileItemRewardKey(_bookID), &DataOnlineUser::profileItemRewardClaimedList,
                  _bookID);
}
bool PlayerPrefManager::ReadProfileItemRewardClaimed(int32_t _bookID) const {
    return ReadKeyedSet(ProfileItemRewardKey(_bookID),
                        &DataOnlineUser::profileItemRewardClaimedList, _bookID);
}
void PlayerPrefManager::ClaimProfileLoverReward(int32_t _bookID) {
    AddToKeyedSet(ProfileLoverRewardKey(_bookID), &DataOnlineUser::profileLoverRewardClaimedList,
                  _bookID);
}
bool PlayerPrefManager::ReadProfileLoverRewardClaimed(int32_t _bookID) const {
    return ReadKeyedSet(ProfileLoverRewardKey(_bookID),
                        &DataOnlineUser::profileLoverRewardClaimedList, _bookID);
}

// Undoes both targets that the three claim methods hand to AddToKeyedSet, the keys and the
// record's lists. Clearing one side alone would leave the two disagreeing about the book.
void PlayerPrefManager::DebugClearProfileRewardClaim(int32_t _bookID) {
    Prefs().DeleteKey(ProfileCGRewardKey(_bookID));
    Prefs().DeleteKey(ProfileItemRewardKey(_bookID));
    Prefs().DeleteKey(ProfileLoverRewardKey(_bookID));
    // All three removals share one WriteRecord call, so the record is handed over once with the
    // whole change, not three times with part of it.
    WriteRecord([&](DataOnlineUser& d) {
        record::RemoveFromSet(d.profileCGRewardClaimedList, _bookID);
        record::RemoveFromSet(d.profileItemRewardClaimedList, _bookID);
        record::RemoveFromSet(d.profileLoverRewardClaimedList, _bookID);
    });
}

// Avatar, frame and banner are kept in the preference store only; none of them goes through
// WriteRecord or UseRecord(). The item name is not checked against any list of owned items.
void PlayerPrefManager::SetCurrentProfileAvatar(std::string_view _itemName) {
    Prefs().SetString(kAvatarKey, _itemName);
}
std::string PlayerPrefManager::ReadCurrentProfileAvatar() const {
    // A player who has not chosen yet gets this built-in item name, so the caller has a name to
    // show without a special case.
    return Prefs().GetString(kAvatarKey, "avatar1");
}
void PlayerPrefManager::SetCurrentProfileFrame(std::string_view _itemName) {
    Prefs().SetString(kFrameKey, _itemName);
}
std::string PlayerPrefManager::ReadCurrentProfileFrame() const {
    return Prefs().GetString(kFrameKey, "frame1");
}
void PlayerPrefManager::SetCurrentProfileBanner(std::string_view _itemName) {
    Prefs().SetString(kBannerKey, _itemName);
}
std::string PlayerPrefManager::ReadCurrentProfileBanner() const {
    return Prefs().GetString(kBannerKey, "banner1");
}
