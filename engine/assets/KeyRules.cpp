/*
 * Parses a JSON list into key rules and applies one rule to a file path to produce a name and
 * keys. ParseKeyRules hands each element to ReadRule, which copies the fields and then checks the
 * placeholders of the name and keys against the wildcards and "values" tables. ApplyRule matches
 * the path, takes the captures from that match, and fills the placeholders from captures, path
 * parts and tables. It indexes captures and tables directly, so it relies on rules that went
 * through that check. Errors travel up as text through an `error` reference, and only
 * ParseKeyRules logs.
 */
#include "engine/assets/KeyRules.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool MatchFrom(std::string_view p, std::string_view s, std::vector<std::string>& caps) {
    while (!p.empty()) {
        if (p.starts_with("**")) {
            const bool folders = p.starts_with("**/");
            std::string_view rest = p.substr(folders ? 3 : 2);
            // The bound is inclusive so that the wildcard may also take all that is left of the
            // path.
            for (size_t k = 0; k <= s.size(); ++k) {
                // "**/" takes whole folders only: nothing, or up to and including a '/'.
                if (folders && k > 0 && s[k - 1] != '/') continue;
                std::string_view taken = s.substr(0, k);
                // The '/' is used up by the match but kept out of the capture, so {1} reads "a/b"
                // and not "a/b/".
                if (folders && !taken.empty()) taken.remove_suffix(1);
                caps.emplace_back(taken);
                if (MatchFrom(rest, s.substr(k), caps)) return true;
                caps.pop_back();
            }
            return false;
        }
        if (p.front() == '*') {
            for (size_t k = 0; k <= s.size(); ++k) {
                // A longer capture would contain the '/'. On "ab/c" the tries are "", "a" and
                // "ab", then the loop ends.
                if (k > 0 && s[k - 1] == '/') break;
                caps.emplace_back(s.substr(0, k));
                if (MatchFrom(p.substr(1), s.substr(k), caps)) return true;
                caps.pop_back();
            }
            return false;
        }
        // Stars were handled above because they may match nothing; a literal or '?' needs a
        // character.
        if (s.empty()) return false;
        if (p.front() == '?') {
            if (s.front() == '/') return false;
            caps.emplace_back(s.substr(0, 1));
        } else if (p.front() != s.front()) {
            return false;
        }
        p.remove_prefix(1);
        s.remove_prefix(1);
    }
    // The path must be used up as well, so "*.png" does not fit "a.png.bak".
    return s.empty();
}

int WildcardCount(std::string_view pattern) {
    int count = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '?') ++count;
        if (pattern[i] != '*') continue;
        ++count;
        if (i + 1 < pattern.size() && pattern[i + 1] == '*') ++i;
    }
    return count;
}

// Calls `fn` with each placeholder name of `text`; false (with `error`) on a stray brace.
template <typename Fn>
bool ForEachPlaceholder(std::string_view text, std::string& error, Fn&& fn) {
    for (size_t i = 0; i < text.size(); ++i) {
        // The jump to the closing brace at the end of the loop skips paired ones, so a '}' seen
        // here has no partner.
        if (text[i] == '}') {
            error = fmt::format("'{}' has a '}}' without '{{'", text);
            return false;
        }
        if (text[i] != '{') continue;
        size_t end = text.find('}', i);
        // Refuses an unclosed '{', an empty "{}", and a nested brace such as "{a{b}", whose name
        // would otherwise come out as "a{b".
        if (end == std::string_view::npos || end == i + 1 ||
            text.substr(i + 1, end - i - 1).find('{') != std::string_view::npos) {
            error = fmt::format("'{}' has a '{{' without a placeholder name and '}}'", text);
            return false;
        }
        // A false from `fn` ends the walk too, and then `fn` is the one that sets `error`.
        if (!fn(text.substr(i + 1, end - i - 1))) return false;
        i = end;
    }
    return true;
}

// ApplyRule tests these names before the tables, so a "values" table called "name" is not
// consulted.
bool IsBuiltIn(std::string_view placeholder) {
    return placeholder == "name" || placeholder == "file" || placeholder == "folder";
}

