#pragma once
// Device services for tests: every answer is set by the test, time stands still
// until the test moves it (or gives its clock a pace), and opened URLs are recorded
// instead of opened.
#include <string>
#include <vector>

#include "engine/platform/DeviceClock.h"
#include "engine/platform/DeviceServices.h"

namespace engine {

class FakeDeviceServices : public DeviceServices {
  public:
    // Starts on 2025-01-15 10:00:00 UTC, English "en_US", zone "Etc/UTC", reachable
    // via local area, version "1.0.0".
    FakeDeviceServices();

    SystemLanguage Language() const override { return language; }
    Reachability InternetReachability() const override { return reachability; }
    std::string ApplicationIdentifier() const override { return applicationIdentifier; }
    std::string ApplicationVersion() const override { return applicationVersion; }
    void OpenURL(std::string_view url) override { openedUrls.emplace_back(url); }
    std::string Clipboard() const override { return clipboard; }
    void SetClipboard(std::string_view text) override { clipboard = text; }
    std::chrono::system_clock::time_point Now() const override { return clock.Now(); }
    std::string TimeZoneId() const override { return timeZoneId; }
    std::string LocaleName() const override { return localeName; }
    void Quit() override { quitRequested = true; }
    bool QuitRequested() const override { return quitRequested; }

    void SetNow(std::chrono::system_clock::time_point t) { clock.Set(t); }
    void Advance(std::chrono::system_clock::duration d) { clock.Shift(d); }
    // The clock behind Now(); a headless player that wants time to pass with its
    // frames gives it a pace (DeviceClock::RunWith).
    DeviceClock& Clock() { return clock; }
    void SetLanguage(SystemLanguage l) { language = l; }
    void SetReachability(Reachability r) { reachability = r; }
    void SetTimeZoneId(std::string id) { timeZoneId = std::move(id); }
    void SetLocaleName(std::string name) { localeName = std::move(name); }
    void SetApplicationIdentifier(std::string id) { applicationIdentifier = std::move(id); }
    void SetApplicationVersion(std::string v) { applicationVersion = std::move(v); }

    // Every URL the game asked to open, in order, unfiltered.
    std::vector<std::string> openedUrls;

  private:
    DeviceClock clock;
    SystemLanguage language = SystemLanguage::English;
    Reachability reachability = Reachability::ViaLocalArea;
    std::string applicationIdentifier = "com.storygame.romance";
    std::string applicationVersion = "1.0.0";
    std::string timeZoneId = "Etc/UTC";
    std::string localeName = "en_US";
    std::string clipboard;
    bool quitRequested = false;
};

}  // namespace engine
