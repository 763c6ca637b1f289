/*
 * Plays a mobile ad service inside the game's world, with timers in place of a network and an
 * AdScreen in place of a real ad. The service, its ads and its pending callbacks meet in one
 * State, which the service owns and the others hold weakly, so a late callback finds it gone and
 * does nothing. Initialize has to finish before a load can succeed; a load yields an ad, and its
 * Show puts an AdShowing on the screen and starts the countdown that pays the reward. Attach has
 * to come first: without a world posted callbacks are dropped and timers do not start.
 */
#include "engine/platform/AdServiceStandIn.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Owns the stand-in's timers: a routine stops with its owner, so none outlives the
// world it waits in.
class AdServiceStandInHost : public Behaviour {};

// Both parameters are taken by value because a coroutine copies them into its frame; a reference
// to the caller's function would dangle once the wait begins.
Routine AfterRealSeconds(double seconds, std::function<void()> then) {
    co_await WaitRealSeconds(seconds);
    then();
}

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

std::string JoinIds(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += (out.empty() ? "" : ", ") + id;
    return out.empty() ? "none" : out;
}

}  // namespace

std::string AdError::ToString() const {
    return fmt::format("Code: {}, Message: {}", static_cast<int>(code), message);
}

struct AdServiceStandIn::State {
    Options options;
    World* world = nullptr;
    // Weak, so it tests false once the host object is gone, and After then refuses to start a
    // timer.
    WeakRef<Behaviour> host;
    WeakRef<AdScreen> screen;
    Record told;
    bool starting = false;
    // Callbacks of the Initialize calls made before the start has finished; a single timer answers
    // them together.
    std::vector<InitializationDone> pendingStarts;
    // Set from Show until the player closes the ad, also after the countdown has ended; while it
    // is set, other ads refuse to show.
    std::shared_ptr<AdShowing> showing;
    RoutineHandle countdown;
    int adsMade = 0;

    // Runs fn in a later frame on the main thread.
    void Post(std::function<void()> fn) const {
        if (world) world->Post(std::move(fn));
    }
    void After(double seconds, std::function<void()> fn) {
        if (!host) {
            LogWarning("Ad service: not attached to a world; nothing will happen");
            return;
        }
        // The clamp matters for Options set from code, which do not pass the control file's range
        // check.
        host->StartRoutine(AfterRealSeconds(std::max(0.0, seconds), std::move(fn)));
    }
    double Now() const { return world ? world->clock.unscaledTime : 0; }
};

// Filled in by Show: state gives Remaining its clock, and onClosed takes the ad off the screen
// when Close is called.
struct AdShowing::Internals {
    std::weak_ptr<AdServiceStandIn::State> state;
    std::function<void()> onClosed;
};

double AdShowing::Remaining() const {
    auto s = internals ? internals->state.lock() : nullptr;
    if (!s || closed) return 0;
    // A 5 second ad started at 12.0 has 5 - (14.0 - 12.0) = 3 seconds left at 14.0. The clamp
    // holds it at 0 while the finished ad waits to be closed.
    return std::max(0.0, seconds - (s->Now() - startedAt));
}

void AdShowing::Close() {
    if (closed) return;
    // Set before the callback, so a Close made from within it returns at once and onClosed runs
    // only once.
    closed = true;
    if (internals && internals->onClosed) internals->onClosed();
}

