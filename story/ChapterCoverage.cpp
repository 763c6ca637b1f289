#include "story/ChapterCoverage.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <unordered_map>

#include "playerdata/LowerCase.h"
#include "story/ChapterPresenters.h"
#include "story/RowNumber.h"

namespace {

// What a path knows of one stored value: the value itself, or values it is not.
struct Known {
    std::optional<std::string> value;
    std::set<std::string> not_;
};

// Keys of the facts a path learns: story flags, outfit bindings, the skin prefix.
std::string FlagFact(std::string_view name) {
    return "f:" + std::string(name);
}
std::string BindingFact(std::string_view tag) {
    return "o:" + std::string(tag);
}
const std::string kSkinFact = "s";

struct State {
    int row = 0;
    bool messenger = false;
    std::map<std::string, Known> facts;
    // This chapter's affection per lower-cased name; kept only when the store is known
    // and the chapter has options that ask for affection.
    std::map<std::string, int64_t> affection;

    std::string Key() const {
        std::string key = std::to_string(row) + (messenger ? "m" : "-");
        for (const auto& [name, k] : facts) {
            key += '\x1e' + name + '\x1f' + (k.value ? "=" + *k.value : "?");
            for (const std::string& v : k.not_) key += '\x1f' + v;
        }
        for (const auto& [name, value] : affection)
            key += '\x1d' + name + '\x1f' + std::to_string(value);
        return key;
    }
};

struct Edge {
    size_t to;
    int64_t gems;
};

// The words of the outfit chooser, and which rows each lets the block read on to.
bool IsChooserOption(std::string_view w) {
    return w == "playerchooseoutfit" || w == "2playerchooseoutfit" || w == "playerskin" ||
           w == "2playerskin" || w == "2playerchooseattachment";
}
bool ChooserReadsOn(std::string_view from, std::string_view next) {
    if (from == "playerchooseoutfit" || from == "2playerchooseoutfit")
        return next == "playerchooseoutfit" || next == "2playerchooseoutfit" ||
               next == "2playerchooseoutfitbaseattachment";
    if (from == "2playerchooseoutfitbaseattachment")
        return next == "2playerchooseoutfitbaseattachment";
    if (from == "playerskin" || from == "2playerskin")
        return next == "playerskin" || next == "2playerskin";
    if (from == "2playerchooseattachment") return next == "2playerchooseattachment";
    return false;
}
bool IsSkinOption(std::string_view w) {
    return w == "playerskin" || w == "2playerskin";
}

// Rows whose presenter knows only some values, and moves nothing on for any other.
bool KnowsValue(std::string_view word, std::string_view lowerValue) {
    static const std::map<std::string_view, std::set<std::string_view>> values{
        {"bg",
         {"in", "inshiftleft", "inshiftright", "inzoomin", "inzoomout", "out", "pan", "cinematicin",
          "cinematicout"}},
        {"phone", {"callin", "callout", "end"}},
        {"messenger", {"start", "end"}},
    };
    auto it = values.find(word);
    return it == values.end() || it->second.count(lowerValue) > 0;
}

// Price of an option the way the game reads it: a field that does not parse, or one
// below zero, is free.
int64_t Price(std::string_view text) {
    const std::optional<int> price = ParseRowInt(text);
    return price && *price > 0 ? *price : 0;
}

class Explorer {
  public:
    Explorer(const BookCommandJson& chapter, const CoverageOptions& options,
             const StoryKnowledge& known)
        : chapter(chapter), options(options), known(known) {
        for (const CommandLine& r : Rows()) words.push_back(ToLowerText(r.command));
        reached.assign(Rows().size(), false);
        trackAffection = known.affectionBefore && known.affectionInChapter &&
                         std::any_of(Rows().begin(), Rows().end(), [&](const CommandLine& r) {
                             return ToLowerText(r.command) == "choice" && !r.emotion.empty();
                         });
    }

    CoverageReport Run() {
        CoverageReport report;
        if (Rows().empty()) return report;
        Add(State{});
        while (!queue.empty()) {
            if (states.size() > options.maxStates) {
                report.complete = false;
                break;
            }
            const size_t id = queue.front();
            queue.pop_front();
            Expand(id);
        }
        for (size_t i = 0; i < reached.size(); ++i)
            if (!reached[i]) report.unreached.push_back(static_cast<int>(i));
        report.states = states.size();
        Count(report);
        return report;
    }

