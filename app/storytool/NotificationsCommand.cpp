// storytool notifications: the reminders the game has scheduled on the player's device,
// in the order they will show: LOCAL-TIME<TAB>TITLE<TAB>TEXT, the time as
// "2025-01-16 18:00" in this machine's time zone. It only reads, so it may run beside
// the game; a schedule file that does not read is reported and left as it is.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/storytool/Commands.h"
#include "engine/platform/DesktopDeviceServices.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/NotificationLocalService.h"
#include "engine/storage/DataFolder.h"

namespace storytool {
namespace {

constexpr const char* kUsage = "usage: storytool notifications --data DIR\n";

// One cell of a line: tabs and line breaks of a text would split it.
std::string Cell(const std::string& text) {
    std::string out;
    for (char c : text) out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

}  // namespace

int Notifications(const Args& args) {
    std::filesystem::path data;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data" && i + 1 < args.size()) {
            data = args[++i];
        } else {
            std::fprintf(stderr, "storytool notifications: unknown option \"%s\"\n%s",
                         args[i].c_str(), kUsage);
            return 2;
        }
    }
    if (data.empty()) {
        std::fprintf(stderr, "storytool notifications: --data DIR is required\n%s", kUsage);
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(data, ec)) {
        std::fprintf(stderr, "storytool notifications: %s is not a folder\n",
                     data.string().c_str());
        return 1;
    }
    engine::DataFolder folder(data);
    std::string error;
    auto schedule = engine::NotificationLocalService::ReadFile(folder, error);
    if (!schedule) {
        std::fprintf(stderr, "storytool notifications: %s does not read (%s)\n",
                     (data / engine::NotificationLocalService::kScheduleFile).string().c_str(),
                     error.c_str());
        return 1;
    }
    const engine::DesktopDeviceServices device("");
    for (const engine::LocalNotification& n : schedule->scheduled) {
        const engine::LocalDateTime at = engine::ToLocal(device, n.fireTime);
        std::printf("%04d-%02d-%02d %02d:%02d\t%s\t%s\n", at.year, at.month, at.day, at.hour,
                    at.minute, Cell(n.title).c_str(), Cell(n.text).c_str());
    }
    return 0;
}

}  // namespace storytool
