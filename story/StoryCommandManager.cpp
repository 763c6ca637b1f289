/*
 * Runs a chapter as a list of rows, with currentCommandID saying where it stands. IEStartChapter
 * loads and fingerprints the rows, picks the resume row, restores the presenters and starts
 * RunCommand. RunRow then handles a row: it moves on through NextCommand or JumpToTag, ends the
 * chapter, or hands the row to the presenters. Rows run only while `state` is Running, so a
 * failure or completion stops the chain. NoteRowRun watches for rows that circle without a wait.
 */
#include "story/StoryCommandManager.h"

#include <algorithm>

#include "assets/ImageDatabase.h"
#include "characters/CharacterManager.h"
#include "characters/SpineCharacterDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "library/BookDetailsManager.h"
#include "library/SceneController.h"
#include "playerdata/DataInventory.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/LowerCase.h"
#include "playerdata/ParticlePlayer.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/AchievementManager.h"
#include "rewards/DailyMissionManager.h"
#include "services/AnalyticsManager.h"
#include "services/DebugController.h"
#include "store/RateUsPopUp.h"
#include "store/RewardedAdManager.h"
#include "story/BookDatabase.h"
#include "story/ChapterPresenters.h"
#include "story/ChapterValidator.h"
#include "story/LanguageManager.h"
#include "story/ReadSkipManager.h"
#include "story/RowNumber.h"

using engine::LogError;
using engine::LogInfo;
using engine::LogWarning;

