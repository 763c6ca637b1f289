// The desktop consent service on its own: the form opens once at a time and only on a
// screen, whichever of its two doors (the first start's, the privacy options') is used.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/platform/ConsentServiceStandIn.h"

namespace engine {
namespace {

// Counts openings and drops the callback it is given, so the form never gets a choice and stays
// open for the rest of the test.
class CountingScreen : public ConsentFormScreen {
  public:
    void OpenForm(const ConsentChoice&, bool, std::function<void(const ConsentChoice&)>) override {
        ++opened;
    }
    void CloseForm() override {}
    int opened = 0;
};

// Collects answers in the order they arrive; an empty optional means no error. The callbacks hold
// a pointer to this object, so it must stay in place while they can still be called.
struct Answers {
    std::vector<std::optional<ConsentError>> errors;
    ConsentService::Done Record() {
        return [this](std::optional<ConsentError> error) { errors.push_back(std::move(error)); };
    }
};

TEST(ConsentServiceStandInTest, TheFormOpensOnceAtATimeAndOnlyOnAScreen) {
    using Open = void (ConsentServiceStandIn::*)(ConsentService::Done);
    // Pointers to members let the same steps run through both entry points.
    const std::pair<const char*, Open> doors[] = {
        {"first start", &ConsentServiceStandIn::LoadAndShowConsentFormIfRequired},
        {"privacy options", &ConsentServiceStandIn::ShowPrivacyOptionsForm},
    };
    for (const auto& [door, open] : doors) {
        SCOPED_TRACE(door);
        // World, service and answers are new for each door, so the indices below start from 0 both
        // times.
        HeadlessWorld world;
        ConsentServiceStandIn consent;
        consent.Attach(world.world());
        Answers answers;
        consent.RequestConsentInfoUpdate({}, answers.Record());
        (consent.*open)(answers.Record());
        world.Step(2);
        // Entry 0 answers the info update, entry 1 the attempt to open a form without a screen.
        ASSERT_EQ(answers.errors.size(), 2u);
        ASSERT_TRUE(answers.errors[1]);
        EXPECT_EQ(answers.errors[1]->code, 1);
        EXPECT_EQ(answers.errors[1]->message, "There is no screen to show the consent form on.");
        EXPECT_FALSE(consent.FormOpen());

        auto* screen = world.world().CreateObject("Screen")->AddComponent<CountingScreen>();
        // With a screen set, the first of the two calls opens the form and the second is turned
        // away.
        consent.SetScreen(screen);
        (consent.*open)(answers.Record());
        (consent.*open)(answers.Record());
        world.Step(2);
        EXPECT_EQ(screen->opened, 1);
        EXPECT_TRUE(consent.FormOpen());
        // Three and not four: the refusal has arrived, while the call that opened the form is
        // still waiting for its answer.
        ASSERT_EQ(answers.errors.size(), 3u) << "the open form answers when it closes";
        ASSERT_TRUE(answers.errors[2]);
        EXPECT_EQ(answers.errors[2]->code, 3);
        EXPECT_EQ(answers.errors[2]->message, "The consent form is already open.");
    }
}

}  // namespace
}  // namespace engine