  private:
    const std::vector<CommandLine>& Rows() const { return chapter.commandLines; }
    int Count() const { return static_cast<int>(Rows().size()); }

    size_t Add(State s) {
        std::string key = s.Key();
        auto [it, added] = ids.emplace(std::move(key), states.size());
        if (added) {
            states.push_back(std::move(s));
            edges.emplace_back();
            stops.emplace_back();
            queue.push_back(it->second);
        }
        return it->second;
    }

    // Moves on to `row` (a new state), or stops the path there when it is past the end.
    void Go(size_t from, State s, int row, int64_t gems = 0) {
        if (row >= Count()) {
            Stop(from, "the chapter runs past its last row without a completion row");
            return;
        }
        s.row = row;
        const size_t to = Add(std::move(s));
        edges[from].push_back({to, gems});
    }
    void Stop(size_t id, std::string why) { stops[id] = std::move(why); }

    // Continues after the tag, as the interpreter does: the row after the current one
    // when the tag is missing; a tag on the last row leaves nothing to run.
    void JumpTo(size_t from, State s, std::string_view tag, int current, int64_t gems = 0) {
        int target = chapter.FindTag(tag);
        if (target >= 0) reached[target] = true;
        if (target < 0) target = current;
        if (target + 1 >= Count()) {
            Stop(from, "it jumps to a tag on the last row; nothing follows it");
            return;
        }
        Go(from, std::move(s), target + 1, gems);
    }

    // The three-way answer to "is the stored value `value`": yes, no, or unknown (the
    // path splits). `fromStore` asks the store when it is known.
    enum class Answer { Yes, No, Unknown };
    Answer Ask(const State& s, const std::string& fact, const std::string& value,
               const std::function<std::optional<bool>()>& fromStore) const {
        if (auto it = s.facts.find(fact); it != s.facts.end()) {
            if (it->second.value) return *it->second.value == value ? Answer::Yes : Answer::No;
            if (it->second.not_.count(value)) return Answer::No;
        }
        if (std::optional<bool> stored = fromStore()) return *stored ? Answer::Yes : Answer::No;
        return Answer::Unknown;
    }

    // A conditional jump: to the tag when the fact holds, else to the next row; both ways
    // when the path cannot know.
    void Branch(size_t id, const State& s, const std::string& fact, const std::string& value,
                const std::function<std::optional<bool>()>& fromStore, std::string_view tag) {
        const int row = s.row;
        switch (Ask(s, fact, value, fromStore)) {
            case Answer::Yes:
                JumpTo(id, s, tag, row);
                return;
            case Answer::No:
                Go(id, s, row + 1);
                return;
            case Answer::Unknown: {
                State yes = s, no = s;
                yes.facts[fact] = Known{value, {}};
                no.facts[fact].not_.insert(value);
                JumpTo(id, std::move(yes), tag, row);
                Go(id, std::move(no), row + 1);
                return;
            }
        }
    }

    // The name bound to a tag as far as the path knows; the tag itself when it cannot
    // know (an option's name is rarely a bound tag).
    std::string Bound(const State& s, std::string_view tag) const {
        if (auto it = s.facts.find(BindingFact(tag)); it != s.facts.end() && it->second.value)
            return *it->second.value;
        if (known.outfitBinding) return known.outfitBinding(tag);
        return std::string(tag);
    }

    std::optional<int64_t> TotalAffection(const State& s, std::string_view name) const {
        if (!trackAffection) return std::nullopt;
        const std::string lower = ToLowerText(name);
        auto it = s.affection.find(lower);
        const int64_t chapterValue =
            it != s.affection.end() ? it->second : known.affectionInChapter(name);
        return known.affectionBefore(name) + chapterValue;
    }

