/*
 * Checks what the desktop device services report about the machine and how they pass URLs to the
 * system. The session is described by environment variables, which the tests set through EnvGuard.
 * For URLs a fixture puts its own xdg-open script first on PATH; OpenURL starts it, the script
 * adds a line to a log, and the test waits for that line because the launch does not finish with
 * the call. URLs that are refused or only recorded are judged by LastOpenedUrl and the captured
 * log messages.
 */
#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/DesktopDeviceServices.h"
#include "tests/engine/platform/EnvGuard.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::EnvGuard;
using enginetest::ReadFileBytes;
using enginetest::TempFolder;

// A null variable is shown as "-" in the failure label, which keeps it apart from one that is set
// but empty.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    SystemLanguage language;
    const char* locale;
};

// The encoding after a dot and the modifier after an @ are dropped, and pt-br is brought into the
// form pt_BR. C, POSIX and no setting at all give en_US. An unlisted language such as nl_NL gives
// Unknown but keeps its locale name, and both id and the older code in count as Indonesian.
TEST(PlatformDesktop, LanguageAndLocaleComeFromTheEnvironment) {
    using L = SystemLanguage;
    const LocaleCase cases[] = {
        {nullptr, nullptr, nullptr, L::English, "en_US"},
        {nullptr, nullptr, "C", L::English, "en_US"},
        {nullptr, nullptr, "C.UTF-8", L::English, "en_US"},
        {nullptr, nullptr, "POSIX", L::English, "en_US"},
        {nullptr, nullptr, "en_GB.UTF-8", L::English, "en_GB"},
        {nullptr, nullptr, "fr_FR.UTF-8", L::French, "fr_FR"},
        {nullptr, nullptr, "de_DE@euro", L::German, "de_DE"},
        {nullptr, nullptr, "id_ID", L::Indonesian, "id_ID"},
        {nullptr, nullptr, "in_ID", L::Indonesian, "in_ID"},
        {nullptr, nullptr, "it_IT.UTF-8", L::Italian, "it_IT"},
        {nullptr, nullptr, "pt-br", L::Portuguese, "pt_BR"},
        {nullptr, nullptr, "ru_RU.KOI8-R", L::Russian, "ru_RU"},
        {nullptr, nullptr, "es", L::Spanish, "es"},
        {nullptr, nullptr, "zh_CN.GB18030", L::Chinese, "zh_CN"},
        {nullptr, nullptr, "ja_JP.UTF-8", L::Japanese, "ja_JP"},
        {nullptr, nullptr, "ko_KR.UTF-8", L::Korean, "ko_KR"},
        {nullptr, nullptr, "nl_NL.UTF-8", L::Unknown, "nl_NL"},
        // Precedence: LC_ALL over LC_MESSAGES over LANG; empty counts as unset.
        {nullptr, "es_ES.UTF-8", "fr_FR.UTF-8", L::Spanish, "es_ES"},
        {"it_IT.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8", L::Italian, "it_IT"},
        {"", "", "pt_PT.UTF-8", L::Portuguese, "pt_PT"},
        {"C", nullptr, "fr_FR.UTF-8", L::English, "en_US"},
    };
    for (const auto& c : cases) {
        EnvGuard env;
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        // Built after the variables are set, so it sees this case's environment even if it reads
        // them on construction.
        DesktopDeviceServices device("1.2.3");
        const std::string label = std::string(c.lcAll ? c.lcAll : "-") + " / " +
                                  (c.lcMessages ? c.lcMessages : "-") + " / " +
                                  (c.lang ? c.lang : "-");
        EXPECT_EQ(device.Language(), c.language) << label;
        EXPECT_EQ(device.LocaleName(), c.locale) << label;
    }
}

TEST(PlatformDesktop, IdentityClipboardZoneAndQuit) {
    DesktopDeviceServices device("2.4.0");
    EXPECT_EQ(device.ApplicationIdentifier(), "com.storygame.romance");
    EXPECT_EQ(device.ApplicationVersion(), "2.4.0");
    device.SetClipboard("user-1234");
    EXPECT_EQ(device.Clipboard(), "user-1234");

    auto id = icu::UnicodeString::fromUTF8(device.TimeZoneId());
    // ICU returns its unknown zone for a name it does not recognise, not null, so the comparison
    // below is what detects a bad identifier. The caller owns the returned zone.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    EXPECT_NE(*zone, icu::TimeZone::getUnknown()) << device.TimeZoneId();

    EXPECT_FALSE(device.QuitRequested());
    // Quit only records the request; the process goes on, and the next line can read the flag.
    device.Quit();
    EXPECT_TRUE(device.QuitRequested());
}

TEST(PlatformDesktop, OfflineOverride) {
    EnvGuard env;
    env.Set("STORYGAME_OFFLINE", "1");
    EXPECT_EQ(DesktopDeviceServices("1").InternetReachability(), Reachability::NotReachable);
}

