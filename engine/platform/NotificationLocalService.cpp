/*
 * Keeps channels, waiting notifications and shown ones in one schedule, mirrored in a JSON file of
 * the data folder. The constructor loads it; changes only mark it dirty until Flush writes it,
 * which DeliverDue and the destructor do themselves. The scheduled list stays sorted by fire time:
 * Parse sorts it, SendNotification inserts in place, and DeliverDue relies on that to take the due
 * ones off the front. Without a data folder the schedule lives in memory only.
 */
#include "engine/platform/NotificationLocalService.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/core/JsonReader.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/storage/DamagedFile.h"

// POSIX leaves this declaration to the program; PopUp hands the environment on to the process it
// starts.
extern char** environ;

namespace engine {
namespace {

using Clock = std::chrono::system_clock;

// Fractions of a second are dropped, so a fire time of 10.9 s comes back from the file as 10 s.
int64_t ToSeconds(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

Clock::time_point FromSeconds(int64_t s) {
    return Clock::time_point(std::chrono::seconds(s));
}

// A variable set to an empty value counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// notify-send on the PATH, looked for once.
bool HaveNotifySend() {
    static const bool found = [] {
        const char* path = std::getenv("PATH");
        if (!path) return false;
        std::string_view rest(path);
        while (!rest.empty()) {
            // "/usr/bin:/bin" gives "/usr/bin" and leaves "/bin"; the next round finds no colon,
            // takes all of it and empties rest, which ends the loop.
            const size_t colon = rest.find(':');
            std::string_view dir = rest.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            // An empty entry traditionally means the current directory; it is passed over.
            if (dir.empty()) continue;
            const std::string file = std::string(dir) + "/notify-send";
            if (::access(file.c_str(), X_OK) == 0) return true;
        }
        return false;
    }();
    return found;
}

// A missing text reads as empty, so the text fields of an entry are optional in the file.
std::string Text(JsonValue o, std::string_view key) {
    return std::string(o[key].Text().value_or(""));
}

// Only the id and the fire time are required. The keys must match those of WriteNotification.
bool ReadNotification(JsonValue e, LocalNotification& n) {
    const std::optional<int64_t> id = e["id"].Int64(), fire = e["fireTime"].Int64();
    if (!e.Object() || !id || !fire) return false;
    n.id = static_cast<int32_t>(*id);
    n.channelId = Text(e, "channel");
    n.title = Text(e, "title");
    n.text = Text(e, "text");
    n.smallIcon = Text(e, "smallIcon");
    n.largeIcon = Text(e, "largeIcon");
    n.fireTime = FromSeconds(*fire);
    return true;
}

bool ReadList(JsonValue doc, std::string_view key, std::vector<LocalNotification>& out) {
    const std::optional<JsonArray> list = doc[key].Array();
    if (!list) return false;
    for (JsonValue e : *list) {
        LocalNotification n;
        // One bad entry fails the whole list. Those read before it remain in out, but Parse then
        // discards its whole result.
        if (!ReadNotification(e, n)) return false;
        out.push_back(std::move(n));
    }
    return true;
}

void WriteNotification(std::string& out, const LocalNotification& n) {
    out += "{\"id\": " + std::to_string(n.id) + ", \"channel\": ";
    AppendJsonString(out, n.channelId);
    out += ", \"fireTime\": " + std::to_string(ToSeconds(n.fireTime)) + ", \"title\": ";
    AppendJsonString(out, n.title);
    out += ", \"text\": ";
    AppendJsonString(out, n.text);
    out += ", \"smallIcon\": ";
    AppendJsonString(out, n.smallIcon);
    out += ", \"largeIcon\": ";
    AppendJsonString(out, n.largeIcon);
    out += "}";
}

void WriteList(std::string& out, const char* key, const std::vector<LocalNotification>& list) {
    // Starts with a comma, so a list can only follow another member of the object.
    out += ",\n  \"";
    out += key;
    out += "\": [";
    for (size_t i = 0; i < list.size(); ++i) {
        out += i ? ",\n    " : "\n    ";
        WriteNotification(out, list[i]);
    }
    out += list.empty() ? "]" : "\n  ]";
}

}  // namespace

NotificationLocalService::NotificationLocalService(const DataFolder* folder) : data(folder) {
    Load();
}

// Saves what changed since the last Flush, so the folder must still be usable at this point.
NotificationLocalService::~NotificationLocalService() {
    Flush();
}

void NotificationLocalService::Load() {
    if (!data) return;
    std::string error;
    // A file that does not exist yet reads as an empty schedule, so a first run gives no warning.
    if (auto read = ReadFile(*data, error)) {
        schedule = std::move(*read);
        return;
    }
    // Stays in the message when the file has no path or the move fails. The move comes before any
    // save because the next Flush writes under the same name.
    std::string kept = "(it could not be moved aside)";
    if (auto path = data->PathOf(kScheduleFile)) {
        std::string moveError;
        if (auto moved = MoveDamagedFileAside(*path, moveError)) kept = "as " + moved->string();
    }
    LogWarning(
        "NotificationService: {} does not read ({}); it is kept {} and the schedule starts "
        "empty",
        kScheduleFile, error, kept);
}

std::optional<NotificationSchedule> NotificationLocalService::ReadFile(const DataFolder& data,
                                                                       std::string& error) {
    if (!data.Exists(kScheduleFile)) return NotificationSchedule{};
    std::optional<std::string> text = data.ReadAllText(kScheduleFile);
    if (!text) {
        error = "it cannot be read";
        return std::nullopt;
    }
    return Parse(*text, error);
}

std::optional<NotificationSchedule> NotificationLocalService::Parse(std::string_view text,
                                                                    std::string& error) {
    JsonDocument document;
    if (!document.ParseObject(text)) {
        error = document.Error();
        return std::nullopt;
    }
    const JsonValue doc = document.Root();
    NotificationSchedule s;
    const std::optional<int64_t> next = doc["nextId"].Int64();
    const std::optional<JsonArray> channels = doc["channels"].Array();
    if (!next || !channels || !ReadList(doc, "scheduled", s.scheduled) ||
        !ReadList(doc, "displayed", s.displayed)) {
        error = "a list or a number is missing or of the wrong kind";
        return std::nullopt;
    }
    for (JsonValue c : *channels) {
        const std::optional<int32_t> importance = c["importance"].Int32();
        if (!c.Object() || !importance) {
            error = "a channel is not an object with an importance";
            return std::nullopt;
        }
        s.channels.push_back({Text(c, "id"), Text(c, "name"), Text(c, "description"),
                              static_cast<NotificationImportance>(*importance)});
    }
    // Ids start at 1 because SendNotification returns 0 for a refusal; a stored 0 or -5 is raised
    // to 1.
    s.nextId = static_cast<int32_t>(std::max<int64_t>(1, *next));
    // The file may hold any order, while insertion and delivery need the earliest first. The
    // stable sort keeps equal fire times in file order.
    std::stable_sort(s.scheduled.begin(), s.scheduled.end(),
                     [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    return s;
}

std::string NotificationLocalService::Write(const NotificationSchedule& s) {
    std::string out = "{\n  \"nextId\": " + std::to_string(s.nextId) + ",\n  \"channels\": [";
    for (size_t i = 0; i < s.channels.size(); ++i) {
        const NotificationChannel& c = s.channels[i];
        out += i ? ",\n    {\"id\": " : "\n    {\"id\": ";
        AppendJsonString(out, c.id);
        out += ", \"name\": ";
        AppendJsonString(out, c.name);
        out += ", \"description\": ";
        AppendJsonString(out, c.description);
        out += ", \"importance\": " + std::to_string(static_cast<int32_t>(c.importance)) + "}";
    }
    out += s.channels.empty() ? "]" : "\n  ]";
    WriteList(out, "scheduled", s.scheduled);
    WriteList(out, "displayed", s.displayed);
    out += "\n}\n";
    return out;
}

void NotificationLocalService::Flush() {
    // A failed write leaves dirty set, so the next Flush tries again.
    if (!dirty || !data) return;
    // WriteAllText logs a failure; the schedule stays in memory for this run.
    if (data->WriteAllText(kScheduleFile, Write(schedule))) dirty = false;
}

void NotificationLocalService::CancelAllDisplayedNotifications() {
    // Clearing an empty list is no change and must not cause a write. What gets cleared is the
    // record; popups already on the screen are not touched.
    if (schedule.displayed.empty()) return;
    schedule.displayed.clear();
    dirty = true;
}

void NotificationLocalService::CancelAllScheduledNotifications() {
    if (schedule.scheduled.empty()) return;
    schedule.scheduled.clear();
    dirty = true;
}

void NotificationLocalService::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto same = std::find_if(schedule.channels.begin(), schedule.channels.end(),
                             [&](const auto& c) { return c.id == channel.id; });
    if (same != schedule.channels.end()) {
        // Registering an identical channel again, as a game may do at each start, does not make
        // the schedule dirty. A changed one replaces the old in its place.
        if (*same == channel) return;
        *same = channel;
    } else {
        schedule.channels.push_back(channel);
    }
    dirty = true;
}

int32_t NotificationLocalService::SendNotification(const LocalNotification& notification) {
    const bool known = std::any_of(schedule.channels.begin(), schedule.channels.end(),
                                   [&](const auto& c) { return c.id == notification.channelId; });
    if (!known) {
        LogWarning("NotificationService: no channel \"{}\"; the notification is not scheduled",
                   notification.channelId);
        return 0;
    }
    LocalNotification n = notification;
    // The caller's own id is overwritten; the counter is saved with the schedule, so numbering
    // continues in later runs.
    n.id = schedule.nextId++;
    // upper_bound places the new one after those with the same time: with 10, 20, 30 waiting,
    // another 20 lands just before 30. Equal times are thus delivered in the order they were sent.
    auto at =
        std::upper_bound(schedule.scheduled.begin(), schedule.scheduled.end(), n,
                         [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    schedule.scheduled.insert(at, std::move(n));
    dirty = true;
    // n has been moved from, so its id is worked out from the counter: 7 was given, nextId is 8,
    // and 7 is returned.
    return schedule.nextId - 1;
}

std::vector<LocalNotification> NotificationLocalService::DeliverDue(Clock::time_point now) {
    std::vector<LocalNotification> due;
    // A fire time equal to now is due: with 10, 20, 30 waiting and now at 20, the first two go
    // out.
    auto end = std::find_if(schedule.scheduled.begin(), schedule.scheduled.end(),
                            [&](const auto& n) { return n.fireTime > now; });
    if (end == schedule.scheduled.begin()) return due;
    // Copied before the erase, which destroys the originals.
    due.assign(schedule.scheduled.begin(), end);
    schedule.scheduled.erase(schedule.scheduled.begin(), end);
    for (const LocalNotification& n : due) {
        schedule.displayed.push_back(n);
        PopUp(n);
    }
    dirty = true;
    // Saved at once, so that a run which ends abruptly later does not deliver the same ones again
    // at the next start.
    Flush();
    return due;
}

void NotificationLocalService::PopUp(const LocalNotification& n) {
    const char* noLaunch = std::getenv("STORYGAME_NO_LAUNCH");
    // A popup is an extra: when one of these tests stops it, the notification still counts as
    // displayed. HaveNotifySend comes last, so PATH is searched only if everything else allows a
    // popup.
    if (!desktopPopups || (noLaunch && std::strcmp(noLaunch, "1") == 0) ||
        (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) || !HaveNotifySend())
        return;
#ifdef __EMSCRIPTEN__
    // A page starts no programs (and has no display either): the schedule file is all
    // the browser build keeps.
    (void)n;
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Gives the child an empty input, so it cannot read from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Each text is one argument after "--": no shell reads it, and a title that starts
    // with "-" is not taken for an option.
    std::string program = "notify-send", app = "--app-name=Moonlit Stories", end = "--";
    // argv wants writable char pointers, so the texts are copied into locals that outlive the
    // spawn call.
    std::string title = n.title, text = n.text;
    char* argv[] = {program.data(), app.data(), end.data(), title.data(), text.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno.
    if (rc != 0) {
        LogWarning("NotificationService: cannot start notify-send: {}", std::strerror(rc));
        return;
    }
    // A finished child remains a zombie until it is waited for. A detached thread does the waiting
    // so delivery is not held up, and it copies pid because it can outlive this call.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
#endif
}

}  // namespace engine
