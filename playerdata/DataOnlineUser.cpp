/*
 * Converts the whole player record to JSON text and back by walking its members with templates.
 * Write and Read choose a branch by the type of the value and call themselves for list elements
 * and record members; for a record they get the members from the Fields overload of its type. Read
 * also carries a path along, so an error deep inside can be placed. A new record type needs its
 * own Fields overload, and nothing else here has to change for it.
 */
#include "playerdata/DataOnlineUser.h"

#include <concepts>
#include <type_traits>

#include "engine/core/JsonReader.h"
#include "playerdata/JsonWriter.h"

namespace {

// Each record's members are listed once, in file order; the writer and the reader
// both walk these lists, so the two can never disagree on a name or an order.
template <typename S, typename T>
concept Of = std::same_as<std::remove_const_t<S>, T>;

// S is deduced as const when Write passes its record and as plain when Read does; Of strips the
// const, so one list serves both. The visitor gets each name with a reference to the member, which
// Write reads from and Read fills.
template <Of<StoryPlayerNameStruct> S, typename V>
void Fields(S& s, V&& v) {
    // The quoted names are the keys in the saved text. If one is renamed, Read finds no such
    // member in an existing save and keeps the default, without an error.
    v("bookID", s.bookID);
    v("playerName", s.playerName);
}
template <Of<StoryPlayerOutfitStruct> S, typename V>
void Fields(S& s, V&& v) {
    // The order here fixes only the order of the written text. Read looks members up by name, so a
    // save that holds them in another order reads the same.
    v("bookID", s.bookID);
    v("bindingTag", s.bindingTag);
    v("outfitName", s.outfitName);
}
template <Of<StoryPlayerSkinStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("skinPrefix", s.skinPrefix);
}
template <Of<StoryPurchasedChoiceStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("chapterID", s.chapterID);
    v("choiceTag", s.choiceTag);
}
template <Of<StoryPurchasedOutfitStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("chapterID", s.chapterID);
    v("outfitTag", s.outfitTag);
}
template <Of<StoryFlagStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("flagName", s.flagName);
    v("flagValue", s.flagValue);
}
template <Of<StoryCharacterNameBindingStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("characterNameBinding", s.characterNameBinding);
    v("characterName", s.characterName);
}
template <Of<StoryContentTagStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("contentTagBinding", s.contentTagBinding);
    v("content", s.content);
}
template <Of<StoryAffectionStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("chapterID", s.chapterID);
    v("characterName", s.characterName);
    v("affectionValue", s.affectionValue);
}
template <Of<StoryHighestAffectionStruct> S, typename V>
void Fields(S& s, V&& v) {
    // Unlike StoryAffectionStruct this has no chapterID, so a saved entry names only the book and
    // the character.
    v("bookID", s.bookID);
    v("characterName", s.characterName);
    v("affectionValue", s.affectionValue);
}
template <Of<StoryPurchasedBookChapterStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("chapterID", s.chapterID);
}
template <Of<StoryChapterProgressStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("chapterID", s.chapterID);
    v("progress", s.progress);
}
template <Of<StoryBookProgressStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("bookProgress", s.bookProgress);
}
template <Of<StoryCompleteStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("chapterID", s.chapterID);
}
// The members are the same as those of StoryCompleteStruct, but Of compares the type itself and
// not its shape, so the overload cannot be shared.
template <Of<StoryADCompleteStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("chapterID", s.chapterID);
}
template <Of<StoryCGStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("cgName", s.cgName);
}
template <Of<StoryItemStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("itemName", s.itemName);
}
template <Of<SystemRewardStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("bookID", s.bookID);
    v("chapterID", s.chapterID);
    v("itemID", s.itemID);
}
template <Of<IAPPurchaseRecordStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("productID", s.productID);
    v("purchaseTime", s.purchaseTime);
}
template <Of<DailyMissionStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("missionID", s.missionID);
    v("progress", s.progress);
    v("claimed", s.claimed);
}
template <Of<CoinExchangeStruct> S, typename V>
void Fields(S& s, V&& v) {
    v("itemID", s.itemID);
    v("coinExchangeLastResetTime", s.coinExchangeLastResetTime);
    v("coinExchangePurchaseLeft", s.coinExchangePurchaseLeft);
}
// The outermost record is listed like the others, which lets a single call of Write or Read cover
// the whole save. Its lists of records lead on to the overloads above.
template <Of<DataOnlineUser> S, typename V>
void Fields(S& d, V&& v) {
    v("storyPlayerNameList", d.storyPlayerNameList);
    v("storyPlayerOutfitList", d.storyPlayerOutfitList);
    v("storyPlayerSkinList", d.storyPlayerSkinList);
    v("storyRPlayerSkinBookIDList", d.storyRPlayerSkinBookIDList);
    v("storyPurchasedChoiceList", d.storyPurchasedChoiceList);
    v("storyPurchasedOutfitList", d.storyPurchasedOutfitList);
    v("storyFlagList", d.storyFlagList);
    v("storyCharacterNameBindingList", d.storyCharacterNameBindingList);
    v("storyContentTagList", d.storyContentTagList);
    v("storyAffectionList", d.storyAffectionList);
    v("storyHighestAffectionList", d.storyHighestAffectionList);
    v("storyPurchasedBookChapterList", d.storyPurchasedBookChapterList);
    v("storyChapterProgressList", d.storyChapterProgressList);
    v("storyBookProgressList", d.storyBookProgressList);
    v("storyCompleteList", d.storyCompleteList);
    v("storyADCompleteList", d.storyADCompleteList);
    v("storyCGList", d.storyCGList);
    v("storyItemList", d.storyItemList);
    v("systemRewardList", d.systemRewardList);
    v("userID", d.userID);
    v("iapPurchaseRecordList", d.iapPurchaseRecordList);
    v("membershipExpireDate", d.membershipExpireDate);
    v("membershipRewardLastObtainDate", d.membershipRewardLastObtainDate);
    v("playerGem", d.playerGem);
    v("playerKey", d.playerKey);
    v("playerCoin", d.playerCoin);
    v("claimedMailIDList", d.claimedMailIDList);
    v("dailyLoginRewardLastObtainDateNumber", d.dailyLoginRewardLastObtainDateNumber);
    v("dailyLoginRewardLastObtainTime", d.dailyLoginRewardLastObtainTime);
    v("dailyMissionLastResetTime", d.dailyMissionLastResetTime);
    v("dailyMissionList", d.dailyMissionList);
    v("unlockedTouchEffectList", d.unlockedTouchEffectList);
    v("rateUsRewardDone", d.rateUsRewardDone);
    v("twitterUsRewardDone", d.twitterUsRewardDone);
    v("facebookUsRewardDone", d.facebookUsRewardDone);
    v("instagramUsRewardDone", d.instagramUsRewardDone);
    v("gemADLastTime", d.gemADLastTime);
    v("keyADLastTime", d.keyADLastTime);
    v("achievementCompleteBookList", d.achievementCompleteBookList);
    v("achievementClaimCompleteBookList", d.achievementClaimCompleteBookList);
    v("achievementUnlockPremiumOutfit", d.achievementUnlockPremiumOutfit);
    v("achievementTierUnlockPremiumOutfit", d.achievementTierUnlockPremiumOutfit);
    v("achievementUnlockPremiumChoice", d.achievementUnlockPremiumChoice);
    v("achievementTierUnlockPremiumChoice", d.achievementTierUnlockPremiumChoice);
    v("achievementUnlockNormalChoice", d.achievementUnlockNormalChoice);
    v("achievementTierUnlockNormalChoice", d.achievementTierUnlockNormalChoice);
    v("playerProfileName", d.playerProfileName);
    v("profileCGRewardClaimedList", d.profileCGRewardClaimedList);
    v("profileItemRewardClaimedList", d.profileItemRewardClaimedList);
    v("profileLoverRewardClaimedList", d.profileLoverRewardClaimedList);
    v("profileShopItemUnlockedList", d.profileShopItemUnlockedList);
    // A member added to DataOnlineUser must be added to this list too. One left out still
    // compiles, but it is not written and has its default again after the next load.
    v("coinExchangeList", d.coinExchangeList);
}

