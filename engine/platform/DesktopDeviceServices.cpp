/*
 * Answers questions about the device and opens links for a desktop or browser build. Locale,
 * language and time zone are read once in the constructor, while reachability is worked out afresh
 * on each call. OpenURL filters a link by its characters and scheme, remembers it, and then hands
 * it to the browser page or to Launch, which starts xdg-open. Environment variables can simulate
 * being offline or suppress the launch.
 */
#include "engine/platform/DesktopDeviceServices.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/SystemLocale.h"

// POSIX leaves it to the program to declare this. Launch passes it on so that xdg-open inherits
// the session's variables, including the display.
extern char** environ;

namespace engine {
namespace {

// The match is exact: a variable set to "true" does not count as "1".
bool EnvIs(const char* name, std::string_view value) {
    const char* v = std::getenv(name);
    return v && value == v;
}

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v;
}

std::string DefaultTimeZoneId() {
    // createDefault hands over ownership, hence the unique_ptr.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    if (zone) zone->getID(id);
    std::string out;
    id.toUTF8String(out);
    // ICU reports Etc/Unknown when it cannot identify the host's zone; UTC stands in, so callers
    // get a usable id.
    if (out.empty() || out == "Etc/Unknown") return "Etc/UTC";
    return out;
}

// The URL's scheme in lower case, or empty when it has none.
std::string SchemeOf(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        auto u = static_cast<unsigned char>(c);
        bool ok = std::isalpha(u) ||
                  (!scheme.empty() && (std::isdigit(u) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme.push_back(static_cast<char>(std::tolower(u)));
    }
    return scheme;
}

bool HasControlCharacters(std::string_view url) {
    for (char c : url) {
        // Without the cast, bytes of UTF-8 text could be negative where char is signed and would
        // pass for control characters.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return true;
    }
    return false;
}

// Starts xdg-open with the URL as its one argument and reaps it when it ends.
void Launch(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    // A private copy, because argv needs writable char pointers. No shell is involved, so
    // characters such as & or ; in the URL stay part of the one argument.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
    if (rc != 0) {
        LogWarning("DeviceServices: cannot start xdg-open: {}", std::strerror(rc));
        return;
    }
    // Waiting in a detached thread keeps the game from blocking and the ended child from staying
    // behind as a zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

// Members are initialised in the order the class declares them, so `localeName` must be declared
// before `language`, which is derived from it.
DesktopDeviceServices::DesktopDeviceServices(std::string applicationVersion)
    : version(std::move(applicationVersion)),
      localeName(LocaleFromEnvironment()),
      language(LanguageOfLocale(localeName)),
      timeZoneId(DefaultTimeZoneId()) {}

Reachability DesktopDeviceServices::InternetReachability() const {
    if (EnvIs("STORYGAME_OFFLINE", "1")) return Reachability::NotReachable;
#ifdef __EMSCRIPTEN__
    // A page sees no network interfaces, only whether the browser is online.
    bool online = EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
    return online ? Reachability::ViaLocalArea : Reachability::NotReachable;
#endif
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    bool up = false;
    // Looks for one running, non-loopback interface with a usable address and stops at the first.
    // No traffic is sent, so a positive answer says nothing about the network beyond the
    // interface.
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) ||
            !(a->ifa_flags & IFF_RUNNING))
            continue;
        if (a->ifa_addr->sa_family == AF_INET) up = true;
        if (a->ifa_addr->sa_family == AF_INET6) {
            // A link-local address alone does not reach past the local link.
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            up = !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr);
        }
    }
    // The entries visited above belong to this list, so it is freed only after the loop.
    freeifaddrs(list);
    return up ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

void DesktopDeviceServices::OpenURL(std::string_view url) {
    static constexpr std::string_view kAllowed[] = {"http", "https", "mailto", "market"};
    // Comes before the other checks because the next refusal logs the whole URL, where a line feed
    // could forge or split a log line.
    if (HasControlCharacters(url)) {
        LogWarning("DeviceServices: refused to open a URL with control characters");
        return;
    }
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) {
        LogWarning("DeviceServices: refused to open a URL without a scheme: {}", url);
        return;
    }
    bool allowed = false;
    // SchemeOf has lowered the case, so a plain comparison is enough. An address without a real
    // scheme, such as "localhost:80", yields "localhost" and is refused here.
    for (std::string_view a : kAllowed) allowed = allowed || a == scheme;
    if (!allowed) {
        // Only the scheme: a refused URL may be a script that has no place in the log.
        LogWarning("DeviceServices: refused to open a URL with the scheme \"{}\"", scheme);
        return;
    }
    // Recorded before deciding whether to launch, so it is also set in sessions that open nothing;
    // a refused URL leaves the previous value. The copy also provides the terminating null that a
    // string_view may lack.
    lastOpenedUrl = url;
#ifdef __EMSCRIPTEN__
    // In a new tab, never in place of the game; the page learns nothing of it.
    if (!EnvIs("STORYGAME_NO_LAUNCH", "1"))
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); },
               lastOpenedUrl.c_str());
    return;
#endif
    // With neither an X11 nor a Wayland display there is nowhere to show a browser.
    if (EnvIs("STORYGAME_NO_LAUNCH", "1") || (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))) {
        LogInfo("DeviceServices: not launching a browser in this session for {}", url);
        return;
    }
    Launch(lastOpenedUrl);
}

}  // namespace engine
