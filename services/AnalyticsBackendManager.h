#pragma once
// Starts the second analytics service (events with named parameters) and tells
// whether it is ready: once its dependency check answers "available".
//
// One persistent manager; a later copy removes itself.
#include <memory>

#include "engine/core/Singleton.h"
#include "engine/platform/AnalyticsEventLog.h"
#include "engine/platform/AnalyticsServices.h"

class AnalyticsBackendManager : public engine::PersistentSingleton<AnalyticsBackendManager> {
  public:
    static constexpr std::string_view duplicateMessage =
        "UnitPrefabAddressableManager already exists, destory object";

    // The service; when unset, the manager makes the local stand-in.
    engine::ParameterEventsAnalytics* backendService = nullptr;
    // The service's application handle, once it is ready.
    engine::ParameterEventsAnalytics* app = nullptr;
    bool backendInitialized = false;

    // Ready for events (false in a scene without the manager).
    static bool Ready() { return instance && instance->backendInitialized && instance->app; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // Its Update only writes out the lines of the frames before.
    engine::IdleUpdate WhenIdle() const override {
        return ownLog && ownLog->HasUnwritten() ? engine::IdleUpdate::Act
                                                : engine::IdleUpdate::Nothing;
    }

  private:
    std::unique_ptr<engine::ParameterEventsAnalytics> ownService;
    engine::AnalyticsEventLog* ownLog = nullptr;  // written once a frame
};
