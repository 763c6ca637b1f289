/*
 * Ties command words to the scene managers that run them, and orders the managers' restore steps
 * for a resumed chapter. Templates turn each manager class into plain function pointers that look
 * up its scene instance at call time, so the table can outlive a scene. The restore order and the
 * word lookup are both derived from that one table on first use and hold pointers into it.
 */
#include "story/ChapterPresenters.h"

#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "assets/AudioInGameManager.h"
#include "characters/CharacterManager.h"
#include "characters/PlayerChooseOutfitManager.h"
#include "story/AffectionManager.h"
#include "story/BackgroundManager.h"
#include "story/ChoiceManager.h"
#include "story/DialogueManager.h"
#include "story/MessengerManager.h"
#include "story/ParticleVFXManager.h"
#include "story/PhoneCallManager.h"
#include "story/PlayerNameManager.h"
#include "story/ProgressionManager.h"
#include "story/TipsManager.h"
#include "story/VfxManager.h"

namespace {

// Checks only that RestoreProgress can be called without arguments; its return type is left open,
// and Restore handles both void and a routine.
template <typename T>
concept Restores = requires(T& t) {
    t.RestoreProgress();
};

template <typename T>
void Offer(CommandLine& row) {
    if (T* presenter = T::instance) presenter->RunStoryCommand(row);
}

// The empty handle means there is nothing to await: either the scene has no such manager, or its
// RestoreProgress returns void and has already returned.
template <typename T>
engine::RoutineHandle Restore() {
    T* presenter = T::instance;
    if (!presenter) return {};
    // Decided at compile time, because returning a void call as a RoutineHandle in the other
    // branch would not compile.
    if constexpr (std::is_void_v<decltype(presenter->RestoreProgress())>) {
        presenter->RestoreProgress();
        return {};
    } else {
        return presenter->RestoreProgress();
    }
}

// A presenter the chapter's resume does not rebuild.
template <typename T>
ChapterPresenter Presenter(std::string_view name, std::vector<std::string_view> words) {
    // Without this check, a manager that gains a RestoreProgress but is still listed without a
    // step would compile and be silently passed over on resume.
    static_assert(!Restores<T>, "a presenter with RestoreProgress needs its restore step");
    return {name, &Offer<T>, 0, nullptr, std::move(words)};
}

template <Restores T>
ChapterPresenter Presenter(std::string_view name, int restoreStep,
                           std::vector<std::string_view> words) {
    return {name, &Offer<T>, restoreStep, &Restore<T>, std::move(words)};
}

// The words the interpreter runs itself; it restores nothing.
ChapterPresenter Interpreter(std::vector<std::string_view> words) {
    return {"StoryCommandManager", nullptr, 0, nullptr, std::move(words)};
}

}  // namespace

// The interpreter's entry must stay first, as IsInterpreterWord compares with front(). The table
// is built on the first call and never changed afterwards, so pointers to its entries stay valid.
const std::vector<ChapterPresenter>& ChapterPresenters() {
    // Restore order: background, audio, effects, characters (awaited: the figures must
    // stand before the rows that dress or show them run again), tips, particles, call,
    // messenger, affection.
    static const std::vector<ChapterPresenter> table = {
        Interpreter({"tag", "jump", "flagset", "flagjump", "contenttagbind", "systemawardrubies",
                     "systemawardkeys", "systemawardlilacs", "completechapter", "completebook"}),
        Presenter<AudioInGameManager>("AudioInGameManager", 2, {"sfx", "bgm"}),
        Presenter<BackgroundManager>("BackgroundManager", 1, {"bg"}),
        Presenter<ChoiceManager>("ChoiceManager", {"choice"}),
        Presenter<CharacterManager>("CharacterManager", 4,
                                    {"characterspawn", "characteroutfit", "2characteroutfit",
                                     "2characterattachment", "characternamebind", "skinoverride"}),
        Presenter<DialogueManager>("DialogueManager", {"narrator", "character", "choiceq"}),
        Presenter<PlayerNameManager>("PlayerNameManager", {"inputplayername"}),
        Presenter<PlayerChooseOutfitManager>(
            "PlayerChooseOutfitManager",
            {"playerchooseoutfit", "2playerchooseoutfit", "2playerchooseoutfitbaseattachment",
             "playerskin", "2playerskin", "2playerchooseattachmentbasemodel",
             "2playerchooseattachment", "bindoutfittag", "outfitjump", "skinjump"}),
        Presenter<TipsManager>("TipsManager", 5, {"tips"}),
        Presenter<VfxManager>("VfxManager", 3, {"vfx", "vfxpopup"}),
        Presenter<ParticleVFXManager>("ParticleVFXManager", 6, {"particlevfx"}),
        Presenter<AffectionManager>("AffectionManager", 9,
                                    {"affectionadd", "affectionreset", "affectioniconbind"}),
        Presenter<PhoneCallManager>("PhoneCallManager", 7, {"phone"}),
        Presenter<MessengerManager>("MessengerManager", 8, {"messenger"}),
        Presenter<ProgressionManager>("ProgressionManager", {"progresscg", "progressitem"}),
    };
    return table;
}

// Filters out step 0 and sorts the rest once. The table lists audio (step 2) before background
// (step 1), and the sort puts background first. Entries sharing a step would keep their table
// order.
const std::vector<const ChapterPresenter*>& ChapterRestoreOrder() {
    static const std::vector<const ChapterPresenter*> order = [] {
        std::vector<const ChapterPresenter*> steps;
        for (const ChapterPresenter& p : ChapterPresenters())
            if (p.restoreStep > 0) steps.push_back(&p);
        std::stable_sort(steps.begin(), steps.end(),
                         [](auto* a, auto* b) { return a->restoreStep < b->restoreStep; });
        return steps;
    }();
    return order;
}

// Matches the word exactly as given, so callers lower-case it first: "bg" finds its owner, "BG"
// gives null.
const ChapterPresenter* ChapterWordOwner(std::string_view lowerWord) {
    static const std::unordered_map<std::string_view, const ChapterPresenter*> owners = [] {
        // Every word has one owner (the table's test checks): emplace keeps the first.
        std::unordered_map<std::string_view, const ChapterPresenter*> map;
        for (const ChapterPresenter& p : ChapterPresenters())
            for (std::string_view word : p.words) map.emplace(word, &p);
        return map;
    }();
    auto it = owners.find(lowerWord);
    return it == owners.end() ? nullptr : it->second;
}

// Compares entries by address: "jump" belongs to the first entry and gives true, "bg" belongs to a
// later one and gives false, and an unknown word has no owner and gives false.
bool IsInterpreterWord(std::string_view lowerWord) {
    const ChapterPresenter* owner = ChapterWordOwner(lowerWord);
    return owner && owner == &ChapterPresenters().front();
}
