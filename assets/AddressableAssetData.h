#pragma once
// The remote data object: what the start-up downloads besides pictures and figures. It
// is authored in content/remote/data/AssetsPrefab.json and published under the key
// "AssetsPrefabKey":
//
//   {"versionCode": "1.1",
//    "mailList": [{"mailID": 1, "mailTarget": "all", "mailTitle": "Welcome!",
//                  "mailContent": "Line one\\nLine two",
//                  "mailRewardList": [{"itemType": "Gem", "itemCount": 50}],
//                  "yearLimit": 2030, "monthLimit": 12, "dayLimit": 31}],
//    "bgList": ["cafe"], "vfxList": ["rain"], "phoneIconList": ["mia"], "spineList": ["1"]}
//
// itemType is one of Gem, Key, Coin, TouchEffect, ProfileFrame, ProfileAvatar,
// ProfileBanner, Membership (with itemCount, and itemID or itemName where the kind
// needs them). The lists of pictures and figures name what the download brings.
//
// It lives on an object under the AddressableManager, which keeps it for the run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "rewards/MailboxManager.h"

class AddressableAssetData : public engine::Component {
  public:
    ~AddressableAssetData() override;

    std::string versionCode;  // major and minor in decimal, joined by "."
    std::vector<MailboxManager::Mail> mailList;
    std::vector<std::string> bgList;
    std::vector<std::string> vfxList;
    std::vector<std::string> phoneIconList;
    std::vector<std::string> spineList;

    // The first entry of the list equal to the name, or nothing.
    std::optional<std::string> ReadBG(std::string_view _name) const;
    std::optional<std::string> ReadVFX(std::string_view _name) const;
    std::optional<std::string> ReadPhoneIcon(std::string_view _name) const;
    std::optional<std::string> ReadSpineObj(std::string_view _name) const;
    const std::string& ReadVersionCode() const { return versionCode; }
    // The mails of the live data object; an empty list when there is none.
    static std::vector<MailboxManager::Mail> ReadMailList();

    // Fills the fields from the JSON text. False (with `error`) when it is not a data
    // object at all; bad parts of one (a mail without an ID, a reward of an unknown
    // kind) are left out, each with a warning, and the rest is kept.
    bool Read(std::string_view json, std::string_view fileName, std::string& error);
};
