#pragma once
// The advertising service of a desktop session. It behaves like a mobile one: it starts
// after a while, each load takes its time and may come back without an ad, a shown ad
// covers the game with a countdown, pays its reward only when the countdown has run
// out, and reports when the player closed it or when it could not show. The full-screen
// ad and the inspector are drawn by an AdScreen the game's scenes build; without one an
// ad fails to show (nothing is ever on screen that the player cannot close).
//
// Timing follows the world's unscaled clock, so a headless test or a fast scripted run
// sees the same waits in simulated time. Tests and testers steer it with Options, or
// with the control file of AdControls.h.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/AdService.h"

namespace engine {

class World;
class StandInRewardedAd;

// One ad on screen, as its screen sees it.
class AdShowing {
  public:
    // The countdown's length and what is left of it, in seconds.
    double Seconds() const { return seconds; }
    double Remaining() const;
    // The countdown ran out and the reward was handed over.
    bool Rewarded() const { return rewarded; }
    bool Closed() const { return closed; }
    const std::string& AdUnitId() const { return adUnitId; }
    // The player closes the ad (at any time; before the countdown ends it pays nothing).
    void Close();

  private:
    friend class StandInRewardedAd;
    struct Internals;
    std::shared_ptr<Internals> internals;
    double seconds = 0;
    double startedAt = 0;
    bool rewarded = false;
    bool closed = false;
    std::string adUnitId;
};

// A line of the inspector: a name and its value.
using InspectorRow = std::pair<std::string, std::string>;

// What the stand-in draws on; one lives in the persistent root of the game's world.
class AdScreen : public Behaviour {
  public:
    // Covers the game with the ad until CloseAd.
    virtual void OpenAd(std::shared_ptr<AdShowing> showing) = 0;
    virtual void CloseAd() = 0;
    // Lists rows() (read again every frame) until CloseInspector; the screen's close
    // button calls close.
    virtual void OpenInspector(std::function<std::vector<InspectorRow>()> rows,
                               std::function<void()> close) = 0;
    virtual void CloseInspector() = 0;
};

class AdServiceStandIn : public AdService {
  public:
    struct Options {
        double startSeconds = 0.5;                       // Initialize until its callback
        double loadSeconds = 1.0;                        // each load until its result
        double adSeconds = 5.0;                          // the countdown of a shown ad
        int failLoads = 0;                               // the next N loads end without an ad...
        AdErrorCode failLoadCode = AdErrorCode::NoFill;  // ...with this error
        int failShows = 0;                               // the next N shows fail
    };

    AdServiceStandIn();
    explicit AdServiceStandIn(Options options);
    ~AdServiceStandIn() override;
    AdServiceStandIn(const AdServiceStandIn&) = delete;
    AdServiceStandIn& operator=(const AdServiceStandIn&) = delete;

    // The world whose clock and frames it runs on (it keeps a small object in the
    // persistent root for its timers). Call once the world exists.
    void Attach(World& world);
    void SetScreen(AdScreen* screen);
    Options& Controls();

    void SetEventsOnMainThread(bool onMainThread) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void SetConsentMetaData(std::string_view key, bool value) override;
    void Initialize(InitializationDone done) override;
    void LoadRewardedAd(std::string_view adUnitId, const AdRequest& request,
                        LoadDone done) override;
    void OpenAdInspector(InspectorClosed closed) override;

    // What the game told the service and what it did (the inspector's rows; tests).
    struct Record {
        bool eventsOnMainThread = false;
        bool started = false;
        RequestConfiguration configuration;
        std::vector<std::pair<std::string, bool>> consentMetaData;  // in the order set
        std::optional<AdRequest> lastRequest;
        int loadsRequested = 0;
        int loadsFilled = 0;
        int loadsFailed = 0;
        int showsStarted = 0;
        int showsFailed = 0;
        int rewardsPaid = 0;
    };
    const Record& Told() const;
    // The consent flag last set under key; nullopt when never set.
    std::optional<bool> ConsentMetaData(std::string_view key) const;
    // The ad on screen, or null.
    std::shared_ptr<AdShowing> Showing() const;
    std::vector<InspectorRow> InspectorRows() const;

    struct State;

  private:
    static std::vector<InspectorRow> RowsOf(const State& s);
    std::shared_ptr<State> state;
};

}  // namespace engine
