#pragma once
// Skipping what was read (the top bar's skip switch): while it is on, each line the
// player has seen before in this chapter is written at once and passed after a
// moment, until the first line not seen yet, a choice, the outfit chooser, a dialog
// (the name prompt, a ringing phone, any panel over the line) or the chapter's end,
// where it turns itself off. It never passes a row that pays or unlocks: a reward or a
// collection row about to grant what the player has not had turns it off, so the line
// after it waits for a tap.
//
// What was seen is kept per chapter, row by row, in one short record of the save store
// (SeenRows), across sessions and replays.
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "story/CommandLine.h"
#include "story/SeenRows.h"

class ReadSkipManager : public engine::SceneSingleton<ReadSkipManager> {
  public:
    // Editor fields: what shows while skipping is on (the switch's lit look), and how
    // long a line read before stays on screen.
    engine::GameObject* skipOnObj = nullptr;
    float skipLineSeconds = 0.08f;

    void ButtonSkip() { EnableSkip(!skipping); }
    void EnableSkip(bool _stat);
    bool IsSkipping() const { return skipping; }

    // A line of the row starts to show: notes whether it was seen before, then marks it
    // seen.
    void LineShown(int32_t _row);
    // Skipping, and the line on screen was seen before: it is written at once.
    bool SkipsCurrentLine() const { return skipping && currentSeenBefore; }
    bool ReadRowSeen(int32_t _row);
    // The interpreter is about to run the row (its tags replaced).
    void RowAboutToRun(const CommandLine& _row);

  protected:
    void Awake() override;

  private:
    // While skipping: each frame, stops where the reader must read or act, and passes
    // a seen line that waits for its tap after skipLineSeconds.
    engine::Routine IESkip();
    // Where skipping turns itself off now (see the top of this file).
    bool MustStop() const;
    void Load();
    // Something on screen waits for the player's own decision.
    bool PlayerMustAct() const;
    // The row is about to pay or unlock something the player has not had yet.
    bool WillGrant(const CommandLine& row) const;

    bool skipping = false;
    bool currentSeenBefore = false;
    std::optional<SeenRows> seen;  // loaded on first use, once the chapter has its rows
    engine::RoutineHandle skipper;
};
