#pragma once
// The notification service of a desktop session (and of tests): it keeps the channels,
// the scheduled and the displayed notifications in "notifications.json" in the
// player's data folder, so they outlast the game like a phone's do; without a data
// folder it keeps them in memory. A notification shows when the game that runs asks
// for the due ones; on a desktop with notify-send it also pops up there (started
// without a shell and never waited for, so a frame is never held up).
//
// A schedule file that does not read is moved aside (kept for a look) with a warning,
// and the service starts empty; the game schedules its reminders anew at every start.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/NotificationService.h"
#include "engine/storage/DataFolder.h"

namespace engine {

struct NotificationSchedule {
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;  // by fire time
    std::vector<LocalNotification> displayed;
    int32_t nextId = 1;
};

class NotificationLocalService : public NotificationService {
  public:
    static constexpr std::string_view kScheduleFile = "notifications.json";

    // Reads the schedule file of `data` (when given).
    explicit NotificationLocalService(const DataFolder* data);
    ~NotificationLocalService() override;

    void CancelAllDisplayedNotifications() override;
    void CancelAllScheduledNotifications() override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int32_t SendNotification(const LocalNotification& notification) override;
    std::vector<NotificationChannel> Channels() const override { return schedule.channels; }
    std::vector<LocalNotification> ScheduledNotifications() const override {
        return schedule.scheduled;
    }
    std::optional<std::chrono::system_clock::time_point> NextFireTime() const override {
        if (schedule.scheduled.empty()) return std::nullopt;
        return schedule.scheduled.front().fireTime;
    }
    std::vector<LocalNotification> DisplayedNotifications() const override {
        return schedule.displayed;
    }
    std::vector<LocalNotification> DeliverDue(std::chrono::system_clock::time_point now) override;

    // Writes the schedule file when something changed since it was last written. The
    // game calls it after a batch of changes; the service also does when it goes.
    void Flush();
    // False: due notifications do not pop up on the desktop (tests, headless runs).
    bool desktopPopups = true;

    // The schedule as a file holds it; nullopt with `error` when it does not read.
    static std::optional<NotificationSchedule> Parse(std::string_view text, std::string& error);
    static std::string Write(const NotificationSchedule& schedule);
    // The schedule file of a data folder: empty when there is none, nullopt with `error`
    // when it does not read.
    static std::optional<NotificationSchedule> ReadFile(const DataFolder& data, std::string& error);

  private:
    void Load();
    void PopUp(const LocalNotification& notification);

    const DataFolder* data;
    NotificationSchedule schedule;
    bool dirty = false;
};

}  // namespace engine
