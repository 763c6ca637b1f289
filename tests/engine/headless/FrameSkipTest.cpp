// RunUntilSkipping leaves the world as RunUntil does, frame for frame, while it leaves
// out the frames nothing needs: a scene that waits on timers, fades, writes a line out,
// plays a tween and an animator and keeps a ticking Update for a while.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Counts its Updates for its first frames, then turns itself off: an Update that keeps
// time by itself (it says nothing about idle frames), so none of its frames may go.
class Ticker : public Behaviour {
  public:
    int updates = 0;
    int64_t stoppedAt = 0;

  protected:
    void Update() override {
        // Updates 1 to 11 return here; the twelfth notes its frame. If a frame were left out, the
        // twelfth Update would come later and stoppedAt would differ.
        if (++updates < 12) return;
        stoppedAt = GetWorld().clock.frameCount;
        SetEnabled(false);
    }
};

// Eases a value towards 1 in its Update, as a tint does: only what is drawn.
class Easing : public Behaviour {
  public:
    float value = 0;

  protected:
    // Rises by 2 per second of game time, so it arrives after half a second, and the cap keeps it
    // at exactly 1.
    void Update() override { value = std::min(1.0f, value + GetWorld().clock.deltaTime * 2); }
    // Below 1 the next Update still changes the picture. At 1 it would change nothing, so no frame
    // is needed for it.
    IdleUpdate WhenIdle() const override {
        return value < 1 ? IdleUpdate::Redraw : IdleUpdate::Nothing;
    }
};

// What the scene does, with the frame and time of each step, in a log.
class Script : public Behaviour {
  public:
    std::vector<std::string> log;
    Image* picture = nullptr;
    Text* line = nullptr;
    Animator* panel = nullptr;
    CanvasGroup* panelGroup = nullptr;
    bool ended = false;

  protected:
    void Start() override { StartRoutine(IEPlay()); }

  private:
    // Writes the frame, both clocks and the state of the easing and the panel into one line.
    // Comparing the lines of two runs then shows any drift in what ran between the steps, not just
    // in the script itself. Needs an Easing on the same object and panelGroup set.
    void Note(const std::string& what) {
        const Clock& c = GetWorld().clock;
        log.push_back(fmt::format("{} {:.9f} {:.9f} {} (eased {:.6f}, panel {:.6f})", c.frameCount,
                                  c.time, c.unscaledTime, what,
                                  Object().GetComponent<Easing>()->value, panelGroup->alpha));
    }
    Routine IEFadeIn() {
        // Accumulates frame time as the game's fades do: each frame counts.
        float t = 0;
        // The sum decides the last frame, about eighteen frames in. If one were dropped without
        // making up its time, everything after the fade would move.
        while (t < 0.3f) {
            picture->color.a = t / 0.3f;
            // The wake-up is marked as changing only what is drawn, which lets the unseen mode run
            // it as a light frame.
            co_await NextFrame().OnlyRedraws();
            t += GetWorld().clock.deltaTime;
        }
        // The last value set in the loop is still below 1, so the end value is set outright.
        picture->color.a = 1;
        co_await NextFrame();
    }
    Routine IEWriteOut(std::string text) {
        const double start = GetWorld().clock.time;
        const double speed = 0.01;
        size_t shown = 0;
        while (shown < text.size()) {
            // The number of characters due by now, taken from the clock rather than from the
            // number of wake-ups, so a late wake-up shows all it missed. At 0.0333 s this is
            // floor(3.33) + 1 = 4. The 1e-6 keeps a time that lands just short of a whole step
            // through rounding from losing a character.
            const double due = std::floor((GetWorld().clock.time - start) / speed + 1e-6) + 1;
            // At least one more character at each wake-up, which guarantees the loop ends, and no
            // more than the text has.
            shown = std::min(text.size(), std::max(shown + 1, static_cast<size_t>(due)));
            line->text = text.substr(0, shown);
            // The wait after the full text is a plain one, because the script goes on when it
            // ends. The others may be skipped until half a step before the last character is due.
            // For 43 characters that one is due at 0.42 s, so frames may go until 0.415 s.
            if (shown == text.size())
                co_await WaitSeconds(speed);
            else
                co_await WaitSeconds(speed).OnlyRedraws().SkippableUntil(
                    start + (static_cast<double>(text.size()) - 1.5) * speed);
        }
    }
    // Goes through one kind of wait after another and notes each result, seven notes in all. Later
    // steps start where earlier ones ended, so a single frame gained or lost shows in every note
    // after it.
    Routine IEPlay() {
        co_await WaitSeconds(0.5);
        Note("waited");
        co_await IEFadeIn();
        Note(fmt::format("faded in {}", picture->color.a));
        co_await IEWriteOut("A line written out one character at a time.");
        Note("written: " + line->text);
        // Lives in the coroutine's frame, which stays alive while the routine waits below, so the
        // tween's callback can safely set it by reference.
        bool tweened = false;
        Tween::Fade(picture, 0.25f, 0.4f).OnComplete([&] { tweened = true; });
        co_await WaitUntil([&] { return tweened; });
        Note(fmt::format("tweened to {}", picture->color.a));
        panel->SetTrigger("Open");
        // The panel needs 0.5 s for Show and 0.25 s for Shown, so it has played both by the time
        // its state is noted.
        co_await WaitRealSeconds(1.25);
        Note("state " + panel->CurrentStateName());
        // From here game time runs at half speed: the next two waits, 1 s and 30 s, take 2 and 60
        // real seconds. This also checks that skipped frames advance the two clocks at their
        // different rates.
        GetWorld().clock.timeScale = 0.5f;
        co_await WaitSeconds(1);
        Note("slow second");
        co_await WaitSeconds(30);
        Note(
            fmt::format("end, {:.6f} into {}", panel->NormalizedTime(), panel->CurrentStateName()));
        ended = true;
    }
};

