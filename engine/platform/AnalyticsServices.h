#pragma once
// The platform services the game reports play to: two analytics services and a
// social-network SDK. Game code holds these interfaces so tests can hand it their own;
// the local stand-ins (AnalyticsLocalServices.h) write what they are told to a file.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One named value of an event: a text, a whole number or a decimal.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;

    bool operator==(const AnalyticsParameter&) const = default;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

// The first analytics service: custom events are recorded, and sent when asked.
class CustomEventsAnalytics {
  public:
    virtual ~CustomEventsAnalytics() = default;
    // Starts the service (the online services first, then data collection); `done`
    // runs on the main thread when it is up, true on success.
    virtual void StartAsync(std::function<void(bool)> done) = 0;
    virtual void RecordEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    // Sends every recorded event now.
    virtual void Flush() = 0;
};

// The second analytics service: events with named parameters, sent as they come.
class ParameterEventsAnalytics {
  public:
    virtual ~ParameterEventsAnalytics() = default;
    // Checks and fixes what the service needs; `done` gets "available" or what is
    // wrong, on the main thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(std::string status)> done) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

// The social network's SDK: app activation and purchases.
class SocialSdk {
  public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // `initialized` runs when the start is over (IsInitialized tells how it went);
    // `hideGame` when the SDK covers the game (false) and gives it back (true).
    virtual void Init(std::function<void()> initialized, std::function<void(bool)> hideGame) = 0;
    virtual void ActivateApp() = 0;
    // A purchase of `amount` in `currency` (an ISO code), with the SDK's parameters.
    virtual void LogPurchase(double amount, const std::string& currency,
                             const AnalyticsParameters& parameters) = 0;
};

}  // namespace engine
