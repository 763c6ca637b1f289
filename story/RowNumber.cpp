/*
 * Turns a row's text field into a number or nothing, using from_chars so the result does not
 * depend on the locale. The Parse functions judge silently; the Read functions call them and log
 * the failing row, and ReadRowPrice then brings the result to 0 or more.
 */
#include "story/RowNumber.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/StdCompat.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // A carriage return is cut only at this end, where a line ending can leave one.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<int> ParseRowInt(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus but no plus, so one plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12.5" stops at the point and 3000000000 overflows an int: both give nothing.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseRowFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which the finite check turns away.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ReadRowInt(const CommandLine& row, std::string_view text, std::string_view who) {
    auto value = ParseRowInt(text);
    if (!value)
        engine::LogWarning("{}: row {} ({}): \"{}\" is not a number", who, row.id, row.command,
                           text);
    return value;
}

int ReadRowPrice(const CommandLine& row, std::string_view text, std::string_view who) {
    // A field that does not parse has been warned about by now and becomes 0, so it returns below
    // without a second warning.
    const int price = ReadRowInt(row, text, who).value_or(0);
    if (price >= 0) return price;
    engine::LogWarning("{}: row {} ({}): price \"{}\" is below 0, the option is free", who, row.id,
                       row.command, text);
    return 0;
}

std::optional<float> ReadRowFloat(const CommandLine& row, std::string_view text,
                                  std::string_view who) {
    auto value = ParseRowFloat(text);
    if (!value)
        engine::LogWarning("{}: row {} ({}): \"{}\" is not a number", who, row.id, row.command,
                           text);
    return value;
}
