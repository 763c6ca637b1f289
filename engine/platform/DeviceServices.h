#pragma once
// What the game asks of the device: its language and locale, network reachability,
// the application's identity, links, the clipboard, the local date and time, and
// quitting. Game code holds a DeviceServices& so tests can hand it a fake.
#include <chrono>
#include <string>
#include <string_view>

namespace engine {

// The device languages the game distinguishes. The game has text columns for
// French, German, Indonesian, Italian, Portuguese, Russian and Spanish; every other
// language reads the default column.
enum class SystemLanguage {
    English,
    French,
    German,
    Indonesian,
    Italian,
    Portuguese,
    Russian,
    Spanish,
    Chinese,
    Japanese,
    Korean,
    Unknown
};

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class DeviceServices {
  public:
    virtual ~DeviceServices() = default;

    virtual SystemLanguage Language() const = 0;
    // A cheap local guess (never a request to a server); a download can still fail.
    virtual Reachability InternetReachability() const = 0;
    virtual std::string ApplicationIdentifier() const = 0;
    virtual std::string ApplicationVersion() const = 0;
    // Opens a web, mail or store link outside the game.
    virtual void OpenURL(std::string_view url) = 0;
    virtual std::string Clipboard() const = 0;
    virtual void SetClipboard(std::string_view text) = 0;
    // The current moment; daily rules turn it into a local date with ToLocal.
    virtual std::chrono::system_clock::time_point Now() const = 0;
    // The device's IANA time zone ("Europe/Paris").
    virtual std::string TimeZoneId() const = 0;
    // The device's ICU locale ("en_US"), used to format dates the player's way.
    virtual std::string LocaleName() const = 0;
    // Asks the game to end; the frame loop checks QuitRequested and shuts down.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
};

}  // namespace engine