// A loaded ad of the stand-in.
class StandInRewardedAd : public RewardedAd,
                          public std::enable_shared_from_this<StandInRewardedAd> {
  public:
    StandInRewardedAd(std::weak_ptr<AdServiceStandIn::State> s, int n, std::string unit,
                      bool limited)
        : state(std::move(s)), number(n), adUnitId(std::move(unit)), limitedAds(limited) {}

    // Does not look at the screen or at failShows, so Show can still fail after this returned
    // true.
    bool CanShowAd() const override {
        auto s = state.lock();
        return s && !shown && !destroyed && !s->showing;
    }

    void Show(std::function<void(const AdReward&)> onReward) override {
        auto s = state.lock();
        if (!s) return;
        if (destroyed) return Fail(*s, "The ad was destroyed.");
        if (shown) return Fail(*s, "The ad has already been shown.");
        if (s->showing) return Fail(*s, "Another ad is on screen.");
        // Comes after the checks above, so a show refused by one of them does not use up a
        // requested failure.
        if (s->options.failShows > 0) {
            --s->options.failShows;
            return Fail(*s, "The ad could not be shown (the test controls asked for it).");
        }
        if (!s->screen) return Fail(*s, "There is no screen to show the ad on.");
        // Set only once all checks have passed: a show that failed for want of a screen, or by
        // request, can be tried again with the same ad.
        shown = true;
        ++s->told.showsStarted;
        auto showing = std::make_shared<AdShowing>();
        showing->internals = std::make_shared<AdShowing::Internals>();
        showing->internals->state = state;
        showing->seconds = s->options.adSeconds;
        showing->startedAt = s->Now();
        showing->adUnitId = adUnitId;
        std::weak_ptr<StandInRewardedAd> self = weak_from_this();
        // The showing owns this callback through its internals, so a strong pointer captured in it
        // would form a cycle and the showing would never be freed.
        std::weak_ptr<AdShowing> weakShowing = showing;
        showing->internals->onClosed = [self, weakShowing, weakState = state] {
            auto st = weakState.lock();
            if (!st) return;
            // Only the showing that is still current clears the state. The local on keeps it alive
            // past the reset, so the log line can still ask whether it was rewarded.
            if (auto on = weakShowing.lock(); on && st->showing == on) {
                if (st->host) st->host->StopRoutine(st->countdown);
                st->showing.reset();
                LogInfo("Ad service: the player closed the ad{}",
                        on->Rewarded() ? "" : " before its end; no reward");
            }
            if (st->screen) st->screen->CloseAd();
            // Posted so that the game hears of the close in a later frame, not inside Close. An ad
            // the game has let go of by then gets no event.
            st->Post([self] {
                auto ad = self.lock();
                if (!ad) return;
                auto closed = ad->onAdFullScreenContentClosed;  // the handler may drop the ad
                if (closed) closed();
            });
        };
        // Stored before OpenAd, so the service already reports the ad as showing while the screen
        // builds it.
        s->showing = showing;
        LogInfo("Ad service: showing ad #{} for {} seconds", number, showing->seconds);
        s->screen->OpenAd(showing);
        // Waits for the same length that Remaining counts down from, so the display reaches 0 at
        // about the time the reward is paid. The handle is kept for the close callback to stop.
        s->countdown = s->host ? s->host->StartRoutine(AfterRealSeconds(
                                     showing->seconds,
                                     [weakShowing, weakState = state, onReward] {
                                         auto on = weakShowing.lock();
                                         auto st = weakState.lock();
                                         // A second guard beside StopRoutine: a closed ad pays
                                         // nothing even if its timer still fires.
                                         if (!on || !st || on->Closed()) return;
                                         // Set before onReward, so a handler that closes the ad
                                         // finds it rewarded. The end of the countdown does not
                                         // take the ad down; only Close does.
                                         on->rewarded = true;
                                         ++st->told.rewardsPaid;
                                         LogInfo("Ad service: the ad was watched to its end");
                                         if (onReward) onReward(AdReward{"reward", 1});
                                     }))
                               : RoutineHandle{};
    }

    std::string ResponseInfo() const override {
        return fmt::format(
            "{{ResponseId: desktop-{}, Adapter: StandInVideoNetwork, AdUnit: {}, {}}}", number,
            adUnitId, limitedAds ? "limited ads" : "personalised ads");
    }

    // Only marks the ad. One already on screen stays there until it is closed, and its countdown
    // still pays.
    void Destroy() override { destroyed = true; }

  private:
    // Counts and logs the failure at once but tells the game in a later frame. The handler is read
    // then, so one assigned just after Show is still called.
    void Fail(AdServiceStandIn::State& s, std::string message) {
        ++s.told.showsFailed;
        LogInfo("Ad service: ad #{} failed to show: {}", number, message);
        std::weak_ptr<StandInRewardedAd> self = weak_from_this();
        s.Post([self, message] {
            auto ad = self.lock();
            if (!ad) return;
            auto failed = ad->onAdFullScreenContentFailed;
            if (failed) failed(AdError{AdErrorCode::Internal, message});
        });
    }

    std::weak_ptr<AdServiceStandIn::State> state;
    int number;
    std::string adUnitId;
    bool limitedAds;
    bool shown = false;
    bool destroyed = false;
};

