#include "playerdata/ContentFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace {

using DefinitionManager::Item;
using DefinitionManager::ItemType;

constexpr double kLargestNumber = 1e6;

bool Sensible(double number) {
    return std::isfinite(number) && std::abs(number) <= kLargestNumber;
}

}  // namespace

bool ContentFields::Has(std::string_view key) const {
    simdjson::dom::element value;
    return !object[key].get(value);
}

std::string ContentFields::Text(std::string_view key, std::string_view fallback) {
    simdjson::dom::element value;
    std::string_view text = fallback;
    if (object[key].get(value)) return std::string(fallback);
    if (value.get_string().get(text)) {
        Problem(key, "a text");
        return std::string(fallback);
    }
    return std::string(text);
}

int32_t ContentFields::Int(std::string_view key, int32_t fallback) {
    simdjson::dom::element value;
    int64_t number = fallback;
    if (object[key].get(value)) return fallback;
    if (value.get_int64().get(number) || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        Problem(key, "a whole number");
        return fallback;
    }
    return static_cast<int32_t>(number);
}

float ContentFields::Number(std::string_view key, float fallback) {
    simdjson::dom::element value;
    double number = fallback;
    if (object[key].get(value)) return fallback;
    if (value.get_double().get(number) || !Sensible(number)) {
        Problem(key, "a number");
        return fallback;
    }
    return static_cast<float>(number);
}

bool ContentFields::Bool(std::string_view key) {
    simdjson::dom::element value;
    bool flag = false;
    if (object[key].get(value)) return false;
    if (value.get_bool().get(flag)) Problem(key, "true or false");
    return flag;
}

void ContentFields::Range(std::string_view key, float& low, float& high) {
    simdjson::dom::element value;
    simdjson::dom::array list;
    if (object[key].get(value)) return;
    double a = 0, b = 0;
    if (value.get_array().get(list) || list.size() != 2 || list.at(0).get_double().get(a) ||
        list.at(1).get_double().get(b) || !Sensible(a) || !Sensible(b) || a > b) {
        Problem(key, "two numbers, the lower first");
        return;
    }
    low = static_cast<float>(a);
    high = static_cast<float>(b);
}

void ContentFields::Colors(std::string_view key, engine::Color& from, engine::Color& to) {
    simdjson::dom::element value;
    simdjson::dom::array list;
    if (object[key].get(value)) return;
    std::string_view a, b;
    std::optional<engine::Color> ca, cb;
    if (!value.get_array().get(list) && list.size() == 2 && !list.at(0).get_string().get(a) &&
        !list.at(1).get_string().get(b)) {
        ca = ParseColor(a);
        cb = ParseColor(b);
    }
    if (!ca || !cb) {
        Problem(key, "two colours like \"#F48FB1\" or \"#F48FB180\"");
        return;
    }
    from = *ca;
    to = *cb;
}

std::optional<simdjson::dom::array> ContentFields::Array(std::string_view key) {
    simdjson::dom::element value;
    simdjson::dom::array list;
    if (object[key].get(value)) return std::nullopt;
    if (value.get_array().get(list)) {
        Problem(key, "a list");
        return std::nullopt;
    }
    return list;
}

std::optional<simdjson::dom::object> ContentFields::Object(std::string_view key) {
    simdjson::dom::element value;
    simdjson::dom::object inner;
    if (object[key].get(value)) return std::nullopt;
    if (value.get_object().get(inner)) {
        Problem(key, "an object");
        return std::nullopt;
    }
    return inner;
}

void ContentFields::Problem(std::string_view key, std::string_view what) {
    if (problem.empty()) problem = fmt::format("\"{}\" must be {}", key, what);
}

void ContentFields::Fail(std::string what) {
    if (problem.empty()) problem = std::move(what);
}

std::optional<engine::Color> ContentFields::ParseColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    float alpha = 1;
    if (text.size() == 9) {
        alpha = static_cast<float>(value & 0xFF) / 255.0f;
        value >>= 8;
    }
    return engine::Color::FromHex(value, alpha);
}

std::optional<Item> ParseItem(simdjson::dom::element element, std::string& problem) {
    simdjson::dom::object object;
    if (element.get_object().get(object)) {
        problem = "an item is not an object";
        return std::nullopt;
    }
    ContentFields f(object);
    const std::string type = f.Text("itemType");
    Item item;
    item.itemCount = f.Int("itemCount");
    item.itemID = f.Int("itemID");
    item.itemName = f.Text("itemName");
    const auto known = DefinitionManager::ItemTypeFromName(type);
    if (!known)
        f.Fail(
            fmt::format("item type \"{}\" is not one of Gem, Key, Coin, TouchEffect, "
                        "ProfileFrame, ProfileAvatar, ProfileBanner, Membership",
                        type));
    else
        item.itemType = *known;
    if (f.problem.empty()) {
        switch (item.itemType) {
            case ItemType::Gem:
            case ItemType::Key:
            case ItemType::Coin:
            case ItemType::Membership:
                if (item.itemCount < 1)
                    f.Fail(fmt::format("a {} item needs an itemCount of at least 1", type));
                break;
            case ItemType::TouchEffect:
                if (item.itemID < 1) f.Fail("a TouchEffect item needs an itemID of at least 1");
                break;
            default:
                if (item.itemName.empty()) f.Fail(fmt::format("a {} item needs an itemName", type));
        }
    }
    if (!f.problem.empty()) {
        problem = f.problem;
        return std::nullopt;
    }
    return item;
}
