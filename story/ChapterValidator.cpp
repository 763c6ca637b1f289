#include "story/ChapterValidator.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "playerdata/LowerCase.h"
#include "story/BookDatabase.h"
#include "story/ChapterPresenters.h"
#include "story/RowNumber.h"

namespace {

using Severity = ValidationIssue::Severity;

bool IsCompletionWord(std::string_view w) {
    return w == "completechapter" || w == "completebook";
}

// The rows the interpreter runs itself but for completion; all of them go on at once.
bool IsDataWord(std::string_view w) {
    return IsInterpreterWord(w) && !IsCompletionWord(w);
}

struct Checker {
    Checker(const BookCommandJson& chapter, const ChapterValidatorOptions& options)
        : chapter(chapter), options(options) {
        for (const auto& r : chapter.commandLines) words.push_back(ToLowerText(r.command));
    }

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

    // The rows that can run after row i, as the interpreter moves on: Count() stands
    // for running past the last row. A completion row has none; a choice goes to its
    // target and, when another option follows, to that option (the group is one panel).
    std::vector<int> Successors(int i) const {
        const std::string& w = words[i];
        if (IsCompletionWord(w)) return {};
        auto tag = JumpTarget(i);
        int target = tag ? FindTag(*tag) : -1;
        // A jump to a missing tag goes on with the next row.
        if (w == "jump") return {(target < 0 ? i : target) + 1};
        std::vector<int> next;
        if (tag && target >= 0) next.push_back(target + 1);
        if (w != "choice" || (i + 1 < Count() && words[i + 1] == "choice")) next.push_back(i + 1);
        return next;
    }

    // Rows some path from row 0 reaches, in the order a breadth-first walk meets them.
    std::vector<int> ReachedRows() const {
        std::vector<int> order;
        if (Count() == 0) return order;
        std::vector<bool> seen(Count(), false);
        seen[0] = true;
        order.push_back(0);
        for (size_t k = 0; k < order.size(); ++k)
            for (int to : Successors(order[k]))
                if (to < Count() && !seen[to]) {
                    seen[to] = true;
                    order.push_back(to);
                }
        return order;
    }

    // Rows reached from row 0 that can continue past the last row.
    void CheckRunOff() {
        if (Count() == 0) {
            Add(0, Severity::Error, "the chapter has no rows");
            return;
        }
        for (int i : reached)
            for (int to : Successors(i))
                if (to >= Count())
                    Add(i, Severity::Error,
                        "the chapter can run past its last row here without a completion row");
    }

    // A loop of reached rows that nothing leads out of (no choice, no flag jump, no
    // completion row): the chapter can never end once it gets there. Loops of data rows
    // alone are reported by CheckDataCycles.
    void CheckClosedLoops() {
        auto inReach = [&](int to) { return to < Count() && isReached[to]; };
        for (const auto& loop : Loops(reached, inReach)) {
            bool closed = true, onlyData = true;
            for (int i : loop.rows) {
                onlyData = onlyData && IsDataWord(words[i]);
                for (int to : Successors(i)) closed = closed && to < Count() && loop.Has(to);
            }
            if (closed && !onlyData)
                Add(loop.rows.front(), Severity::Warning,
                    fmt::format("rows {} loop with no way out: no choice or flag jump leads out "
                                "of them",
                                RowListText(loop.rows)));
        }
    }

