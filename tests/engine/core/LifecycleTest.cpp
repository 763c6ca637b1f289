/*
 * Follows behaviours through a world by having them write each lifecycle call to one shared list,
 * which the tests compare with the exact order expected. Objects are added, switched on and off,
 * destroyed, built from templates and replaced by scene loads, with steps of a sixtieth of a
 * second in between. Destruction and scene loading finish during later steps, so a test has to
 * step before it looks at their outcome. Singletons are followed through their static instance
 * pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// One list for all recorders, so that calls of different objects can be compared in order. It
// outlives each test's world, which is why SetUp empties it.
std::vector<std::string> calls;

// Records every lifecycle call as "<tag>.<call>".
class Recorder : public Behaviour {
  public:
    std::string tag;
    // The tag is a constructor argument because AddComponent on an active object calls Awake at
    // once, before the caller could set a member.
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}

  protected:
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

class KeptManager : public PersistentSingleton<KeptManager> {
  public:
    // Logged when a second copy turns up. The scene test counts this exact text, spelling
    // included, so the two must change together.
    static constexpr std::string_view duplicateMessage =
        "KeptManager already exists, destory object";
    std::string tag;

  protected:
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60);
    }
    World world;
};

TEST_F(LifecycleTest, CallsRunInOrderAndDestroyIsDeferred) {
    auto* object = world.CreateObject("A");
    object->AddComponent<Recorder>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));

    calls.clear();
    WeakRef<GameObject> ref(object);
    world.Destroy(object);
    // Destroy only marks the object: the reference holds until the step below has run, and that
    // step calls no Update on it.
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}))
        << "a destroyed object no longer updates";
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.Find("A"), nullptr);
}

TEST_F(LifecycleTest, ActivationCascadesAndAwakeWaitsForActivation) {
    auto* parent = world.CreateObject("P");
    parent->SetActive(false);
    auto* child = parent->AddChild("C");
    child->AddComponent<Recorder>("c");
    auto* hidden = child->AddChild("H");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("h");
    EXPECT_TRUE(calls.empty()) << "no Awake under an inactive parent";

    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    calls.clear();
    hidden->SetActive(true);
    // The object's own flag is now on, but Awake waits until its parents are active too.
    EXPECT_TRUE(calls.empty()) << "still under an inactive parent";
    parent->SetActive(true);
    // The recorder "c" was awake before and is just enabled again, while "h" gets its first Awake
    // now. The parent's calls come before the child's.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable", "h.Awake", "h.OnEnable"}));
}

TEST_F(LifecycleTest, TemplatesAreAwokenAfterTheTreeIsBuilt) {
    std::string seenInAwake;
    struct Reader : Behaviour {
        std::string* out;
        std::string value;
        void Awake() override { *out = value; }
    };
    // Both members are set after AddComponent has returned. If Awake ran inside that call, it
    // would write through a pointer that has not been set.
    Template tmpl = [&](GameObject& root) {
        auto* r = root.AddComponent<Reader>();
        r->out = &seenInAwake;
        r->value = "set by the template";
    };
    world.Instantiate(tmpl, nullptr, "Item");
    EXPECT_EQ(seenInAwake, "set by the template");
    EXPECT_NE(world.Find("Item"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsAndDropsDuplicates) {
    auto buildWithManager = [](std::string tag) {
        // The tag is captured by copy because the builder runs at scene load, long after the outer
        // call has returned.
        return [tag](GameObject& root) {
            auto* m = root.GetWorld().CreateObject("Manager");
            m->AddComponent<KeptManager>()->tag = tag + "Manager";
            root.GetWorld().CreateObject(tag + "Object")->AddComponent<Recorder>(tag);
        };
    };
    // The order of registration gives the build index, so "Second" is found under index 1 at the
    // end of the test.
    world.RegisterScene("First", buildWithManager("first"), "Assets/Scenes/First.unity");
    world.RegisterScene("Second", buildWithManager("second"), "Assets/Scenes/Second.unity");
    ASSERT_TRUE(world.LoadSceneNow("First"));
    KeptManager* kept = KeptManager::instance;
    ASSERT_NE(kept, nullptr);
    Step();

    LogCapture logs;
    calls.clear();
    auto op = world.LoadSceneAsync("Second");
    std::vector<float> progress;
    while (!op.isDone()) {
        Step();
        progress.push_back(op.progress());
        // Ends the test after ten steps if the load does not finish, instead of looping for ever.
        ASSERT_LT(progress.size(), 10u);
    }
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_GT(progress.size(), 1u) << "a load spans frames";
    EXPECT_EQ(world.ActiveSceneName(), "Second");
    EXPECT_EQ(KeptManager::instance, kept) << "the first copy survives";
    EXPECT_EQ(logs.Count("KeptManager already exists, destory object"), 1);
    // The old scene's object is gone before the new scene wakes; the duplicate never wakes.
    std::vector<std::string> expected{"first.OnDisable", "first.OnDestroy", "second.Awake",
                                      "second.OnEnable"};
    // Update and Start are left out because how many there are depends on the frames the load
    // takes. Calls of either manager are kept, so a duplicate that woke or a kept manager that was
    // destroyed would break the comparison.
    std::vector<std::string> lifecycle;
    for (auto& c : calls)
        if (c.rfind("first.", 0) == 0 || c.rfind("second.", 0) == 0 ||
            c.find("Manager") != std::string::npos)
            if (c.find("Update") == std::string::npos && c.find("Start") == std::string::npos)
                lifecycle.push_back(c);
    EXPECT_EQ(lifecycle, expected);
    // The duplicate's destruction is deferred like any other, so one more step is run before the
    // children are counted.
    Step();
    EXPECT_EQ(world.PersistentRoot().ChildCount(), 1u) << "the duplicate destroyed itself";
    EXPECT_EQ(world.ScenePathByBuildIndex(1), "Assets/Scenes/Second.unity");
    EXPECT_EQ(world.ScenePathByBuildIndex(5), "");
}

TEST_F(LifecycleTest, ReplacingSingletonTakesEveryNewCopy) {
    struct Effects : ReplacingSingleton<Effects> {};
    auto* first = world.CreateObject("E1")->AddComponent<Effects>();
    EXPECT_EQ(Effects::instance, first);
    auto* second = world.CreateObject("E2")->AddComponent<Effects>();
    EXPECT_EQ(Effects::instance, second);
    world.Destroy(&second->Object());
    Step();
    // Destroying the current copy leaves the pointer null; it does not go back to the first one.
    EXPECT_EQ(Effects::instance, nullptr);
}

TEST_F(LifecycleTest, UnknownSceneLogsAndNeverCompletes) {
    LogCapture logs;
    auto op = world.LoadSceneAsync("Nowhere");
    // Several steps show that the operation stays unfinished and that the error is logged once,
    // not again in each frame. Code that loops until isDone needs a limit of its own.
    Step(5);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(logs.Messages(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace engine