void BuildStage(GameObject&) {
    World& world = World::Current();
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* picture = canvas->AddChild("Picture");
    EnsureRectTransform(*picture).Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* image = picture->AddComponent<Image>();
    // No touch can land on the picture, so fading it matters only to what is drawn.
    image->raycastTarget = false;
    GameObject* line = canvas->AddChild("Line");
    EnsureRectTransform(*line).Place({0.5f, 0}, {0, 300}, {800, 200});
    auto* text = line->AddComponent<Text>();

    GameObject* panel = canvas->AddChild("Panel");
    EnsureRectTransform(*panel);
    auto* group = panel->AddComponent<CanvasGroup>();
    AnimationClip hidden("Hidden");
    hidden.AddTrack(AnimProperty::CanvasGroupAlpha).Key(0, 0.0f);
    AnimationClip show("Show");
    show.AddTrack(AnimProperty::CanvasGroupAlpha).Key(0, 0.0f).Key(0.5f, 1.0f);
    AnimationClip shown("Shown");  // held on its last frame once it has played
    // Starts at 0.9, below the 1.0 that Show ends on, so the change of state is visible in the
    // alpha.
    shown.AddTrack(AnimProperty::CanvasGroupAlpha).Key(0, 0.9f).Key(0.25f, 1.0f);
    auto* animator = panel->AddComponent<Animator>();
    animator->AddState("Hidden", hidden);
    // The last argument names the state that follows when this one has played.
    animator->AddState("Show", show, "Shown");
    animator->AddState("Shown", shown);
    animator->AddTransition("Open", "Show", "Hidden");

    canvas->AddComponent<Ticker>();
    canvas->AddComponent<Easing>();
    // Sits on the canvas together with Easing, because Note looks for the easing on the script's
    // own object.
    auto* script = canvas->AddComponent<Script>();
    // The script first uses these pointers after its opening half second, so filling them in after
    // AddComponent is early enough.
    script->picture = image;
    script->line = text;
    script->panel = animator;
    script->panelGroup = group;
}

// What is kept of one run. The frame counts by kind may differ between the ways of running;
// everything else has to be equal.
struct Outcome {
    std::vector<std::string> log;
    float panelAlpha = 0;
    int64_t tickerStopped = 0;
    int64_t frames = 0;
    HeadlessWorld::FrameCounts counts;
};

enum class Way { EveryFrame, SkipIdle, SkipUnseen };

// Plays the stage in a world of its own, so runs share no state. The script belongs to that world,
// so its results are copied out before the world goes at the end.
Outcome Play(Way way) {
    HeadlessWorld w;
    w.RegisterScene("Stage", BuildStage);
    EXPECT_TRUE(w.LoadScene("Stage"));
    auto* script = w.Widget<Script>("Canvas");
    auto done = [&] { return script->ended; };
    bool ended = false;
    switch (way) {
        case Way::EveryFrame:
            ended = w.RunUntil(done, 120);
            break;
        case Way::SkipIdle:
            ended = w.RunUntilSkipping(done, 120, FrameSkip::Idle);
            break;
        case Way::SkipUnseen:
            ended = w.RunUntilSkipping(done, 120, FrameSkip::Unseen);
            break;
    }
    EXPECT_TRUE(ended);
    Outcome out;
    out.log = script->log;
    out.panelAlpha = w.Find("Canvas/Panel")->GetComponent<CanvasGroup>()->alpha;
    out.tickerStopped = w.Widget<Ticker>("Canvas")->stoppedAt;
    // The clock's count includes the frames left out, so it can be compared between all ways.
    out.frames = w.world().clock.frameCount;
    out.counts = w.Frames();
    return out;
}