    // Circles of rows the interpreter handles itself (tags, jumps, flags, bindings,
    // awards) run for ever in one frame. Walks each such loop with what it knows of the
    // story flags, splitting at a flag jump on a flag it cannot know (set before the
    // loop): a circle found on a walk is reported with the flag values it needs.
    void CheckDataCycles() {
        std::vector<int> dataRows;
        for (int i : reached)
            if (IsDataWord(words[i])) dataRows.push_back(i);
        auto isData = [&](int to) {
            return to < Count() && isReached[to] && IsDataWord(words[to]);
        };
        std::set<std::vector<int>> reported;
        int budget = kMaxCycleSteps;
        for (const auto& loop : Loops(dataRows, isData))
            for (int start : loop.rows)
                for (auto& cycle : WalkDataRows(start, budget))
                    if (reported.insert(cycle.rows).second)
                        Add(cycle.rows.front(), Severity::Error,
                            fmt::format(
                                "{} without waiting for the player{}",
                                cycle.rows.size() == 1
                                    ? "row " + RowListText(cycle.rows) + " goes round for ever"
                                    : "rows " + RowListText(cycle.rows) + " go round for ever",
                                cycle.condition));
    }

    struct Loop {
        std::vector<int> rows;  // ascending
        bool Has(int row) const { return std::binary_search(rows.begin(), rows.end(), row); }
    };
    // The strongly connected groups of `nodes` (edges: Successors that `keep` accepts)
    // that hold a circle. Iterative, so chapters of any length fit the stack.
    template <typename Keep>
    std::vector<Loop> Loops(const std::vector<int>& nodes, Keep keep) const {
        std::vector<int> index(Count(), -1), low(Count(), 0);
        std::vector<bool> onStack(Count(), false);
        std::vector<int> stack;
        std::vector<Loop> loops;
        int counter = 0;
        struct Frame {
            int row;
            std::vector<int> next;
            size_t at = 0;
        };
        for (int root : nodes) {
            if (index[root] >= 0) continue;
            std::vector<Frame> frames;
            auto open = [&](int row) {
                index[row] = low[row] = counter++;
                stack.push_back(row);
                onStack[row] = true;
                Frame f{row, {}, 0};
                for (int to : Successors(row))
                    if (keep(to)) f.next.push_back(to);
                frames.push_back(std::move(f));
            };
            open(root);
            while (!frames.empty()) {
                Frame& f = frames.back();
                if (f.at < f.next.size()) {
                    int to = f.next[f.at++];
                    if (index[to] < 0)
                        open(to);
                    else if (onStack[to])
                        low[f.row] = std::min(low[f.row], index[to]);
                    continue;
                }
                const int row = f.row;
                const bool selfLoop = std::find(f.next.begin(), f.next.end(), row) != f.next.end();
                frames.pop_back();
                if (!frames.empty())
                    low[frames.back().row] = std::min(low[frames.back().row], low[row]);
                if (low[row] != index[row]) continue;
                Loop loop;
                for (int member = -1; member != row;) {
                    member = stack.back();
                    stack.pop_back();
                    onStack[member] = false;
                    loop.rows.push_back(member);
                }
                if (loop.rows.size() > 1 || selfLoop) {
                    std::sort(loop.rows.begin(), loop.rows.end());
                    loops.push_back(std::move(loop));
                }
            }
        }
        return loops;
    }

