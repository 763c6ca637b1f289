#pragma once
// The consent service of a desktop session. Like a mobile one it decides from the
// player's region whether consent is needed, shows its own form over the game (accept,
// decline, or choose in detail), remembers the answer in the preference store so the
// form does not come back on the next start, and shows the form again from the privacy
// options. The form is drawn by a ConsentFormScreen the game's scenes build.
//
// The region: Options::region when set (the control file), else the debug geography of
// the request, else the European Economic Area, where the form is needed.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/platform/ConsentService.h"

namespace engine {

class World;
class PreferenceStore;

// What the stand-in draws its form on.
class ConsentFormScreen : public Behaviour {
  public:
    // Shows the form with `initial` ticked in its detailed choices; answer(choice)
    // records the player's choice and closes the form (through CloseForm).
    // `privacyOptions`: opened again by the player, not on a first start.
    virtual void OpenForm(const ConsentChoice& initial, bool privacyOptions,
                          std::function<void(const ConsentChoice&)> answer) = 0;
    virtual void CloseForm() = 0;
};

class ConsentServiceStandIn : public ConsentService {
  public:
    struct Options {
        // Where the player is, overriding the request's debug geography: EEA or NotEEA.
        std::optional<DebugGeography> region;
        int failUpdates = 0;  // the next N information updates fail (no network)
        // An answer given on an earlier start, for scripted runs that are not about the
        // form (STORYGAME_CONSENT); an answer in the preference store comes first.
        std::optional<ConsentChoice> earlierAnswer;
    };

    ConsentServiceStandIn();
    explicit ConsentServiceStandIn(Options options);
    ~ConsentServiceStandIn() override;
    ConsentServiceStandIn(const ConsentServiceStandIn&) = delete;
    ConsentServiceStandIn& operator=(const ConsentServiceStandIn&) = delete;

    // The world whose frames and preference store it uses. Call once the world exists.
    void Attach(World& world);
    void SetScreen(ConsentFormScreen* screen);
    Options& Controls();

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) override;
    bool IsConsentFormAvailable() const override;
    ConsentStatus GetConsentStatus() const override;
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;
    bool CanRequestAds() const override;
    std::optional<ConsentChoice> Choice() const override;
    void LoadAndShowConsentFormIfRequired(Done done) override;
    void ShowPrivacyOptionsForm(Done done) override;

    // Forgets the answer (the debug console's reset): the next start asks again.
    void Reset();
    bool FormOpen() const;

    // The preference keys of the stored answer.
    static constexpr const char* kPersonalisedAdsKey = "ConsentPersonalisedAds";
    static constexpr const char* kAdMeasurementKey = "ConsentAdMeasurement";

    struct State;

  private:
    std::shared_ptr<State> state;
};

}  // namespace engine
