#pragma once
// The daily reminders. Every start of the game clears the notifications the device
// shows and has scheduled, and schedules eleven new ones: one a day at 18:00 local
// time from tomorrow on, each a title and a text from the text table in the language
// of the moment, taken in a shuffled order that always begins with pairs 1 and 2.
//
// A text with no translation in the player's language reads language 0; one with no
// text at all is not sent to a player (in debug mode it goes with its key, for the
// author to see). While the game runs, a reminder whose time comes shows as a banner
// over the game, and the device's own notification.
//
// One persistent manager; a later copy removes itself.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameNeeds.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/platform/NotificationService.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class MobileNotificationManager : public engine::PersistentSingleton<MobileNotificationManager> {
  public:
    static constexpr std::string_view duplicateMessage =
        "NotificationManager already exists, destory object";
    static constexpr int32_t kReminderCount = 11;
    static constexpr int32_t kReminderHour = 18;
    static inline const engine::NotificationChannel kChannel{
        "channel_id", "Notification Channel", "Reminder Notification",
        engine::NotificationImportance::Default};
    static constexpr std::string_view kSmallIcon = "icon_s";
    static constexpr std::string_view kLargeIcon = "icon_l";

    // Editor fields: the text keys of the titles and texts (title i goes with text i).
    std::vector<std::string> pushTitle = Keys("System_PushHeader_");
    std::vector<std::string> pushContent = Keys("System_PushContent_");
    // The service the reminders go through; when unset, the manager makes the local one
    // on the player's data folder.
    engine::NotificationService* notificationService = nullptr;
    // The banner a due reminder shows in for bannerSeconds (real time); each may be
    // absent.
    engine::GameObject* bannerPanel = nullptr;
    engine::Text* bannerTitleText = nullptr;
    engine::Text* bannerContentText = nullptr;
    float bannerSeconds = 4;
    // Tests fix the shuffle with a seed.
    std::optional<uint32_t> shuffleSeed;

    // The order in which the pairs are used, built at start.
    std::vector<int32_t> randomizer;
    // The next pair of the debug console's button.
    int32_t debugIndex = 0;

    // Clears what the device shows and has scheduled, registers the channel and
    // schedules the eleven reminders.
    void AndroidNotificationInitialize();
    void CreateAndroidNotificationChannel();
    void SendAndroidNotification(std::string_view nTitle, std::string_view nContent,
                                 std::chrono::system_clock::time_point when);
    // Debug console: the pair at debugIndex at once, with the keys as its title and text.
    void ButtonAddNotification();

    engine::NotificationService* Service() const { return notificationService; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    // Its Update only delivers what fell due: the frame in which the next reminder
    // does is reported to the world (ReportDue).
    engine::IdleUpdate WhenIdle() const override { return engine::IdleUpdate::Nothing; }
    void OnDisable() override;

  private:
    static std::vector<std::string> Keys(std::string_view prefix);
    void BuildOrder();
    // The key's text for a player, language 0 when the player's language has none;
    // nullopt when there is no text at all (the key itself in debug mode).
    std::optional<std::string> Localised(std::string_view key) const;
    void ShowBanner(const engine::LocalNotification& notification);
    engine::Routine IEHideBanner();
    void FlushService();
    void ReportDue(engine::FrameNeeds& needs) const;

    std::unique_ptr<engine::NotificationService> ownService;
    engine::RoutineHandle bannerRoutine;
    int dueReport = 0;  // World::AddFrameNeeds, while enabled
};
