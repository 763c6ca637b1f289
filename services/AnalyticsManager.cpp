/*
 * Turns play reports into events for two analytics services. The public report methods check
 * whether the first service is up and, for some events, whether a stored marker shows them as
 * already sent, then hand over to SendFirst and SendSecond. A chapter report also starts the first
 * service when it is not running, and a waiting routine sends the event later. Book completion and
 * premium outfits go to the second service only, so they do not depend on that start.
 */
#include "services/AnalyticsManager.h"

#include <memory>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsLocalServices.h"
#include "engine/storage/PreferenceStore.h"
#include "playerdata/DateTimeManager.h"
#include "services/AnalyticsBackendManager.h"

using engine::AnalyticsParameters;

std::string AnalyticsManager::TwoDigits(int32_t value) {
    return fmt::format("{:02}", value);
}

std::string AnalyticsManager::ReadBookMarker(int32_t _bookID, int32_t _chapterID) {
    return "Read_Book" + TwoDigits(_bookID) + "_Ch" + TwoDigits(_chapterID);
}

// The tag goes in unchanged. Choices and outfits share this key format, so within one book an
// outfit named like a choice's tag counts as the same marker.
std::string AnalyticsManager::PremiumMarker(int32_t _bookID, std::string_view _tag) {
    return "PC_Book" + TwoDigits(_bookID) + "_" + std::string(_tag);
}

void AnalyticsManager::Awake() {
    // A service set from outside is used as it is and not owned; ownLog then stays null, and the
    // flushes below are skipped.
    if (analyticsService) return;
    auto local = std::make_unique<engine::CustomEventsAnalyticsLocal>(
        GetWorld().services.data, [] { return DateTimeManager::Now(); });
    ownLog = &local->Log();
    analyticsService = local.get();
    ownService = std::move(local);
}

void AnalyticsManager::Update() {
    if (ownLog) ownLog->Flush();
}

void AnalyticsManager::OnDestroy() {
    // Writes the lines recorded since the last Update, as no further frame will do it.
    if (ownLog) ownLog->Flush();
}

bool AnalyticsManager::HasMarker(std::string_view key) const {
    // Without a preference store no marker is ever found, so the once-only events are sent on each
    // report.
    const engine::PreferenceStore* prefs = GetWorld().services.prefs;
    return prefs && prefs->HasKey(key);
}

void AnalyticsManager::SetMarker(std::string_view key) {
    if (engine::PreferenceStore* prefs = GetWorld().services.prefs) prefs->SetInt(key, 1);
}

// ---------------------------------------------------------------- the first service

engine::Routine AnalyticsManager::InitializeAnalytics() {
    if (!analyticsService) co_return;
    // The result is shared between the callback and this routine, so the callback can still write
    // to it if the routine has been dropped in the meantime.
    auto outcome = std::make_shared<int>(0);  // 0 waiting, 1 up, -1 failed
    analyticsService->StartAsync([outcome](bool ok) { *outcome = ok ? 1 : -1; });
    co_await engine::WaitUntil([outcome] { return *outcome != 0; });
    // A failed start ends quietly; the next chapter start tries again.
    if (*outcome < 0) co_return;
    // Set only on success. It releases the waiting chapter reports and lets through the reports
    // that return early without it.
    initializedCompleted = true;
    engine::LogInfo("AnalyticsManager: initialization completed");
}

// Looks at the flag once a second, so the event may follow the service's start by about a second.
// After a failed start it keeps waiting until a later start succeeds.
engine::Routine AnalyticsManager::IEWaitToSendReadBook(int32_t bookID, int32_t chapterID) {
    while (!initializedCompleted) co_await engine::WaitRealSeconds(1);
    SendReadBook(bookID, chapterID);
}

void AnalyticsManager::SendFirst(std::string_view event, const AnalyticsParameters& parameters,
                                 std::string_view logName) {
    if (!analyticsService) return;
    analyticsService->RecordEvent(std::string(event), parameters);
    engine::LogInfo("[{}] analytics sent", logName);
    analyticsService->Flush();
}

