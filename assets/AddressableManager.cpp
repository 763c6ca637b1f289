/*
 * Brings the remote content onto the device at start-up and lets the login go on once it is there.
 * The missing bytes are measured first; with none missing the data object is loaded at once,
 * otherwise the download waits for the player's consent and ends in the same load. These steps are
 * separate routines that meet only in member flags: IEStartUp polls checkedDownloadSize,
 * isDataReady and unstableConnection, while downloadAccepted carries the consent over to a retry.
 * Every failure passes through Fail, whose flag ends the polling and brings up the retry panel.
 */
#include "assets/AddressableManager.h"

#include <charconv>
#include <cmath>

#include "assets/AddressableAssetData.h"
#include "assets/AssetCatalogueManager.h"
#include "assets/ImageDatabase.h"
#include "characters/SpineCharacterDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "library/LoginScene.h"
#include "library/SceneController.h"
#include "story/LanguageManager.h"

namespace {

constexpr double kPollSeconds = 0.1;
constexpr double kIntegrityPauseSeconds = 0.5;

// Null when there is no world or it has no device services, so each caller has to test the result.
engine::DeviceServices* Device() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->services.device : nullptr;
}

// The content can be reached: the device is online, or the game serves it itself.
bool Online() {
    if (AssetCatalogueManager::servedOnThisDevice) return true;
    engine::DeviceServices* device = Device();
    // Without device services the game counts as offline.
    return device && device->InternetReachability() != engine::Reachability::NotReachable;
}

// A panel that is not set is skipped, so callers need not test for it.
void Show(engine::GameObject* panel, bool stat) {
    if (panel) panel->SetActive(stat);
}

// The first two dot-separated parts as numbers ("1.4.2" → 1, 4; "2" → 2, 0).
std::optional<std::pair<int64_t, int64_t>> MajorMinor(std::string_view text) {
    int64_t parts[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // Reached with no text left for "2.", where the point has been removed; the second part
        // then stays 0.
        if (i == 1 && text.empty()) break;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parts[i]);
        if (ec != std::errc() || parts[i] < 0) return std::nullopt;
        text.remove_prefix(static_cast<size_t>(end - text.data()));
        if (text.empty()) break;
        // Only a point may follow a number: "1.4beta" gives nothing, while in "1.4.2" the loop
        // ends before the third part is looked at.
        if (text.front() != '.') return std::nullopt;
        text.remove_prefix(1);
    }
    return std::make_pair(parts[0], parts[1]);
}