namespace {

// The search resumes behind the inserted text, so a replacement that contains the tag is not
// replaced again; an empty `from` would be found at every position without end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

ChapterRoad* ChapterRoad::Running() {
    return StoryCommandManager::instance;
}

void StoryCommandManager::Awake() {
    if (completeBookPanel) completeBookPanel->SetActive(false);
    if (chapterErrorPanel) chapterErrorPanel->SetActive(false);
}

void StoryCommandManager::Start() {
    StartRoutine(IEStartChapter());
}

// The order matters: the rows are parsed before the resume row can be chosen, and currentCommandID
// is final before the presenters restore. Each failure goes through FailChapter and ends the
// routine with RunCommand uncalled.
engine::Routine StoryCommandManager::IEStartChapter() {
    state = ChapterState::Loading;
    if (!PlayerPrefManager::instance || !BookDatabase::instance) {
        FailChapter("StoryCommandManager: the save store or the book catalogue is missing");
        co_return;
    }
    currentCommandID =
        PlayerPrefManager::instance->ReadBookChapterProgress(bookID, bookChapterNumber);
    // The language the rows are read in, which the resume mark notes.
    chapterLanguage = LanguageManager::instance ? LanguageManager::instance->ReadLangIndex() : 0;
    BookChapterResult parsed =
        BookDatabase::instance->GetBookCommandJson(bookID, bookChapterNumber);
    if (!parsed.ok) {
        FailChapter(parsed.error);
        co_return;
    }
    bookCommandJson = std::move(parsed.bookCommandJson);
    const int rows = static_cast<int>(bookCommandJson.commandLines.size());
    if (rows == 0) {
        const std::string why = BookDatabase::instance->ReadMissingBookReason(bookID);
        FailChapter(why.empty()
                        ? fmt::format("StoryCommandManager: chapter {} of book {} has no rows",
                                      bookChapterNumber, bookID)
                        : fmt::format("StoryCommandManager: cannot start chapter {} of book {}: {}",
                                      bookChapterNumber, bookID, why));
        co_return;
    }
    // Taken now because ApplyTextTags later rewrites `content` in the rows; hashes taken after
    // that would include the player's name and miss the stored mark.
    rowFingerprints = FingerprintRows(bookCommandJson);
    currentCommandID = ChooseResumeRow(currentCommandID);
    // The presenters rebuild their state from the rows before the resume point.
    if (currentCommandID > 0)
        for (const ChapterPresenter* presenter : ChapterRestoreOrder())
            co_await presenter->restore();
    if (stopAfterRestore) {
        state = ChapterState::Restored;
        co_return;
    }
    state = ChapterState::Running;
    RunCommand();
}

// Keeps the saved number and the outcome in savedResumeRow and resumedAt, and returns the row to
// use. With row 40 saved and two rows inserted before it, the nearest match is normally row 42 and
// the result is Moved.
int32_t StoryCommandManager::ChooseResumeRow(int32_t saved) {
    savedResumeRow = saved;
    const std::string mark =
        PlayerPrefManager::instance->ReadBookChapterProgressMark(bookID, bookChapterNumber);
    resumedAt = FindResumePlace(rowFingerprints, saved, mark, chapterLanguage);
    const int rows = static_cast<int>(rowFingerprints.size());
    switch (resumedAt.how) {
        case ResumePlace::How::Saved:
            break;
        case ResumePlace::How::Moved:
            LogInfo(
                "StoryCommandManager: chapter {} of book {} changed; the line saved at row {} "
                "is at row {} now",
                bookChapterNumber, bookID, saved, resumedAt.row);
            break;
        case ResumePlace::How::StartedOver:
            // Rather than resume on a line the player never read.
            if (saved < 0 || saved >= rows)
                LogWarning(
                    "StoryCommandManager: resume point {} is outside chapter {} of book {} ({} "
                    "rows); starting from the first row",
                    saved, bookChapterNumber, bookID, rows);
            else
                LogWarning(
                    "StoryCommandManager: chapter {} of book {} changed and the line saved at "
                    "row {} is gone; starting from the first row",
                    bookChapterNumber, bookID, saved);
            break;
    }
    return resumedAt.row;
}

// The state changes first, so rows still unwinding on the call stack cannot start another. The log
// and `failure` get the exact message, the player a general text from LanguageManager.
void StoryCommandManager::FailChapter(std::string message, ChapterState why) {
    state = why;
    failure = std::move(message);
    LogError(failure);
    if (chapterErrorText)
        chapterErrorText->text = LanguageManager::ReadText("Gameplay_ChapterError");
    if (chapterErrorPanel) chapterErrorPanel->SetActive(true);
}

// ---------------------------------------------------------------- running rows

void StoryCommandManager::RunCommand() {
    if (state != ChapterState::Running) return;
    // A row that moves on calls RunCommand again from inside RunRow, so a long run of such rows
    // would deepen the stack. At kMaxNesting the call only sets runPending; the row number is
    // already in currentCommandID, so nothing else has to be remembered.
    if (runDepth >= kMaxNesting) {
        runPending = true;
        return;
    }
    RunCurrentRow();
    // Only the outermost call, back at depth 0, picks up the pending row, so the stack starts
    // shallow again. The state is tested too, as a row may have completed or failed the chapter
    // meanwhile.
    while (runDepth == 0 && runPending && state == ChapterState::Running) {
        runPending = false;
        RunCurrentRow();
    }
}

void StoryCommandManager::RunCurrentRow() {
    if (auto cycle = NoteRowRun()) {
        StopRunawayChapter(std::move(*cycle));
        return;
    }
    ++runDepth;
    RunRow(bookCommandJson.commandLines[currentCommandID]);
    --runDepth;
}

// Looks for a circle of rows within one frame. Returns nothing when the row may run, the sorted
// rows of the circle when it closed, or an empty list when the frame's budget is used up without a
// repeated row.
std::optional<std::vector<int>> StoryCommandManager::NoteRowRun() {
    const int64_t frame = GetWorld().clock.frameCount;
    if (frame != runFrame) {
        // A new frame means the chapter waited somewhere, so the old run no longer counts. Only
        // the rows listed in frameRows were marked, which saves clearing the whole table.
        for (int row : frameRows) lastRunAt[row] = -1;
        frameRows.clear();
        runFrame = frame;
    }
    lastRunAt.resize(bookCommandJson.commandLines.size(), -1);
    changesAtRun.resize(bookCommandJson.commandLines.size(), 0);
    const int row = currentCommandID;
    // Back at a row with `changes` as it was before that row last ran: nothing counted was altered
    // on the way round, so the same path would repeat. After rows 3, 5, 6, 7 and 5 again,
    // lastRunAt[5] is 1 and the circle is 5, 6, 7.
    if (lastRunAt[row] >= 0 && changesAtRun[row] == changes) {
        std::vector<int> cycle(frameRows.begin() + lastRunAt[row], frameRows.end());
        std::sort(cycle.begin(), cycle.end());
        cycle.erase(std::unique(cycle.begin(), cycle.end()), cycle.end());
        return cycle;
    }
    lastRunAt[row] = static_cast<int>(frameRows.size());
    changesAtRun[row] = changes;
    frameRows.push_back(row);
    // Circles that keep raising `changes` pass the test above; this budget catches them.
    if (frameRows.size() <= kMaxRowsPerFrame) return std::nullopt;
    // The rows of the circle are the ones that came round again; the way in ran once.
    std::vector<int> sorted = frameRows, cycle;
    std::sort(sorted.begin(), sorted.end());
    // Sorting puts repeats side by side. A frame of 1, 2, 3, 2, 3, 2 sorts to 1, 2, 2, 2, 3, 3 and
    // yields 2, 3; the test on back() keeps the third 2 from being added again.
    for (size_t i = 0; i + 1 < sorted.size(); ++i)
        if (sorted[i] == sorted[i + 1] && (cycle.empty() || cycle.back() != sorted[i]))
            cycle.push_back(sorted[i]);
    return cycle;
}

void StoryCommandManager::StopRunawayChapter(std::vector<int> cycle) {
    if (cycle.empty()) {
        // No circle, just more rows in a row than any chapter is meant to have.
        FailChapter(fmt::format("StoryCommandManager: chapter {} of book {} ran {} rows up to row "
                                "{} without waiting for the player; the chapter stops",
                                bookChapterNumber, bookID, kMaxRowsPerFrame, currentCommandID),
                    ChapterState::Stopped);
        return;
    }
    FailChapter(fmt::format("StoryCommandManager: chapter {} of book {} loops through rows {} "
                            "without waiting for the player; the chapter stops",
                            bookChapterNumber, bookID, RowListText(cycle)),
                ChapterState::Stopped);
}

// Steps to the following row and runs it. Outside Running it does nothing, so a late call after
// the end or a failure cannot move the chapter; on the last row the position and state stay as
// they are.
void StoryCommandManager::NextCommand() {
    if (state != ChapterState::Running) return;
    if (currentCommandID + 1 >= static_cast<int>(bookCommandJson.commandLines.size())) {
        // The chapter stops on its last row: nothing follows to run.
        LogError(
            "StoryCommandManager: row {} is the last row of chapter {} of book {} and no "
            "completion row was reached",
            currentCommandID, bookChapterNumber, bookID);
        return;
    }
    currentCommandID += 1;
    RunCommand();
}

// Runs one row by its command word. `changes` goes up where the row may alter what a later pass
// would see; NoteRowRun relies on that, so a new branch that alters state has to count too.
void StoryCommandManager::RunRow(CommandLine& r) {
    LogInfo("Command ID: {} : {} : {}", r.id, r.command, r.commandValue);
    if (DebugController::instance)
        DebugController::instance->UpdateCurrentLineNumber(bookChapterNumber, currentCommandID);
    // Done before the word is looked at, so flags, jumps and presenters get the replaced text. The
    // row itself is rewritten, so a later pass normally finds no tag to replace and counts no
    // change.
    if (ApplyTextTags(r)) ++changes;
    // Skipping what was read stops before a row that pays or unlocks.
    if (ReadSkipManager::instance) ReadSkipManager::instance->RowAboutToRun(r);
    const std::string word = ToLowerText(r.command);
    auto* prefs = PlayerPrefManager::instance;
    if (word == "tag") {
        NextCommand();
    } else if (word == "jump") {
        JumpToTag(r.content);
    } else if (word == "flagset") {
        // Asked before setting: a flag that already matches is no change, so a circle that sets
        // the same value over and over is still caught.
        if (!prefs->StoryFlagJumpMatch(bookID, r.commandValue, r.content)) ++changes;
        prefs->StoryFlagSet(bookID, r.commandValue, r.content);
        NextCommand();
    } else if (word == "flagjump") {
        if (prefs->StoryFlagJumpMatch(bookID, r.commandValue, r.content))
            JumpToTag(r.choiceJumpTag);
        else
            NextCommand();
    } else if (word == "contenttagbind") {
        ++changes;  // not worth telling apart: a circle through it meets the budget
        prefs->SaveContentTagBinding(bookID, r.commandValue, r.content);
        NextCommand();
    } else if (word == "systemawardrubies" || word == "systemawardkeys" ||
               word == "systemawardlilacs") {
        using DefinitionManager::ItemType;
        ItemType type = word == "systemawardrubies" ? ItemType::Gem
                        : word == "systemawardkeys" ? ItemType::Key
                                                    : ItemType::Coin;
        // A reward not recorded yet counts as a change. One already recorded pays nothing in
        // RewardItemToPlayer, so it does not hide a circle from NoteRowRun.
        if (!prefs->ReadSystemRewardRecord(bookID, bookChapterNumber, r.itemTag)) ++changes;
        // An amount that does not parse pays nothing (and is not recorded as paid).
        if (auto amount = ReadRowInt(r, r.content, "StoryCommandManager"))
            RewardItemToPlayer(type, *amount, r.itemTag);
        NextCommand();
    } else if (word == "completechapter" || word == "completebook") {
        CompleteChapter();
    } else {
        ++changes;  // what a presenter does is its own business
        // RunRow does not advance by itself for these words; the chapter stays on this row until
        // something calls NextCommand or Jump.
        OfferToPresenters(r);
    }
}

bool StoryCommandManager::ApplyTextTags(CommandLine& r) const {
    auto* prefs = PlayerPrefManager::instance;
    std::string& content = r.content;
    if (content.find('@') == std::string::npos) return false;
    const std::string before = content;
    if (Contains(content, "@player") || Contains(content, "@Player")) {
        std::string name = prefs->ReadPlayerName(bookID);
        ReplaceAll(content, "@player", name);
        ReplaceAll(content, "@Player", name);
    }
    if (Contains(content, "@content") || Contains(content, "@Content")) {
        for (int p = 1; p <= 5; ++p) {
            std::string lower = "@content" + std::to_string(p);
            std::string upper = "@Content" + std::to_string(p);
            if (!Contains(content, lower) && !Contains(content, upper)) continue;
            // Both spellings share one binding, looked up under the lower-case tag such as
            // "@content1".
            std::string value = prefs->ReadContentTagBinding(bookID, lower);
            ReplaceAll(content, lower, value);
            ReplaceAll(content, upper, value);
        }
    }
    return content != before;
}

void StoryCommandManager::OfferToPresenters(CommandLine& r) {
    // Every presenter in the table's order; each ignores the words it does not act on.
    for (const ChapterPresenter& presenter : ChapterPresenters())
        if (presenter.offer) presenter.offer(r);
}

int StoryCommandManager::FindTagRow(std::string_view tagName) const {
    return bookCommandJson.FindTag(tagName);
}

// Goes to the row after the tag: a tag at row 20 continues at row 21. A missing tag falls back on
// the current row, which makes the jump a plain step to the next one. A tag on the last row leaves
// the chapter where it is.
void StoryCommandManager::JumpToTag(std::string_view tag) {
    int target = FindTagRow(tag);
    if (target < 0) {
        LogWarning("StoryCommandManager: Cannot find tag: {}", tag);
        target = currentCommandID;
    }
    if (target + 1 >= static_cast<int>(bookCommandJson.commandLines.size())) {
        LogError("StoryCommandManager: tag {} is the last row of the chapter; nothing follows it",
                 tag);
        return;
    }
    currentCommandID = target + 1;
    RunCommand();
}

void StoryCommandManager::Jump(std::string_view _tagID) {
    JumpToTag(_tagID);
}

void StoryCommandManager::SaveBookProgress(bool _isNextCommand) {
    // With _isNextCommand the row after the current one is saved. Past the last row there is no
    // fingerprint, so no mark is written; the older mark normally names another row, and
    // FindResumePlace then ignores it.
    const int32_t row = currentCommandID + (_isNextCommand ? 1 : 0);
    auto* prefs = PlayerPrefManager::instance;
    prefs->SaveBookChapterProgress(bookID, bookChapterNumber, row);
    // The mark of the row as it was read, so a resume after an edit finds it again.
    if (row >= 0 && row < static_cast<int32_t>(rowFingerprints.size()))
        prefs->SaveBookChapterProgressMark(
            bookID, bookChapterNumber,
            ResumeMarkText({row, chapterLanguage, rowFingerprints[row]}));
}

// Pays a reward once per book, chapter and _uniqueID. The record is written after the grant, so a
// reward that could not be paid for want of an ItemObtainer stays open for another reading.
void StoryCommandManager::RewardItemToPlayer(DefinitionManager::ItemType _itemType,
                                             int32_t _itemCount, std::string_view _uniqueID) {
    auto* prefs = PlayerPrefManager::instance;
    if (prefs->ReadSystemRewardRecord(bookID, bookChapterNumber, _uniqueID)) return;
    if (!ItemObtainer::instance) {
        // Without the grant service nothing would be paid: keep the reward for later.
        LogError("StoryCommandManager: no ItemObtainer, the reward {} is not paid", _uniqueID);
        return;
    }
    ItemObtainer::instance->AddItemToPlayerInventory(
        DefinitionManager::Item{_itemType, _itemCount, 0, ""});
    prefs->SaveSystemRewardRecord(bookID, bookChapterNumber, _uniqueID);
}

// ---------------------------------------------------------------- chapter end

void StoryCommandManager::CompleteChapter() {
    auto* prefs = PlayerPrefManager::instance;
    const int32_t count = BookDatabase::instance->ReadBookChapterLength(bookID);
    const bool final = bookChapterNumber >= count;
    if (!final) {
        // Progress only moves forward here: finishing chapter 2 with progress 2 stores 3, while
        // rereading it with progress 5 leaves 5.
        if (bookChapterNumber >= prefs->ReadBookProgress(bookID))
            prefs->SaveBookProgress(bookID, bookChapterNumber + 1);
        if (bookChapterNumber == 1 && RateUsPopUp::instance)
            RateUsPopUp::instance->EnableRateUsPopup(true);
    } else {
        prefs->SaveBookProgress(bookID, bookChapterNumber);
        if (AnalyticsManager::instance) AnalyticsManager::instance->AnalyticsCompleteBook(bookID);
        if (AchievementManager::instance)
            AchievementManager::instance->Achievement_Set_CompleteBook(bookID);
    }
    state = ChapterState::Completed;
    if (CharacterManager::instance) CharacterManager::instance->PanAwayAllCharacter(false);
    if (SpineCharacterDatabase::instance) SpineCharacterDatabase::instance->ReleaseMemory();
    if (ImageDatabase::instance) ImageDatabase::instance->ReleaseMemory();
    if (DailyMissionManager::instance)
        DailyMissionManager::instance->TriggerMission(DailyMissionManager::kMissionChapter);
    EnableCompleteBookPanel(true, final);
    // Row 0 makes the next reading start from the top; FindResumePlace returns on 0 before it
    // looks at the mark, so the old mark may stay.
    prefs->SaveBookChapterProgress(bookID, bookChapterNumber, 0);
    prefs->SaveBookChapterCompleted(bookID, bookChapterNumber);
}

// Hiding needs no texts and returns early. When showing, the bonus decides first: while it is
// uncollected the body offers it, even in the final chapter; only afterwards does the body tell
// book end from chapter end. The title depends on the final chapter alone.
void StoryCommandManager::EnableCompleteBookPanel(bool _stat, bool _isFinalChapter) {
    if (completeBookPanel) completeBookPanel->SetActive(_stat);
    if (!_stat) return;
    const bool collected =
        PlayerPrefManager::instance->ReadBookChapterRewardCompleted(bookID, bookChapterNumber);
    if (completeBookRewardObj) completeBookRewardObj->SetActive(!collected);
    if (completeBookNormalObj) completeBookNormalObj->SetActive(collected);
    const char* body = !collected        ? "Gameplay_EndChapter_RewardContent"
                       : _isFinalChapter ? "Gameplay_EndBook_Content"
                                         : "Gameplay_EndChapter_Content";
    const char* title = _isFinalChapter ? "Gameplay_EndBook_Title" : "Gameplay_EndChapter_Title";
    if (completeBookContent) completeBookContent->text = LanguageManager::ReadText(body);
    if (completeBookTitle) completeBookTitle->text = LanguageManager::ReadText(title);
}

void StoryCommandManager::ButtonCloseCompleteBookPanel() {
    EnableCompleteBookPanel(false, false);
    ReturnToLibrary();
}

void StoryCommandManager::ButtonBonusRewardAD() {
    auto* ads = RewardedAdManager::instance;
    if (ads && ads->PlayAD(RewardedAdManager::kChapterEndBonus)) return;
    // Without a word the button would look broken.
    ShowBonusNoAdNotice();
}

void StoryCommandManager::ShowBonusNoAdNotice() {
    // No second notice starts while the handle of the first holds, as the first timer would
    // otherwise hide the second too early.
    if (!completeBookNoAdObj || bonusNoAdNotice) return;
    bonusNoAdNotice = StartRoutine(IEBonusNoAdNotice());
}

engine::Routine StoryCommandManager::IEBonusNoAdNotice() {
    completeBookNoAdObj->SetActive(true);
    co_await engine::WaitSeconds(2);
    completeBookNoAdObj->SetActive(false);
}

void StoryCommandManager::PayChapterEndBonus() {
    auto* prefs = PlayerPrefManager::instance;
    if (!prefs || prefs->ReadBookChapterRewardCompleted(bookID, bookChapterNumber)) return;
    // Recorded before the gems are added, so a repeated call returns above and adds nothing more.
    prefs->SaveBookChapterRewardCompleted(bookID, bookChapterNumber);
    if (DataInventory::instance) DataInventory::instance->AddGem(5);
    if (ParticlePlayer::instance) ParticlePlayer::instance->PlayGemEffect(5);
}

void StoryCommandManager::ADCallBackFinishChapterGemADReward() {
    PlayerPrefManager::instance->SaveBookChapterRewardCompleted(bookID, bookChapterNumber);
    if (DataInventory::instance) DataInventory::instance->AddGem(5);
    if (ParticlePlayer::instance) ParticlePlayer::instance->PlayGemEffect(5);
    EnableCompleteBookPanel(false, false);
    StartRoutine(IEReturnToLibraryAfterBonus());
}

engine::Routine StoryCommandManager::IEReturnToLibraryAfterBonus() {
    co_await engine::WaitSeconds(1.5);
    ReturnToLibrary();
}

void StoryCommandManager::ReturnToLibrary() {
    // The error panel's way out too; it must not take a second tap during the load.
    if (chapterErrorPanel) chapterErrorPanel->SetActive(false);
    BookDetailsManager::ShowBookDetailsOnLoad(bookID);
    if (!SceneController::instance) {
        LogError("StoryCommandManager: no SceneController; cannot return to the library");
        return;
    }
    SceneController::instance->LoadScene("Library");
}

// ---------------------------------------------------------------- debug console

void StoryCommandManager::ChangeCommandIndex(int32_t _index) {
    // One less than asked, because NextCommand adds one: 12 stores 11 and the next step runs row
    // 12. No row runs here, and 0 leaves -1, which is no row until NextCommand raises it.
    currentCommandID = _index - 1;
}

// Searches from the end for the last "character" row and only points at it; NextCommand would go
// on with the row after it. With no such row the position stays.
void StoryCommandManager::JumpToLastCommand() {
    const auto& rows = bookCommandJson.commandLines;
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (ToLowerText(rows[i].command) == "character") {
            currentCommandID = i;
            return;
        }
}
