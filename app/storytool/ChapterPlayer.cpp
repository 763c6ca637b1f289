#include "app/storytool/ChapterPlayer.h"

#include "app/storytool/Interrupt.h"
#include "app/storytool/ResumeReport.h"

#include "assets/AudioManager.h"

#include <algorithm>
#include <functional>

#include "characters/CharacterManager.h"
#include "characters/PlayerChooseOutfitManager.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/PreferenceSnapshot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/LowerCase.h"
#include "playerdata/PlayerPrefManager.h"
#include "scenes/gameplay/ChoicePanel.h"
#include "scenes/gameplay/GameplayScene.h"
#include "scenes/gameplay/Messenger.h"
#include "story/AffectionManager.h"
#include "story/BackgroundManager.h"
#include "story/BookDatabase.h"
#include "story/ChoiceManager.h"
#include "story/ChoiceSlot.h"
#include "story/DialogueManager.h"
#include "story/MessengerChoiceSlot.h"
#include "story/MessengerManager.h"
#include "story/MessengerSlot.h"
#include "story/ParticleVFXManager.h"
#include "story/PhoneCallManager.h"
#include "story/PlayerNameManager.h"
#include "story/RowNumber.h"
#include "story/StoryCommandManager.h"
#include "story/TipsManager.h"
#include "story/VfxManager.h"

