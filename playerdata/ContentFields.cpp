/*
 * Turns the members of one JSON entry into typed values and gathers at most one problem text on
 * the way. The typed getters go through Member, which keeps an absent field apart from an
 * unreadable one: both leave the caller with the default, but only the second notes a problem. A
 * bad field does not stop the reading, so the caller reads what it needs and must then look at
 * `problem` before using the values, as ParseItem does.
 */
#include "playerdata/ContentFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace {

using DefinitionManager::Item;

constexpr double kLargestNumber = 1e6;

// Number and Range test with this before they narrow to float. The limit itself passes on both
// sides: 1000000 and -1000000 are accepted, 1000000.5 is not.
bool Sensible(double number) {
    return std::isfinite(number) && std::abs(number) <= kLargestNumber;
}

}  // namespace

bool ContentFields::Has(std::string_view key) const {
    return object[key].Exists();
}

// `read` has to return an optional, and Member returns that same type; the decltype only names it
// and calls nothing. An absent member and a refused one both come back empty, so a caller can tell
// them apart only by `problem`.
template <typename Read>
auto ContentFields::Member(std::string_view key, std::string_view what, Read read)
    -> decltype(read(engine::JsonValue())) {
    engine::JsonValue value = object[key];
    if (!value.Exists()) return std::nullopt;
    auto out = read(value);
    if (!out) Problem(key, what);
    return out;
}

std::string ContentFields::Text(std::string_view key, std::string_view fallback) {
    return std::string(
        Member(key, "a text", [](engine::JsonValue v) { return v.Text(); }).value_or(fallback));
}

int32_t ContentFields::Int(std::string_view key, int32_t fallback) {
    return Member(key, "a whole number", [](engine::JsonValue v) { return v.Int32(); })
        .value_or(fallback);
}

float ContentFields::Number(std::string_view key, float fallback) {
    auto number = Member(key, "a number", [](engine::JsonValue v) {
        std::optional<double> n = v.Number();
        // Emptying the optional makes Member treat the number as refused, so 2000000 is noted as a
        // problem and the fallback is returned.
        if (n && !Sensible(*n)) n.reset();
        return n;
    });
    return number ? static_cast<float>(*number) : fallback;
}

bool ContentFields::Bool(std::string_view key) {
    return Member(key, "true or false", [](engine::JsonValue v) { return v.Bool(); })
        .value_or(false);
}

void ContentFields::Range(std::string_view key, float& low, float& high) {
    // Equal bounds pass: [2, 2] sets both fields to 2, while [3, 2] is refused. The fields are
    // written only after the whole pair has passed, so a refused list changes neither.
    auto pair = Member(key, "two numbers, the lower first", [](engine::JsonValue v) {
        auto list = v.NumberList();
        if (!list || list->size() != 2 || !Sensible((*list)[0]) || !Sensible((*list)[1]) ||
            (*list)[0] > (*list)[1])
            return std::optional<std::vector<double>>();
        return list;
    });
    if (!pair) return;
    low = static_cast<float>((*pair)[0]);
    high = static_cast<float>((*pair)[1]);
}

void ContentFields::Colors(std::string_view key, engine::Color& from, engine::Color& to) {
    using Pair = std::pair<engine::Color, engine::Color>;
    auto pair = Member(key, "two colours like \"#F48FB1\" or \"#F48FB180\"",
                       [](engine::JsonValue v) -> std::optional<Pair> {
                           auto list = v.TextList();
                           if (!list || list->size() != 2) return std::nullopt;
                           // Both texts are parsed before `from` or `to` is written, so one bad
                           // colour leaves the two fields as they were.
                           auto a = ParseColor((*list)[0]);
                           auto b = ParseColor((*list)[1]);
                           if (!a || !b) return std::nullopt;
                           return Pair{*a, *b};
                       });
    if (!pair) return;
    from = pair->first;
    to = pair->second;
}

std::optional<engine::JsonArray> ContentFields::Array(std::string_view key) {
    return Member(key, "a list", [](engine::JsonValue v) { return v.Array(); });
}

std::optional<engine::JsonObject> ContentFields::Object(std::string_view key) {
    return Member(key, "an object", [](engine::JsonValue v) { return v.Object(); });
}

void ContentFields::Problem(std::string_view key, std::string_view what) {
    if (problem.empty()) problem = fmt::format("\"{}\" must be {}", key, what);
}

void ContentFields::Fail(std::string what) {
    // Shares its text with Problem, and the earlier call wins: in ParseItem an unreadable
    // itemCount is reported ahead of an unknown item type.
    if (problem.empty()) problem = std::move(what);
}

std::optional<engine::Color> ContentFields::ParseColor(std::string_view text) {
    // Seven characters are the '#' and six digits; nine add two digits for alpha.
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
    uint32_t value = 0;
    // from_chars stops at the first character that is no hex digit and still reports success, so
    // the end is compared too: "#12G456" would otherwise pass as 0x12. Eight digits just fill the
    // 32 bits, so the value cannot overflow.
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    float alpha = 1;
    if (text.size() == 9) {
        // The alpha is the lowest byte and is shifted out afterwards: "#F48FB180" gives 0x80,
        // which is 128 / 255 or about 0.5, and leaves 0xF48FB1 as the colour.
        alpha = static_cast<float>(value & 0xFF) / 255.0f;
        value >>= 8;
    }
    return engine::Color::FromHex(value, alpha);
}

std::optional<Item> ParseItem(engine::JsonValue value, std::string& problem) {
    std::optional<engine::JsonObject> object = value.Object();
    if (!object) {
        problem = "an item is not an object";
        return std::nullopt;
    }
    ContentFields f(*object);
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
    // Asked only when nothing has gone wrong so far. After an unknown type the item still has its
    // default itemType, and the message about a missing field would rest on that.
    if (f.problem.empty() && !DefinitionManager::GrantsSomething(item)) {
        // The result of MemberGrantedBy is the index, so these texts must stay in the order of its
        // values, and a value added there needs a text here.
        static constexpr std::string_view kNeeds[] = {"an itemCount of at least 1",
                                                      "an itemID of at least 1", "an itemName"};
        f.Fail(fmt::format("a {} item needs {}", type,
                           kNeeds[static_cast<size_t>(MemberGrantedBy(item.itemType))]));
    }
    // `problem` is written only on a refusal. On success the caller's string keeps what it held,
    // so the returned optional is the thing to test.
    if (!f.problem.empty()) {
        problem = f.problem;
        return std::nullopt;
    }
    return item;
}
