#pragma once
// Reading the game's authored lists (products, rewards, the profile's catalogues) from
// their JSON files: the fields of one entry with their defaults, and the one way an
// Item is written in them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/JsonReader.h"
#include "engine/ui/Geometry.h"
#include "playerdata/DefinitionManager.h"

// The fields of one entry. An absent field reads as its default; the first field of
// the wrong kind becomes the entry's `problem` ("\"gemCost\" must be a whole number"),
// which the caller reports with the entry.
class ContentFields {
  public:
    explicit ContentFields(engine::JsonObject o) : object(o) {}

    bool Has(std::string_view key) const;
    std::string Text(std::string_view key, std::string_view fallback = "");
    // A whole number that fits 32 bits.
    int32_t Int(std::string_view key, int32_t fallback = 0);
    // A finite number of at most a million either way.
    float Number(std::string_view key, float fallback);
    bool Bool(std::string_view key);
    // Two numbers [low, high], low not above high; the fields keep their values when
    // it is absent.
    void Range(std::string_view key, float& low, float& high);
    // Two colours ["#RRGGBB", "#RRGGBBAA"]; likewise.
    void Colors(std::string_view key, engine::Color& from, engine::Color& to);
    std::optional<engine::JsonArray> Array(std::string_view key);
    std::optional<engine::JsonObject> Object(std::string_view key);

    void Problem(std::string_view key, std::string_view what);
    void Fail(std::string what);

    static std::optional<engine::Color> ParseColor(std::string_view text);

    std::string problem;

  private:
    // The member `key` as `read` takes it; nullopt when it is absent, and when `read`
    // refuses it, which is noted as the problem that it must be `what`.
    template <typename Read>
    auto Member(std::string_view key, std::string_view what, Read read)
        -> decltype(read(engine::JsonValue()));

    engine::JsonObject object;
};

// An item as the lists write it: {"itemType": "Gem", "itemCount": 20}, with "itemID"
// for a TouchEffect and "itemName" for ProfileFrame, ProfileAvatar and ProfileBanner.
// nullopt, with `problem` set, when the type is unknown or a field it needs is missing.
std::optional<DefinitionManager::Item> ParseItem(engine::JsonValue value, std::string& problem);
