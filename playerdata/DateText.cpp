#include "playerdata/DateText.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

using namespace std::chrono;

// FAnySpace is "F" with every space of its pattern an ordinary one, for reading texts
// whose spaces were written differently (see ParseDateF).
enum class Style { F, FAnySpace, G, Pattern };

icu::UnicodeString Unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// No-break and narrow no-break spaces become ordinary ones. Cultures write them in
// their patterns (before "AM", before "г."), older ICU wrote ordinary spaces there,
// and a text typed by hand has whatever the keyboard gave.
icu::UnicodeString OrdinarySpaces(icu::UnicodeString text) {
    text.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x00A0)), " ");
    text.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x202F)), " ");
    return text;
}

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::UnicodeString PatternOf(const icu::DateFormat* format) {
    icu::UnicodeString pattern;
    if (auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format))
        simple->toPattern(pattern);
    return pattern;
}

// The culture's date pattern and time pattern joined by a space, the way the phone's
// "F" and "g" patterns are made (ICU's own date-time glue adds words like "at").
icu::UnicodeString JoinedPattern(Style style, const icu::Locale& locale) {
    auto dateStyle = style == Style::F ? icu::DateFormat::kFull : icu::DateFormat::kShort;
    // Medium is ICU's time to the second without a zone name: the phone's long time.
    auto timeStyle = style == Style::F ? icu::DateFormat::kMedium : icu::DateFormat::kShort;
    std::unique_ptr<icu::DateFormat> date(icu::DateFormat::createDateInstance(dateStyle, locale));
    std::unique_ptr<icu::DateFormat> time(icu::DateFormat::createTimeInstance(timeStyle, locale));
    icu::UnicodeString datePattern = PatternOf(date.get());
    icu::UnicodeString timePattern = PatternOf(time.get());
    if (datePattern.isEmpty() || timePattern.isEmpty()) return "EEEE, d MMMM y HH:mm:ss";
    return datePattern + " " + timePattern;
}

icu::UnicodeString PatternFor(Style style, std::string_view pattern, const icu::Locale& locale) {
    switch (style) {
        case Style::Pattern:
            return Unicode(pattern);
        case Style::FAnySpace:
            return OrdinarySpaces(JoinedPattern(Style::F, locale));
        case Style::F:
        case Style::G:
            break;
    }
    return JoinedPattern(style, locale);
}

// Building a formatter costs far more than using one, and the same few cultures are
// asked again and again, so they are kept (per thread: ICU formatters are not shared).
const icu::SimpleDateFormat* Formatter(Style style, std::string_view pattern,
                                       std::string_view locale, std::string_view zone) {
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::SimpleDateFormat>> cache;
    std::string key = std::to_string(static_cast<int>(style)) + '|' + std::string(pattern) + '|' +
                      std::string(locale) + '|' + std::string(zone);
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    if (cache.size() > 64) cache.clear();

    icu::Locale icuLocale(std::string(locale).c_str());
    icu::UnicodeString fullPattern = PatternFor(style, pattern, icuLocale);
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(fullPattern, icuLocale, status);
    if (U_FAILURE(status)) return nullptr;
    // An unknown zone id gives ICU's "unknown" zone, which reads as UTC.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(Unicode(zone)));
    format->setLenient(false);
    return cache.emplace(std::move(key), std::move(format)).first->second.get();
}

UDate ToUDate(DateTimePoint t) {
    return static_cast<UDate>(floor<seconds>(t).time_since_epoch().count()) * 1000.0;
}

// system_clock counts nanoseconds in 64 bits: about 292 years either side of 1970.
constexpr double kLimitMs = 9.2e12;

std::optional<DateTimePoint> FromUDate(UDate ms) {
    if (!std::isfinite(ms) || std::fabs(ms) > kLimitMs) return std::nullopt;
    return DateTimePoint{duration_cast<system_clock::duration>(
        milliseconds{static_cast<int64_t>(std::llround(ms))})};
}

std::string Format(Style style, std::string_view pattern, DateTimePoint t, std::string_view locale,
                   std::string_view zone) {
    const icu::SimpleDateFormat* format = Formatter(style, pattern, locale, zone);
    if (!format) return {};
    icu::UnicodeString out;
    format->format(ToUDate(t), out);
    return Utf8(out);
}

}  // namespace

std::string FormatDateF(DateTimePoint t, std::string_view locale, std::string_view zone) {
    return Format(Style::F, {}, t, locale, zone);
}

std::string FormatDateG(DateTimePoint t, std::string_view locale, std::string_view zone) {
    return Format(Style::G, {}, t, locale, zone);
}

std::string FormatDatePattern(DateTimePoint t, std::string_view pattern, std::string_view locale,
                              std::string_view zone) {
    return Format(Style::Pattern, pattern, t, locale, zone);
}

namespace {

std::optional<UDate> ParseWhole(Style style, const icu::UnicodeString& input,
                                std::string_view locale, std::string_view zone) {
    const icu::SimpleDateFormat* format = Formatter(style, {}, locale, zone);
    if (!format) return std::nullopt;
    icu::ParsePosition position(0);
    UDate ms = format->parse(input, position);
    // Strict fields, and nothing may be left over: a text of another culture must not
    // half-read as a wrong date.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return ms;
}

}  // namespace

std::optional<DateTimePoint> ParseDateF(std::string_view text, std::string_view locale,
                                        std::string_view zone) {
    if (text.empty()) return std::nullopt;
    const icu::UnicodeString input = Unicode(text);
    // The culture's own text first: a name of a month or a day period may itself hold
    // a no-break space, which the second reading would no longer match.
    std::optional<UDate> ms = ParseWhole(Style::F, input, locale, zone);
    if (!ms) ms = ParseWhole(Style::FAnySpace, OrdinarySpaces(input), locale, zone);
    if (!ms) return std::nullopt;
    return FromUDate(*ms);
}

std::string FormatIsoUtc(DateTimePoint t) {
    auto secs = floor<seconds>(t);
    auto day = floor<days>(secs);
    year_month_day date{day};
    hh_mm_ss time{secs - day};
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return out;
}

std::optional<DateTimePoint> ParseIsoUtc(std::string_view text) {
    if (text.size() != 20) return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    std::string copy(text);
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) !=
            7 ||
        tail != 'Z')
        return std::nullopt;
    year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0 || y < 1700 ||
        y > 2260)
        return std::nullopt;
    return DateTimePoint{sys_days{date} + hours{h} + minutes{mi} + seconds{s}};
}
