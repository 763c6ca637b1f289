/*
 * Picks the analytics service in Awake, asks it in Start to check its dependencies, and opens the
 * way for events only when the answer is "available". Any other answer is logged and leaves the
 * manager not ready.
 */
#include "services/AnalyticsBackendManager.h"

#include "engine/core/Log.h"
#include "engine/core/WeakRef.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsLocalServices.h"
#include "playerdata/DateTimeManager.h"

void AnalyticsBackendManager::Awake() {
    // A service supplied beforehand is kept; ownLog then stays null and Update has nothing to
    // write.
    if (backendService) return;
    auto local = std::make_unique<engine::ParameterEventsAnalyticsLocal>(
        GetWorld().services.data, [] { return DateTimeManager::Now(); });
    ownLog = &local->Log();
    backendService = local.get();
    // Moving the pointer leaves the object in place, so the two raw pointers taken above stay
    // valid.
    ownService = std::move(local);
}

void AnalyticsBackendManager::Start() {
    if (!backendService) return;
    engine::WeakRef<AnalyticsBackendManager> self(this);
    backendService->CheckAndFixDependenciesAsync([self](std::string status) {
        if (!self) return;
        if (status != "available") {
            engine::LogError("AnalyticsBackendManager: could not resolve all dependencies: {}",
                             status);
            return;
        }
        self->app = self->backendService;
        self->backendInitialized = true;
    });
}

void AnalyticsBackendManager::Update() {
    if (ownLog) ownLog->Flush();
}
