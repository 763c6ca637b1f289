// The input-script player on a small menu in a headless world: taps that could not
// reach their widget fail the run, dump lists the widgets, and the clock commands
// move the clock the game reads.
#include "app/storygame/ScriptPlayer.h"

#include <gtest/gtest.h>

#include "app/storygame/WidgetProperties.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "playerdata/DateTimeManager.h"
#include "scenes/common/Widgets.h"

namespace storygame {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Canvas/Open and Canvas/Disabled side by side, Canvas/Hidden inactive, Canvas/Under
// below a dimmed Canvas/Panel, Canvas/Ghost under a see-through group, and a label.
void BuildMenu(engine::GameObject& root) {
    using scenes::AddButton;
    engine::GameObject* canvas = root.AddChild("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* open =
        AddButton(*canvas, "Open", "", "Open", scenes::palette::kCream, 100, 100, 300, 120);
    open->onClick.AddListener([open] { open->Object().Find("Label")->SetName("Opened"); });
    AddButton(*canvas, "Disabled", "", "Later", scenes::palette::kCream, 600, 100, 300, 120)
        ->interactable = false;
    AddButton(*canvas, "Hidden", "", "", scenes::palette::kCream, 100, 300, 300, 120)
        ->Object()
        .SetActive(false);
    AddButton(*canvas, "Under", "", "", scenes::palette::kCream, 100, 900, 300, 120);
    engine::GameObject* panel = scenes::AddBox(*canvas, "Panel", 0, 800, 1080, 400);
    scenes::AddImage(*panel, "", engine::Color::FromHex(0x000000, 0.5f));
    engine::GameObject* group = scenes::AddBox(*canvas, "Group", 0, 1400, 1080, 300);
    group->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    AddButton(*group, "Ghost", "", "", scenes::palette::kCream, 100, 50, 300, 120);
    scenes::AddLabel(*canvas, "Hint", "Tap\tto\nstart", {30});
}

// A script and the exact failure it must end with.
struct Failing {
    const char* script;
    const char* error;
};

struct ScriptRun {
    int exitCode = -1;
    std::string error;
    std::string printed;
};

class ScriptPlayerTest : public ::testing::Test {
  protected:
    ScriptPlayerTest() {
        w.RegisterScene("menu", BuildMenu);
        w.LoadScene("menu");
    }
    ScriptRun Play(const std::string& text) {
        std::string error;
        auto script = InputScript::Parse(text, error);
        EXPECT_TRUE(script) << error;
        ScriptRun run;
        if (!script) return run;
        ScriptPlayer::Hooks hooks;
        hooks.readProperty = ReadWidgetProperty;
        hooks.clock = &w.Device().Clock();
        hooks.print = [&run](std::string_view line) { run.printed += line; };
        ScriptPlayer player(std::move(*script), std::move(hooks));
        for (int frames = 0; player.BeforeFrame(w.world(), w.GetInput()) && frames < 100000;
             ++frames)
            w.Step();
        run.exitCode = player.ExitCode();
        run.error = player.Error();
        return run;
    }
    void ExpectEachFails(std::initializer_list<Failing> cases) {
        for (const Failing& c : cases) {
            ScriptRun run = Play(c.script);
            EXPECT_EQ(run.exitCode, 1) << c.script;
            EXPECT_EQ(run.error, c.error) << c.script;
        }
    }
    engine::HeadlessWorld w;
};

TEST_F(ScriptPlayerTest, ATapThatCouldNotReachItsWidgetFailsTheRun) {
    ExpectEachFails({
        {"frames 1\ntap Canvas/Hidden", "line 2: the widget Canvas/Hidden is not active"},
        {"tap Canvas/Disabled", "line 1: cannot tap Canvas/Disabled: it is not interactable"},
        {"tap Canvas/Under",
         "line 1: cannot tap Canvas/Under: Canvas/Panel is over it at its "
         "centre (250, 960)"},
        {"drag Canvas/Under to 10 10",
         "line 1: cannot drag Canvas/Under: Canvas/Panel is over it at its centre (250, 960)"},
        {"tap Canvas/Group/Ghost",
         "line 1: cannot tap Canvas/Group/Ghost: nothing takes touches at its centre (250, 410)"},
        {"tap Canvas/Nowhere", "line 1: no widget at Canvas/Nowhere"},
    });
    // What a tap may do: reach its button (or the button's own label) and click it;
    // a point tap touches whatever is there, the disabled button included.
    ScriptRun run = Play("tap Canvas/Open\ntap 750 1760\nexpect Canvas/Open/Opened active true");
    EXPECT_EQ(run.exitCode, 0) << run.error;
}

// What the game saw of the fingers and the wheel, frame by frame.
class InputRecorder : public engine::Behaviour {
  public:
    struct Frame {
        int touches = 0;
        float spread = 0;  // distance between the first two fingers
        float wheel = 0;
        engine::Vec2 first;
    };
    std::vector<Frame> frames;

  protected:
    void Update() override {
        const engine::Input& input = *GetWorld().services.input;
        Frame f;
        f.touches = input.TouchCount();
        if (f.touches >= 1) f.first = input.Touches()[0].position;
        if (f.touches >= 2) f.spread = (input.Touches()[1].position - f.first).Length();
        f.wheel = input.ScrollDelta().y;
        frames.push_back(f);
    }
};

TEST_F(ScriptPlayerTest, AHeldDragTheWheelAndAPinchReachTheGameAsTheHandsWould) {
    auto* recorder = w.Find("Canvas")->AddComponent<InputRecorder>();
    ScriptRun run = Play(
        "drag 100 100 to 300 100 4 hold\n"
        "frames 3\n"
        "release\n"
        "frames 1\n"
        "wheel Canvas/Open 2.5\n"
        "pinch 540 960 100 to 500 4\n"
        "frames 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.error;
    const auto& f = recorder->frames;
    auto held = std::find_if(f.begin(), f.end(), [](const auto& r) {
        return r.touches == 1 && r.first == engine::Vec2(300, 100);
    });
    ASSERT_NE(held, f.end());
    EXPECT_GE(std::count_if(held, f.end(),
                            [](const auto& r) {
                                return r.touches == 1 && r.first == engine::Vec2(300, 100);
                            }),
              4)
        << "the finger stays down at the end of the drag until the release";
    auto wheel = std::find_if(f.begin(), f.end(), [](const auto& r) { return r.wheel != 0; });
    ASSERT_NE(wheel, f.end());
    EXPECT_EQ(wheel->wheel, 2.5f);
    EXPECT_EQ(wheel->touches, 0) << "released before the wheel turned";
    float widest = 0, first = 0;
    for (const auto& r : f)
        if (r.touches == 2) {
            if (first == 0) first = r.spread;
            widest = std::max(widest, r.spread);
        }
    EXPECT_FLOAT_EQ(first, 100);
    EXPECT_FLOAT_EQ(widest, 500);
    EXPECT_EQ(f.back().touches, 0) << "both fingers lifted";

    ExpectEachFails({
        {"release", "line 1: release: no finger is held down (drag ... hold leaves one)"},
        {"wheel Canvas/Under 1",
         "line 1: cannot wheel Canvas/Under: Canvas/Panel is over it at its centre (250, 960)"},
    });
}

TEST_F(ScriptPlayerTest, DumpListsEveryWidgetUnderAPathWithItsState) {
    ScriptRun run = Play("dump Canvas/Disabled\ndump Canvas/Hint\ndump Canvas/Hidden");
    EXPECT_EQ(run.exitCode, 0) << run.error;
    EXPECT_EQ(run.printed,
              "Canvas/Disabled\tactive=true\tinteractable=false\n"
              "Canvas/Disabled/Label\tactive=true\tinteractable=true\ttext=Later\n"
              "Canvas/Hint\tactive=true\tinteractable=true\ttext=Tap\\tto\\nstart\n"
              "Canvas/Hidden\tactive=false\tinteractable=true\n"
              "Canvas/Hidden/Label\tactive=false\tinteractable=true\ttext=\n");

    ScriptRun all = Play("dump");
    EXPECT_NE(all.printed.find("Canvas\tactive=true"), std::string::npos) << all.printed;
    EXPECT_NE(all.printed.find("Canvas/Group/Ghost\tactive=true\tinteractable=true\n"),
              std::string::npos)
        << all.printed;
    ScriptRun missing = Play("dump Canvas/Nowhere");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.error, "line 1: no widget at Canvas/Nowhere");
}

TEST_F(ScriptPlayerTest, ClockCommandsMoveTheClockTheGameReads) {
    w.Device().SetTimeZoneId("Asia/Tokyo");
    ScriptRun run = Play(
        "clock set 2027-01-05T23:30:00\n"
        "expect clock 2027-01-05T23:30:00\n"
        "clock +30m\n"
        "expect clock 2027-01-06T00:00:00\n"
        "clock +1d12h\n"
        "clock -90s\n"
        "expect clock 2027-01-07T11:58:30\n");
    EXPECT_EQ(run.exitCode, 0) << run.error;
    // The game's own door to the clock, in the device's zone.
    EXPECT_EQ(engine::FormatLocalDateTime(
                  engine::ToLocal("Asia/Tokyo", round<seconds>(DateTimeManager::Now()))),
              "2027-01-07T11:58:30");

    ExpectEachFails({
        {"clock set 2027-01-05T09:00:00\nexpect clock 2027-01-05T09:00:01",
         "line 2: expected the clock to read 2027-01-05T09:00:01, it reads 2027-01-05T09:00:00"},
        {"clock set 2199-12-31T00:00:00\nclock +1d",
         "line 2: the clock cannot leave the years 1970 to 2199"},
        {"clock set 1970-01-01T10:00:00\nclock -36500d",
         "line 2: the clock cannot leave the years 1970 to 2199"},
        {"expect scene Library", "line 1: expected the scene Library, it is menu"},
    });
    EXPECT_EQ(Play("expect scene menu").exitCode, 0);
}

TEST_F(ScriptPlayerTest, AWaitRunsTheClockOnlyWhenItHasAPace) {
    // Standing still is the fake's way; given the world's time as its pace, the clock
    // runs with the frames, the way a fast headless run of the game sets it up.
    ScriptRun still =
        Play("clock set 2027-01-05T09:00:00\nwait 2\nexpect clock 2027-01-05T09:00:00");
    EXPECT_EQ(still.exitCode, 0) << still.error;
    w.Device().Clock().RunWith([this] { return w.world().clock.unscaledTime; });
    ScriptRun runs =
        Play("clock set 2027-01-05T09:00:00\nwait 2\nexpect clock 2027-01-05T09:00:02");
    EXPECT_EQ(runs.exitCode, 0) << runs.error;
}

}  // namespace
}  // namespace storygame

namespace storygame {
namespace {

// A fast run leaves out the frames a wait holds when nothing needs them: it asks the
// player which frames those are, and must be told exactly the ones the wait takes.
TEST_F(ScriptPlayerTest, AWaitSaysWhichFramesItHolds) {
    for (const char* wait : {"wait 1", "wait 0.25", "wait 0"}) {
        SCOPED_TRACE(wait);
        std::string error;
        auto script = InputScript::Parse(std::string(wait) + "\nquit", error);
        ASSERT_TRUE(script) << error;
        ScriptPlayer player(std::move(*script), {});
        int stepped = 0;
        int64_t foretold = -1;
        while (player.BeforeFrame(w.world(), w.GetInput())) {
            if (foretold < 0) {
                // Asked as the wait's first frame is about to run: the frames it holds.
                engine::Clock at = w.world().clock;
                for (foretold = 0; player.WaitHolds(at); ++foretold) at.Advance(w.frameTime());
            }
            w.Step();
            ++stepped;
        }
        EXPECT_EQ(foretold < 0 ? 0 : foretold, stepped);
        EXPECT_FALSE(player.WaitHolds(w.world().clock)) << "the run is over";
    }
}

}  // namespace
}  // namespace storygame