TEST(FrameSkipTest, LeavingOutFramesEndsAsEveryFrameDoes) {
    const Outcome every = Play(Way::EveryFrame);
    // One entry for each Note in the script, which shows the reference run itself got to the end.
    ASSERT_EQ(every.log.size(), 7u);
    EXPECT_EQ(every.panelAlpha, 1);
    EXPECT_GT(every.tickerStopped, 0);
    for (Way way : {Way::SkipIdle, Way::SkipUnseen}) {
        SCOPED_TRACE(way == Way::SkipIdle ? "idle" : "unseen");
        const Outcome skipped = Play(way);
        EXPECT_EQ(skipped.log, every.log);
        EXPECT_EQ(skipped.panelAlpha, every.panelAlpha);
        EXPECT_EQ(skipped.tickerStopped, every.tickerStopped)
            << "an Update that keeps time loses no frame";
        EXPECT_EQ(skipped.frames, every.frames);
        // The reference run has only full frames, so its full count is the total that the three
        // kinds of a skipping run must add up to.
        EXPECT_EQ(skipped.counts.full + skipped.counts.light + skipped.counts.leftOut,
                  every.counts.full)
            << "every frame is counted once";
        // At half speed the last wait alone takes about 3600 of roughly 3900 frames.
        EXPECT_GT(skipped.counts.leftOut, every.counts.full / 2)
            << "the thirty idle seconds at the end go";
    }
    const Outcome unseen = Play(Way::SkipUnseen);
    const Outcome idle = Play(Way::SkipIdle);
    EXPECT_GT(unseen.counts.light, 0) << "the fade runs alone in light frames";
    // Frames that only redraw stay full in the idle mode and become light in the unseen mode.
    EXPECT_LT(unseen.counts.full, idle.counts.full);
}

// A fade that counts its frame times down, as the background's fade-out does: its
// wake-ups only redraw until shortly before its end, and the one that ends it starts a
// tween, which in a light frame would take its first step a frame late.
class CountedFade : public Behaviour {
  public:
    Image* picture = nullptr;
    // Zero until the fade and its tween are over; the test waits for it to change.
    int64_t doneAt = 0;

  protected:
    void Start() override { StartRoutine(IEFadeOut()); }

  private:
    Routine IEFadeOut() {
        float t = 0.2f;
        // One millisecond before the nominal end, so rounding can't put the last wake-up on the
        // wrong side. The eleventh frame, at 0.183 s, only redraws; the twelfth, at 0.2 s, is past
        // 0.199 and gets a full frame, whether or not t has dropped below zero by then.
        const double lastRedraw = GetWorld().clock.time + 0.2 - 1e-3;
        for (;;) {
            co_await NextFrame().OnlyRedrawsBefore(lastRedraw);
            t -= GetWorld().clock.deltaTime;
            if (t < 0) break;
            picture->color.a = t / 0.2f;
        }
        bool tweened = false;
        Tween::Fade(picture, 1.0f, 0.1f).OnComplete([&] { tweened = true; });
        co_await WaitUntil([&] { return tweened; });
        doneAt = GetWorld().clock.frameCount;
    }
};

TEST(FrameSkipTest, AFadeThatRedrawsUntilItsEndEndsInTheSameFrame) {
    auto play = [](bool everyFrame, HeadlessWorld::FrameCounts& counts) {
        HeadlessWorld w;
        GameObject* canvas = w.world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* picture = canvas->AddChild("Picture");
        EnsureRectTransform(*picture).Place({0.5f, 0.5f}, {0, 0}, {400, 400});
        auto* fade = canvas->AddComponent<CountedFade>();
        fade->picture = picture->AddComponent<Image>();
        fade->picture->raycastTarget = false;
        auto done = [&] { return fade->doneAt > 0; };
        EXPECT_TRUE(everyFrame ? w.RunUntil(done, 5)
                               : w.RunUntilSkipping(done, 5, FrameSkip::Unseen));
        counts = w.Frames();
        // Returned by value, since the fade and the picture go with the world.
        return std::pair(fade->doneAt, fade->picture->color.a);
    };
    HeadlessWorld::FrameCounts every, skipped;
    // The two calls may run in either order; each has its own world and its own counts, so that
    // makes no difference.
    EXPECT_EQ(play(false, skipped), play(true, every));
    EXPECT_GT(skipped.light, 0) << "the fade's frames before its end run light";
}