    struct Cycle {
        std::vector<int> rows;  // ascending
        std::string condition;  // " when story flag ..." or empty
    };
    // What a walk knows of one story flag: its value, or values it does not have.
    struct FlagKnowledge {
        std::optional<std::string> value;
        std::set<std::string> not_;
        bool operator<(const FlagKnowledge& o) const {
            return std::tie(value, not_) < std::tie(o.value, o.not_);
        }
    };
    struct Walk {
        int row;
        std::map<std::string, FlagKnowledge> flags;
        std::vector<std::string> assumed;  // the conditions taken at flag jumps
        std::map<std::pair<int, std::map<std::string, FlagKnowledge>>, size_t> seen;
        std::vector<int> path;
    };
    // Walks the data rows from `start`; every circle found. Stops when `budget` steps
    // are used up (a pathological script is left unchecked rather than hang the check).
    std::vector<Cycle> WalkDataRows(int start, int& budget) const {
        std::vector<Cycle> found;
        std::vector<Walk> walks{Walk{start, {}, {}, {}, {}}};
        while (!walks.empty() && budget > 0) {
            Walk w = std::move(walks.back());
            walks.pop_back();
            while (budget-- > 0 && w.row < Count() && IsDataWord(words[w.row])) {
                auto [at, added] = w.seen.emplace(std::make_pair(w.row, w.flags), w.path.size());
                if (!added) {
                    Cycle c{
                        {w.path.begin() + static_cast<std::ptrdiff_t>(at->second), w.path.end()},
                        ""};
                    std::sort(c.rows.begin(), c.rows.end());
                    c.rows.erase(std::unique(c.rows.begin(), c.rows.end()), c.rows.end());
                    for (size_t k = 0; k < w.assumed.size(); ++k)
                        c.condition += (k ? " and " : " when ") + w.assumed[k];
                    found.push_back(std::move(c));
                    break;
                }
                w.path.push_back(w.row);
                const CommandLine& r = Rows()[w.row];
                const std::string& word = words[w.row];
                if (word == "flagset") {
                    w.flags[r.commandValue] = FlagKnowledge{ToLowerText(r.content), {}};
                } else if (word == "flagjump") {
                    const int target = FindTag(r.choiceJumpTag);
                    const std::string value = ToLowerText(r.content);
                    auto it = w.flags.find(r.commandValue);
                    const FlagKnowledge known = it == w.flags.end() ? FlagKnowledge{} : it->second;
                    if (target >= 0 && known.value) {
                        if (*known.value == value) {
                            w.row = target + 1;
                            continue;
                        }
                    } else if (target >= 0 && !known.not_.count(value)) {
                        // Unknown here: follow both ways, each with what it assumes.
                        Walk other = w;
                        other.flags[r.commandValue].not_.insert(value);
                        other.assumed.push_back(fmt::format("story flag \"{}\" is not \"{}\"",
                                                            r.commandValue, r.content));
                        other.row = w.row + 1;
                        walks.push_back(std::move(other));
                        w.flags[r.commandValue].value = value;
                        w.assumed.push_back(
                            fmt::format("story flag \"{}\" is \"{}\"", r.commandValue, r.content));
                        w.row = target + 1;
                        continue;
                    }
                } else if (word == "jump") {
                    w.row = Successors(w.row).front();
                    continue;
                }
                w.row += 1;
            }
        }
        return found;
    }

    static constexpr int kMaxCycleSteps = 200000;
    std::vector<int> reached;
    std::vector<bool> isReached;
};

}  // namespace

std::string RowListText(const std::vector<int>& rows) {
    constexpr size_t kShown = 20;
    std::string out;
    for (size_t i = 0; i < rows.size() && i < kShown; ++i)
        out += (i ? ", " : "") + std::to_string(rows[i]);
    if (rows.size() > kShown) out += fmt::format(" and {} more", rows.size() - kShown);
    return out;
}

const std::vector<std::string_view>& ChapterCommandWords() {
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> all;
        for (const ChapterPresenter& presenter : ChapterPresenters())
            all.insert(all.end(), presenter.words.begin(), presenter.words.end());
        return all;
    }();
    return words;
}

bool IsChapterCommandWord(std::string_view lowerWord) {
    return ChapterWordOwner(lowerWord) != nullptr;
}

std::vector<ValidationIssue> ValidateChapter(const BookCommandJson& chapter,
                                             const ChapterValidatorOptions& options) {
    Checker c(chapter, options);
    c.CheckWords();
    c.CheckTags();
    c.reached = c.ReachedRows();
    c.isReached.assign(chapter.commandLines.size(), false);
    for (int i : c.reached) c.isReached[i] = true;
    // Each check adds its own issues; they are sorted by row below.
    c.CheckTargets();
    c.CheckNumbers();
    c.CheckPrices();
    c.CheckContentTags();
    c.CheckGroups();
    c.CheckRunOff();
    c.CheckDataCycles();
    c.CheckClosedLoops();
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
