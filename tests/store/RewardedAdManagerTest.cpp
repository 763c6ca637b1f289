// RewardedAdManager with the desktop stand-ins on a headless world: consent, the load
// loop and its back-off, showing, paying each showing once, and the inspector.
#include <gtest/gtest.h>

#include "tests/store/AdsTestWorld.h"

namespace storetest {
namespace {

using engine::LogLevel;

// Keeps the order in which the messages were logged, so a caller that compares the whole list
// checks their number and sequence as well as their text.
std::vector<std::string> Matching(const engine::LogCapture& logs, std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& e : logs.Entries())
        if (e.message.starts_with(prefix)) out.push_back(e.message);
    return out;
}

// The delay is 2 to the power of the attempt number: attempt 3 waits 8 seconds, 4 waits 16 and 5
// waits 32. The fourth load fills and ends the sequence.
TEST(RewardedAdManagerTest, FailedLoadsRetryAfter8_16And32SecondsAndASuccessStartsOver) {
    AdsTestWorld w;
    w.ads.Controls().failLoads = 3;
    w.StartWithAd();
    EXPECT_EQ(Matching(w.Logs(), "No Fill."),
              (std::vector<std::string>{"No Fill. Retrying in 8 seconds (Attempt #3)",
                                        "No Fill. Retrying in 16 seconds (Attempt #4)",
                                        "No Fill. Retrying in 32 seconds (Attempt #5)"}));
    EXPECT_EQ(w.Logs().Count("Rewarded ad failed to load an ad with error : Code: 3, Message: No "
                             "ad to show."),
              3);
    // The success has put the counter back to 2. The next failure raises it to 3 before the delay
    // is worked out, which gives 8 seconds again.
    EXPECT_EQ(RewardedAdManager::instance->adsRetryAttempt, 2);
    // Three loads that failed and the one that filled.
    EXPECT_EQ(w.ads.Told().loadsRequested, 4);

    // After a success the next failure starts the sequence again.
    w.Logs().Clear();
    // One more failure with another code, so the message is shown to carry the service's own code
    // and text and not a fixed "no ad".
    w.ads.Controls().failLoads = 1;
    w.ads.Controls().failLoadCode = engine::AdErrorCode::NetworkError;
    RewardedAdManager::instance->LoadRewardedAd();
    // Long enough for the load to fail, but well short of the 8 second retry, so exactly one "No
    // Fill." line is expected.
    w.headless->StepSeconds(1.1);
    EXPECT_EQ(Matching(w.Logs(), "No Fill."),
              (std::vector<std::string>{"No Fill. Retrying in 8 seconds (Attempt #3)"}));
    EXPECT_TRUE(w.Logs().ContainsAt(
        LogLevel::Error,
        "Rewarded ad failed to load an ad with error : Code: 2, Message: Network error."));
}

TEST(RewardedAdManagerTest, ARetryWaitsItsWholeDelay) {
    AdsTestWorld w;
    w.ads.Controls().failLoads = 2;
    w.Start();
    w.Tap(kConsentAccept);
    // The wait ends at the failure itself, because the delay is measured from there and not from
    // the request.
    ASSERT_TRUE(w.WaitUntil([&] { return w.ads.Told().loadsFailed == 1; }));
    w.headless->StepSeconds(7.9);
    EXPECT_EQ(w.ads.Told().loadsRequested, 1) << "8 seconds have not passed";
    w.headless->StepSeconds(0.2);
    EXPECT_EQ(w.ads.Told().loadsRequested, 2);
    ASSERT_TRUE(w.WaitUntil([&] { return w.ads.Told().loadsFailed == 2; }));
    // Counted from the second failure. 15.9 seconds must not be enough and 16.1 must be, which
    // also shows that the delay has doubled and was not reused.
    w.headless->StepSeconds(15.9);
    EXPECT_EQ(w.ads.Told().loadsRequested, 2) << "16 seconds have not passed";
    w.headless->StepSeconds(0.2);
    EXPECT_EQ(w.ads.Told().loadsRequested, 3);
    // The third load has been asked for but has not filled, and a load under way does not count as
    // an ad to show.
    EXPECT_FALSE(RewardedAdManager::instance->PlayAD(RewardedAdManager::kGemGift))
        << "no ad is held while it loads";
}

// What the consent flow logs and tells the ad service, by the player's answer.
struct ConsentCase {
    const char* name;
    std::function<void(AdsTestWorld&)> before;  // controls and stored data
    std::function<void(AdsTestWorld&)> answer;  // taps on the form
    // Whether the form is up right after the start, before `answer` runs.
    bool formShown;
    bool consented;  // what the mediated networks hear, and no limited ads
    // Lines that must each be in the log somewhere; other lines and their order are not checked.
    std::vector<std::string> logs;
    // The warning that only limited ads follow (after the form, not after an error).
    bool limitedWarning = !consented;
};

TEST(RewardedAdManagerTest, TheAdServiceHearsThePlayersOwnConsent) {
    // Builds an answer from a list of taps. The step after each tap lets the form react, since
    // Confirm is on the options view that Manage opens. The paths are captured by value because
    // the returned function outlives this call.
    auto tap = [](std::vector<const char*> paths) {
        return [paths](AdsTestWorld& w) {
            for (const char* p : paths) {
                w.Tap(p);
                w.headless->Step();
            }
        };
    };
    auto nothing = [](AdsTestWorld&) {};
    const std::string declined = "Consent declined or unavailable. Initializing for Limited Ads.";
    const std::vector<ConsentCase> cases = {
        {"accept",
         nothing,
         tap({kConsentAccept}),
         true,
         true,
         {"RewardedAdManager: consent information update finished",
          "Consent information update succeeded.", "Consent form available: True",
          "Privacy options requirement: Required", "Consent status: Required"}},
        {"decline", nothing, tap({kConsentDecline}), true, false, {declined}},
        {"manage, nothing allowed",
         nothing,
         tap({"AdStandInScreens/Consent/Card/Manage", "AdStandInScreens/Consent/Options/Confirm"}),
         true,
         false,
         {declined}},
        {"manage, personalised ads allowed",
         nothing,
         tap({"AdStandInScreens/Consent/Card/Manage",
              "AdStandInScreens/Consent/Options/Personalised/Toggle",
              "AdStandInScreens/Consent/Options/Confirm"}),
         true,
         true,
         {"Consent service: personalised ads allowed, ad measurement refused"}},
        {"update fails",
         [](AdsTestWorld& w) { w.consent.Controls().failUpdates = 1; },
         nothing,
         false,
         false,
         {"Consent information update failed: Network error: the consent information could "
          "not be fetched (the test controls asked for it).",
          "RewardedAdManager: starting the ad service"},
         false},
        {"not needed here",
         [](AdsTestWorld& w) { w.consent.Controls().region = engine::DebugGeography::NotEEA; },
         nothing,
         false,
         true,
         {"Consent form available: False", "Consent status: NotRequired"}},
        {"declined on an earlier start",
         [](AdsTestWorld& w) {
             // Both refusals are stored as 0, as against no value at all, which would mean the
             // player had not been asked. The status is then Obtained: no form opens, but the ads
             // are still limited and the warning is logged.
             w.prefs.SetInt(engine::ConsentServiceStandIn::kPersonalisedAdsKey, 0);
             w.prefs.SetInt(engine::ConsentServiceStandIn::kAdMeasurementKey, 0);
         },
         nothing,
         false,
         false,
         {"Consent status: Obtained", declined}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsTestWorld w;
        // Must come before Start(), which sets the consent flow going with whatever controls and
        // stored answers it finds.
        c.before(w);
        w.Start();
        EXPECT_EQ(w.Active("AdStandInScreens/Consent"), c.formShown);
        c.answer(w);
        // An ad is loaded in every case, refusal and failed update included; the answer decides
        // what kind of ad is requested, not whether one is.
        ASSERT_TRUE(w.WaitUntil([&] { return w.ads.Told().loadsFilled == 1; }));
        EXPECT_FALSE(w.Active("AdStandInScreens/Consent"));
        EXPECT_EQ(w.ads.ConsentMetaData("gdpr.consent"), c.consented);
        EXPECT_EQ(w.ads.ConsentMetaData("privacy.consent"), c.consented);
        ASSERT_TRUE(w.ads.Told().lastRequest);
        // The request's flag is the opposite of consent: a player who consented gets limitedAds
        // false.
        EXPECT_EQ(w.ads.Told().lastRequest->limitedAds, !c.consented);
        EXPECT_EQ(w.ads.Told().configuration.publisherFirstPartyIdEnabled, c.consented);
        EXPECT_EQ(w.ads.Told().configuration.testDeviceIds, RewardedAdManager::TestDeviceIds());
        // The failed update is the one case where the ads are limited without this warning, so the
        // flag is compared on its own and not derived from `consented`.
        EXPECT_EQ(w.Logs().ContainsAt(LogLevel::Warning, declined), c.limitedWarning);
        for (const auto& line : c.logs) EXPECT_TRUE(w.Logs().Contains(line)) << line;
    }
}

TEST(RewardedAdManagerTest, TheAnswerIsKeptAndThePrivacyOptionsChangeIt) {
    AdsTestWorld w;
    w.StartWithAd();
    // The default of -1 tells a missing answer from a stored refusal, which is 0.
    EXPECT_EQ(w.prefs.GetInt(engine::ConsentServiceStandIn::kPersonalisedAdsKey, -1), 1);
    RewardedAdManager::instance->ShowPrivacyOptions();
    w.headless->Step();
    ASSERT_TRUE(w.Active("AdStandInScreens/Consent/Card"));
    w.Tap(kConsentDecline);
    // The second fill is the replacement for the ad that was loaded under the old answer. Without
    // it the next showing would still use an ad requested with personalisation.
    ASSERT_TRUE(w.WaitUntil([&] { return w.ads.Told().loadsFilled == 2; }));
    EXPECT_EQ(w.ads.ConsentMetaData("gdpr.consent"), false);
    EXPECT_TRUE(w.ads.Told().lastRequest->limitedAds) << "the ad held was reloaded as limited";
    EXPECT_TRUE(RewardedAdManager::instance->LimitedAds());
    EXPECT_EQ(w.prefs.GetInt(engine::ConsentServiceStandIn::kPersonalisedAdsKey, -1), 0);
}

TEST(RewardedAdManagerTest, TheAdServiceStartsOnceAndTheManagerSurvivesSceneLoads) {
    AdsTestWorld w;
    w.StartWithAd();
    RewardedAdManager* first = RewardedAdManager::instance;
    // A second start has to do nothing: no new log line and no second load beside the ad already
    // held. The two seconds that follow give a stray load time to show up.
    first->InitializeAdService();
    w.headless->StepSeconds(2);
    EXPECT_EQ(w.Logs().Count("RewardedAdManager: starting the ad service"), 1);
    EXPECT_EQ(w.ads.Told().loadsRequested, 1);

    // The manager lives under the persistent root, so loading the page's scene again must neither
    // replace it nor run the consent flow a second time.
    w.headless->LoadScene("Gifts");
    w.headless->StepSeconds(2);
    EXPECT_EQ(RewardedAdManager::instance, first);
    EXPECT_EQ(w.Logs().Count("RewardedAdManager: consent information update finished"), 1);
    // An unchanged `instance` would not reveal a duplicate left beside it, so the managers under
    // the persistent root are counted too.
    int copies = 0;
    for (const auto& child : w.headless->world().PersistentRoot().Children())
        copies += child->GetComponent<RewardedAdManager>() != nullptr;
    EXPECT_EQ(copies, 1);
}

TEST(RewardedAdManagerTest, AShowingPaysItsCallerOnlyWhenTheCountdownHasRunOut) {
    AdsTestWorld w;
    w.StartWithAd();
    ASSERT_TRUE(RewardedAdManager::instance->PlayAD(RewardedAdManager::kKeyGift));
    w.headless->Step();
    EXPECT_TRUE(w.Active("AdStandInScreens/Ad"));
    EXPECT_EQ(w.TextAt("AdStandInScreens/Ad/Countdown"), "Reward in 5 s");
    // Another caller while the ad is up gets no ad and takes nothing from this one.
    EXPECT_FALSE(RewardedAdManager::instance->PlayAD(RewardedAdManager::kGemGift));
    // Together with the 0.2 seconds below this brackets the 5 second countdown: no key yet at
    // about 4.9, one key just after 5.
    w.headless->StepSeconds(4.9);
    EXPECT_EQ(w.Keys(), 4);
    w.headless->StepSeconds(0.2);
    // The key is paid when the countdown ends, while the ad is still up; the close comes later and
    // pays nothing more.
    EXPECT_EQ(w.Keys(), 5);
    EXPECT_EQ(w.Gems(), 40);
    EXPECT_EQ(w.TextAt("AdStandInScreens/Ad/Countdown"), "Reward earned!");
    w.Tap(kAdClose);
    w.headless->Step(2);
    EXPECT_FALSE(w.Active("AdStandInScreens/Ad"));
    // The first load plus the one that the close sets off, so an ad is on its way for the next
    // caller.
    EXPECT_EQ(w.ads.Told().loadsRequested, 2) << "the next ad loads after the close";
    EXPECT_FALSE(RewardedAdManager::instance->IsShowingAd());
}

TEST(RewardedAdManagerTest, AnAdClosedBeforeItsEndPaysNothingAndTheNextOneLoads) {
    AdsTestWorld w;
    w.StartWithAd();
    ASSERT_TRUE(RewardedAdManager::instance->PlayAD(RewardedAdManager::kGemGift));
    // Three of the five seconds, so the close comes before the reward is earned.
    w.headless->StepSeconds(3);
    w.Tap(kAdClose);
    // Leaves time for the next load to fill, and for a reward that wrongly outlived the closed ad
    // to turn up.
    w.headless->StepSeconds(10);
    EXPECT_EQ(w.Gems(), 40);
    EXPECT_FALSE(w.Active("AdStandInScreens/Ad"));
    EXPECT_EQ(w.ads.Told().rewardsPaid, 0);
    EXPECT_EQ(w.ads.Told().loadsFilled, 2);
    EXPECT_TRUE(w.Active("Canvas/Gifts/GemAd/Ready")) << "the gift was not paid, so it is ready";
}

TEST(RewardedAdManagerTest, AShowThatFailsPaysNothingTellsThePlayerAndLoadsTheNextAd) {
    AdsTestWorld w;
    // The load itself succeeds and an ad is held; it is the showing that fails. PlayAD therefore
    // cannot tell from the missing ad alone, and the failure has to come back through the ad.
    w.ads.Controls().failShows = 1;
    w.StartWithAd();
    w.Tap(kGemCard);
    w.headless->Step(2);
    EXPECT_FALSE(w.Active("AdStandInScreens/Ad"));
    EXPECT_TRUE(w.Active("Canvas/Gifts/NoAdToast"));
    // The failed showing must also end the showing state, which would otherwise claim an ad that
    // is not on the screen.
    EXPECT_FALSE(RewardedAdManager::instance->IsShowingAd());
    ASSERT_TRUE(w.WaitUntil([&] { return w.ads.Told().loadsFilled == 2; }));
    EXPECT_EQ(w.Gems(), 40);
}

// The bad starts: what PlayAD answers and pays, by who asks.
TEST(RewardedAdManagerTest, WithoutAReadyAdOnlyMembersAreRewarded) {
    struct Case {
        const char* name;
        std::function<void(AdsTestWorld&)> setup;
    };
    // Three stages at which no ad can be ready: no service at all, a service that has not started,
    // and a started one whose load is under way. The 3600 seconds go far beyond the few that the
    // test runs.
    const std::vector<Case> cases = {
        {"no ad service", [](AdsTestWorld& w) { w.withAds = false; }},
        {"the service never starts", [](AdsTestWorld& w) { w.ads.Controls().startSeconds = 3600; }},
        {"the ad is still loading", [](AdsTestWorld& w) { w.ads.Controls().loadSeconds = 3600; }},
    };
    for (const auto& c : cases) {
        for (bool member : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (member ? ", member" : ", not a member"));
            AdsTestWorld w;
            c.setup(w);
            w.Start();
            // The form is tapped away if it is up, because it would otherwise stand between the
            // tap and the gift card.
            if (w.Active("AdStandInScreens/Consent")) w.Tap(kConsentAccept);
            w.headless->StepSeconds(3);
            // Comes after Start(), when the manager's instance is there to take the charge.
            if (member) MembershipManager::instance->AddMembershipCharge(7);
            w.Tap(kKeyCard);
            w.headless->Step();
            // A member gets the key without an ad, 4 plus 1. Everyone else keeps 4 and sees the
            // toast, so payment and toast exclude each other.
            EXPECT_EQ(w.Keys(), member ? 5 : 4);
            EXPECT_EQ(w.Active("Canvas/Gifts/NoAdToast"), !member);
            EXPECT_FALSE(w.Active("AdStandInScreens/Ad"));
            EXPECT_EQ(w.ads.Told().showsStarted, 0);
            // Members skip the ad (the daily mission counts the request as well).
            EXPECT_EQ(w.Active("Canvas/Gifts/KeyAd/CoolDown"), member);
        }
    }
}

TEST(RewardedAdManagerTest, TheInspectorListsTheServicesState) {
    AdsTestWorld w;
    w.Start();
    // The consent form is still unanswered here, so the ad service has not started and the
    // inspector has to report an error instead of opening.
    RewardedAdManager::instance->OnClickOpenInspector();
    w.headless->Step(2);
    EXPECT_TRUE(w.Logs().ContainsAt(LogLevel::Error,
                                    "Inspector failed: The ad service has not been started."));
    // Declining, not accepting, gives the rows below values that differ from a consenting
    // player's: false for both networks' keys and a limited request.
    w.Tap(kConsentDecline);
    ASSERT_TRUE(w.WaitUntil([&] { return w.ads.Told().loadsFilled == 1; }));
    RewardedAdManager::instance->OnClickOpenInspector();
    w.headless->Step();
    ASSERT_TRUE(w.Active("AdStandInScreens/Inspector"));
    // Rows are looked up by name, so their order on the panel does not matter. A name that is not
    // listed yields an empty value and fails its comparison.
    std::map<std::string, std::string> rows;
    for (int i = 0; i < 14; ++i) {
        const std::string row = "AdStandInScreens/Inspector/Panel/Rows/Row" + std::to_string(i);
        rows[w.TextAt(row + "/Name")] = w.TextAt(row + "/Value");
    }
    EXPECT_EQ(rows["Service"], "started");
    EXPECT_EQ(rows["Mediation consent"], "gdpr.consent = false, privacy.consent = false");
    EXPECT_EQ(rows["Last request"], "limited ads (nothing personalised)");
    EXPECT_EQ(rows["Loads"], "1 asked, 1 filled, 0 failed");
    EXPECT_EQ(rows["Test devices"], "MOONLIT-TEST-DEVICE-A1, MOONLIT-TEST-DEVICE-B2");
    w.Tap("AdStandInScreens/Inspector/Panel/Close");
    w.headless->Step(2);
    EXPECT_FALSE(w.Active("AdStandInScreens/Inspector"));
    EXPECT_TRUE(w.Logs().ContainsAt(LogLevel::Info, "Inspector opened!"));
}

// An ad service that reports its reward when the test says, as often as it says.
class ScriptedAdService : public engine::AdService {
  public:
    class Ad : public engine::RewardedAd {
      public:
        // An ad can be shown once, so the manager has to load another one for the next caller.
        bool CanShowAd() const override { return !shown; }
        void Show(std::function<void(const engine::AdReward&)> reward) override {
            // Show() keeps the callback and calls nothing. No reward is reported until the test
            // calls Reward(), and the callback stays usable after a close or a second report.
            shown = true;
            onReward = std::move(reward);
        }
        std::string ResponseInfo() const override { return "scripted"; }
        void Destroy() override {}
        bool shown = false;
        std::function<void(const engine::AdReward&)> onReward;
    };