// A figure that bobs on a loop and a glow that flares, dims and then holds: poses no
// touch can land on, which need no frame of their own. The frames between the
// watcher's steps go, and each step, and the end, sees the poses every frame leaves.
class PoseWatcher : public Behaviour {
  public:
    RectTransform* figure = nullptr;
    CanvasGroup* glow = nullptr;
    Animator* bob = nullptr;
    Animator* flare = nullptr;
    std::vector<std::string> log;
    bool ended = false;

  protected:
    void Start() override { StartRoutine(IEWatch()); }

  private:
    Routine IEWatch() {
        // The wake-ups come about 0.37, 0.57, 1.67, 3.72 and 13.72 s after the start. The first
        // two fall while the glow dims and the later ones while it holds. The bob has a period of
        // 0.8 s, so they meet it at different points, and the last wait spans more than twelve
        // rounds.
        for (double wait : {0.37, 0.2, 1.1, 2.05, 10.0}) {
            co_await WaitSeconds(wait);
            log.push_back(fmt::format("{} figure {:.9f} bob {:.9f} glow {:.9f} {} {:.9f}",
                                      GetWorld().clock.frameCount, figure->anchoredPosition.y,
                                      bob->NormalizedTime(), glow->alpha, flare->CurrentStateName(),
                                      flare->NormalizedTime()));
        }
        ended = true;
    }
};

TEST(FrameSkipTest, AnimatorsThatOnlyShowLeaveOutTheirFramesAndCatchUp) {
    auto play = [](Way way, HeadlessWorld::FrameCounts& counts) {
        HeadlessWorld w;
        GameObject* canvas = w.world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* figure = canvas->AddChild("Figure");
        auto* watcher = canvas->AddComponent<PoseWatcher>();
        watcher->figure = &EnsureRectTransform(*figure);
        AnimationClip bob("Bob", 0, true);
        // Ends at the height it starts from, so the loop closes without a jump.
        bob.AddTrack(AnimProperty::AnchoredPositionY).Key(0, 0.0f).Key(0.4f, 12.0f).Key(0.8f, 0.0f);
        watcher->bob = figure->AddComponent<Animator>();
        watcher->bob->AddState("Bob", bob);

        GameObject* glow = canvas->AddChild("Glow");
        EnsureRectTransform(*glow);
        watcher->glow = glow->AddComponent<CanvasGroup>();
        AnimationClip flare("Flare");
        flare.AddTrack(AnimProperty::CanvasGroupAlpha).Key(0, 0.0f).Key(0.3f, 1.0f);
        AnimationClip dim("Dim");
        // Each clip starts at the alpha the one before ends on. A catch-up over the first 0.75 s
        // has to pass through both changes of state, not just move one clip's time forward.
        dim.AddTrack(AnimProperty::CanvasGroupAlpha).Key(0, 1.0f).Key(0.45f, 0.4f);
        AnimationClip rest("Rest");
        rest.AddTrack(AnimProperty::CanvasGroupAlpha).Key(0, 0.4f);
        watcher->flare = glow->AddComponent<Animator>();
        watcher->flare->AddState("Flare", flare, "Dim");
        watcher->flare->AddState("Dim", dim, "Rest");
        watcher->flare->AddState("Rest", rest);

        auto done = [&] { return watcher->ended; };
        bool ended =
            way == Way::EveryFrame
                ? w.RunUntil(done, 30)
                : w.RunUntilSkipping(done, 30,
                                     way == Way::SkipIdle ? FrameSkip::Idle : FrameSkip::Unseen);
        EXPECT_TRUE(ended);
        counts = w.Frames();
        std::vector<std::string> log = watcher->log;
        // Read after the run has stopped, so poses must also be caught up at the end of a run and
        // not only when a routine wakes.
        log.push_back(fmt::format("end figure {:.9f} glow {:.9f}",
                                  watcher->figure->anchoredPosition.y, watcher->glow->alpha));
        return log;
    };
    HeadlessWorld::FrameCounts every, skipped;
    const std::vector<std::string> expected = play(Way::EveryFrame, every);
    // Five wake-ups and the closing line.
    ASSERT_EQ(expected.size(), 6u);
    for (Way way : {Way::SkipIdle, Way::SkipUnseen}) {
        SCOPED_TRACE(way == Way::SkipIdle ? "idle" : "unseen");
        EXPECT_EQ(play(way, skipped), expected);
        // The run takes more than 800 frames, and only a handful of them wake the watcher.
        EXPECT_GT(skipped.leftOut, every.full * 9 / 10) << "the bobbing needs no frame";
    }
}