// A stand-in xdg-open first on PATH that appends "<argument count>|<first argument>"
// to a log, so a test sees exactly what the game started.
class PlatformDesktopOpenUrl : public ::testing::Test {
  protected:
    PlatformDesktopOpenUrl() {
        std::filesystem::create_directories(temp / "bin");
        {
            // The inner block closes the stream before the script is used: its text must be on
            // disk, and Linux refuses to execute a file that is still open for writing.
            std::ofstream script(temp / "bin/xdg-open");
            // The quotes around $1 keep spaces and special characters as they are, and the count
            // in front shows whether the URL was split into several arguments.
            script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"$XDG_OPEN_LOG\"\n";
        }
        // A new file is not executable, and without that bit it could not be started from PATH.
        std::filesystem::permissions(temp / "bin/xdg-open", std::filesystem::perms::owner_all);
        const char* path = ::getenv("PATH");
        // The first match on PATH wins, so the script hides a real xdg-open while other programs
        // are still found.
        env.Set("PATH", ((temp / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")).c_str());
        env.Set("XDG_OPEN_LOG", log.c_str());
        // Together these make the session look like one with a screen and with launching allowed;
        // the headless test below overrides two of them.
        env.Set("DISPLAY", ":0");
        env.Set("WAYLAND_DISPLAY", nullptr);
        env.Set("STORYGAME_NO_LAUNCH", nullptr);
    }

    // Waits (up to a generous limit, only against hangs) until the log holds `lines`
    // lines and returns it.
    std::string WaitForLaunches(size_t lines) {
        // 2000 rounds of 10 ms are about 20 seconds. After that the log is returned as it is, so
        // the caller's comparison fails and shows the text.
        for (int i = 0; i < 2000; ++i) {
            std::string text = ReadFileBytes(log);
            // Counts line ends, so a line that is only partly written does not pass for a launch.
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines)
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ReadFileBytes(log);
    }

    TempFolder temp;
    std::filesystem::path log = temp / "launches.log";
    EnvGuard env;
    // Created before the constructor body changes the environment, so PATH and the display
    // variables must be read when a URL is opened, not when the object is made.
    DesktopDeviceServices device{"1.0.0"};
};

// Mixes command substitution, backticks, a semicolon and quotes in one URL. If a shell ever
// interpreted it, at least one of the pwned files would appear or the logged text would differ.
// The other URLs cover a space, two further schemes and an upper-case scheme.
TEST_F(PlatformDesktopOpenUrl, StartsXdgOpenWithTheUrlAsItsOnlyArgument) {
    // Shell syntax in a URL must reach xdg-open as plain text, never run.
    const std::string hostile = "https://example.com/?a=$(touch " + (temp / "pwned1").string() +
                                ")&b=`touch " + (temp / "pwned2").string() + "`;touch " +
                                (temp / "pwned3").string() + " 'q\"";
    const std::string urls[] = {hostile, "mailto:support@example.com?subject=Hello there",
                                "market://details?id=com.storygame.romance", "HTTP://EXAMPLE.COM/"};
    std::string expected;
    for (const auto& url : urls) {
        device.OpenURL(url);
        EXPECT_EQ(device.LastOpenedUrl(), url);
        // Grows by one line per URL, and its line count tells the wait below how many launches to
        // expect.
        expected += "1|" + url + "\n";
        // One at a time, so the log lines come in order.
        WaitForLaunches(static_cast<size_t>(std::count(expected.begin(), expected.end(), '\n')));
    }
    EXPECT_EQ(ReadFileBytes(log), expected);
    for (const char* name : {"pwned1", "pwned2", "pwned3"})
        EXPECT_FALSE(std::filesystem::exists(temp / name)) << name;
}

TEST_F(PlatformDesktopOpenUrl, RefusesOtherSchemesAndControlCharacters) {
    // Covers schemes that are not allowed, in either case, URLs with no scheme, and control
    // characters after an allowed one. The last entry needs an explicit length, because a plain C
    // string would end at the NUL: 20 characters of address plus the NUL make 21.
    const std::string refused[] = {"file:///etc/passwd",
                                   "javascript:alert(1)",
                                   "JavaScript:alert(1)",
                                   "data:text/html,<script>alert(1)</script>",
                                   "intent://scan/#Intent;scheme=zxing;end",
                                   "www.example.com",
                                   ":no-scheme",
                                   "",
                                   "https://example.com/\n--help",
                                   std::string("https://example.com/\0x", 21)};
    LogCapture capture;
    for (const auto& url : refused) device.OpenURL(url);
    // A refused URL is not recorded either, and each one gives exactly one warning.
    EXPECT_EQ(device.LastOpenedUrl(), "");
    EXPECT_EQ(capture.Messages(LogLevel::Warning).size(), std::size(refused));
    EXPECT_TRUE(capture.ContainsAt(
        LogLevel::Warning, "DeviceServices: refused to open a URL with the scheme \"file\""));
    EXPECT_TRUE(capture.ContainsAt(
        LogLevel::Warning, "DeviceServices: refused to open a URL with the scheme \"javascript\""));
    EXPECT_TRUE(capture.ContainsAt(
        LogLevel::Warning, "DeviceServices: refused to open a URL with control characters"));

    // Had any of them been started, its line would come before this one.
    device.OpenURL("https://example.com/ok");
    EXPECT_EQ(WaitForLaunches(1), "1|https://example.com/ok\n");
}

// Launching is off when the variable forbids it, even with a display, and when DISPLAY is unset or
// empty; the fixture has already unset WAYLAND_DISPLAY. The URL is still recorded as opened.
TEST_F(PlatformDesktopOpenUrl, HeadlessSessionsRecordTheUrlWithoutLaunching) {
    struct Case {
        const char* noLaunch;
        const char* display;
    };
    for (Case c : {Case{"1", ":0"}, Case{nullptr, nullptr}, Case{nullptr, ""}}) {
        EnvGuard session;
        session.Set("STORYGAME_NO_LAUNCH", c.noLaunch);
        session.Set("DISPLAY", c.display);
        // A new capture for each case, so the list must hold exactly one message.
        LogCapture capture;
        device.OpenURL("https://example.com/privacy");
        EXPECT_EQ(device.LastOpenedUrl(), "https://example.com/privacy");
        EXPECT_EQ(capture.Messages(LogLevel::Info),
                  std::vector<std::string>{"DeviceServices: not launching a browser in this "
                                           "session for https://example.com/privacy"});
    }
}

}  // namespace
}  // namespace engine
