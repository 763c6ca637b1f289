/*
 * Plays a consent service inside the game, with its state in a shared State object.
 * RequestConsentInfoUpdate fixes the region, the age flag and any earlier answer, and the status
 * queries derive their results from those fields. The form calls go through State::OpenForm, whose
 * answer callback updates the choice, stores it and closes the form. Completion callbacks are
 * posted to the attached world, so Attach must come before any request, and SetScreen before a
 * form is opened.
 */
#include "engine/platform/ConsentServiceStandIn.h"

#include "engine/core/Log.h"
#include "engine/core/WeakRef.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {

// Kept apart from the service and owned by a shared_ptr, so that a form callback can hold a weak
// reference and notice that the service is gone.
struct ConsentServiceStandIn::State {
    Options options;
    World* world = nullptr;
    WeakRef<ConsentFormScreen> screen;
    bool updated = false;
    bool inEea = true;
    bool underAge = false;
    bool formOpen = false;
    std::optional<ConsentChoice> choice;

    // Without a world the function is discarded and its callback never runs.
    void Post(std::function<void()> fn) const {
        if (world) world->Post(std::move(fn));
    }
    void Finish(Done done, std::optional<ConsentError> error) const {
        // The closure owns copies of the callback and the error and does not refer to this State,
        // so it can still run after the service has been destroyed.
        Post([done = std::move(done), error] {
            if (done) done(error);
        });
    }
    PreferenceStore* Prefs() const { return world ? world->services.prefs : nullptr; }

    std::optional<ConsentChoice> Stored() const {
        PreferenceStore* prefs = Prefs();
        // The personalised ads key alone decides whether an answer exists. A missing measurement
        // key then reads as 0, which means refused; stored values of 1 and 0 give personalised ads
        // allowed and measurement refused.
        if (!prefs || !prefs->HasKey(kPersonalisedAdsKey)) return std::nullopt;
        return ConsentChoice{prefs->GetInt(kPersonalisedAdsKey, 0) == 1,
                             prefs->GetInt(kAdMeasurementKey, 0) == 1};
    }
    void Store(const ConsentChoice& c) const {
        PreferenceStore* prefs = Prefs();
        if (!prefs) {
            LogWarning("Consent service: no preference store; the answer lasts this session only");
            return;
        }
        prefs->SetInt(kPersonalisedAdsKey, c.personalisedAds ? 1 : 0);
        prefs->SetInt(kAdMeasurementKey, c.adMeasurement ? 1 : 0);
    }

    // Shows the form; the answer is stored and done runs after the form has closed. A
    // form already open, or no screen to show one on, is the error done gets instead.
    void OpenForm(const std::shared_ptr<State>& self, ConsentChoice initial, bool privacyOptions,
                  Done done) {
        if (formOpen) {
            Finish(std::move(done), ConsentError{3, "The consent form is already open."});
            return;
        }
        if (!screen) {
            Finish(std::move(done),
                   ConsentError{1, "There is no screen to show the consent form on."});
            return;
        }
        // Set before the screen is called, because the answer callback ignores answers while this
        // is false and a screen might answer straight away.
        formOpen = true;
        std::weak_ptr<State> weak = self;
        screen->OpenForm(initial, privacyOptions, [weak, done](const ConsentChoice& c) {
            auto s = weak.lock();
            // Clearing `formOpen` on the first answer makes a second one, such as a double click,
            // do nothing.
            if (!s || !s->formOpen) return;
            s->formOpen = false;
            s->choice = c;
            s->Store(c);
            LogInfo("Consent service: personalised ads {}, ad measurement {}",
                    c.personalisedAds ? "allowed" : "refused",
                    c.adMeasurement ? "allowed" : "refused");
            if (s->screen) s->screen->CloseForm();
            // Posted last, so `done` finds the new choice in place and the form already told to
            // close.
            s->Finish(done, std::nullopt);
        });
    }
};

ConsentServiceStandIn::ConsentServiceStandIn() : ConsentServiceStandIn(Options{}) {}

ConsentServiceStandIn::ConsentServiceStandIn(Options options) : state(std::make_shared<State>()) {
    state->options = std::move(options);
}

ConsentServiceStandIn::~ConsentServiceStandIn() = default;

// Only the address is kept, so the world must stay alive for as long as this service is used.
void ConsentServiceStandIn::Attach(World& world) {
    state->world = &world;
}

void ConsentServiceStandIn::SetScreen(ConsentFormScreen* screen) {
    state->screen = screen;
}