    void SetEventsOnMainThread(bool) override {}
    void SetRequestConfiguration(const engine::RequestConfiguration&) override {}
    void SetConsentMetaData(std::string_view, bool) override {}
    // Answers within the call, as LoadRewardedAd() does below, so a test need not wait for a start
    // or a load.
    void Initialize(InitializationDone done) override { done({}); }
    void LoadRewardedAd(std::string_view, const engine::AdRequest&, LoadDone done) override {
        // The ad goes into the list before `done` hands it to the manager. The list shares
        // ownership, so an ad that the manager has let go can still report a late reward.
        ads.push_back(std::make_shared<Ad>());
        done(ads.back(), std::nullopt);
    }
    void OpenAdInspector(InspectorClosed closed) override { closed(std::nullopt); }

    // The ad must have been shown first: before Show() the callback is empty, and calling it would
    // throw.
    void Reward(size_t ad) { ads[ad]->onReward({"reward", 1}); }
    void Close(size_t ad) {
        // A copy is called, so the running function stays alive even if the handler clears or
        // replaces the ad's own field.
        auto closed = ads[ad]->onAdFullScreenContentClosed;
        closed();
    }
    std::vector<std::shared_ptr<Ad>> ads;
};

TEST(RewardedAdManagerTest, AShowingPaysOnceToItsOwnCallerHoweverTheRewardArrives) {
    AdsTestWorld w;
    ScriptedAdService scripted;
    w.withAds = false;
    w.World().world().services.ads = &scripted;
    w.Start();
    w.Tap(kConsentAccept);
    w.headless->Step(2);
    ASSERT_EQ(scripted.ads.size(), 1u);
    auto* manager = RewardedAdManager::instance;

    ASSERT_TRUE(manager->PlayAD(RewardedAdManager::kGemGift));
    // Refused while the gem ad is up. It must not become the caller on record either, or the
    // reward below would go to the keys.
    EXPECT_FALSE(manager->PlayAD(RewardedAdManager::kKeyGift));
    scripted.Reward(0);
    scripted.Reward(0);  // the service reports the same reward again
    EXPECT_EQ(w.Gems(), 43);
    EXPECT_EQ(w.Keys(), 4) << "the key caller asked while the gem ad was up";
    EXPECT_TRUE(w.Logs().ContainsAt(
        LogLevel::Warning,
        "RewardedAdManager: the ad reported its reward again; it was paid once"));

    // A reward that comes after the close, when another caller has started its own ad.
    scripted.Close(0);
    // Close() loaded the next ad within the call, so ad 1 is there without a step.
    ASSERT_EQ(scripted.ads.size(), 2u);
    ASSERT_TRUE(manager->PlayAD(RewardedAdManager::kKeyGift));
    // Ad 1 closes with its reward still owed to the key gift, and ad 2 then runs for the gem gift.
    // The late reward of ad 1 must pay a key, 4 to 5, and leave the gems at 43, so each showing
    // has to remember its own caller. Ad 2 then pays its three gems, 43 to 46.
    scripted.Close(1);
    ASSERT_TRUE(manager->PlayAD(RewardedAdManager::kGemGift));
    scripted.Reward(1);
    EXPECT_EQ(w.Keys(), 5);
    EXPECT_EQ(w.Gems(), 43);
    scripted.Reward(2);
    EXPECT_EQ(w.Gems(), 46);
    // The service goes before the world's managers.
    w.headless->world().services.ads = nullptr;
}

TEST(RewardedAdManagerTest, ARewardAfterItsPageIsGoneIsStillPaidAndRecorded) {
    AdsTestWorld w;
    ScriptedAdService scripted;
    w.withAds = false;
    w.World().world().services.ads = &scripted;
    // An empty scene, so that loading it takes the gift page and its GiftManager away while the ad
    // is still up.
    w.headless->RegisterScene("Elsewhere", [](engine::GameObject&) {});
    w.Start();
    w.Tap(kConsentAccept);
    w.headless->Step(2);
    ASSERT_TRUE(RewardedAdManager::instance->PlayAD(RewardedAdManager::kGemGift));
    w.headless->LoadScene("Elsewhere");
    // Confirms that the page is really gone; otherwise the payment below could have gone through
    // it and would prove nothing.
    ASSERT_EQ(GiftManager::instance, nullptr);
    scripted.Reward(0);
    EXPECT_EQ(w.Gems(), 43);
    EXPECT_FALSE(w.prefs.GetString("gemADLastTime").empty()) << "its cooldown is kept too";
    // `scripted` is declared after the world and so is destroyed first; the pointer is cleared to
    // keep the world's teardown from reaching a dead object.
    w.headless->world().services.ads = nullptr;
}

TEST(RewardedAdManagerTest, RetryDelaysDoubleUpToSixtyFourSeconds) {
    // Attempt 6 reaches the cap by itself and attempt 7 would be 128. At 40 the power no longer
    // fits in 32 bits, so the cap must hold there without an overflow.
    const std::pair<int, double> cases[] = {{3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {40, 64}};
    for (auto [attempt, seconds] : cases)
        EXPECT_EQ(RewardedAdManager::RetryDelaySeconds(attempt), seconds) << attempt;
}

}  // namespace
}  // namespace storetest