namespace storytool {
namespace {

// Simulated time the player may wait for the game before the run counts as stalled.
constexpr double kPatienceSeconds = 600;

bool Visible(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

// A tap while the characters slide is ignored; a player taps again once they stand.
bool CharactersSliding() {
    return CharacterManager::instance && CharacterManager::instance->ReadCharacterPanning();
}

// The next button refuses taps while the affection gauge shows; a player waits for it.
bool GaugeShowing() {
    return AffectionManager::instance && AffectionManager::instance->ReadAffectionShowing();
}

// ---- choices

// Every option of the group is on screen and takes presses.
bool ChoicesWaiting() {
    auto* choices = ChoiceManager::instance;
    return choices && choices->IsWaitingForSelection() && !CharactersSliding();
}

enum class ChoiceAnswer { None, Picked, Stalled };
using PrintRow = std::function<void(const std::string&, const std::vector<std::string>&)>;

// Tries options of `count` (1-based) from `list` in order, then the first one not
// refused yet once the list is used up, until `take` succeeds. A refused pick uses up
// its entry and is printed with `refusedWords` before its number; a taken one with
// `takenWord`. Stalls when every option was refused.
ChoiceAnswer PickInOrder(int count, const std::vector<int>& list, size_t& next,
                         const PrintRow& print, const std::string& takenWord,
                         const std::vector<std::string>& refusedWords,
                         const std::function<bool(int)>& take) {
    std::vector<bool> refused(count, false);
    while (std::find(refused.begin(), refused.end(), false) != refused.end()) {
        int pick = 0;
        if (next < list.size())
            pick = list[next++];
        else
            pick = static_cast<int>(std::find(refused.begin(), refused.end(), false) -
                                    refused.begin()) +
                   1;
        if (pick >= 1 && pick <= count && take(pick)) {
            print(takenWord, {std::to_string(pick)});
            return ChoiceAnswer::Picked;
        }
        std::vector<std::string> fields = refusedWords;
        fields.push_back(std::to_string(pick));
        print("refused", fields);
        if (pick >= 1 && pick <= count) refused[pick - 1] = true;
    }
    return ChoiceAnswer::Stalled;
}

// Prints the question and the options shown, then picks the next slot of `choose`
// (1-based, one entry per pick; once the list is used up, slot 1 or the first one not
// refused yet) by tapping it. A refused pick uses up its entry and the next is tried;
// when every option was refused the chapter cannot go on.
ChoiceAnswer AnswerChoices(engine::HeadlessWorld& w, const std::vector<int>& choose,
                           size_t& nextChoice, const PrintRow& print) {
    if (!ChoicesWaiting()) return ChoiceAnswer::None;
    auto* choices = ChoiceManager::instance;
    auto* story = StoryCommandManager::instance;
    const auto& rows = story->bookCommandJson.commandLines;
    const int shown = choices->activeChoiceSlot;
    int first = story->currentCommandID;
    while (first > 0 && ToLowerText(rows[first - 1].command) == "choice") --first;

    auto* d = DialogueManager::instance;
    if (first > 0 && ToLowerText(rows[first - 1].command) == "choiceq" && d &&
        Visible(d->dialoguePanel)) {
        const bool named = d->characterNameObj && Visible(&d->characterNameObj->Object());
        print(std::to_string(first - 1),
              {"ask", named ? d->characterNameText->text : "", d->dialogueText->text});
    }
    for (int i = 0; i < shown; ++i) {
        const ChoiceSlot* slot = choices->choiceSlots[i];
        int32_t cost = choices->choiceCost[i];
        if (slot->choiceType == ChoiceSlot::ChoiceType::Affection)
            cost = ParseRowInt(rows[first + i].commandValue).value_or(0);
        print(std::to_string(first + i), {"choice", std::to_string(i + 1), std::to_string(cost),
                                          slot->choiceContentText->text});
    }

    return PickInOrder(shown, choose, nextChoice, print, "pick", {}, [&](int pick) {
        return w.Tap(scenes::ChoiceSlotPath(pick - 1)) && choices->activeChoiceSlot == 0;
    });
}

// ---- phone messenger

// The chat waits for a tap on its own continue button.
bool ChatLineWaiting() {
    auto* chat = MessengerManager::instance;
    return chat && chat->IsWaitingForTap() && !CharactersSliding();
}

// The chat's reply buttons take presses (the reply area has finished sliding).
bool ChatRepliesWaiting() {
    auto* chat = MessengerManager::instance;
    return chat && chat->IsWaitingForReply();
}

// The newest bubble, as the player's or the contact's.
void PrintChatLine(const PrintRow& print) {
    auto* chat = MessengerManager::instance;
    auto* story = StoryCommandManager::instance;
    const auto& rows = story->bookCommandJson.commandLines;
    const int row = story->currentCommandID;
    const bool player = row >= 0 && row < static_cast<int>(rows.size()) &&
                        ToLowerText(rows[row].commandValue) == "player";
    const MessengerSlot* newest =
        chat->messengerSlotList.empty() ? nullptr : chat->messengerSlotList.back();
    print(std::to_string(row),
          {"chat", player ? "player" : "npc",
           newest && newest->messageContent ? newest->messageContent->text : ""});
}

// The chat's replies, printed and picked from `choose` as the choice panel's are.
ChoiceAnswer AnswerReplies(engine::HeadlessWorld& w, const std::vector<int>& choose,
                           size_t& nextChoice, const PrintRow& print) {
    if (!ChatRepliesWaiting()) return ChoiceAnswer::None;
    auto* chat = MessengerManager::instance;
    auto* story = StoryCommandManager::instance;
    const auto& rows = story->bookCommandJson.commandLines;
    const int shown = chat->messengerChoiceAssignIndex;
    int first = story->currentCommandID;
    while (first > 0 && ToLowerText(rows[first - 1].command) == "choice") --first;
    for (int i = 0; i < shown; ++i) {
        const MessengerChoiceSlot* slot = chat->messengerChoiceText[i];
        print(std::to_string(first + i), {"choice", std::to_string(i + 1),
                                          std::to_string(slot->cost), slot->choiceContent->text});
    }
    return PickInOrder(shown, choose, nextChoice, print, "pick", {}, [&](int pick) {
        // A taken reply jumps away; the buttons may be full again at once when the
        // jump leads straight into another reply group.
        const int before = story->currentCommandID;
        return w.Tap(scenes::MessengerReplyPath(pick - 1)) && story->currentCommandID != before;
    });
}

// The contact of the open chat.
void AddMessengerLines(std::vector<std::string>& lines) {
    if (auto* chat = MessengerManager::instance;
        chat && chat->ReadMessengerStatus() && chat->messengerName)
        lines.push_back("state\tmessenger\t" + EscapeText(chat->messengerName->text));
}

// One line per item icon bound to an affection name.
void AddAffectionLines(std::vector<std::string>& lines) {
    auto* affection = AffectionManager::instance;
    if (!affection) return;
    for (const auto& [name, icon] : affection->affectionItemIconNameList)
        lines.push_back("state\taffectionicon\t" + name + "\t" + icon);
}

// ---- outfit chooser

bool OutfitChooserWaiting() {
    auto* chooser = PlayerChooseOutfitManager::instance;
    return chooser && chooser->IsWaitingForPlayer() && Visible(chooser->chooseOutfitPanel) &&
           !CharactersSliding();
}

// Prints the options listed, then pages to the next option of `outfits` (1-based;
// option 1 once the list is used up) with the arrows and confirms it, as a player
// does. A refused confirmation (gems short) uses up its entry and the next is tried.
ChoiceAnswer AnswerOutfitChooser(engine::HeadlessWorld& w, const std::vector<int>& outfits,
                                 size_t& nextOutfit, const PrintRow& print) {
    if (!OutfitChooserWaiting()) return ChoiceAnswer::None;
    auto* chooser = PlayerChooseOutfitManager::instance;
    const int count = static_cast<int>(chooser->itemNameList.size());
    for (int i = 0; i < count; ++i)
        print(std::to_string(chooser->OptionRows()[i]),
              {"outfit", std::to_string(i + 1), std::to_string(chooser->itemPriceList[i]),
               chooser->itemNameList[i]});
    return PickInOrder(count, outfits, nextOutfit, print, "wear", {"outfit"}, [&](int pick) {
        for (int step = 0; step < count && chooser->currentDisplayIndex != pick - 1; ++step)
            if (!w.Tap("Canvas/OutfitChooser/Next")) break;
        // A confirmation moves the chapter on; the next block may be listed in the same
        // tap, so the chooser's own state does not tell.
        const int32_t before = StoryCommandManager::instance->currentCommandID;
        return chooser->currentDisplayIndex == pick - 1 &&
               w.Tap("Canvas/OutfitChooser/Card/Confirm") &&
               (StoryCommandManager::instance->currentCommandID != before ||
                !chooser->IsWaitingForPlayer());
    });
}

// ---- name prompt, phone calls, tips

// Names a player types when none was given on the command line.
constexpr const char* kDefaultPlayerName = "Alex";

bool NamePromptWaiting() {
    auto* names = PlayerNameManager::instance;
    return names && Visible(names->enterNamePanel);
}

bool CallRinging() {
    auto* phone = PhoneCallManager::instance;
    return phone && phone->ReadPhoneStatus() && Visible(phone->phoneCallAcceptGroup);
}

// Taps the name field, types the name and confirms it, as a player does. A refused
// name is printed and the default one typed instead.
ChoiceAnswer AnswerNamePrompt(engine::HeadlessWorld& w, const std::optional<std::string>& given,
                              const PrintRow& print) {
    if (!NamePromptWaiting()) return ChoiceAnswer::None;
    const std::string row = std::to_string(StoryCommandManager::instance->currentCommandID);
    std::vector<std::string> names;
    if (given) names.push_back(*given);
    names.push_back(kDefaultPlayerName);
    for (const std::string& name : names) {
        if (!w.Tap("Canvas/NamePrompt/Card/Field")) return ChoiceAnswer::Stalled;
        w.TypeText(name);
        if (!w.Tap("Canvas/NamePrompt/Card/Confirm")) return ChoiceAnswer::Stalled;
        if (!NamePromptWaiting()) {
            print(row, {"name", name});
            return ChoiceAnswer::Picked;
        }
        print(row, {"refused", "name", name});
    }
    return ChoiceAnswer::Stalled;
}

// Every incoming call is taken; false when the accept button would not take the tap.
bool AnswerIncomingCall(engine::HeadlessWorld& w) {
    return w.Tap("Canvas/PhoneCall/Incoming/Accept");
}

// The tip on screen and the call screen's caller.
void AddCallAndTipLines(std::vector<std::string>& lines) {
    if (auto* tips = TipsManager::instance; tips && tips->isTipsOn && tips->tipsContentText)
        lines.push_back("state\ttip\t" + EscapeText(tips->tipsContentText->text));
    if (auto* phone = PhoneCallManager::instance;
        phone && phone->ReadPhoneStatus() && phone->phoneCallName)
        lines.push_back("state\tcall\t" + EscapeText(phone->phoneCallName->text));
}

// The background shown ("" for none), the music playing ("" for none), each overlay at
// full alpha, each playing effect.
void AddEffectLines(std::vector<std::string>& lines) {
    if (auto* bg = BackgroundManager::instance)
        lines.push_back("state\tbg\t" + bg->ShownBackground());
    if (auto* audio = AudioManager::instance)
        lines.push_back("state\tbgm\t" + audio->currentBGMName);
    if (auto* vfx = VfxManager::instance)
        for (const std::string& name : vfx->ShownOverlays()) lines.push_back("state\tvfx\t" + name);
    if (auto* particles = ParticleVFXManager::instance)
        for (const std::string& name : particles->PlayingEffects())
            lines.push_back("state\tparticle\t" + name);
}

// Pictures reach their images a few frames after a restore asks the catalogue.
bool PicturesArrived() {
    std::vector<const engine::Image*> images;
    if (auto* bg = BackgroundManager::instance) images.push_back(bg->bgImage);
    if (auto* vfx = VfxManager::instance)
        images.insert(images.end(),
                      {vfx->vfxImage, vfx->dreamImage, vfx->tvImage, vfx->blackoutImage});
    return std::none_of(images.begin(), images.end(),
                        [](const engine::Image* i) { return i && i->color.a > 0 && !i->sprite; });
}

// One line per figure, and one per slot whose attachment is not its skin's setup pose.
// Slots the playing emotion animates are the face of the moment, not the clothes.
void AddFigureLines(std::vector<std::string>& lines) {
    auto* characters = CharacterManager::instance;
    if (!characters) return;
    for (const auto& [name, ref] : characters->characterSpineObjDict) {
        const engine::GameObject* figure = ref.Get();
        if (!figure) continue;
        const auto* skeleton = figure->GetComponent<engine::SkeletonAnimation>();
        const std::string shown = figure->activeSelf() ? "visible" : "hidden";
        lines.push_back("state\tfigure\t" + name + "\t" +
                        (skeleton ? skeleton->CurrentSkin() : "") + "\t" + shown);
        if (!skeleton) continue;
        const engine::SkeletonData& data = skeleton->GetSkeleton().Data();
        const engine::AnimationData* emotion = data.FindAnimation(skeleton->CurrentAnimation());
        auto animated = [&](int32_t slot) {
            if (!emotion) return false;
            for (const auto& timeline : emotion->slots)
                if (timeline.slot == slot && !timeline.attachment.empty()) return true;
            return false;
        };
        for (size_t i = 0; i < data.slots.size(); ++i) {
            const std::string& slot = data.slots[i].name;
            const std::string attachment = skeleton->SlotAttachment(slot);
            if (animated(static_cast<int32_t>(i)) || attachment == skeleton->SetupAttachment(slot))
                continue;
            lines.push_back("state\tslot\t" + name + "\t" + slot + "\t" + attachment);
        }
    }
}

}  // namespace

std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

ChapterPlayer::ChapterPlayer(PlayOptions o, std::filesystem::path c, engine::PreferenceStore& s)
    : options(std::move(o)), content(std::move(c)), store(s) {}

bool ChapterPlayer::RunUntil(engine::HeadlessWorld& w, const std::function<bool()>& done,
                             double maxSeconds, engine::FrameSkip skip) {
    // Nobody watches these frames: what only shows may be left out. What the run prints
    // and stores is the same either way.
    if (options.everyFrame) return w.RunUntil(done, maxSeconds);
    return w.RunUntilSkipping(done, maxSeconds, skip);
}

std::string ChapterPlayer::Row() const {
    auto* story = StoryCommandManager::instance;
    return story ? std::to_string(story->currentCommandID) : "0";
}

void ChapterPlayer::Print(const std::string& row, const std::vector<std::string>& fields) {
    std::string line = row;
    for (const auto& f : fields) line += "\t" + EscapeText(f);
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
    ++printedLines;
}

bool ChapterPlayer::AnswerNextButton() {
    auto* d = DialogueManager::instance;
    if (!d || !Visible(d->nextCommandButton) || CharactersSliding() || GaugeShowing()) return false;
    if (Visible(d->tutorBoxPanel)) {
        Print(Row(), {"tutor", "", d->tutorBoxContent->text});
    } else if (d->cinematicDialogueContent && Visible(&d->cinematicDialogueContent->Object())) {
        Print(Row(), {"cinematic", "", d->cinematicDialogueContent->text});
    } else {
        std::string name = d->characterNameObj && Visible(&d->characterNameObj->Object())
                               ? d->characterNameText->text
                               : "";
        Print(Row(), {"say", name, d->dialogueText->text});
    }
    ++shownLines;
    return true;
}

bool ChapterPlayer::AnswerPrompt() {
    return AnswerNextButton();
}

void ChapterPlayer::WarnAboutEmptyFigures() {
    auto* characters = CharacterManager::instance;
    if (!characters) return;
    for (const auto& [name, ref] : characters->characterSpineObjDict) {
        const engine::GameObject* figure = ref.Get();
        if (!figure || figure->GetComponent<engine::SkeletonAnimation>()) continue;
        if (!emptyFigures.insert(name).second) continue;
        std::fprintf(err,
                     "storytool play: warning: \"%s\" stands in as an empty figure: its "
                     "skeleton did not load from the asset catalogue\n",
                     name.c_str());
    }
}

void ChapterPlayer::PrintState() {
    // Each presenter contributes its lines here as it joins the stage.
    std::vector<std::string> lines;
    AddFigureLines(lines);
    AddEffectLines(lines);
    AddAffectionLines(lines);
    AddCallAndTipLines(lines);
    AddMessengerLines(lines);
    std::sort(lines.begin(), lines.end());
    for (const auto& l : lines) std::fprintf(out, "%s\n", l.c_str());
}

int ChapterPlayer::Run(std::FILE* o, std::FILE* e) {
    out = o;
    err = e;
    engine::HeadlessOptions ho;
    ho.contentRoot = content;
    ho.prefs = &store;
    const engine::PreferenceSnapshot before(store);
    if (options.language) store.SetInt("LanguageIndex", *options.language);

    engine::HeadlessWorld w(ho);
    if (options.clock) {
        w.Device().SetNow(engine::FromLocal(w.Device(), *options.clock));
        w.Device().Clock().RunWith([&w] { return w.world().clock.unscaledTime; });
    }
    StoryCommandManager::bookID = options.book;
    StoryCommandManager::bookChapterNumber = options.chapter;
    StoryCommandManager::stopAfterRestore = options.restoreOnly;
    // The call rows are printed as they run (an "end" row passes at once), from the
    // very first row on.
    w.RegisterScene(std::string(scenes::kGameplaySceneName), [this](engine::GameObject& root) {
        scenes::BuildGameplayScene(root);
        for (auto* phone : root.GetComponentsInChildren<PhoneCallManager>(true))
            phone->onPhoneRow.AddListener([this](const CommandLine& r) {
                const std::string value = ToLowerText(r.commandValue);
                const char* kind = value == "callin"    ? "in"
                                   : value == "callout" ? "out"
                                   : value == "end"     ? "end"
                                                        : "";
                if (*kind) Print(std::to_string(r.id), {"call", kind, r.content});
            });
    });
    w.LoadScene(scenes::kGameplaySceneName);

    auto* story = StoryCommandManager::instance;
    auto state = [&] { return story ? story->State() : StoryCommandManager::ChapterState::Failed; };
    RunUntil(
        w,
        [&] { return state() != StoryCommandManager::ChapterState::Loading || InterruptSignal(); },
        60);
    if (state() == StoryCommandManager::ChapterState::Failed ||
        state() == StoryCommandManager::ChapterState::Loading) {
        std::fprintf(err, "storytool play: %s\n",
                     story && !story->FailureMessage().empty() ? story->FailureMessage().c_str()
                                                               : "the chapter did not start");
        before.Restore(store);  // a chapter that does not start changes nothing
        return kNotStarted;
    }
    ReportResume(err);
    if (state() == StoryCommandManager::ChapterState::Restored) {
        if (options.printState) {
            // Whether a picture shows is read from what is drawn: no frame is left out.
            RunUntil(w, PicturesArrived, 5, engine::FrameSkip::Idle);
            WarnAboutEmptyFigures();
            PrintState();
        }
        return kCompleted;
    }

    int result = kStopped;
    size_t nextChoice = 0;  // the next entry of options.choose
    size_t nextOutfit = 0;  // the next entry of options.outfits
    const PrintRow print = [this](const std::string& row, const std::vector<std::string>& fields) {
        Print(row, fields);
    };
    for (;;) {
        WarnAboutEmptyFigures();
        if (int signal = InterruptSignal()) {
            std::fprintf(err, "storytool play: interrupted by %s at row %s\n",
                         InterruptName(signal), Row().c_str());
            result = kSignalled + signal;
            break;
        }
        if (state() == StoryCommandManager::ChapterState::Stopped) {
            std::fprintf(err, "storytool play: %s\n", story->FailureMessage().c_str());
            break;
        }
        if (state() == StoryCommandManager::ChapterState::Completed) {
            const int count = BookDatabase::instance->ReadBookChapterLength(options.book);
            Print("end", {std::to_string(options.chapter), options.chapter >= count ? "1" : "0"});
            result = kCompleted;
            break;
        }
        if (printedLines >= options.maxLines) {
            std::fprintf(err,
                         "storytool play: stopped after %d printed lines (--max-lines); the "
                         "chapter may loop with no way out\n",
                         printedLines);
            break;
        }
        // The chooser covers the screen: it is answered before any line under it.
        const ChoiceAnswer outfit = AnswerOutfitChooser(w, options.outfits, nextOutfit, print);
        if (outfit == ChoiceAnswer::Stalled) {
            std::fprintf(
                err, "storytool play: every outfit was refused; the chapter stalled at row %s\n",
                Row().c_str());
            break;
        }
        if (outfit == ChoiceAnswer::Picked) continue;
        if (ChatLineWaiting()) {
            PrintChatLine(print);
            ++shownLines;
            if (options.stopAfterLines && shownLines >= options.stopAfterLines) break;
            if (!w.Tap(scenes::kMessengerNextPath)) {
                std::fprintf(err, "storytool play: %s\n", w.LastInputError().c_str());
                break;
            }
            continue;
        }
        if (AnswerPrompt()) {
            if (options.stopAfterLines && shownLines >= options.stopAfterLines) break;
            if (!w.Tap("Canvas/NextButton")) {
                std::fprintf(err, "storytool play: %s\n", w.LastInputError().c_str());
                break;
            }
            continue;
        }
        const ChoiceAnswer choice = AnswerChoices(w, options.choose, nextChoice, print);
        if (choice == ChoiceAnswer::Stalled) {
            std::fprintf(
                err, "storytool play: every option was refused; the chapter stalled at row %s\n",
                Row().c_str());
            break;
        }
        if (choice == ChoiceAnswer::Picked) continue;
        const ChoiceAnswer reply = AnswerReplies(w, options.choose, nextChoice, print);
        if (reply == ChoiceAnswer::Stalled) {
            std::fprintf(err,
                         "storytool play: every reply was refused; the chapter stalled at row %s\n",
                         Row().c_str());
            break;
        }
        if (reply == ChoiceAnswer::Picked) continue;
        const ChoiceAnswer named = AnswerNamePrompt(w, options.playerName, print);
        const bool ringing = named == ChoiceAnswer::None && CallRinging();
        if (named == ChoiceAnswer::Stalled || (ringing && !AnswerIncomingCall(w))) {
            std::fprintf(
                err, "storytool play: %s; the chapter stalled at row %s\n",
                w.LastInputError().empty() ? "no name was taken" : w.LastInputError().c_str(),
                Row().c_str());
            break;
        }
        if (named == ChoiceAnswer::Picked || ringing) continue;
        auto waitingForPlayer = [&] {
            auto* d = DialogueManager::instance;
            return state() == StoryCommandManager::ChapterState::Completed ||
                   state() == StoryCommandManager::ChapterState::Stopped ||
                   (d && Visible(d->nextCommandButton) && !CharactersSliding() &&
                    !GaugeShowing()) ||
                   ChoicesWaiting() || NamePromptWaiting() || CallRinging() ||
                   OutfitChooserWaiting() || ChatLineWaiting() || ChatRepliesWaiting() ||
                   InterruptSignal();
        };
        if (!RunUntil(w, waitingForPlayer, kPatienceSeconds)) {
            std::fprintf(err, "storytool play: the chapter stalled at row %s\n", Row().c_str());
            break;
        }
    }
    WarnAboutEmptyFigures();
    if (options.printState) PrintState();
    return result;
}

}  // namespace storytool
