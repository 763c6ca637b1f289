/*
 * Turns the JSON text of the remote data object into the component's fields and answers lookups by
 * name in its lists. Read parses the text and fills the fields through small helpers that put a
 * default where a value is missing or does not read as the wanted type. The mails are served by a
 * static method, which finds the live object through AddressableManager::assetData. The destructor
 * clears that shared pointer if it still points at this object, so a later request for mails gets
 * an empty list instead of reading a destroyed object.
 */
#include "assets/AddressableAssetData.h"

#include <algorithm>

#include "assets/AddressableManager.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace {

using DefinitionManager::Item;
using engine::JsonValue;

// The match is exact, case included. The result is a copy of the entry, so it stays valid when
// Read fills the lists again.
std::optional<std::string> FirstNamed(const std::vector<std::string>& list, std::string_view name) {
    auto it = std::find(list.begin(), list.end(), name);
    if (it == list.end()) return std::nullopt;
    return *it;
}

int32_t IntOf(JsonValue e, std::string_view field, int32_t fallback = 0) {
    std::optional<int64_t> value = e[field].Int64();
    if (!value) return fallback;
    // Values outside 32 bits stop at the limit instead of wrapping: 3000000000 becomes 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(*value, INT32_MIN, INT32_MAX));
}

// Returns its own string, because the parsed document is local to Read and ends with it.
std::string TextOf(JsonValue e, std::string_view field) {
    return std::string(e[field].Text().value_or(""));
}

std::vector<std::string> NamesOf(JsonValue root, std::string_view field) {
    std::vector<std::string> names;
    std::optional<engine::JsonArray> list = root[field].Array();
    if (!list) return names;
    // Entries that are not text are skipped without a warning, and a missing list gives an empty
    // one.
    for (JsonValue e : *list)
        if (std::optional<std::string_view> name = e.Text()) names.emplace_back(*name);
    return names;
}

// The mail's rewards; one of a kind the game does not know is left out.
std::vector<Item> RewardsOf(JsonValue mail, int32_t mailID, std::string_view file) {
    std::vector<Item> items;
    std::optional<engine::JsonArray> list = mail["mailRewardList"].Array();
    if (!list) return items;
    for (JsonValue e : *list) {
        const std::string kind = TextOf(e, "itemType");
        const auto type = DefinitionManager::ItemTypeFromName(kind);
        if (!type) {
            engine::LogWarning(
                "AddressableAssetData: {}: mail {} has a reward of the unknown kind \"{}\"; it is "
                "left out",
                file, mailID, kind);
            continue;
        }
        Item item;
        item.itemType = *type;
        // A reward without a count or an ID is kept with 0 in that field.
        item.itemCount = IntOf(e, "itemCount");
        item.itemID = IntOf(e, "itemID");
        item.itemName = TextOf(e, "itemName");
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

AddressableAssetData::~AddressableAssetData() {
    // The comparison matters when another object has taken over the pointer: destroying the older
    // one must not clear the newer one's entry.
    if (AddressableManager::assetData == this) AddressableManager::assetData = nullptr;
}

std::optional<std::string> AddressableAssetData::ReadBG(std::string_view _name) const {
    return FirstNamed(bgList, _name);
}
std::optional<std::string> AddressableAssetData::ReadVFX(std::string_view _name) const {
    return FirstNamed(vfxList, _name);
}
std::optional<std::string> AddressableAssetData::ReadPhoneIcon(std::string_view _name) const {
    return FirstNamed(phoneIconList, _name);
}
std::optional<std::string> AddressableAssetData::ReadSpineObj(std::string_view _name) const {
    return FirstNamed(spineList, _name);
}

// Returns a copy of the list, so a caller can change it without touching the data object.
std::vector<MailboxManager::Mail> AddressableAssetData::ReadMailList() {
    AddressableAssetData* data = AddressableManager::assetData;
    return data ? data->mailList : std::vector<MailboxManager::Mail>{};
}

bool AddressableAssetData::Read(std::string_view json, std::string_view fileName,
                                std::string& error) {
    // Both checks that can fail come before the first field is written, so after a false result
    // the fields hold what they held before.
    engine::JsonDocument document;
    if (!document.Parse(json)) {
        error = fmt::format("{} is not valid JSON: {}", fileName, document.Error());
        return false;
    }
    const JsonValue root = document.Root();
    // Text can be valid JSON and still be refused here, for example a bare list such as [1, 2].
    if (!root.Object()) {
        error = fmt::format("{} is not a data object", fileName);
        return false;
    }
    versionCode = TextOf(root, "versionCode");
    // Mails are appended one by one, so those of an earlier Read must go first; the name lists
    // below are replaced by assignment.
    mailList.clear();
    if (std::optional<engine::JsonArray> mails = root["mailList"].Array()) {
        size_t index = 0;
        for (JsonValue e : *mails) {
            // Tested before IntOf is used, since IntOf would turn a missing ID into 0, which looks
            // like a real one.
            if (!e["mailID"].Int64()) {
                // The index counts list entries from 0, skipped ones included, so a third entry
                // without an ID is reported as mail 2.
                engine::LogWarning(
                    "AddressableAssetData: {}: mail {} has no mailID; it is left out", fileName,
                    index++);
                continue;
            }
            ++index;
            MailboxManager::Mail mail;
            mail.mailID = IntOf(e, "mailID");
            mail.mailTarget = TextOf(e, "mailTarget");
            mail.mailTitle = TextOf(e, "mailTitle");
            mail.mailContent = TextOf(e, "mailContent");
            // The ID is already set at this point because the warnings about rewards name it.
            mail.mailRewardList = RewardsOf(e, mail.mailID, fileName);
            mail.yearLimit = IntOf(e, "yearLimit");
            mail.monthLimit = IntOf(e, "monthLimit");
            mail.dayLimit = IntOf(e, "dayLimit");
            mailList.push_back(std::move(mail));
        }
    }
    bgList = NamesOf(root, "bgList");
    vfxList = NamesOf(root, "vfxList");
    phoneIconList = NamesOf(root, "phoneIconList");
    spineList = NamesOf(root, "spineList");
    return true;
}
