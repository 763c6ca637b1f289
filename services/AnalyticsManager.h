#pragma once
// The one door every part of the game reports play through. Each report goes to the
// first analytics service (custom events, sent at once) and, when it is ready, to the
// second (AnalyticsBackendManager). The first service starts with the first chapter
// of a run; reports that need it before then are dropped.
//
// Some first-service events go once per device: a marker key set to 1 in the
// preference store says it was sent ("Read_Book03_Ch12", "PC_Book03_<tag>"). Book,
// chapter and effect numbers go as texts of at least two digits ("07", "123").
//
// One persistent manager; a later copy removes itself.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/platform/AnalyticsEventLog.h"
#include "engine/platform/AnalyticsServices.h"

class AnalyticsManager : public engine::PersistentSingleton<AnalyticsManager> {
  public:
    // The first service; when unset, the manager makes the local stand-in.
    engine::CustomEventsAnalytics* analyticsService = nullptr;

    bool initializedCompleted = false;  // the first service is running
    bool initializedError = false;      // never set: a failed start is tried again
    std::string consentIdentifier;
    bool isOptInConsentRequired = false;

    // Starting or restarting a chapter, and the tutorial replay.
    void AnalyticsReadBook(int32_t _bookID, int32_t _chapterID);
    // Completing a book's last chapter.
    void AnalyticsCompleteBook(int32_t _bookID);
    // A choice taken in a group that offers a paid option (the cost may be 0).
    void AnalyticsPremiumChoice(int32_t _bookID, std::string_view _itemTag,
                                int32_t _premiumChoiceCost);
    void AnalyticsPremiumOutfit(int32_t _bookID, std::string_view _outfitName, int32_t _outfitCost);
    // An achievement reward claimed; the caller forms the code.
    void AnalyticsAchievement(std::string_view _achievementID);
    void AnalyticsTouchEffect(int32_t _touchEffectID);
    // Every granted purchase (reported to neither service).
    void AnalyticsIAPPurchase(std::string_view _iapName);

    // Starts the first service; sets initializedCompleted when it is up.
    engine::Routine InitializeAnalytics();

    // "07" for 7, "123" for 123.
    static std::string TwoDigits(int32_t value);
    static std::string ReadBookMarker(int32_t _bookID, int32_t _chapterID);
    static std::string PremiumMarker(int32_t _bookID, std::string_view _tag);

  protected:
    void Awake() override;
    void Update() override;
    // Its Update only writes out the lines of the frames before.
    engine::IdleUpdate WhenIdle() const override {
        return ownLog && ownLog->HasUnwritten() ? engine::IdleUpdate::Act
                                                : engine::IdleUpdate::Nothing;
    }
    void OnDestroy() override;

  private:
    engine::Routine IEWaitToSendReadBook(int32_t bookID, int32_t chapterID);
    void SendReadBook(int32_t bookID, int32_t chapterID);
    // Records the event and sends it at once, with the log line the game writes.
    void SendFirst(std::string_view event, const engine::AnalyticsParameters& parameters,
                   std::string_view logName);
    void SendSecond(std::string_view event, const engine::AnalyticsParameters& parameters);
    bool HasMarker(std::string_view key) const;
    void SetMarker(std::string_view key);

    std::unique_ptr<engine::CustomEventsAnalytics> ownService;
    engine::AnalyticsEventLog* ownLog = nullptr;  // written once a frame
};
