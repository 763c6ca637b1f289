#pragma once
// The publisher's rules: which files of a folder go into the catalogue, with which
// name, keys and type. The rules file is a JSON list, tried in order; the first rule
// whose "match" fits a file's path (relative to the published folder) decides, and a
// file no rule fits is left out.
//
//   [{"match": "remote/bg/*.png", "keys": ["bg", "{name}"], "type": "image"},
//    {"match": "Characters/heroine/heroine.skel.json", "keys": ["spine", "1"],
//     "type": "skeleton"},
//    {"match": "Characters/*/*.skel.json", "keys": ["spine", "{number}"],
//     "type": "skeleton", "values": {"number": {"ethan": "2", "mia": "3"}}},
//    {"match": "remote/data/*.json", "name": "AssetsPrefab", "keys": ["AssetsPrefabKey"],
//     "type": "data"}]
//
// "match": '*' and '?' match within one folder name, "**/" any number of folders.
// "name" (default "{name}") and "keys" may hold placeholders:
//   {name}    the file name up to its first dot ("heroine.skel.json" → "heroine")
//   {file}    the whole file name
//   {folder}  the name of the folder holding the file
//   {1}..{9}  what the first, second, ... wildcard of "match" matched
//   {other}   looked up in the rule's "values" table for "other", by {name}, or by
//             {folder} or {file} when the rule says "lookup": "folder" or "file"
// "type" is image, skeleton, data or audio.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetEntry.h"

namespace engine {

struct KeyRule {
    std::string match;
    std::string name = "{name}";
    std::vector<std::string> keys;
    AssetType type = AssetType::Data;
    std::string lookup = "name";  // what indexes the "values" tables: name, folder or file
    // Placeholder → value of {name} (or of the lookup) → text.
    std::map<std::string, std::map<std::string, std::string>> values;
};

struct KeyRules {
    std::vector<KeyRule> rules;
};

// The whole file or nothing: a bad rule is logged (file and rule named) and fails it,
// since a publish that silently drops files would ship a catalogue missing assets.
std::optional<KeyRules> ParseKeyRules(std::string_view json, std::string_view fileName);

// True when `path` fits the "match" pattern; `captures` receives what each wildcard
// matched, in pattern order.
bool GlobMatch(std::string_view pattern, std::string_view path,
               std::vector<std::string>* captures = nullptr);

// The name and keys a rule gives the file at `path` (which it must match). Nullopt with
// `error` set when a placeholder has no value for this file.
struct RuleOutput {
    std::string name;
    std::vector<std::string> keys;
};
std::optional<RuleOutput> ApplyRule(const KeyRule& rule, std::string_view path, std::string& error);

}  // namespace engine