// Tells lists from records. Both are class types, and without this test a vector would fall
// through to the record branch, where no Fields overload takes it.
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

// --- writing ------------------------------------------------------------------------

template <typename T>
void Write(JsonWriter& w, const T& value) {
    // The branch is chosen at compile time and the others are dropped for this T; with a plain
    // `if`, w.Bool would have to compile for a vector as well. The integer test is for int32_t
    // exactly, so an int64_t or a float member would end in the record branch and fail to compile
    // for want of a Fields overload.
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(value);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        w.Int(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(value);
    } else if constexpr (IsVector<T>::value) {
        w.BeginArray();
        // An empty list still gets its key and an array with nothing in it, and reads back as an
        // empty list.
        for (const auto& element : value) Write(w, element);
        w.EndArray();
    } else {
        w.BeginObject();
        // The lambda is generic because the members differ in type: each call picks the Write for
        // that member, and a list of records comes back to this branch once for each element.
        Fields(value, [&](std::string_view name, const auto& member) {
            w.Key(name);
            Write(w, member);
        });
        w.EndObject();
    }
}

// --- reading ------------------------------------------------------------------------

// Reads one value into `out`; false with `error` naming the path when the type is wrong.
template <typename T>
bool Read(engine::JsonValue e, T& out, const std::string& path, std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
        auto v = e.Bool();
        if (!v) {
            error = path + " should be true or false";
            return false;
        }
        out = *v;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        // A number that does not fit fails the whole read. It is not held at the limit, as
        // DataInventory does with a sum.
        auto v = e.Int32();
        if (!v) {
            error = path + " should be a 32-bit integer";
            return false;
        }
        out = *v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (e.IsNull()) {  // a missing text may have been written as null by other tools
            out.clear();
            return true;
        }
        auto v = e.Text();
        if (!v) {
            error = path + " should be a text";
            return false;
        }
        // Copied into a string of its own, because the record outlives the JSON document, which
        // ParseDataOnlineUser destroys when it returns.
        out = std::string(*v);
    } else if constexpr (IsVector<T>::value) {
        auto array = e.Array();
        if (!array) {
            error = path + " should be an array";
            return false;
        }
        // The saved list replaces what `out` held and is not appended to it, so default entries do
        // not mix with saved ones.
        out.clear();
        size_t index = 0;
        for (engine::JsonValue item : *array) {
            // Each element starts from a fresh value. If one were reused, a member absent from the
            // second element would keep what the first had put there.
            typename T::value_type value{};
            // The first bad element ends the read, with its index from 0 in the path. `out` then
            // holds just the elements before it, so after a false return its content must not be
            // used.
            if (!Read(item, value, engine::JsonIndexPath(path, index), error)) return false;
            out.push_back(std::move(value));
            ++index;
        }
    } else {
        auto object = e.Object();
        if (!object) {
            // The root is read with an empty path, which would leave the message without a
            // subject, so it gets a name here.
            error = (path.empty() ? std::string("the save record") : path) + " should be an object";
            return false;
        }
        // Fields cannot be stopped halfway, so after a failure the remaining calls return at once
        // on this flag. Without that, a later member that reads well would set `ok` back to true
        // and hide the error.
        bool ok = true;
        Fields(out, [&](std::string_view name, auto& member) {
            if (!ok) return;
            // The lookup goes by the listed names, so a member that is in the save but not in the
            // list is passed over without an error, and is missing from the text written next.
            engine::JsonValue field = (*object)[name];
            if (!field.Exists()) return;  // absent: keep the default
            // The path grows by one name per level, so the message points at the nested member and
            // not merely at the list that holds it.
            ok = Read(field, member, engine::JsonMemberPath(path, name), error);
        });
        return ok;
    }
    return true;
}

}  // namespace

std::string SerializeDataOnlineUser(const DataOnlineUser& record) {
    JsonWriter w;
    Write(w, record);
    return w.Text();
}

std::optional<DataOnlineUser> ParseDataOnlineUser(std::string_view json, std::string& error) {
    engine::JsonDocument document;
    // `error` serves two kinds of failure: text that does not parse at all is reported here in the
    // parser's words, and a value of the wrong type below with its path.
    if (!document.Parse(json)) {
        error = document.Error();
        return std::nullopt;
    }
    // Filled locally and handed out only when the whole read succeeds: a wrong type in the last
    // list discards all the members read before it, so the caller gets a full record or none.
    // Members absent from the save keep the defaults this object starts with.
    DataOnlineUser record;
    if (!Read(document.Root(), record, "", error)) return std::nullopt;
    return record;
}
