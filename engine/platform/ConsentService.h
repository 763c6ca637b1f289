#pragma once
// What the game asks of a user-consent service for advertising: find out whether the
// player must be asked, ask with the service's own form (and again later, from the
// privacy options), and say what the player allowed. Callbacks run on the main thread
// in a later frame than the call.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };
// Where a test device pretends to be, whatever its real place.
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct ConsentError {
    int code = 0;
    std::string message;
};

// What the player chose in the form.
struct ConsentChoice {
    bool personalisedAds = false;  // ads chosen with the player's data
    bool adMeasurement = false;    // the ads' performance may be measured
};

class ConsentService {
  public:
    using Done = std::function<void(std::optional<ConsentError>)>;

    virtual ~ConsentService() = default;

    // Asks the service whether consent is needed here and what was answered before.
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          Done done) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
    // True when ads may be requested on the player's consent: consent is not needed
    // here, or the player allowed personalised ads. Otherwise only limited ads may be
    // requested (AdRequest::limitedAds).
    virtual bool CanRequestAds() const = 0;
    // The answer the service holds; nullopt before the player answered.
    virtual std::optional<ConsentChoice> Choice() const = 0;
    // Shows the form when the status is Required; done runs when it was answered, at
    // once when it was not needed, or with the error when it could not be shown.
    virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
    // Shows the form again so the player can change the answer (the privacy options).
    virtual void ShowPrivacyOptionsForm(Done done) = 0;
};

}  // namespace engine