AdServiceStandIn::AdServiceStandIn() : AdServiceStandIn(Options{}) {}

AdServiceStandIn::AdServiceStandIn(Options options) : state(std::make_shared<State>()) {
    state->options = options;
}

AdServiceStandIn::~AdServiceStandIn() {
    // A live host shows that Attach ran and its object still exists, which is why world is used
    // here without a check of its own.
    if (state->host) {
        state->host->StopAllRoutines();
        state->world->Destroy(&state->host->Object());
    }
}

void AdServiceStandIn::Attach(World& world) {
    state->world = &world;
    GameObject* object = world.PersistentRoot().AddChild("AdServiceStandIn");
    state->host = object->AddComponent<AdServiceStandInHost>();
}

void AdServiceStandIn::SetScreen(AdScreen* screen) {
    // Held weakly: once the screen is destroyed, Show and OpenAdInspector treat it as missing.
    state->screen = screen;
}

AdServiceStandIn::Options& AdServiceStandIn::Controls() {
    // The live options, not a copy. The failure counts in them go down as failures are used up,
    // and a changed duration applies from the next timer started.
    return state->options;
}

void AdServiceStandIn::SetEventsOnMainThread(bool onMainThread) {
    // Everything here already happens on the main thread; kept for the inspector.
    state->told.eventsOnMainThread = onMainThread;
}

void AdServiceStandIn::SetRequestConfiguration(const RequestConfiguration& configuration) {
    state->told.configuration = configuration;
}

void AdServiceStandIn::SetConsentMetaData(std::string_view key, bool value) {
    auto& list = state->told.consentMetaData;
    // A repeated key changes its value in place, so the list keeps the order in which keys were
    // first set.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == key; });
    if (it == list.end())
        list.emplace_back(std::string(key), value);
    else
        it->second = value;
    LogInfo("Ad service: mediation consent {} = {}", key, value);
}

void AdServiceStandIn::Initialize(InitializationDone done) {
    // Already started: the answer comes in a later frame, without a second start-up wait.
    if (state->told.started) {
        state->Post([done] {
            if (done)
                done({{"StandInVideoNetwork", true, "Ready"}, {"StandInMediation", true, "Ready"}});
        });
        return;
    }
    state->pendingStarts.push_back(std::move(done));
    if (state->starting) return;
    state->starting = true;
    std::weak_ptr<State> weak = state;
    state->After(state->options.startSeconds, [weak] {
        auto s = weak.lock();
        if (!s) return;
        s->told.started = true;
        s->starting = false;
        LogInfo("Ad service: started");
        // Moved out before the loop, so a callback that calls Initialize again does not change the
        // list being walked. As started is already true, that call takes the posted path above.
        auto pending = std::move(s->pendingStarts);
        for (auto& fn : pending)
            if (fn)
                fn({{"StandInVideoNetwork", true, "Ready"}, {"StandInMediation", true, "Ready"}});
    });
}

void AdServiceStandIn::LoadRewardedAd(std::string_view adUnitId, const AdRequest& request,
                                      LoadDone done) {
    ++state->told.loadsRequested;
    state->told.lastRequest = request;
    // A load before the start has finished fails without the load wait and does not use up
    // failLoads.
    if (!state->told.started) {
        ++state->told.loadsFailed;
        state->Post([done] {
            if (done)
                done(nullptr,
                     AdError{AdErrorCode::Internal, "The ad service has not been started."});
        });
        return;
    }
    LogInfo("Ad service: loading a rewarded ad for {} ({})", adUnitId,
            request.limitedAds ? "limited ads" : "personalised ads");
    std::weak_ptr<State> weak = state;
    // The unit id is copied into a string because the view may not outlive the wait.
    state->After(state->options.loadSeconds, [weak, done, unit = std::string(adUnitId),
                                              limited = request.limitedAds] {
        auto s = weak.lock();
        // With no callback there is nobody to take the ad, so the load counts as neither filled
        // nor failed.
        if (!s || !done) return;
        // Read when the wait ends, not when the load was asked for. With failLoads at 1 and two
        // loads under way, the first to finish gets the error and the second gets an ad.
        if (s->options.failLoads > 0) {
            --s->options.failLoads;
            ++s->told.loadsFailed;
            const AdErrorCode code = s->options.failLoadCode;
            done(nullptr,
                 AdError{code, code == AdErrorCode::NoFill ? "No ad to show." : "Network error."});
            return;
        }
        ++s->told.loadsFilled;
        // Numbers start at 1, so the first ad filled reports itself as "desktop-1".
        done(std::make_shared<StandInRewardedAd>(weak, ++s->adsMade, unit, limited), std::nullopt);
    });
}