void AnalyticsManager::SendSecond(std::string_view event, const AnalyticsParameters& parameters) {
    // Ready also covers a missing manager, so the instance and its app can be used on the next
    // line. Events that come too early are dropped, not queued.
    if (!AnalyticsBackendManager::Ready()) return;
    AnalyticsBackendManager::instance->app->LogEvent(std::string(event), parameters);
}

void AnalyticsManager::SendReadBook(int32_t bookID, int32_t chapterID) {
    const std::string marker = ReadBookMarker(bookID, chapterID);
    if (HasMarker(marker)) return;
    // Marked before sending, with no wait in between. If two reports of the same chapter were
    // waiting for the service, the first to wake sets the marker and the second returns at the
    // check above.
    SetMarker(marker);
    SendFirst("Read_Book", {{"BookID", TwoDigits(bookID)}, {"ChapterID", TwoDigits(chapterID)}},
              marker);
}

// ---------------------------------------------------------------- reports

void AnalyticsManager::AnalyticsReadBook(int32_t _bookID, int32_t _chapterID) {
    if (initializedCompleted) {
        SendReadBook(_bookID, _chapterID);
    } else if (!initializedError) {
        // A report while the start still runs starts another one; each waits for the
        // service, and the marker keeps the event to one.
        StartRoutine(InitializeAnalytics());
        StartRoutine(IEWaitToSendReadBook(_bookID, _chapterID));
    }
    // Runs on every call, outside the marker check: replaying a chapter reports it again here,
    // while the first service hears of it once.
    SendSecond("Read_Book",
               {{"book_id", TwoDigits(_bookID)}, {"chapter_id", TwoDigits(_chapterID)}});
}

void AnalyticsManager::AnalyticsCompleteBook(int32_t _bookID) {
    SendSecond("Complete_Book", {{"book_id", TwoDigits(_bookID)}});
}

void AnalyticsManager::AnalyticsPremiumChoice(int32_t _bookID, std::string_view _itemTag,
                                              int32_t _premiumChoiceCost) {
    // Leaves before the marker is written, so a choice made too early is not recorded as sent and
    // can still be reported the next time it is taken.
    if (!initializedCompleted) return;
    const std::string marker = PremiumMarker(_bookID, _itemTag);
    if (HasMarker(marker)) return;
    SetMarker(marker);
    SendFirst("PC_Book", {{"BookID", TwoDigits(_bookID)}, {"ItemTag", std::string(_itemTag)}},
              marker);
    // Under the same marker as the first event, so a repeated choice reaches neither service. The
    // cost travels as a 64-bit number, unlike the book number, which is text.
    SendSecond("PremiumChoice_Book", {{"book_id", TwoDigits(_bookID)},
                                      {"item_tag", std::string(_itemTag)},
                                      {"value", int64_t{_premiumChoiceCost}}});
}

void AnalyticsManager::AnalyticsPremiumOutfit(int32_t _bookID, std::string_view _outfitName,
                                              int32_t _outfitCost) {
    const std::string marker = PremiumMarker(_bookID, _outfitName);
    if (HasMarker(marker)) return;
    SetMarker(marker);
    SendSecond("PremiumOutfit_Book", {{"book_id", TwoDigits(_bookID)},
                                      {"item_tag", std::string(_outfitName)},
                                      {"value", int64_t{_outfitCost}}});
}

void AnalyticsManager::AnalyticsAchievement(std::string_view _achievementID) {
    // No marker here: once the first service is up, each call sends the event again.
    if (!initializedCompleted) return;
    SendFirst("Achievement", {{"AchievementCode", std::string(_achievementID)}}, "Achievement");
    SendSecond("Achievement", {{"AchievementCode", std::string(_achievementID)}});
}

void AnalyticsManager::AnalyticsTouchEffect(int32_t _touchEffectID) {
    if (!initializedCompleted) return;
    SendFirst("TouchEffect", {{"TouchEffectID", int64_t{_touchEffectID}}}, "TouchEffect");
    // The two services get different types for the same effect: 7 goes to the first as a number
    // and to the second as the text "07".
    SendSecond("TouchEffect", {{"TouchEffectID", TwoDigits(_touchEffectID)}});
}

void AnalyticsManager::AnalyticsIAPPurchase(std::string_view) {}