// Only a single digit from 1 to 9 is a capture; "0" and "10" are treated as table names.
std::optional<int> CaptureNumber(std::string_view placeholder) {
    if (placeholder.size() != 1 || placeholder[0] < '1' || placeholder[0] > '9')
        return std::nullopt;
    return placeholder[0] - '0';
}

bool CheckPlaceholders(const KeyRule& rule, std::string_view text, std::string& error) {
    const int wildcards = WildcardCount(rule.match);
    return ForEachPlaceholder(text, error, [&](std::string_view p) {
        if (IsBuiltIn(p) || rule.values.contains(std::string(p))) return true;
        if (auto n = CaptureNumber(p)) {
            if (*n <= wildcards) return true;
            error =
                fmt::format("'{}' uses {{{}}} but \"match\" has {} wildcards", text, p, wildcards);
            return false;
        }
        error =
            fmt::format("'{}' uses {{{}}}, which is neither built in nor in \"values\"", text, p);
        return false;
    });
}

// "match", "keys" and "type" are required; an absent "name", "lookup" or "values" leaves the
// KeyRule default. Messages such as "has no "match"" have no subject because ParseKeyRules puts
// the file and rule label in front.
std::optional<KeyRule> ReadRule(JsonValue element, std::string& error) {
    KeyRule rule;
    auto match = element["match"].Text();
    if (!match || match->empty()) {
        error = "has no \"match\"";
        return std::nullopt;
    }
    rule.match = std::string(*match);
    if (auto name = element["name"].Text()) rule.name = std::string(*name);
    auto keys = element["keys"].Array();
    if (!keys || keys->Size() == 0) {
        error = "has no \"keys\" list";
        return std::nullopt;
    }
    for (JsonValue key : *keys) {
        auto text = key.Text();
        if (!text || text->empty()) {
            error = "has a key that is not a non-empty text";
            return std::nullopt;
        }
        rule.keys.emplace_back(*text);
    }
    auto typeName = element["type"].Text();
    auto type = typeName ? AssetTypeFromName(*typeName) : std::nullopt;
    if (!type) {
        error = "has no \"type\" of image, skeleton, data or audio";
        return std::nullopt;
    }
    rule.type = *type;
    // Checked here because ApplyRule takes whatever is not "folder" or "file" as a lookup by name.
    if (auto lookup = element["lookup"].Text()) {
        if (*lookup != "name" && *lookup != "folder" && *lookup != "file") {
            error = fmt::format("has \"lookup\" '{}', not name, folder or file", *lookup);
            return std::nullopt;
        }
        rule.lookup = std::string(*lookup);
    }
    if (auto values = element["values"].Object()) {
        for (JsonMember placeholder : *values) {
            auto rows = placeholder.value.Object();
            if (!rows) {
                error =
                    fmt::format("has \"values\" for '{}' that are not an object", placeholder.key);
                return std::nullopt;
            }
            // The table is created even when it has no rows, so its placeholder is known to
            // CheckPlaceholders.
            auto& out = rule.values[std::string(placeholder.key)];
            for (JsonMember row : *rows) {
                auto text = row.value.Text();
                if (!text) {
                    error = fmt::format("has a value for '{}' of '{}' that is not a text",
                                        placeholder.key, row.key);
                    return std::nullopt;
                }
                out[std::string(row.key)] = std::string(*text);
            }
        }
    }
    // Comes last because the check reads both rule.match and rule.values.
    if (!CheckPlaceholders(rule, rule.name, error)) return std::nullopt;
    for (const auto& key : rule.keys)
        if (!CheckPlaceholders(rule, key, error)) return std::nullopt;
    return rule;
}

}  // namespace

// Clears the caller's vector first so that captures of an earlier call do not mix in; read it only
// when the result is true.
bool GlobMatch(std::string_view pattern, std::string_view path,
               std::vector<std::string>* captures) {
    std::vector<std::string> local;
    auto& caps = captures ? *captures : local;
    caps.clear();
    return MatchFrom(pattern, path, caps);
}

