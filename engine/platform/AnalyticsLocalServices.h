#pragma once
// The local stand-ins of the analytics services and the social SDK: each behaves like
// its real service towards the game (starts take a frame and answer on the main
// thread; the first service keeps recorded events until it is asked to send them)
// and writes what it sends to its own AnalyticsEventLog: "analytics", "backend" and
// "social" (analytics/<name>.jsonl in the player's data folder).
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/AnalyticsEventLog.h"
#include "engine/platform/AnalyticsServices.h"

namespace engine {

using AnalyticsClock = std::function<std::chrono::system_clock::time_point()>;

class CustomEventsAnalyticsLocal : public CustomEventsAnalytics {
  public:
    CustomEventsAnalyticsLocal(const DataFolder* data, AnalyticsClock now);

    void StartAsync(std::function<void(bool)> done) override;
    void RecordEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void Flush() override;

    AnalyticsEventLog& Log() { return log; }
    // Tests: the next starts fail.
    bool failStart = false;

  private:
    struct Recorded {
        std::chrono::system_clock::time_point time;
        std::string name;
        AnalyticsParameters parameters;
    };
    AnalyticsClock now;
    AnalyticsEventLog log;
    std::vector<Recorded> recorded;
};

class ParameterEventsAnalyticsLocal : public ParameterEventsAnalytics {
  public:
    ParameterEventsAnalyticsLocal(const DataFolder* data, AnalyticsClock now);

    void CheckAndFixDependenciesAsync(std::function<void(std::string status)> done) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;

    AnalyticsEventLog& Log() { return log; }
    // What the dependency check answers.
    std::string status = "available";

  private:
    AnalyticsClock now;
    AnalyticsEventLog log;
};

class SocialSdkLocal : public SocialSdk {
  public:
    SocialSdkLocal(const DataFolder* data, AnalyticsClock now);

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> initializedCallback,
              std::function<void(bool)> hideGame) override;
    void ActivateApp() override;
    void LogPurchase(double amount, const std::string& currency,
                     const AnalyticsParameters& parameters) override;

    AnalyticsEventLog& Log() { return log; }
    // Tests: the start fails.
    bool failInit = false;

  private:
    AnalyticsClock now;
    AnalyticsEventLog log;
    bool initialized = false;
};

}  // namespace engine