    void Expand(size_t id) {
        const State s = states[id];
        const int row = s.row;
        const CommandLine& r = Rows()[row];
        const std::string& w = words[row];
        reached[row] = true;
        if (!KnowsValue(w, ToLowerText(r.commandValue)))
            return Stop(id, w + " does not know the value \"" + r.commandValue +
                                "\": nothing moves the chapter on");
        if (w == "completechapter" || w == "completebook") {
            endings.push_back(id);
            return;
        }
        if (w == "jump") return JumpTo(id, s, r.content, row);
        if (w == "flagset") {
            State next = s;
            next.facts[FlagFact(r.commandValue)] = Known{ToLowerText(r.content), {}};
            return Go(id, std::move(next), row + 1);
        }
        if (w == "flagjump") {
            const std::string value = ToLowerText(r.content);
            return Branch(
                id, s, FlagFact(r.commandValue), value,
                [&]() -> std::optional<bool> {
                    if (!known.flagMatches) return std::nullopt;
                    return known.flagMatches(r.commandValue, value);
                },
                r.choiceJumpTag);
        }
        if (w == "bindoutfittag") {
            State next = s;
            next.facts[BindingFact(r.emotion)] = Known{r.content, {}};
            return Go(id, std::move(next), row + 1);
        }
        if (w == "outfitjump")
            return Branch(
                id, s, BindingFact(r.emotion), r.content,
                [&]() -> std::optional<bool> {
                    if (!known.outfitBinding) return std::nullopt;
                    return known.outfitBinding(r.emotion) == r.content;
                },
                r.choiceJumpTag);
        if (w == "skinjump")
            return Branch(
                id, s, kSkinFact, r.emotion,
                [&]() -> std::optional<bool> {
                    if (!known.skinPrefix) return std::nullopt;
                    return known.skinPrefix() == r.emotion;
                },
                r.choiceJumpTag);
        if (w == "messenger") {
            State next = s;
            next.messenger = ToLowerText(r.commandValue) == "start";
            return Go(id, std::move(next), row + 1);
        }
        if (w == "affectionadd" || w == "affectionreset") {
            State next = s;
            if (trackAffection) {
                const std::string name = ToLowerText(r.content);
                int64_t& value =
                    next.affection.try_emplace(name, known.affectionInChapter(r.content))
                        .first->second;
                value = w == "affectionreset" ? 0 : value + ParseRowInt(r.commandValue).value_or(0);
            }
            return Go(id, std::move(next), row + 1);
        }
        if (w == "choice") return Options(id, s);
        if (IsChooserOption(w) || w == "2playerchooseoutfitbaseattachment") return Chooser(id, s);
        if (w == "narrator" && s.messenger)
            return Stop(id,
                        "the chat is open and shows no narration: nothing moves the chapter on");
        if (!ChapterWordOwner(w))
            return Stop(id, "nothing knows the command word \"" + r.command + "\"");
        // Every other row moves on to the next one, at once or after the player's tap.
        Go(id, s, row + 1);
    }

    // A group of choice rows: the panel's (or in the chat, the phone's) options, each
    // taken to its tag from the group's last row. Options past the slots are left out.
    void Options(size_t id, const State& s) {
        int last = s.row;
        while (last + 1 < Count() && words[last + 1] == "choice") ++last;
        const int slots = s.messenger ? options.messengerReplySlots : options.choicePanelSlots;
        for (int i = s.row; i <= last; ++i) reached[i] = true;
        for (int i = s.row; i <= last && i < s.row + slots; ++i) {
            const CommandLine& option = Rows()[i];
            int64_t gems = 0;
            if (s.messenger || option.emotion.empty()) {
                gems = Price(option.commandValue);
            } else if (auto total = TotalAffection(s, option.emotion)) {
                // Locked options cannot be taken.
                const std::optional<int> needed = ParseRowInt(option.commandValue);
                if (*total < needed.value_or(0)) continue;
            }
            State next = s;
            JumpTo(id, std::move(next), option.choiceJumpTag, last, gems);
        }
    }

    // An outfit chooser block: the rows it reads on to, then each option confirmed.
    void Chooser(size_t id, const State& s) {
        int last = s.row;
        while (last + 1 < Count() && ChooserReadsOn(words[last], words[last + 1])) ++last;
        std::vector<int> choices;
        std::string bindingTag;
        for (int i = s.row; i <= last; ++i) {
            reached[i] = true;
            if (!IsChooserOption(words[i])) continue;
            choices.push_back(i);
            if (!IsSkinOption(words[i])) bindingTag = Rows()[i].emotion;
        }
        if (choices.empty()) return Stop(id, "the outfit chooser opens with no option to take");
        const bool skins = IsSkinOption(words[choices.back()]);
        for (int i : choices) {
            const CommandLine& option = Rows()[i];
            State next = s;
            int64_t gems = 0;
            if (skins) {
                next.facts[kSkinFact] = Known{option.emotion, {}};
            } else {
                const bool attachment = words[i] == "2playerchooseattachment";
                next.facts[BindingFact(bindingTag)] =
                    Known{attachment ? option.content : Bound(s, option.content), {}};
                gems = Price(option.commandValue);
            }
            Go(id, std::move(next), last + 1, gems);
        }
    }

