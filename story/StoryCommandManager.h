#pragma once
// Runs one chapter of one book in the gameplay scene: holds the parsed rows and the
// current row, substitutes the player's text tags, handles the rows that only change
// data (tags, jumps, flags, text bindings, one-time awards, chapter completion) and
// offers every other row to the presenters in a fixed order. Also rebuilds the stage
// on resume (the restore searches), saves the resume point and ends the chapter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "playerdata/DefinitionManager.h"
#include "story/ChapterRoad.h"
#include "story/CommandLine.h"
#include "story/ResumePoint.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

// The chapter being read (bookID, bookChapterNumber), its rows and the current row
// (currentCommandID, bookCommandJson) and the restore searches are the road's.
class StoryCommandManager : public engine::SceneSingleton<StoryCommandManager>, public ChapterRoad {
  public:
    // When set, a chapter start rebuilds the stage from the resume point and stops
    // before running the saved row (an authoring tool shows what a resume shows).
    static inline bool stopAfterRestore = false;

    // Editor fields: the chapter-end panel.
    engine::GameObject* completeBookPanel = nullptr;
    engine::Text* completeBookTitle = nullptr;
    engine::Text* completeBookContent = nullptr;
    engine::GameObject* completeBookRewardObj = nullptr;
    engine::GameObject* completeBookNormalObj = nullptr;
    // "No video right now", under the bonus button for a moment when no ad was ready.
    engine::GameObject* completeBookNoAdObj = nullptr;
    // Shown instead of the chapter when its script cannot be read.
    engine::GameObject* chapterErrorPanel = nullptr;
    engine::Text* chapterErrorText = nullptr;

    // Where the chapter stands (read by tools and the debug console). Failed: it could
    // not start; Stopped: it started, then ran rows in a circle without waiting for the
    // player and was halted at the error panel.
    enum class ChapterState { Loading, Running, Restored, Completed, Failed, Stopped };
    ChapterState State() const { return state; }
    const std::string& FailureMessage() const { return failure; }
    // Where this chapter started: the saved row, the row the saved line moved to after
    // an edit, or the first row (also for a chapter that was not resumed).
    const ResumePlace& ResumedAt() const { return resumedAt; }
    // The row the resume point was saved at (0 when the chapter was not resumed).
    int32_t SavedResumeRow() const { return savedResumeRow; }

    void RunCommand();
    void NextCommand() override;
    void Jump(std::string_view _tagID) override;
    void SaveBookProgress(bool _isNextCommand) override;
    void RewardItemToPlayer(DefinitionManager::ItemType _itemType, int32_t _itemCount,
                            std::string_view _uniqueID);
    void EnableCompleteBookPanel(bool _stat, bool _isFinalChapter);
    void ButtonCloseCompleteBookPanel();
    // Plays a rewarded ad for the 5-gem bonus (callback 2); shows the no-ad notice
    // when there is no ad to play.
    void ButtonBonusRewardAD();
    void ADCallBackFinishChapterGemADReward();
    void ShowBonusNoAdNotice();
    // The bonus of the chapter last started, paid without its panel (the reward came
    // after the gameplay scene was gone).
    static void PayChapterEndBonus();
    // Debug console: the next advance runs row `_index`.
    void ChangeCommandIndex(int32_t _index);
    // Debug console: moves to the last "character" row; nothing runs.
    void JumpToLastCommand();

    // The rows' marks as the chapter was read, before any row changed in place.
    const std::vector<RowFingerprint>& RowFingerprints() const { return rowFingerprints; }

    // The row index of the first "tag" row with this name (case-insensitive), or -1.
    int FindTagRow(std::string_view tagName) const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine IEStartChapter();
    engine::Routine IEReturnToLibraryAfterBonus();
    engine::Routine IEBonusNoAdNotice();
    void RunRow(CommandLine& r);
    // True when a tag was replaced (the row is not what it was).
    bool ApplyTextTags(CommandLine& r) const;
    void JumpToTag(std::string_view tag);
    void OfferToPresenters(CommandLine& r);
    void CompleteChapter();
    void ReturnToLibrary();
    void FailChapter(std::string message, ChapterState why = ChapterState::Failed);
    // The row to start from: the saved resume point, found again if the chapter changed.
    int32_t ChooseResumeRow(int32_t saved);
    // Runs the current row, unless the chapter is going round a circle (see below).
    void RunCurrentRow();
    // Notes that the current row runs in this frame; the rows of the circle when the
    // chapter goes round one instead of waiting for the player.
    std::optional<std::vector<int>> NoteRowRun();
    void StopRunawayChapter(std::vector<int> cycle);

    ChapterState state = ChapterState::Loading;
    engine::RoutineHandle bonusNoAdNotice;
    std::string failure;
    // The rows as parsed, before the chapter changes them in place.
    std::vector<RowFingerprint> rowFingerprints;
    int32_t chapterLanguage = 0;
    ResumePlace resumedAt;
    int32_t savedResumeRow = 0;
    // Rows that advance at once run nested inside the row before; past this depth the
    // next row waits for the outermost call instead, so long chains cannot exhaust the
    // stack.
    static constexpr int kMaxNesting = 128;
    int runDepth = 0;
    bool runPending = false;
    // Rows that advance at once all run in the frame that reached them, so a chapter
    // that goes round a circle of them would never give the frame back. It is stopped
    // when a row comes again in the same frame with nothing changed since its last run
    // (only the interpreter's own rows ran, and they changed no row, flag or reward:
    // from there it would repeat for ever), or at the latest when a frame has run this
    // many rows. The longest authored run of rows without a line is a few hundred, and
    // a generated one of tens of thousands still fits.
    static constexpr size_t kMaxRowsPerFrame = 100000;
    int64_t runFrame = -1;
    std::vector<int> frameRows;         // the rows run in runFrame, in order
    std::vector<int> lastRunAt;         // per row: its place in frameRows, or -1
    std::vector<int64_t> changesAtRun;  // per row: `changes` when it last ran
    int64_t changes = 0;                // counts everything that may change what rows do
};
