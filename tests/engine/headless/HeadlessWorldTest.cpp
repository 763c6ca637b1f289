/*
 * Runs whole scenes in a HeadlessWorld and checks its services, taps, drags and typing, scene
 * loading, fixed frames and fast-forwarding. A test registers a scene builder under a name, loads
 * it, finds widgets by their path, advances the world and then reads the clock, the widgets or the
 * log. Two behaviours give the scenes something to wait for: Countdown waits on game time,
 * SlowLoad on a worker thread. A scene has to be registered before it is loaded, or loading fails
 * with an error in the log. Unless the options set another length, a frame is a sixtieth of a
 * second, which the exact times and counts rely on.
 */
#include "engine/headless/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/storage/TempFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Ticks three times, ten game seconds apart.
class Countdown : public Behaviour {
  public:
    int ticks = 0;
    bool done = false;

  protected:
    void Start() override { StartRoutine(IECount()); }

  private:
    Routine IECount() {
        // The ticks come 10, 20 and 30 game seconds after Start, and the last one also sets done.
        for (int i = 0; i < 3; ++i) {
            co_await WaitSeconds(10);
            ++ticks;
        }
        done = true;
    }
};

// Reads a file on a worker thread, as the catalogues do, from a slow disk; then waits
// five game seconds.
class SlowLoad : public Behaviour {
  public:
    int64_t loadedFrame = 0;
    double loadedAt = 0;
    bool done = false;

  protected:
    void Start() override { StartRoutine(IELoad()); }

  private:
    Routine IELoad() {
        co_await World::Current().RunAsync<int>([] {
            // Real time, and longer than a frame's sixtieth of a second, so a world that doesn't
            // wait for its workers would go on for frames without the result.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return 0;
        });
        // Read on resuming, to show in which frame and at what game time the load came back.
        loadedFrame = World::Current().clock.frameCount;
        loadedAt = World::Current().clock.time;
        co_await WaitSeconds(5);
        done = true;
    }
};

// A small menu: a play button, a name field and a scrolling list.
void BuildMenu(GameObject&) {
    World& world = World::Current();
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();

    GameObject* play = canvas->AddChild("Play");
    EnsureRectTransform(*play).Place({0.5f, 0}, {0, 200}, {300, 120});
    play->AddComponent<Image>();
    auto* button = play->AddComponent<Button>();
    // The new name is how a test sees that the click arrived.
    button->onClick.AddListener([&world] { world.Find("Canvas/Play")->SetName("Played"); });

    GameObject* name = canvas->AddChild("Name");
    EnsureRectTransform(*name).Place({0.5f, 0}, {0, 500}, {600, 100});
    name->AddComponent<Image>();
    auto* field = name->AddComponent<InputField>();
    GameObject* label = name->AddChild("Text");
    EnsureRectTransform(*label).Stretch();
    field->textComponent = label->AddComponent<Text>();
    // The label covers the whole field, so it is kept out of touch tests and a tap lands on the
    // field's own image.
    field->textComponent->raycastTarget = false;

    GameObject* list = canvas->AddChild("List");
    EnsureRectTransform(*list).Place({0.5f, 1}, {0, -500}, {800, 600});  // y 1120..1720
    list->AddComponent<Image>();
    list->AddComponent<RectMask2D>();
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = list->AddChild("Content");
    RectTransform& c = EnsureRectTransform(*content);
    // Stretched along the top edge of the list, so a width of 0 in sizeDelta means the list's own
    // width. The height of 3000 is 2400 more than the list shows, which is the distance it can
    // scroll.
    c.SetAnchors({0, 1}, {1, 1});
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 3000};
    scroll->content = &c;

    world.CreateObject("Timer")->AddComponent<Countdown>();
}

TEST(HeadlessWorldTest, WiresTheServicesOfItsWorld) {
    enginetest::TempFolder folder;
    // At thirty frames a second the three steps below make 0.1 s.
    HeadlessWorld w(HeadlessOptions{1.0 / 30, folder.Path()});
    World& world = w.world();
    EXPECT_EQ(world.services.prefs, &w.Prefs());
    EXPECT_EQ(world.services.device, &w.Device());
    EXPECT_EQ(world.services.input, &w.GetInput());
    EXPECT_EQ(world.services.events, &w.Events());
    ASSERT_NE(world.services.content, nullptr);
    EXPECT_EQ(world.services.content->Root(), folder.Path());
    EXPECT_EQ(UiRuntime::Of(world), &w.Ui());
    w.Step(3);
    EXPECT_DOUBLE_EQ(world.clock.time, 0.1);
    EXPECT_EQ(w.Prefs().CommitCount(), 3);  // the store commits at the end of each frame
}

