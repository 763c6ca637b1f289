#pragma once
// The start-up asset step. When the start-up scene starts it measures how much of the
// remote content (figures, story pictures, the data object) is not yet on the device.
// The title screen's tap (HandleAssets) then asks the player to download what is
// missing, shows the download on the shared loading screen, loads the data object
// (AddressableAssetData: the content version and the mailbox's mails), compares its
// version with the application's, and lets the title screen go on to the library.
//
// What can go wrong ends on a panel, never in an endless wait: no network when the
// scene starts (the no-internet panel, whose retry measures again once the device is
// online), or a catalogue, size query, download or load that fails (the
// unstable-connection panel). That panel's retry reads the catalogue again, measures
// again and, when the player had started the download, resumes it (the files that
// arrived stay, and a half file goes on from where it stopped).
//
// The manager and its panels belong to the start-up scene and survive scene changes
// (the version reminder may stay up over the library).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/LoadHandle.h"
#include "engine/core/Singleton.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class AddressableAssetData;

class AddressableManager : public engine::PersistentSingleton<AddressableManager> {
  public:
    static constexpr std::string_view duplicateMessage =
        "UnitPrefabAddressableManager already exists, destory object";
    // The store page: this prefix and the application's identifier.
    static constexpr std::string_view kStorePagePrefix = "market://details?id=";

    // The start-up may go on: the data object is loaded, or a failure was recorded.
    static inline bool isDataReady = false;

    // Editor fields.
    engine::GameObject* downloadContentPanel = nullptr;
    engine::Text* downloadSizeContent = nullptr;
    engine::Button* downloadContentButton = nullptr;
    engine::GameObject* noInternetAccessPanel = nullptr;
    engine::GameObject* internetUnstablePanel = nullptr;
    engine::GameObject* newVersionReminderPanel = nullptr;

    float downloadProgress = 0;  // the download's last percentage, 0..1
    std::string assetsAddressableKey = "AssetsPrefabKey";
    // Everything the start-up measures and downloads.
    std::vector<std::string> assetsAddressableKeyList = {"AssetsPrefabKey", "spine", "bg", "vfx",
                                                         "phoneicon"};
    engine::LoadHandle assetsAddressableHandle;
    int64_t packageSize = 0;  // bytes still to download; 0 before measuring
    bool checkedDownloadSize = false;
    bool downloadingData = false;     // a download has been started
    bool unstableConnection = false;  // a catalogue, size, download or load failure

    // The loaded data object (owned by an object under the manager), or none.
    static inline AddressableAssetData* assetData = nullptr;

    void DetectAssetSize();
    // The title screen's tap: the prompt, then the start-up routine.
    void HandleAssets();
    // Starts the download unless one was started already.
    void DownloadAssets();
    void LoadAssetData();
    // Shows the update reminder when the remote content's version is newer than the
    // application's (major, then minor).
    void CheckNewVersionAvaliable();
    // Empties the download cache and quits, so the next start downloads everything
    // again (the settings screen's file check).
    void CheckGameFileIntegrity();

    void EnableDownloadSizeReminderPanel(bool _stat);
    void EnableNoInternetConnectionPanel(bool _stat);
    void EnableInternetUnstablePanel(bool _stat);

    // Measures again once the device is online; does nothing while it is not.
    void ButtonRetryInternetConnection();
    void ButtonDownloadAssets();
    void ButtonConfirmInternetUnstable();
    // The unstable-connection panel's retry: closes it, reads the catalogue again,
    // measures again and goes on from where the start-up stopped.
    void ButtonRetryAssets();
    void ButtonGooglePlay();
    void ButtonCloseUpdateNowPanel();

    // The prompt's size: bytes / 1024 / 1024, at least 0.1, one decimal ("3.0").
    static std::string FormatMegabytes(int64_t bytes);
    // True when `remote` ("1.5") names a newer major, or the same major and a newer
    // minor, than `application` ("1.4.2"); a missing minor counts as 0. Nullopt when
    // either does not begin with decimal numbers.
    static std::optional<bool> IsNewerVersion(std::string_view application,
                                              std::string_view remote);

  protected:
    void Start() override;

  private:
    engine::Routine IEDetectAssetSize();
    engine::Routine IEStartUp();
    engine::Routine IEDownloadAssets();
    engine::Routine IELoadAssetData();
    engine::Routine IECheckGameFileIntegrity();
    void ReleaseAssetData();
    void Fail(std::string_view prefix, std::string_view why, bool warning = false);

    bool downloadAccepted = false;  // the player tapped download in this run
    bool startUpRunning = false;
};
