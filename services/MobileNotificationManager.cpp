/*
 * Schedules a series of daily reminders through a notification service and shows those that fall
 * due while the game runs. Awake settles which service is used, Start builds the order of the
 * pairs and schedules from it, and Update asks the service for what is due and puts it in the
 * banner. As an idle world may leave frames out, ReportDue, registered while the manager is
 * enabled, tells it when the next frame is needed. Titles and contents share one index, so entry i
 * of both lists must belong together.
 */
#include "services/MobileNotificationManager.h"

#include <algorithm>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/NotificationLocalService.h"
#include "engine/ui/Text.h"
#include "playerdata/DateTimeManager.h"
#include "services/DebugManager.h"
#include "story/LanguageManager.h"

using Clock = std::chrono::system_clock;

// Keys count from 1 but are stored from 0: index 0 holds the prefix with "1", index 10 the prefix
// with "11".
std::vector<std::string> MobileNotificationManager::Keys(std::string_view prefix) {
    std::vector<std::string> keys;
    for (int32_t i = 1; i <= kReminderCount; ++i)
        keys.push_back(std::string(prefix) + std::to_string(i));
    return keys;
}

void MobileNotificationManager::Awake() {
    // A service set beforehand is kept and not owned. One made here is owned by ownService, and
    // notificationService is the plain pointer the other methods use in both cases.
    if (notificationService) return;
    ownService = std::make_unique<engine::NotificationLocalService>(GetWorld().services.data);
    notificationService = ownService.get();
}

void MobileNotificationManager::Start() {
    const Clock::time_point now = DateTimeManager::Now();
    engine::LogInfo("Time now is: " +
                    DateTimeManager::FormatDate(std::chrono::floor<std::chrono::minutes>(now)));
    // The order must come first: scheduling is bounded by randomizer's size, so an empty one would
    // schedule nothing.
    BuildOrder();
    AndroidNotificationInitialize();
}

void MobileNotificationManager::BuildOrder() {
    const auto n = static_cast<int32_t>(pushTitle.size());
    randomizer.resize(static_cast<size_t>(n));
    // The entries are indices into both key lists, so reordering them cannot part a title from its
    // content.
    std::iota(randomizer.begin(), randomizer.end(), 0);
    if (n < 3) return;
    std::mt19937 random(shuffleSeed ? *shuffleSeed : std::random_device{}());
    // Positions 0 and 1 stay: every series opens with pairs 1 and 2.
    std::uniform_int_distribution<int32_t> position(2, n - 2);
    for (int32_t k = 2; k < n; ++k)
        std::swap(randomizer[static_cast<size_t>(k)],
                  randomizer[static_cast<size_t>(position(random))]);
}

void MobileNotificationManager::AndroidNotificationInitialize() {
    if (!notificationService) return;
    const engine::DeviceServices* device = GetWorld().services.device;
    engine::LocalDateTime base =
        device ? engine::ToLocal(*device, DateTimeManager::Now()) : engine::LocalDateTime{};
    base.hour = kReminderHour;
    base.minute = base.second = 0;
    // The old series goes before the new one is sent; otherwise a second start would leave two
    // reminders for the same day.
    notificationService->CancelAllDisplayedNotifications();
    notificationService->CancelAllScheduledNotifications();
    CreateAndroidNotificationChannel();
    // The shortest list sets the limit, as a reminder needs a title, a content and a place in the
    // order.
    const size_t count = std::min({pushTitle.size(), pushContent.size(), randomizer.size(),
                                   static_cast<size_t>(kReminderCount)});
    for (size_t i = 0; i < count; ++i) {
        const auto p = static_cast<size_t>(randomizer[i]);
        // The order is as long as the titles. With 11 titles and 5 contents, count is 5, yet a
        // shuffled entry may be 8, which has no content.
        if (p >= pushTitle.size() || p >= pushContent.size()) continue;
        const std::optional<std::string> title = Localised(pushTitle[p]);
        const std::optional<std::string> content = Localised(pushContent[p]);
        if (!title || !content) {
            engine::LogWarning(
                "MobileNotificationManager: {} or {} has no text; that reminder is not sent",
                pushTitle[p], pushContent[p]);
            // The day is left empty and the rest do not move up: without i = 2, i = 3 still fires
            // four days from today.
            continue;
        }
        // Calendar days at 18:00 on the wall clock, whatever daylight saving does.
        engine::LocalDateTime day = base;
        // The sum may pass the end of the month: on the 25th, i = 10 gives day 36, which FromLocal
        // has to carry into the next month.
        day.day += 1 + static_cast<int32_t>(i);
        const Clock::time_point when =
            device ? engine::FromLocal(*device, day) : DateTimeManager::Now();
        SendAndroidNotification(*title, *content, when);
    }
    FlushService();
}