// An empty list is valid and gives no rules. ReadRule copies text into strings, so the rules do
// not depend on the local document.
std::optional<KeyRules> ParseKeyRules(std::string_view json, std::string_view fileName) {
    JsonDocument document;
    if (!document.Parse(json)) {
        LogError("KeyRules: {} is not valid JSON: {}", fileName, document.Error());
        return std::nullopt;
    }
    auto list = document.Root().Array();
    if (!list) {
        LogError("KeyRules: {} is not a list of rules", fileName);
        return std::nullopt;
    }
    KeyRules rules;
    size_t index = 0;
    for (JsonValue element : *list) {
        std::string error;
        auto rule = ReadRule(element, error);
        if (!rule) {
            // Read again from the element because a failed ReadRule returns no rule to take it
            // from. The index in the label counts from 0.
            auto match = element["match"].Text();
            std::string label = match ? fmt::format("rule {} ('{}')", index, *match)
                                      : fmt::format("rule {}", index);
            LogError("KeyRules: {}: {} {}", fileName, label, error);
            return std::nullopt;
        }
        rules.rules.push_back(std::move(*rule));
        ++index;
    }
    return rules;
}

std::optional<RuleOutput> ApplyRule(const KeyRule& rule, std::string_view path,
                                    std::string& error) {
    std::vector<std::string> captures;
    if (!GlobMatch(rule.match, path, &captures)) {
        error = fmt::format("{} does not match '{}'", path, rule.match);
        return std::nullopt;
    }
    // For "Characters/ethan/ethan.skel.json" the file is "ethan.skel.json", the folder "ethan" and
    // the stem "ethan".
    const size_t slash = path.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::string_view folderPath =
        slash == std::string_view::npos ? "" : path.substr(0, slash);
    // Without a '/' rfind gives npos, and npos + 1 wraps to 0, so "remote" is kept whole and an
    // empty folder path stays empty.
    const std::string_view folder = folderPath.substr(folderPath.rfind('/') + 1);
    const std::string_view stem = file.substr(0, file.find('.'));

    // `at` is the end of the text already copied; each placeholder first copies the literal part
    // before it. For "bg/{name}" and the stem "beach", `open` is 3, "bg/" is copied, `at` becomes
    // 3 + 4 + 2 = 9, and the result is "bg/beach".
    auto expand = [&](std::string_view text) -> std::optional<std::string> {
        std::string out;
        size_t at = 0;
        bool ok = ForEachPlaceholder(text, error, [&](std::string_view p) {
            const size_t open = text.find('{', at);
            out += text.substr(at, open - at);
            at = open + p.size() + 2;
            if (p == "name")
                out += stem;
            else if (p == "file")
                out += file;
            else if (p == "folder")
                out += folder;
            else if (auto n = CaptureNumber(p))
                out += captures[static_cast<size_t>(*n - 1)];
            else {
                const auto& table = rule.values.at(std::string(p));
                const std::string_view by = rule.lookup == "folder" ? folder
                                            : rule.lookup == "file" ? file
                                                                    : stem;
                // Whether a table has a row for this file is known only now, so a missing one is
                // an error of the file and not of the parse.
                auto it = table.find(std::string(by));
                if (it == table.end()) {
                    error = fmt::format("{}: rule '{}' has no \"values\" entry for '{}' in '{}'",
                                        path, rule.match, by, p);
                    return false;
                }
                out += it->second;
            }
            return true;
        });
        if (!ok) return std::nullopt;
        // The text after the last placeholder, or the whole text when it has none.
        out += text.substr(at);
        return out;
    };

    RuleOutput output;
    auto name = expand(rule.name);
    if (!name) return std::nullopt;
    output.name = std::move(*name);
    for (const auto& key : rule.keys) {
        auto value = expand(key);
        if (!value) return std::nullopt;
        if (value->empty()) {
            error =
                fmt::format("{}: rule '{}' gives key '{}' an empty value", path, rule.match, key);
            return std::nullopt;
        }
        // Placeholders can repeat a fixed key: "bg" and "{folder}" both give "bg" for
        // "remote/bg/a.png". The first one stays, and order is kept.
        if (std::find(output.keys.begin(), output.keys.end(), *value) == output.keys.end())
            output.keys.push_back(std::move(*value));
    }
    // Possible with the default name, since a file such as ".hidden" has an empty stem.
    if (output.name.empty()) {
        error = fmt::format("{}: rule '{}' gives the entry an empty name", path, rule.match);
        return std::nullopt;
    }
    return output;
}

}  // namespace engine
