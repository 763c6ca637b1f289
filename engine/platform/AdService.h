#pragma once
// What the game asks of a mobile advertising service: start it, load rewarded ads,
// show one full screen, and hear back when it was watched, closed or could not show.
// Every callback and event runs on the main thread, in a later frame than the call
// that caused it (never from inside that call).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdErrorCode { Internal = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;
    // "Code: 3, Message: No ad to show."
    std::string ToString() const;
};

// Applies to every request from the moment it is set.
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
    bool publisherFirstPartyIdEnabled = false;
};

struct AdRequest {
    std::vector<std::string> keywords;
    // Only limited ads: nothing is personalised and no identifier is used for it.
    bool limitedAds = false;
};

// One mediation network the service starts with.
struct AdapterStatus {
    std::string name;
    bool ready = false;
    std::string description;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// A loaded rewarded ad. It shows once; the service answers a second Show with
// onAdFullScreenContentFailed.
class RewardedAd {
  public:
    virtual ~RewardedAd() = default;

    virtual bool CanShowAd() const = 0;
    // Shows the ad over the game. onReward runs once the player has watched it to its
    // end (before the player closes it); an ad closed earlier pays nothing.
    virtual void Show(std::function<void(const AdReward&)> onReward) = 0;
    // The response of the ad network that filled it, for the log.
    virtual std::string ResponseInfo() const = 0;
    // Releases the ad; it can no longer show.
    virtual void Destroy() = 0;

    // The full-screen content went away (the player closed it).
    std::function<void()> onAdFullScreenContentClosed;
    // The ad could not be shown; nothing is on screen.
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
};

class AdService {
  public:
    using InitializationDone = std::function<void(const std::vector<AdapterStatus>&)>;
    using LoadDone = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    using InspectorClosed = std::function<void(std::optional<AdError>)>;

    virtual ~AdService() = default;

    // The game's code runs on the main thread only; a service that could call back from
    // another thread is asked here to post its events to the main thread instead.
    virtual void SetEventsOnMainThread(bool onMainThread) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // A consent flag for the mediated ad networks ("gdpr.consent", "privacy.consent").
    virtual void SetConsentMetaData(std::string_view key, bool value) = 0;
    // Starts the service; done runs once, with the mediation adapters' states.
    virtual void Initialize(InitializationDone done) = 0;
    // Loads one rewarded ad; done gets the ad, or no ad and the error.
    virtual void LoadRewardedAd(std::string_view adUnitId, const AdRequest& request,
                                LoadDone done) = 0;
    // The service's own diagnostics screen; closed runs when the player closes it (no
    // error), or at once with the reason when it cannot open.
    virtual void OpenAdInspector(InspectorClosed closed) = 0;
};

}  // namespace engine
