#include "engine/platform/AdControls.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/StdCompat.h"

namespace engine {

namespace {

constexpr double kMaxSeconds = 3600;
constexpr int kMaxCount = 1'000'000;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The line split leaves a "\r" at the end of each line of a CRLF file; dropping it here keeps
    // it out of the value.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<double> ReadSeconds(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so "1.5s" reads 1.5 with end at the
    // "s" and is refused. It also accepts "nan", which passes both range comparisons; isfinite
    // catches it.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0 ||
        v > kMaxSeconds)
        return std::nullopt;
    return v;
}

std::optional<int> ReadCount(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number too large for int comes back as an error code, not a wrapped value, so it is
    // refused like any other bad count.
    if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > kMaxCount)
        return std::nullopt;
    return v;
}

// Applies one "name = value" setting; the reason when it does not read.
std::optional<std::string> Apply(std::string_view name, std::string_view value,
                                 AdControls& controls) {
    // In these two lambdas nullopt means success, the reverse of ReadSeconds and ReadCount; out is
    // written only then.
    auto seconds = [&](double& out) -> std::optional<std::string> {
        auto v = ReadSeconds(value);
        if (!v)
            return fmt::format("{} takes seconds from 0 to {}, not \"{}\"", name, kMaxSeconds,
                               value);
        out = *v;
        return std::nullopt;
    };
    auto count = [&](std::string_view text, int& out) -> std::optional<std::string> {
        auto v = ReadCount(text);
        if (!v)
            return fmt::format("{} takes a count from 0 to {}, not \"{}\"", name, kMaxCount, text);
        out = *v;
        return std::nullopt;
    };
    if (name == "start_seconds") return seconds(controls.ads.startSeconds);
    if (name == "load_seconds") return seconds(controls.ads.loadSeconds);
    if (name == "ad_seconds") return seconds(controls.ads.adSeconds);
    if (name == "fail_shows") return count(value, controls.ads.failShows);
    if (name == "fail_consent_updates") return count(value, controls.consent.failUpdates);
    if (name == "fail_loads") {
        // The value arrives trimmed, so the first blank ends the count: "3 network" gives "3" and
        // "network". With no blank, substr takes the whole value and kind stays empty.
        const size_t space = value.find_first_of(" \t");
        std::string_view number = Trim(value.substr(0, space));
        std::string_view kind =
            space == std::string_view::npos ? std::string_view{} : Trim(value.substr(space));
        AdErrorCode code = AdErrorCode::NoFill;
        if (kind == "network")
            code = AdErrorCode::NetworkError;
        else if (!kind.empty() && kind != "no-fill")
            return fmt::format("fail_loads takes no-fill or network after the count, not \"{}\"",
                               kind);
        // The count goes to a local first, so the number and its error code change together or not
        // at all.
        int n = 0;
        if (auto problem = count(number, n)) return problem;
        controls.ads.failLoads = n;
        controls.ads.failLoadCode = code;
        return std::nullopt;
    }
    if (name == "consent_region") {
        if (value == "eea")
            controls.consent.region = DebugGeography::EEA;
        else if (value == "elsewhere")
            controls.consent.region = DebugGeography::NotEEA;
        else
            return fmt::format("consent_region is eea or elsewhere, not \"{}\"", value);
        return std::nullopt;
    }
    return fmt::format("unknown setting \"{}\"", name);
}

}  // namespace

void ReadAdControls(std::string_view text, AdControls& controls,
                    std::vector<std::string>& problems) {
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The rest of the text is taken before any continue, so each pass moves forward; a last
        // line without a newline leaves it empty and ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        // Only the first "=" splits the line; a second one stays in the value.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problems.push_back(
                fmt::format("line {}: expected \"name = value\", found \"{}\"", lineNumber, line));
            continue;
        }
        if (auto problem = Apply(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), controls))
            problems.push_back(fmt::format("line {}: {}", lineNumber, *problem));
    }
}

void ReadConsentEnvironment(ConsentServiceStandIn::Options& options, std::string& problem) {
    const char* value = std::getenv("STORYGAME_CONSENT");
    if (!value || !*value) return;
    const std::string_view v = value;
    if (v == "accepted")
        options.earlierAnswer = ConsentChoice{true, true};
    else if (v == "declined")
        options.earlierAnswer = ConsentChoice{false, false};
    else if (v != "ask")
        problem = fmt::format("STORYGAME_CONSENT is accepted, declined or ask, not \"{}\"", v);
}

}  // namespace engine
