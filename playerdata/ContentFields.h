#pragma once
// Reading the game's authored lists (products, rewards, the profile's catalogues) from
// their JSON files: the fields of one entry with their defaults, and the one way an
// Item is written in them.
#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Geometry.h"
#include "playerdata/DefinitionManager.h"

// The fields of one entry. An absent field reads as its default; the first field of
// the wrong kind becomes the entry's `problem` ("\"gemCost\" must be a whole number"),
// which the caller reports with the entry.
class ContentFields {
  public:
    explicit ContentFields(simdjson::dom::object o) : object(o) {}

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
    std::optional<simdjson::dom::array> Array(std::string_view key);
    std::optional<simdjson::dom::object> Object(std::string_view key);

    void Problem(std::string_view key, std::string_view what);
    void Fail(std::string what);

    static std::optional<engine::Color> ParseColor(std::string_view text);

    std::string problem;

  private:
    simdjson::dom::object object;
};

// An item as the lists write it: {"itemType": "Gem", "itemCount": 20}, with "itemID"
// for a TouchEffect and "itemName" for ProfileFrame, ProfileAvatar and ProfileBanner.
// nullopt, with `problem` set, when the type is unknown or a field it needs is missing.
std::optional<DefinitionManager::Item> ParseItem(simdjson::dom::element element,
                                                 std::string& problem);