// bytes / 1024 / 1024 in plain decimals, without trailing zeros ("3", "9.30827").
std::string MegabytesForLog(int64_t bytes) {
    std::string text = fmt::format("{:.6f}", static_cast<double>(bytes) / 1024.0 / 1024.0);
    // For 3145728 bytes the text goes from "3.000000" to "3." here, and the next line takes off
    // the point. The point itself stops the trimming, so a size of zero ends as "0".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

// ------------------------------------------------------------------ start-up

void AddressableManager::Start() {
    // Offline, nothing is measured yet; ButtonRetryInternetConnection starts the measuring once
    // the device is online.
    if (Online())
        DetectAssetSize();
    else
        EnableNoInternetConnectionPanel(true);
}

void AddressableManager::DetectAssetSize() {
    // The button stays off until IEStartUp has a measured size to show beside it.
    if (downloadContentButton) downloadContentButton->interactable = false;
    checkedDownloadSize = false;
    StartRoutine(IEDetectAssetSize());
}

// Ends in one of four ways: a failure, a load when nothing is missing, a download when the player
// has agreed before, or a plain return that leaves the prompt to IEStartUp.
engine::Routine AddressableManager::IEDetectAssetSize() {
    packageSize = 0;
    engine::LogInfo("Addressable: Detection start");
    engine::AssetCatalogue* catalogue = co_await AssetCatalogueManager::WhenReady();
    if (!catalogue) {
        const std::string why = AssetCatalogueManager::instance
                                    ? AssetCatalogueManager::instance->Error()
                                    : "there is no remote asset catalogue";
        Fail("Addressable: Detection error: ", why.empty() ? "the catalogue is not ready" : why);
        co_return;
    }
    // DownloadAssets fetches with the same key list and merge mode, so the size shown belongs to
    // what is fetched. Change both together.
    engine::Task<engine::DownloadSize> size =
        catalogue->GetDownloadSize(assetsAddressableKeyList, engine::MergeMode::Union);
    while (!size.IsDone()) co_await engine::NextFrame();
    if (!size.Result().Ok()) {
        Fail("Addressable: Detection error: ", size.Result().error);
        co_return;
    }
    packageSize = size.Result().bytes;
    engine::LogInfo("Addressable: PackageSize is {}MB", MegabytesForLog(packageSize));
    engine::LogInfo("Addressable: Detection completed");
    // Set only once packageSize holds the measured value, because IEStartUp reads the size as soon
    // as it sees this flag.
    checkedDownloadSize = true;
    if (packageSize <= 0) {
        LoadAssetData();
    } else if (downloadAccepted) {
        // A retry after a failed download: the player said yes already.
        downloadingData = false;
        // DownloadAssets returns at once while downloadingData is set, so the flag left by the
        // failed attempt is cleared first.
        DownloadAssets();
    }
}

void AddressableManager::HandleAssets() {
    EnableDownloadSizeReminderPanel(true);
    // A second call shows the panel again but does not start a second polling routine beside the
    // first.
    if (!startUpRunning) StartRoutine(IEStartUp());
}

engine::Routine AddressableManager::IEStartUp() {
    startUpRunning = true;
    if (downloadSizeContent)
        downloadSizeContent->text = LanguageManager::ReadText("System_Download_Fetching");
    // A measuring failure never sets the size as measured; it must still end here.
    while (!checkedDownloadSize && !unstableConnection) co_await engine::WaitSeconds(kPollSeconds);
    // Skipped when nothing is missing or consent was given earlier; the load or download is then
    // already started by IEDetectAssetSize, and the loop below waits for it.
    if (checkedDownloadSize && packageSize > 0 && !downloadAccepted) {
        if (downloadSizeContent) {
            std::string text = LanguageManager::ReadText("System_Download_Message");
            // A translation without the placeholder is shown unchanged. The 3 is the length of
            // "{0}".
            if (auto at = text.find("{0}"); at != std::string::npos)
                text.replace(at, 3, FormatMegabytes(packageSize));
            downloadSizeContent->text = text;
        }
        if (downloadContentButton) downloadContentButton->interactable = true;
    }
    while (!isDataReady && !unstableConnection) co_await engine::WaitSeconds(kPollSeconds);
    // Cleared on success and failure alike, so that ButtonRetryAssets can start this routine
    // again.
    startUpRunning = false;
    // Must be tested before success is assumed, because a failed download or load sets isDataReady
    // as well.
    if (unstableConnection) {
        EnableDownloadSizeReminderPanel(false);
        EnableInternetUnstablePanel(true);
        co_return;
    }
    EnableDownloadSizeReminderPanel(false);
    if (LoginScene::instance) LoginScene::instance->ProceedAfterAssets();
}

std::string AddressableManager::FormatMegabytes(int64_t bytes) {
    // The floor keeps a small download from reading as nothing: 20000 bytes would round to "0.0"
    // and shows as "0.1". 5242880 bytes give "5.0".
    const double megabytes = std::max(0.1, static_cast<double>(bytes) / 1024.0 / 1024.0);
    return fmt::format("{:.1f}", megabytes);
}

// ------------------------------------------------------------------ download

void AddressableManager::DownloadAssets() {
    // Stops a second press from starting a second download. The flag stays set when the routine
    // ends, and a retry clears it.
    if (downloadingData) return;
    StartRoutine(IEDownloadAssets());
}

engine::Routine AddressableManager::IEDownloadAssets() {
    downloadingData = true;
    if (packageSize <= 0) co_return;
    // Recorded before the transfer starts, so the consent survives a failure and the retry needs
    // no new prompt.
    downloadAccepted = true;
    engine::LogInfo("Addressable: Download start");
    SceneController* controller = SceneController::instance;
    // The -1 is never passed on, since each progress update below tests the controller first.
    const int32_t job = controller ? controller->StartNewLoadingJob() : -1;
    engine::AssetCatalogue* catalogue =
        AssetCatalogueManager::instance ? AssetCatalogueManager::instance->Catalogue() : nullptr;
    // Without a catalogue this is an empty handle, so the one validity test below covers that case
    // too.
    engine::DownloadHandle download =
        catalogue
            ? catalogue->DownloadDependencies(assetsAddressableKeyList, engine::MergeMode::Union)
            : engine::DownloadHandle();
    if (!download.IsValid()) {
        // Brings the loading job to its end; otherwise it would stay open after the failure.
        if (controller) controller->UpdateJobProgress(job, 1);
        Fail("Addressable: Downloading error: ", "there is no remote asset catalogue");
        // Means finished rather than successful here; unstableConnection, set by Fail, marks the
        // failure.
        isDataReady = true;
        co_return;
    }
    while (!download.IsDone()) {
        downloadProgress = download.PercentComplete();
        // The job closes at 1: the bar stays just short of it until the files are checked.
        if (controller) controller->UpdateJobProgress(job, std::min(downloadProgress, 0.999f));
        co_await engine::NextFrame();
    }
    // Read again because the last value taken in the loop dates from before the download was done.
    downloadProgress = download.PercentComplete();
    // The job is closed before the result is looked at, so a failed download closes it as well.
    if (controller) controller->UpdateJobProgress(job, 1);
    if (!download.Succeeded()) {
        Fail("Addressable: Downloading error: ", download.Error());
        isDataReady = true;
        co_return;
    }
    // This only starts the load; isDataReady is left for IELoadAssetData to set.
    LoadAssetData();
    engine::LogInfo("Addressable: Download completed");
}

// ------------------------------------------------------------------ the data object

void AddressableManager::LoadAssetData() {
    StartRoutine(IELoadAssetData());
}

// Every way out of this routine sets isDataReady, and a new exit must do the same. The failing
// ones call Fail first, which logs them as warnings here.
engine::Routine AddressableManager::IELoadAssetData() {
    engine::LogInfo("Addressable: Loading start");
    engine::AssetCatalogue* catalogue =
        AssetCatalogueManager::instance ? AssetCatalogueManager::instance->Catalogue() : nullptr;
    if (!catalogue || !catalogue->IsInitialized()) {
        Fail("Addressable: Loading error: ", "the remote asset catalogue is not ready", true);
        isDataReady = true;
        co_return;
    }
    // The handle of an earlier load is released before the member is overwritten; afterwards there
    // would be nothing left here to release it with.
    if (assetsAddressableHandle.IsValid()) catalogue->Release(assetsAddressableHandle);
    assetsAddressableHandle = catalogue->LoadAsset(assetsAddressableKey);
    engine::LoadHandle handle = assetsAddressableHandle;
    co_await handle;
    const std::vector<engine::LoadedAsset> loaded = handle.Result();
    // A load that brings no object must still end the start-up.
    if (loaded.empty()) {
        Fail("Addressable: Loading error: ",
             handle.Error().empty() ? "the data object is not in the catalogue" : handle.Error(),
             true);
        isDataReady = true;
        co_return;
    }
    // The old data object goes only after the new load has delivered something, so a load that
    // brings nothing leaves the old one in place.
    ReleaseAssetData();
    engine::GameObject* object = GetWorld().CreateObject(loaded.front().name, &Object());
    auto* data = object->AddComponent<AddressableAssetData>();
    std::string error;
    if (!data->Read(loaded.front().Text(), loaded.front().file, error)) {
        // The half-made object is removed again. assetData is set only after Read succeeds, so
        // other code does not find an unfilled object through it.
        GetWorld().Destroy(object);
        Fail("Addressable: Loading error: ", error, true);
        isDataReady = true;
        co_return;
    }
    assetData = data;
    // Has to follow the assignment above, since it reads the content version through assetData.
    CheckNewVersionAvaliable();
    engine::LogInfo("Addressable: Loading completed");
    isDataReady = true;
}

void AddressableManager::ReleaseAssetData() {
    if (!assetData) return;
    GetWorld().Destroy(&assetData->Object());
    // Cleared here as well as in the destructor, so the pointer is null on return whenever the
    // object is actually destroyed.
    assetData = nullptr;
}

std::optional<bool> AddressableManager::IsNewerVersion(std::string_view application,
                                                       std::string_view remote) {
    // The parts are compared as numbers, not as text: content 1.10 is newer than application 1.9.
    // A third part has no effect, so 1.4.9 is not newer than 1.4.2.
    auto a = MajorMinor(application), c = MajorMinor(remote);
    if (!a || !c) return std::nullopt;
    return c->first > a->first || (c->first == a->first && c->second > a->second);
}

void AddressableManager::CheckNewVersionAvaliable() {
    engine::DeviceServices* device = Device();
    // Without a device or a data object the text is empty, which cannot be compared and so leads
    // to the warning instead of a reminder.
    const std::string application = device ? device->ApplicationVersion() : "";
    const std::string remote = assetData ? assetData->versionCode : "";
    std::optional<bool> newer = IsNewerVersion(application, remote);
    if (!newer)
        engine::LogWarning(
            "Addressable: cannot compare the application version \"{}\" with the content "
            "version \"{}\"; no update reminder",
            application, remote);
    // Also hides the panel when the versions are equal or cannot be compared, so a reminder from
    // an earlier load does not linger.
    Show(newVersionReminderPanel, newer.value_or(false));
}

// ------------------------------------------------------------------ file check

void AddressableManager::CheckGameFileIntegrity() {
    StartRoutine(IECheckGameFileIntegrity());
}

// Lets go of what is loaded before clearing the cache: first the data object, pictures and
// figures, then the load handle, and only then the files. The game quits at the end whether or not
// the clearing worked.
engine::Routine AddressableManager::IECheckGameFileIntegrity() {
    if (assetData) {
        engine::LogInfo("release asset data");
        ReleaseAssetData();
    }
    if (ImageDatabase::instance) ImageDatabase::instance->ReleaseMemory();
    if (SpineCharacterDatabase::instance) SpineCharacterDatabase::instance->ReleaseMemory();
    // Loaded bytes go with their last handle; one frame lets the releases settle.
    co_await engine::NextFrame();
    engine::AssetCatalogue* catalogue =
        AssetCatalogueManager::instance ? AssetCatalogueManager::instance->Catalogue() : nullptr;
    if (catalogue && assetsAddressableHandle.IsValid()) catalogue->Release(assetsAddressableHandle);
    co_await engine::WaitRealSeconds(kIntegrityPauseSeconds);
    // Without a catalogue nothing is cleared, and the log says False.
    const bool cleared = catalogue && catalogue->ClearCache();
    engine::LogInfo("clear cache: {}", cleared ? "True" : "False");
    co_await engine::WaitRealSeconds(kIntegrityPauseSeconds);
    if (engine::DeviceServices* device = Device()) device->Quit();
}

// ------------------------------------------------------------------ panels and buttons

void AddressableManager::EnableDownloadSizeReminderPanel(bool _stat) {
    Show(downloadContentPanel, _stat);
}

void AddressableManager::EnableNoInternetConnectionPanel(bool _stat) {
    Show(noInternetAccessPanel, _stat);
}

void AddressableManager::EnableInternetUnstablePanel(bool _stat) {
    Show(internetUnstablePanel, _stat);
}

void AddressableManager::ButtonRetryInternetConnection() {
    // While still offline the panel stays up and nothing is started.
    if (!Online()) return;
    EnableNoInternetConnectionPanel(false);
    DetectAssetSize();
}

void AddressableManager::ButtonDownloadAssets() {
    DownloadAssets();
    EnableDownloadSizeReminderPanel(false);
}

void AddressableManager::ButtonConfirmInternetUnstable() {
    EnableInternetUnstablePanel(false);
}

// Puts the flags back to their state before measuring and runs the start-up again. They must be
// cleared before IEStartUp begins, because with unstableConnection still set it would stop at once
// and show the failure panel again.
void AddressableManager::ButtonRetryAssets() {
    EnableInternetUnstablePanel(false);
    unstableConnection = false;
    isDataReady = false;
    checkedDownloadSize = false;
    // After consent the flag is left alone here; IEDetectAssetSize clears it just before it
    // restarts the download.
    if (!downloadAccepted) downloadingData = false;
    engine::LogInfo("Addressable: Retry");
    // Comes before the measuring, which waits for the catalogue to be ready.
    if (AssetCatalogueManager::instance) AssetCatalogueManager::instance->Reconnect();
    if (Online())
        DetectAssetSize();
    else
        EnableNoInternetConnectionPanel(true);
    // Once the player said yes, the download goes on by itself: no second prompt.
    if (!downloadAccepted) EnableDownloadSizeReminderPanel(true);
    // The earlier wait has usually ended with the failure; if it is still polling, it picks up the
    // cleared flags by itself.
    if (!startUpRunning) StartRoutine(IEStartUp());
}

void AddressableManager::ButtonGooglePlay() {
    engine::DeviceServices* device = Device();
    if (!device) return;
    device->OpenURL(std::string(kStorePagePrefix) + device->ApplicationIdentifier());
}

void AddressableManager::ButtonCloseUpdateNowPanel() {
    Show(newVersionReminderPanel, false);
}

// Logs the failure and raises the flag that ends the polling in IEStartUp. It does not stop the
// caller, which has to return by itself and, past the measuring step, set isDataReady. The last
// argument changes only the log level.
void AddressableManager::Fail(std::string_view prefix, std::string_view why, bool warning) {
    const std::string message = std::string(prefix) + std::string(why);
    if (warning)
        engine::LogWarning(message);
    else
        engine::LogError(message);
    unstableConnection = true;
}