// Slides a figure frame by frame, counting frame times as the stage's slides do; the
// frames before its last step may be left out, and it steps those it missed when it
// wakes. The script's own routine, started first, reads where the figure is in the
// frames it wakes in, before the slide's turn in the same frame.
class Slide : public Behaviour {
  public:
    RectTransform* figure = nullptr;
    std::vector<std::string> log;
    int64_t slidFrom = 0;
    bool ended = false;

  protected:
    void Start() override { StartRoutine(IEWatch()); }

  private:
    Routine IESlide() {
        const Clock& clock = GetWorld().clock;
        slidFrom = clock.frameCount;
        float t = 0;
        const float length = 1.0f;
        // Sets the position for the current t and only then moves t on, so the first step puts the
        // figure at its starting point, -300.
        auto step = [&] {
            figure->anchoredPosition.x = -300 + 600 * std::min(1.0f, t / length);
            t += clock.deltaTime;
        };
        while (t < length) {
            step();
            float left = t;
            int64_t steps = 0;
            // Counts the steps still to come by adding frame times exactly as step does, so
            // rounding gives the same number as the real loop. After the first step about 59 are
            // left.
            for (; left < length; ++steps) left += clock.deltaTime;
            const int64_t frame = clock.frameCount;
            // With 59 steps left, frames may go until 57.5 frame times from now. The half puts the
            // limit between two frames, out of reach of rounding. The slide then wakes in the 58th
            // frame, one before its last step. With a single step left the limit is already past,
            // so nothing more is skipped.
            co_await NextFrame().OnlyRedraws().SkippableUntil(
                clock.time + (static_cast<double>(steps) - 1.5) * clock.deltaTime);
            // Waking 58 frames later means 57 were missed. Those are stepped here and the loop's
            // own step does the current frame, which makes one step for each frame. This relies on
            // a frame time that stays the same throughout.
            for (int64_t missed = clock.frameCount - frame - 1; missed > 0 && t < length; --missed)
                step();
        }
        // The last step still has t below the full length, so it leaves the figure a little short
        // of 300.
        figure->anchoredPosition.x = 300;
        log.push_back(fmt::format("slid at {}", GetWorld().clock.frameCount));
    }
    Routine IEWatch() {
        co_await NextFrame();
        StartRoutine(IESlide());
        // The wake-ups at about 0.37 and 0.62 s fall within the slide, the one at 1.22 s after its
        // end.
        for (double wait : {0.37, 0.25, 0.6}) {
            co_await WaitSeconds(wait);
            // The slide hasn't had its turn in this frame yet, so this is the position of the
            // frame before. A run that leaves frames out can match it only if the slide has
            // already caught up to that frame.
            log.push_back(fmt::format("{} figure at {:.6f}", GetWorld().clock.frameCount,
                                      figure->anchoredPosition.x));
        }
        ended = true;
    }
};

TEST(FrameSkipTest, ASlideThatCountsFramesCatchesUpBeforeTheNextFrameRuns) {
    auto play = [](bool everyFrame, HeadlessWorld::FrameCounts& counts) {
        HeadlessWorld w;
        GameObject* canvas = w.world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* figure = canvas->AddChild("Figure");
        auto* slide = canvas->AddComponent<Slide>();
        slide->figure = &EnsureRectTransform(*figure);
        auto done = [&] { return slide->ended; };
        EXPECT_TRUE(everyFrame ? w.RunUntil(done, 5)
                               : w.RunUntilSkipping(done, 5, FrameSkip::Unseen));
        counts = w.Frames();
        return slide->log;
    };
    HeadlessWorld::FrameCounts every, skipped;
    const std::vector<std::string> expected = play(true, every);
    // Three readings and the line written when the slide ends.
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(play(false, skipped), expected);
    EXPECT_LT(skipped.full + skipped.light, every.full / 4) << "the slide's frames are left out";
}

}  // namespace
