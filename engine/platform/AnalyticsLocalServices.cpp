/*
 * Local versions of three analytics interfaces, each stamping events with an injected clock and
 * passing them to its own AnalyticsEventLog. The custom events service holds events in `recorded`
 * until its Flush; the other two append at once. Appending only fills the log's memory, so the
 * file is written when the log itself is flushed or destroyed. Start callbacks go through Later,
 * which posts them to the current world or runs them on the spot.
 */
#include "engine/platform/AnalyticsLocalServices.h"

#include <memory>

#include "engine/core/World.h"

namespace engine {
namespace {

// Runs `fn` on the main thread in the next frame, as a real service's answer comes;
// at once when there is no world (a tool).
void Later(std::function<void()> fn) {
    if (World* world = World::CurrentOrNull())
        world->Post(std::move(fn));
    else
        fn();
}

}  // namespace

CustomEventsAnalyticsLocal::CustomEventsAnalyticsLocal(const DataFolder* data, AnalyticsClock clock)
    : now(std::move(clock)), log("analytics", data) {}

void CustomEventsAnalyticsLocal::StartAsync(std::function<void(bool)> done) {
    // Read now and captured by value, so the answer reflects the flag at the time of the call and
    // the posted function needs no pointer to this object.
    const bool ok = !failStart;
    Later([done = std::move(done), ok] { done(ok); });
}

void CustomEventsAnalyticsLocal::RecordEvent(const std::string& name,
                                             const AnalyticsParameters& parameters) {
    // The time is taken here, so a later Flush still writes when the event happened.
    recorded.push_back({now(), name, parameters});
}

void CustomEventsAnalyticsLocal::Flush() {
    for (const Recorded& r : recorded) log.Append(r.time, r.name, r.parameters);
    recorded.clear();
}

ParameterEventsAnalyticsLocal::ParameterEventsAnalyticsLocal(const DataFolder* data,
                                                             AnalyticsClock clock)
    : now(std::move(clock)), log("backend", data) {}

void ParameterEventsAnalyticsLocal::CheckAndFixDependenciesAsync(
    std::function<void(std::string status)> done) {
    Later([done = std::move(done), answer = status] { done(answer); });
}

void ParameterEventsAnalyticsLocal::LogEvent(const std::string& name,
                                             const AnalyticsParameters& parameters) {
    log.Append(now(), name, parameters);
}

SocialSdkLocal::SocialSdkLocal(const DataFolder* data, AnalyticsClock clock)
    : now(std::move(clock)), log("social", data) {}

void SocialSdkLocal::Init(std::function<void()> initializedCallback,
                          std::function<void(bool)> /*hideGame*/) {
    // The stand-in never covers the game, so it never hides it.
    initialized = !failInit;
    // `initialized` is set before the callback is handed over, because without a world Later runs
    // it immediately and it may ask IsInitialized.
    Later(std::move(initializedCallback));
}

void SocialSdkLocal::ActivateApp() {
    log.Append(now(), "ActivateApp", {});
}

void SocialSdkLocal::LogPurchase(double amount, const std::string& currency,
                                 const AnalyticsParameters& parameters) {
    AnalyticsParameters all = {{"amount", amount}, {"currency", currency}};
    // The caller's parameters follow the two fixed ones and names are not merged: a caller's own
    // "amount" would appear as a second key in the line.
    all.insert(all.end(), parameters.begin(), parameters.end());
    log.Append(now(), "Purchase", all);
}

}  // namespace engine