TEST(HeadlessWorldTest, PlaysASceneThroughTapsDragsAndTyping) {
    HeadlessWorld w;
    w.RegisterScene("Menu", BuildMenu);
    ASSERT_TRUE(w.LoadScene("Menu"));

    ASSERT_TRUE(w.Tap("Canvas/Play"));
    EXPECT_NE(w.Find("Canvas/Played"), nullptr);

    ASSERT_TRUE(w.Tap("Canvas/Name"));
    // Each of these letters takes two bytes in UTF-8, so this also checks that typing doesn't
    // split characters.
    w.TypeText("Кира");
    w.PressKey(Key::Enter);
    EXPECT_EQ(w.Widget<InputField>("Canvas/Name")->text(), "Кира");
    EXPECT_EQ(w.Widget<Text>("Canvas/Name/Text")->text, "Кира");
    EXPECT_FALSE(w.Widget<InputField>("Canvas/Name")->isFocused());

    // From the middle of the list, at y 1420, up to 1720. The content should follow nearly all of
    // those 300 units; the check asks for more than 250.
    ASSERT_TRUE(w.Drag("Canvas/List", {540, 1720}, 10));
    EXPECT_GT(EnsureRectTransform(*w.Find("Canvas/List/Content")).anchoredPosition.y, 250);
    EXPECT_TRUE(w.Logs().Messages(LogLevel::Warning).empty());
}

TEST(HeadlessWorldTest, FastForwardJumpsFromWakeUpToWakeUp) {
    HeadlessWorld w;
    w.RegisterScene("Menu", BuildMenu);
    ASSERT_TRUE(w.LoadScene("Menu"));
    auto* timer = w.Widget<Countdown>("Timer");
    ASSERT_NE(timer, nullptr);
    int64_t framesBefore = w.world().clock.frameCount;

    // Goes past the tick at 10 s and stops between two ticks.
    EXPECT_NEAR(w.FastForward(15), 15, 1e-9);  // stops at the limit
    EXPECT_EQ(timer->ticks, 1);
    // The ticks at 20 and 30 s are 15 s away. After them no wait is left, so the call returns
    // early and reports the time it really moved.
    EXPECT_NEAR(w.FastForward(100), 15, 1e-6);  // the rest, then nothing waits
    EXPECT_TRUE(timer->done);
    // Four jumps, to 10, 15, 20 and 30 s, where stepping every frame would take 1800 frames.
    EXPECT_LE(w.world().clock.frameCount - framesBefore, 5);
    // The countdown started in the first frame, one frame time after zero, so it ends that much
    // after 30 s.
    EXPECT_NEAR(w.world().clock.time, 30 + w.frameTime(), 1e-6);
    EXPECT_EQ(w.FastForward(10), 0);
}

TEST(HeadlessWorldTest, LoadsScenesAsTheGameDoes) {
    HeadlessWorld w;
    w.RegisterScene("Menu", BuildMenu);
    w.RegisterScene("Empty", [](GameObject&) {});
    ASSERT_TRUE(w.LoadSceneAsync("Menu"));
    EXPECT_EQ(w.world().ActiveSceneName(), "Menu");
    EXPECT_NE(w.Find("Canvas/Play"), nullptr);
    ASSERT_TRUE(w.LoadScene("Empty"));
    // Loading a scene this way replaces the one before, so the menu's objects are gone.
    EXPECT_EQ(w.Find("Canvas/Play"), nullptr);
    EXPECT_FALSE(w.LoadSceneAsync("Missing", 0.5));
    EXPECT_TRUE(w.Logs().ContainsAt(
        LogLevel::Error, "Scene 'Missing' couldn't be loaded because it is not in the build list"));
}

