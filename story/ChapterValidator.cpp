#include "story/ChapterValidator.h"

#include <fmt/format.h>
#include <algorithm>
#include <deque>
#include <unordered_map>

#include "playerdata/LowerCase.h"
#include "story/BookDatabase.h"
#include "story/RowNumber.h"

namespace {

using Severity = ValidationIssue::Severity;

struct Checker {
    const BookCommandJson& chapter;
    const ChapterValidatorOptions& options;
    std::vector<ValidationIssue> issues;
    std::vector<std::string> words;             // lower-cased command of each row
    std::unordered_map<std::string, int> tags;  // lower-cased tag name -> first row

    int FindTag(std::string_view name) const {
        auto it = tags.find(ToLowerText(name));
        return it == tags.end() ? -1 : it->second;
    }

    void Add(int row, Severity severity, std::string message) {
        issues.push_back({row, severity, std::move(message)});
    }
    const std::vector<CommandLine>& Rows() const { return chapter.commandLines; }
    int Count() const { return static_cast<int>(Rows().size()); }

    void CheckWords() {
        for (int i = 0; i < Count(); ++i)
            if (!IsChapterCommandWord(words[i]))
                Add(i, Severity::Error,
                    fmt::format("unknown command word \"{}\"", Rows()[i].command));
    }

    void CheckTags() {
        for (int i = 0; i < Count(); ++i) {
            if (words[i] != "tag") continue;
            auto [it, added] = tags.emplace(ToLowerText(Rows()[i].content), i);
            if (!added)
                Add(i, Severity::Warning,
                    fmt::format("duplicate tag \"{}\" (first at row {}); jumps go to the first",
                                Rows()[i].content, it->second));
        }
    }

    // The tag a row jumps to, if it is a jumping row.
    std::optional<std::string> JumpTarget(int i) const {
        const auto& r = Rows()[i];
        const std::string& w = words[i];
        if (w == "jump") return r.content;
        if (w == "flagjump" || w == "choice" || w == "outfitjump" || w == "skinjump")
            return r.choiceJumpTag;
        return std::nullopt;
    }

    void CheckTargets() {
        for (int i = 0; i < Count(); ++i)
            if (auto tag = JumpTarget(i); tag && FindTag(*tag) < 0)
                Add(i, Severity::Error,
                    fmt::format("{} target \"{}\" matches no tag", words[i], *tag));
    }

    void NeedInt(int i, std::string_view field, std::string_view text) {
        if (!ParseRowInt(text))
            Add(i, Severity::Error,
                fmt::format("{}: {} \"{}\" is not a whole number", words[i], field, text));
    }
    // "in", "out" or a number of seconds.
    void NeedSwitchOrSeconds(int i, std::string_view text) {
        std::string lower = ToLowerText(text);
        if (lower == "in" || lower == "out") return;
        if (!ParseRowFloat(text))
            Add(i, Severity::Error,
                fmt::format("{}: commandValue \"{}\" is neither in, out nor a number of seconds",
                            words[i], text));
    }

    void CheckNumbers() {
        for (int i = 0; i < Count(); ++i) {
            const auto& r = Rows()[i];
            const std::string& w = words[i];
            if (w == "systemawardrubies" || w == "systemawardkeys" || w == "systemawardlilacs" ||
                w == "characterspawn")
                NeedInt(i, "content", r.content);
            else if (w == "choice" || w == "playerchooseoutfit" || w == "2playerchooseoutfit" ||
                     w == "2playerchooseattachment" || w == "affectionadd")
                NeedInt(i, "commandValue", r.commandValue);
            else if (w == "tips" || w == "vfx" || w == "particlevfx")
                NeedSwitchOrSeconds(i, r.commandValue);
            else if (w == "vfxpopup" && !ParseRowFloat(r.commandValue))
                Add(i, Severity::Error,
                    fmt::format("vfxpopup: commandValue \"{}\" is not a number of seconds",
                                r.commandValue));
        }
    }

    // A gem price below zero would pay the player (the game offers such an option for
    // free). Chat replies are always priced; outside the chat an affection option's
    // value is a requirement, which may be negative.
    void CheckPrices() {
        bool messenger = false;
        for (int i = 0; i < Count(); ++i) {
            const auto& r = Rows()[i];
            const std::string& w = words[i];
            if (w == "messenger") {
                const std::string v = ToLowerText(r.commandValue);
                if (v == "start" || v == "end") messenger = v == "start";
            }
            const bool priced = (w == "choice" && (messenger || r.emotion.empty())) ||
                                w == "playerchooseoutfit" || w == "2playerchooseoutfit" ||
                                w == "2playerchooseattachment";
            if (!priced) continue;
            if (auto price = ParseRowInt(r.commandValue); price && *price < 0)
                Add(i, Severity::Error,
                    fmt::format("{}: price \"{}\" is below 0; the game offers it for free", w,
                                r.commandValue));
        }
    }

    void CheckContentTags() {
        for (int i = 0; i < Count(); ++i) {
            if (words[i] != "contenttagbind") continue;
            std::string key = ToLowerText(Rows()[i].commandValue);
            bool ok =
                key.size() == 9 && key.rfind("@content", 0) == 0 && key[8] >= '1' && key[8] <= '5';
            if (!ok)
                Add(i, Severity::Error,
                    fmt::format("contenttagbind key \"{}\" is not one of @content1 to @content5",
                                Rows()[i].commandValue));
        }
    }