void AdServiceStandIn::OpenAdInspector(InspectorClosed closed) {
    // Captures this only for the direct calls below; the posted part holds copies and does not
    // need the service.
    auto fail = [this, closed](std::string message) {
        state->Post([closed, message] {
            if (closed) closed(AdError{AdErrorCode::Internal, message});
        });
    };
    if (!state->told.started) return fail("The ad service has not been started.");
    if (!state->screen) return fail("There is no screen to show the inspector on.");
    std::weak_ptr<State> weak = state;
    // The screen keeps both callbacks, so they hold the state weakly: after the service is gone
    // the rows come back empty and the close button does nothing.
    state->screen->OpenInspector(
        [weak] {
            auto s = weak.lock();
            return s ? RowsOf(*s) : std::vector<InspectorRow>{};
        },
        [weak, closed] {
            auto s = weak.lock();
            if (!s) return;
            if (s->screen) s->screen->CloseInspector();
            s->Post([closed] {
                if (closed) closed(std::nullopt);
            });
        });
}

const AdServiceStandIn::Record& AdServiceStandIn::Told() const {
    return state->told;
}

std::optional<bool> AdServiceStandIn::ConsentMetaData(std::string_view key) const {
    for (const auto& [k, v] : state->told.consentMetaData)
        if (k == key) return v;
    return std::nullopt;
}

std::shared_ptr<AdShowing> AdServiceStandIn::Showing() const {
    return state->showing;
}

std::vector<InspectorRow> AdServiceStandIn::InspectorRows() const {
    return RowsOf(*state);
}

// Takes the State and not the service, so the inspector's callback can build rows from its weak
// pointer alone.
std::vector<InspectorRow> AdServiceStandIn::RowsOf(const State& s) {
    const Record& t = s.told;
    const Options& o = s.options;
    std::string consent;
    for (const auto& [k, v] : t.consentMetaData)
        consent += fmt::format("{}{} = {}", consent.empty() ? "" : ", ", k, v);
    std::string request = "none yet";
    if (t.lastRequest)
        request =
            t.lastRequest->limitedAds ? "limited ads (nothing personalised)" : "personalised ads";
    // Shows the failures still to come: 3 with NoFill reads "next 3 (no fill)", and one failed
    // load later "next 2 (no fill)".
    std::string failLoads =
        o.failLoads == 0
            ? "none"
            : fmt::format("next {} ({})", o.failLoads,
                          o.failLoadCode == AdErrorCode::NoFill ? "no fill" : "network");
    return {
        {"Service", t.started ? "started" : (s.starting ? "starting" : "not started")},
        {"Events on main thread", YesNo(t.eventsOnMainThread)},
        {"Adapters", t.started ? "StandInVideoNetwork: ready, StandInMediation: ready" : "-"},
        {"Test devices", JoinIds(t.configuration.testDeviceIds)},
        {"First-party ids", YesNo(t.configuration.publisherFirstPartyIdEnabled)},
        {"Mediation consent", consent.empty() ? "not set" : consent},
        {"Last request", request},
        {"Loads", fmt::format("{} asked, {} filled, {} failed", t.loadsRequested, t.loadsFilled,
                              t.loadsFailed)},
        {"Shows", fmt::format("{} shown, {} failed, {} rewarded", t.showsStarted, t.showsFailed,
                              t.rewardsPaid)},
        {"On screen", s.showing ? "an ad" : "nothing"},
        {"Timings",
         fmt::format("start {} s, load {} s, ad {} s", o.startSeconds, o.loadSeconds, o.adSeconds)},
        {"Failing", fmt::format("loads: {}; shows: {}", failLoads,
                                o.failShows == 0 ? "none" : fmt::format("next {}", o.failShows))},
    };
}

}  // namespace engine