TEST(HeadlessWorldTest, RunUntilAndStepSecondsUseFixedFrames) {
    HeadlessWorld w;
    w.RegisterScene("Menu", BuildMenu);
    ASSERT_TRUE(w.LoadScene("Menu"));
    auto* timer = w.Widget<Countdown>("Timer");
    EXPECT_FALSE(w.RunUntil([&] { return timer->ticks > 0; }, 5));
    // The limit counts from this call: 5 s and then up to 6 more reach past the first tick at 10
    // s.
    EXPECT_TRUE(w.RunUntil([&] { return timer->ticks > 0; }, 6));
    int64_t frames = w.world().clock.frameCount;
    w.StepSeconds(0.5);
    EXPECT_EQ(w.world().clock.frameCount - frames, 30);

    // Starts here, so it holds only the warnings of the two lookups below. Both return null, and
    // only the message tells a missing object from a missing component.
    LogCapture logs;
    EXPECT_EQ(w.Widget<Button>("Canvas/Nothing"), nullptr);
    EXPECT_EQ(w.Widget<Button>("Canvas/List"), nullptr);
    EXPECT_EQ(logs.Messages(LogLevel::Warning),
              (std::vector<std::string>{"Widget 'Canvas/Nothing': not found",
                                        "Widget 'Canvas/List': no such component"}));
    w.Find("Canvas/Play")->SetActive(false);
    EXPECT_FALSE(w.Tap("Canvas/Play"));
    EXPECT_EQ(w.LastInputError(), "Tap: 'Canvas/Play' is not active");
}

TEST(HeadlessWorldTest, WorkerLoadsLandOnTheSameFrameHoweverTheWorldIsStepped) {
    // A load asked for in one frame is back in the next, whatever the machine's speed,
    // so every headless run of a scene is the same.
    struct Case {
        std::string name;
        // Each way has to get past about 5.03 s: two frames for the load, then the five-second
        // wait. The 400 steps make about 6.7 s.
        std::function<void(HeadlessWorld&, const SlowLoad&)> run;
    } cases[] = {
        {"Step", [](HeadlessWorld& w, const SlowLoad&) { w.Step(400); }},
        {"StepSeconds", [](HeadlessWorld& w, const SlowLoad&) { w.StepSeconds(6); }},
        {"RunUntil",
         [](HeadlessWorld& w, const SlowLoad& l) { w.RunUntil([&] { return l.done; }, 10); }},
        {"FastForward", [](HeadlessWorld& w, const SlowLoad&) { w.FastForward(10); }},
        {"FastForwardUntil",
         [](HeadlessWorld& w, const SlowLoad& l) {
             w.FastForwardUntil([&] { return l.done; }, 10);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each way, so frame numbers start again and frame 2 means the same in all
        // of them.
        HeadlessWorld w;
        w.RegisterScene("Load", [](GameObject&) {
            World::Current().CreateObject("Loader")->AddComponent<SlowLoad>();
        });
        ASSERT_TRUE(w.LoadScene("Load"));  // frame 1 starts the load
        auto* load = w.Widget<SlowLoad>("Loader");
        ASSERT_NE(load, nullptr);
        c.run(w, *load);
        EXPECT_EQ(load->loadedFrame, 2);
        EXPECT_NEAR(load->loadedAt, 2 * w.frameTime(), 1e-9);
        EXPECT_TRUE(load->done);
    }
}

TEST(HeadlessWorldTest, AWorldToldNotToWaitStepsWhileWorkIsHeldBack) {
    HeadlessOptions options;
    // With waiting on, the steps below would be held up by a job that is released only after them.
    options.waitForWorkers = false;
    HeadlessWorld w(options);
    // The job uses these three by reference, and they are destroyed before the world is. It
    // therefore has to finish before the test returns, which the long wait near the end sees to.
    std::mutex mutex;
    std::condition_variable wake;
    bool open = false;
    Task<int> held = w.world().RunAsync<int>([&] {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return open; });
        return 1;
    });
    w.Step(3);
    EXPECT_FALSE(held.IsDone());
    EXPECT_FALSE(w.world().WaitForWorkers(0.01));
    // The one warning comes from the wait that ran out of time; the three steps before it logged
    // none.
    EXPECT_EQ(w.Logs().Messages(LogLevel::Warning),
              std::vector<std::string>{
                  "Background work still running after 0.01 s; the frame goes on without it"});
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    wake.notify_all();
    EXPECT_TRUE(w.world().WaitForWorkers(60));
    // The worker has finished, but its result is handed over within a frame, so one more step is
    // needed before the task counts as done.
    w.Step();
    EXPECT_TRUE(held.IsDone());
}

}  // namespace