// Returns the live options, not a copy. Changes to them take effect at the next
// RequestConsentInfoUpdate, which is where they are read.
ConsentServiceStandIn::Options& ConsentServiceStandIn::Controls() {
    return state->options;
}

void ConsentServiceStandIn::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                                     Done done) {
    // Each failing call uses up one count: with failUpdates at 2, two calls fail and the third
    // goes through. A failure leaves the results of an earlier successful update untouched.
    if (state->options.failUpdates > 0) {
        --state->options.failUpdates;
        state->Finish(std::move(done),
                      ConsentError{2,
                                   "Network error: the consent information could not be "
                                   "fetched (the test controls asked for it)."});
        return;
    }
    const DebugGeography asked = parameters.consentDebugSettings.debugGeography;
    // The option wins over the request, and a request with Disabled means EEA. With no option set,
    // a request for NotEEA gives `inEea` false; with the option set to EEA, the same request gives
    // true.
    const DebugGeography region = state->options.region.value_or(
        asked == DebugGeography::Disabled ? DebugGeography::EEA : asked);
    state->inEea = region != DebugGeography::NotEEA;
    state->underAge = parameters.tagForUnderAgeOfConsent;
    state->choice = state->Stored();
    // Used for this session only: the earlier answer is not written to the preference store.
    if (!state->choice) state->choice = state->options.earlierAnswer;
    state->updated = true;
    state->Finish(std::move(done), std::nullopt);
}

bool ConsentServiceStandIn::IsConsentFormAvailable() const {
    return state->updated && state->inEea;
}

ConsentStatus ConsentServiceStandIn::GetConsentStatus() const {
    // Must be tested first, since before an update the region and age fields hold only their
    // defaults.
    if (!state->updated) return ConsentStatus::Unknown;
    // A player under the age of consent is never asked; nothing is personalised.
    if (!state->inEea || state->underAge) return ConsentStatus::NotRequired;
    return state->choice ? ConsentStatus::Obtained : ConsentStatus::Required;
}

PrivacyOptionsRequirementStatus ConsentServiceStandIn::GetPrivacyOptionsRequirementStatus() const {
    if (!state->updated) return PrivacyOptionsRequirementStatus::Unknown;
    return state->inEea && !state->underAge ? PrivacyOptionsRequirementStatus::Required
                                            : PrivacyOptionsRequirementStatus::NotRequired;
}

bool ConsentServiceStandIn::CanRequestAds() const {
    switch (GetConsentStatus()) {
        case ConsentStatus::NotRequired:
            // NotRequired has two causes that differ here: an adult outside the EEA may get ads,
            // while a player under age may not, in either region.
            return !state->underAge;
        case ConsentStatus::Obtained:
            // An answer alone is not enough: refusing personalised ads but allowing measurement
            // still gives false.
            return state->choice && state->choice->personalisedAds;
        case ConsentStatus::Unknown:
        case ConsentStatus::Required:
            break;
    }
    return false;
}

std::optional<ConsentChoice> ConsentServiceStandIn::Choice() const {
    return state->choice;
}

void ConsentServiceStandIn::LoadAndShowConsentFormIfRequired(Done done) {
    // Unknown also ends here, so a call before the first update shows no form and reports no
    // error.
    if (GetConsentStatus() != ConsentStatus::Required) {
        state->Finish(std::move(done), std::nullopt);
        return;
    }
    // A default choice opens the form with both boxes unticked.
    state->OpenForm(state, ConsentChoice{}, false, std::move(done));
}

void ConsentServiceStandIn::ShowPrivacyOptionsForm(Done done) {
    if (!state->updated) {
        state->Finish(std::move(done),
                      ConsentError{4, "Request a consent information update first."});
        return;
    }
    // Starts from the current answer, so the player sees what was chosen before; without one both
    // boxes are unticked.
    state->OpenForm(state, state->choice.value_or(ConsentChoice{}), true, std::move(done));
}

void ConsentServiceStandIn::Reset() {
    if (PreferenceStore* prefs = state->Prefs()) {
        prefs->DeleteKey(kPersonalisedAdsKey);
        prefs->DeleteKey(kAdMeasurementKey);
    }
    state->choice.reset();
    // Cleared too, or the next update would bring this answer back once the stored keys are gone.
    state->options.earlierAnswer.reset();
    // The status is Unknown until another update succeeds, which then finds no answer to restore.
    state->updated = false;
}

bool ConsentServiceStandIn::FormOpen() const {
    return state->formOpen;
}

}  // namespace engine
