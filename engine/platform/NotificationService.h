#pragma once
// The device's local notifications: channels, and notifications scheduled for a time,
// which the device shows by itself when the time comes (also when the game is not
// running). Game code holds a NotificationService& so tests can hand it their own.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// How insistently a channel's notifications show, as the phone counts it.
enum class NotificationImportance : int32_t { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;

    bool operator==(const NotificationChannel&) const = default;
};

struct LocalNotification {
    int32_t id = 0;  // given by the service when it is sent
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime;

    bool operator==(const LocalNotification&) const = default;
};

class NotificationService {
  public:
    virtual ~NotificationService() = default;

    // Takes away every notification the device shows now.
    virtual void CancelAllDisplayedNotifications() = 0;
    // Forgets every notification still to come.
    virtual void CancelAllScheduledNotifications() = 0;
    // Adds the channel, or replaces the one with its id.
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // Schedules the notification on its channel; its id, or 0 when the channel is not
    // registered (logged; nothing is scheduled).
    virtual int32_t SendNotification(const LocalNotification& notification) = 0;

    virtual std::vector<NotificationChannel> Channels() const = 0;
    // Still to come, by fire time.
    virtual std::vector<LocalNotification> ScheduledNotifications() const = 0;
    // The fire time of the first one still to come; nullopt when none is.
    virtual std::optional<std::chrono::system_clock::time_point> NextFireTime() const = 0;
    // Shown and not cancelled, oldest first.
    virtual std::vector<LocalNotification> DisplayedNotifications() const = 0;

    // The notifications whose time has come by `now`, oldest first: the device shows
    // them (they move from scheduled to displayed). A running game asks each frame.
    virtual std::vector<LocalNotification> DeliverDue(
        std::chrono::system_clock::time_point now) = 0;
};

}  // namespace engine
