#include "assets/AddressableAssetData.h"

#include <simdjson.h>

#include <algorithm>

#include "assets/AddressableManager.h"
#include "engine/core/Log.h"

namespace {

using DefinitionManager::Item;
using simdjson::SUCCESS;

std::optional<std::string> FirstNamed(const std::vector<std::string>& list, std::string_view name) {
    auto it = std::find(list.begin(), list.end(), name);
    if (it == list.end()) return std::nullopt;
    return *it;
}

int32_t IntOf(simdjson::dom::element e, std::string_view field, int32_t fallback = 0) {
    int64_t value = 0;
    if (e[field].get_int64().get(value) != SUCCESS) return fallback;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::string TextOf(simdjson::dom::element e, std::string_view field) {
    std::string_view text;
    return e[field].get_string().get(text) == SUCCESS ? std::string(text) : std::string();
}

std::vector<std::string> NamesOf(simdjson::dom::element root, std::string_view field) {
    std::vector<std::string> names;
    simdjson::dom::array list;
    if (root[field].get_array().get(list) != SUCCESS) return names;
    for (auto e : list) {
        std::string_view name;
        if (e.get_string().get(name) == SUCCESS) names.emplace_back(name);
    }
    return names;
}

// The mail's rewards; one of a kind the game does not know is left out.
std::vector<Item> RewardsOf(simdjson::dom::element mail, int32_t mailID, std::string_view file) {
    std::vector<Item> items;
    simdjson::dom::array list;
    if (mail["mailRewardList"].get_array().get(list) != SUCCESS) return items;
    for (auto e : list) {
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
        item.itemCount = IntOf(e, "itemCount");
        item.itemID = IntOf(e, "itemID");
        item.itemName = TextOf(e, "itemName");
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

AddressableAssetData::~AddressableAssetData() {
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

std::vector<MailboxManager::Mail> AddressableAssetData::ReadMailList() {
    AddressableAssetData* data = AddressableManager::assetData;
    return data ? data->mailList : std::vector<MailboxManager::Mail>{};
}

bool AddressableAssetData::Read(std::string_view json, std::string_view fileName,
                                std::string& error) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (auto e = parser.parse(json.data(), json.size()).get(root); e != SUCCESS) {
        error = fmt::format("{} is not valid JSON: {}", fileName, simdjson::error_message(e));
        return false;
    }
    if (!root.is_object()) {
        error = fmt::format("{} is not a data object", fileName);
        return false;
    }
    versionCode = TextOf(root, "versionCode");
    mailList.clear();
    simdjson::dom::array mails;
    if (root["mailList"].get_array().get(mails) == SUCCESS) {
        size_t index = 0;
        for (auto e : mails) {
            int64_t id = 0;
            if (e["mailID"].get_int64().get(id) != SUCCESS) {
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
