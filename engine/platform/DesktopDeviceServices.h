#pragma once
// Device services of a desktop session (the game's development and test platform).
#include <string>

#include "engine/platform/DeviceClock.h"
#include "engine/platform/DeviceServices.h"

namespace engine {

class DesktopDeviceServices : public DeviceServices {
  public:
    // Reads the language, locale and time zone once, at construction.
    explicit DesktopDeviceServices(std::string applicationVersion);

    // From LC_ALL, LC_MESSAGES or LANG (see SystemLocale.h).
    SystemLanguage Language() const override { return language; }
    // ViaLocalArea when a network interface other than loopback is up with an
    // address, else NotReachable; no packet leaves the machine. STORYGAME_OFFLINE=1
    // forces NotReachable (to try the game's offline paths).
    Reachability InternetReachability() const override;
    std::string ApplicationIdentifier() const override { return "com.storygame.romance"; }
    std::string ApplicationVersion() const override { return version; }
    // Opens http, https, mailto and market links with xdg-open, started directly
    // with the URL as its single argument (no shell sees it). Other schemes and
    // URLs with control characters are refused and logged. Nothing is launched when
    // STORYGAME_NO_LAUNCH=1 or there is no display (tests, headless runs); the URL
    // is still recorded in LastOpenedUrl.
    void OpenURL(std::string_view url) override;
    // Kept in memory; the window layer replaces these with the system clipboard.
    std::string Clipboard() const override { return clipboard; }
    void SetClipboard(std::string_view text) override { clipboard = text; }
    // The device clock: the system's until the game's --clock or a script sets it.
    std::chrono::system_clock::time_point Now() const override { return clock.Now(); }
    // ICU's default zone (TZ or /etc/localtime); "Etc/UTC" when it cannot tell.
    std::string TimeZoneId() const override { return timeZoneId; }
    std::string LocaleName() const override { return localeName; }
    void Quit() override { quitRequested = true; }
    bool QuitRequested() const override { return quitRequested; }

    // The last URL OpenURL accepted, launched or not.
    const std::string& LastOpenedUrl() const { return lastOpenedUrl; }
    // What Now() reads; the frame loop sets its pace, the tester its time.
    DeviceClock& Clock() { return clock; }

  private:
    std::string version;
    std::string localeName;
    SystemLanguage language;
    std::string timeZoneId;
    std::string clipboard;
    std::string lastOpenedUrl;
    DeviceClock clock;
    bool quitRequested = false;
};

}  // namespace engine