    // Paths, ends and gems over the states found: a depth-first walk orders them and
    // leaves out the edges that close a loop.
    void Count(CoverageReport& report) const {
        const size_t n = states.size();
        std::vector<uint8_t> mark(n, 0);  // 0 new, 1 on the walk, 2 done
        std::vector<size_t> order;        // finishing order
        std::vector<std::vector<Edge>> forward(n);
        struct Frame {
            size_t id;
            size_t next = 0;
        };
        std::vector<Frame> walk{{0}};
        mark[0] = 1;
        while (!walk.empty()) {
            Frame& f = walk.back();
            if (f.next < edges[f.id].size()) {
                const Edge e = edges[f.id][f.next++];
                if (mark[e.to] == 1) continue;  // closes a loop
                forward[f.id].push_back(e);
                if (mark[e.to] == 0) {
                    mark[e.to] = 1;
                    walk.push_back({e.to});
                }
                continue;
            }
            mark[f.id] = 2;
            order.push_back(f.id);
            walk.pop_back();
        }
        std::reverse(order.begin(), order.end());
        constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
        constexpr int64_t kNone = std::numeric_limits<int64_t>::min();
        std::vector<uint64_t> paths(n, 0);
        std::vector<int64_t> dearest(n, kNone);
        paths[0] = 1;
        dearest[0] = 0;
        for (size_t u : order)
            for (const Edge& e : forward[u]) {
                paths[e.to] = paths[e.to] > kMax - paths[u] ? kMax : paths[e.to] + paths[u];
                if (dearest[u] != kNone)
                    dearest[e.to] = std::max(dearest[e.to], dearest[u] + e.gems);
            }

        std::map<std::pair<int, int>, CoverageEnd> ends;  // by (row, kind)
        auto addEnd = [&](size_t id, CoverageEnd::Kind kind, const std::string& why) {
            CoverageEnd& end = ends[{states[id].row, static_cast<int>(kind)}];
            end.row = states[id].row;
            end.kind = kind;
            if (end.why.empty()) end.why = why;
            end.paths = end.paths > kMax - paths[id] ? kMax : end.paths + paths[id];
            report.paths = report.paths > kMax - paths[id] ? kMax : report.paths + paths[id];
        };
        for (size_t id : endings) {
            addEnd(id, CoverageEnd::Kind::Ending, "");
            if (dearest[id] != kNone)
                report.dearestGems = std::max(report.dearestGems.value_or(0), dearest[id]);
        }
        for (size_t id = 0; id < n; ++id)
            if (!stops[id].empty()) addEnd(id, CoverageEnd::Kind::Stop, stops[id]);
        for (auto& [key, end] : ends) report.ends.push_back(std::move(end));
        report.cheapestGems = Cheapest();
    }

    // The fewest gems from the first row to an ending (every edge costs what it costs).
    std::optional<int64_t> Cheapest() const {
        if (endings.empty()) return std::nullopt;
        std::vector<int64_t> best(states.size(), std::numeric_limits<int64_t>::max());
        using Item = std::pair<int64_t, size_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        best[0] = 0;
        open.push({0, 0});
        while (!open.empty()) {
            auto [gems, id] = open.top();
            open.pop();
            if (gems != best[id]) continue;
            for (const Edge& e : edges[id])
                if (gems + e.gems < best[e.to]) {
                    best[e.to] = gems + e.gems;
                    open.push({best[e.to], e.to});
                }
        }
        int64_t cheapest = std::numeric_limits<int64_t>::max();
        for (size_t id : endings) cheapest = std::min(cheapest, best[id]);
        return cheapest;
    }

    const BookCommandJson& chapter;
    const CoverageOptions& options;
    const StoryKnowledge& known;
    std::vector<std::string> words;
    std::vector<bool> reached;
    bool trackAffection = false;

    std::vector<State> states;
    std::unordered_map<std::string, size_t> ids;
    std::vector<std::vector<Edge>> edges;
    std::vector<std::string> stops;  // per state: why its path stops there ("" for none)
    std::vector<size_t> endings;     // states on a completion row
    std::deque<size_t> queue;
};

}  // namespace

CoverageReport ExploreChapter(const BookCommandJson& chapter, const CoverageOptions& options,
                              const StoryKnowledge& known) {
    return Explorer(chapter, options, known).Run();
}