    void CheckGroups() {
        bool messenger = false;
        for (int i = 0; i < Count(); ++i) {
            if (words[i] == "messenger") {
                std::string v = ToLowerText(Rows()[i].commandValue);
                if (v == "start") messenger = true;
                if (v == "end") messenger = false;
            }
            if (words[i] != "choice" || (i > 0 && words[i - 1] == "choice")) continue;
            int size = 0;
            while (i + size < Count() && words[i + size] == "choice") ++size;
            int limit = messenger ? options.messengerReplySlots : options.choicePanelSlots;
            if (size > limit)
                Add(i, Severity::Error,
                    fmt::format("{} group of {} options; the {} shows at most {}",
                                messenger ? "messenger reply" : "choice", size,
                                messenger ? "phone" : "choice panel", limit));
        }
    }

    // Rows reached from row 0 that can continue past the last row.
    void CheckRunOff() {
        std::vector<bool> seen(Count(), false);
        std::deque<int> open{0};
        if (Count() == 0) {
            Add(0, Severity::Error, "the chapter has no rows");
            return;
        }
        seen[0] = true;
        auto follow = [&](int from, int to) {
            if (to >= Count()) {
                Add(from, Severity::Error,
                    "the chapter can run past its last row here without a completion row");
                return;
            }
            if (!seen[to]) {
                seen[to] = true;
                open.push_back(to);
            }
        };
        while (!open.empty()) {
            int i = open.front();
            open.pop_front();
            const std::string& w = words[i];
            if (w == "completechapter" || w == "completebook") continue;
            auto tag = JumpTarget(i);
            int target = tag ? FindTag(*tag) : -1;
            if (w == "jump") {
                follow(i, (target < 0 ? i : target) + 1);
                continue;
            }
            if (w == "choice") {
                if (target >= 0) follow(i, target + 1);
                if (i + 1 < Count() && words[i + 1] == "choice") follow(i, i + 1);
                continue;
            }
            if (tag && target >= 0) follow(i, target + 1);
            follow(i, i + 1);
        }
    }
};

}  // namespace

const std::vector<std::string_view>& ChapterCommandWords() {
    static const std::vector<std::string_view> words = {"tag",
                                                        "jump",
                                                        "flagset",
                                                        "flagjump",
                                                        "contenttagbind",
                                                        "systemawardrubies",
                                                        "systemawardkeys",
                                                        "systemawardlilacs",
                                                        "completechapter",
                                                        "completebook",
                                                        "narrator",
                                                        "character",
                                                        "choiceq",
                                                        "choice",
                                                        "bg",
                                                        "characterspawn",
                                                        "characteroutfit",
                                                        "2characteroutfit",
                                                        "2characterattachment",
                                                        "characternamebind",
                                                        "skinoverride",
                                                        "playerchooseoutfit",
                                                        "2playerchooseoutfit",
                                                        "2playerchooseoutfitbaseattachment",
                                                        "playerskin",
                                                        "2playerskin",
                                                        "2playerchooseattachmentbasemodel",
                                                        "2playerchooseattachment",
                                                        "bindoutfittag",
                                                        "outfitjump",
                                                        "skinjump",
                                                        "inputplayername",
                                                        "sfx",
                                                        "bgm",
                                                        "tips",
                                                        "vfx",
                                                        "vfxpopup",
                                                        "particlevfx",
                                                        "affectionadd",
                                                        "affectionreset",
                                                        "affectioniconbind",
                                                        "phone",
                                                        "messenger",
                                                        "progresscg",
                                                        "progressitem"};
    return words;
}

bool IsChapterCommandWord(std::string_view lowerWord) {
    const auto& words = ChapterCommandWords();
    return std::find(words.begin(), words.end(), lowerWord) != words.end();
}

std::vector<ValidationIssue> ValidateChapter(const BookCommandJson& chapter,
                                             const ChapterValidatorOptions& options) {
    Checker c{chapter, options, {}, {}, {}};
    for (const auto& r : chapter.commandLines) c.words.push_back(ToLowerText(r.command));
    c.CheckWords();
    c.CheckTags();
    c.CheckTargets();
    c.CheckNumbers();
    c.CheckPrices();
    c.CheckContentTags();
    c.CheckGroups();
    c.CheckRunOff();
    std::stable_sort(c.issues.begin(), c.issues.end(),
                     [](const auto& a, const auto& b) { return a.row < b.row; });
    return c.issues;
}

std::vector<ValidationIssue> ValidateChapterAsset(std::string_view assetName,
                                                  std::string_view bytes,
                                                  const ChapterValidatorOptions& options) {
    std::string text;
    if (assetName.size() >= 3 && assetName.substr(assetName.size() - 3) == ".gz") {
        std::string error;
        auto inflated = BookDatabase::DecompressGzip(bytes, error);
        if (!inflated) return {{0, Severity::Error, "gzip: " + error}};
        text = std::move(*inflated);
    } else {
        text = std::string(bytes);
    }
    std::string error;
    auto chapter = BookCommandJson::FromScriptText(std::move(text), error);
    if (!chapter) {
        // "row N: reason at byte X" names the row when the parser got that far.
        int row = 0;
        if (error.rfind("row ", 0) == 0)
            row = ParseRowInt(error.substr(4, error.find(':') - 4)).value_or(0);
        return {{row, Severity::Error, "JSON: " + error}};
    }
    return ValidateChapter(*chapter, options);
}