// Comes before the sends, which name this channel by kChannel.id; Android wants a channel
// registered before it is used.
void MobileNotificationManager::CreateAndroidNotificationChannel() {
    if (notificationService) notificationService->RegisterNotificationChannel(kChannel);
}

void MobileNotificationManager::SendAndroidNotification(std::string_view nTitle,
                                                        std::string_view nContent,
                                                        Clock::time_point when) {
    if (!notificationService) return;
    engine::LocalNotification n;
    n.channelId = kChannel.id;
    n.title = std::string(nTitle);
    n.text = std::string(nContent);
    n.smallIcon = std::string(kSmallIcon);
    n.largeIcon = std::string(kLargeIcon);
    n.fireTime = when;
    notificationService->SendNotification(n);
}

void MobileNotificationManager::ButtonAddNotification() {
    const auto pairs = std::min(pushTitle.size(), pushContent.size());
    if (pairs == 0) return;
    // The remainder keeps the index valid if the lists have become shorter, and the early return
    // above keeps it from dividing by zero. With 11 pairs, index 10 is followed by 0.
    const auto i = static_cast<size_t>(debugIndex) % pairs;
    SendAndroidNotification(pushTitle[i], pushContent[i], DateTimeManager::Now());
    FlushService();
    debugIndex = static_cast<int32_t>((i + 1) % pairs);
}

std::optional<std::string> MobileNotificationManager::Localised(std::string_view key) const {
    if (const LanguageManager* languages = LanguageManager::instance) {
        std::string text = languages->ReadContent(key);
        // Not translated: the default language's text.
        if (text.empty() && languages->translationDatabase.contains(std::string(key)))
            text = languages->ReadContentIn(key, 0);
        if (!text.empty()) return text;
    }
    // Reached when neither language gave a text, or when there is no LanguageManager.
    if (DebugManager::instance && DebugManager::instance->ReadDebugMode()) return std::string(key);
    return std::nullopt;
}

// Flush is called on the local service alone; for another service, or none, the cast gives null
// and nothing happens.
void MobileNotificationManager::FlushService() {
    if (auto* local = dynamic_cast<engine::NotificationLocalService*>(notificationService))
        local->Flush();
}

void MobileNotificationManager::OnEnable() {
    // The callback holds `this`, so OnDisable has to remove it before the manager goes away.
    dueReport = GetWorld().AddFrameNeeds([this](engine::FrameNeeds& needs) { ReportDue(needs); });
}

void MobileNotificationManager::OnDisable() {
    GetWorld().RemoveFrameNeeds(dueReport);
    dueReport = 0;
}

void MobileNotificationManager::ReportDue(engine::FrameNeeds& needs) const {
    if (!notificationService) return;
    const std::optional<Clock::time_point> next = notificationService->NextFireTime();
    if (!next) return;
    // A run that leaves frames out has a device clock that runs with the frames' real
    // time, or stands still: the reminder falls due no sooner than this. Asked a little
    // early, as a frame run in full for nothing changes nothing.
    constexpr double kEarlySeconds = 0.001;
    const double seconds = std::chrono::duration<double>(*next - DateTimeManager::Now()).count();
    // An overdue reminder gives a negative value and asks for the next frame. One 90 s away at
    // unscaledTime 10 asks for 99.999.
    if (seconds <= kEarlySeconds)
        needs.act.Next();
    else
        needs.act.AtRealTime(GetWorld().clock.unscaledTime + seconds - kEarlySeconds);
}

void MobileNotificationManager::Update() {
    if (!notificationService) return;
    // Reminders due in the same frame share one banner, so the last of them is the one that stays
    // visible.
    for (const engine::LocalNotification& n :
         notificationService->DeliverDue(DateTimeManager::Now()))
        ShowBanner(n);
}

void MobileNotificationManager::ShowBanner(const engine::LocalNotification& notification) {
    engine::LogInfo("MobileNotificationManager: reminder shown: {}", notification.title);
    if (!bannerPanel) return;
    if (bannerTitleText) bannerTitleText->text = notification.title;
    if (bannerContentText) bannerContentText->text = notification.text;
    bannerPanel->SetActive(true);
    // The earlier hide must be stopped first. With 4 s banners shown at 0 s and 3 s, it would
    // close the second after one second; restarted, the second stays until 7 s.
    StopRoutine(bannerRoutine);
    bannerRoutine = StartRoutine(IEHideBanner());
}

engine::Routine MobileNotificationManager::IEHideBanner() {
    co_await engine::WaitRealSeconds(bannerSeconds);
    if (bannerPanel) bannerPanel->SetActive(false);
}
