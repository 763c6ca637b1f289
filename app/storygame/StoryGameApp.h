#pragma once
// The game's process: opens the folders, the preference store, the window, audio and
// fonts, builds the world with its widget runtime, loads the first scene and runs the
// frame loop until the player closes the window (or the script or --frames ends it).
//
// Only one process may write a data folder: a second copy of the game (or a storytool
// command that writes) finds it locked and the game does not start. While progress
// cannot be saved, a line over every scene says so (SaveNotice).
//
// Frame loop: SDL events → (script input) → world.Step → render → present → pace to
// clock.targetFrameRate. A headless run with --input or --frames steps a fixed 1/60 s
// per frame as fast as it can, so scripted runs are deterministic; its device clock
// (from --clock, else the system's at start) runs with that game time too. Losing focus,
// minimising or going to the background pauses: the preferences are committed and
// the sound paused; the world does not step until the game comes back.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/storygame/AppOptions.h"
#include "app/storygame/ScriptPlayer.h"
#include "engine/ui/Input.h"

namespace engine {
class AdServiceStandIn;
class StaticHttpServer;
class AudioBackend;
class ConsentServiceStandIn;
class ContentFolder;
class DataFolder;
class DataFolderLock;
class DesktopDeviceServices;
class FontCache;
class FrameCapture;
class PurchaseStandIn;
class Renderer;
class SdlInput;
class SdlWindow;
class SqlitePreferenceStore;
class UiRuntime;
class World;
}  // namespace engine

namespace storygame {

class StoryGameApp {
  public:
    explicit StoryGameApp(AppOptions options);
    ~StoryGameApp();
    StoryGameApp(const StoryGameApp&) = delete;
    StoryGameApp& operator=(const StoryGameApp&) = delete;

    // Runs the game; the process exit status (0 done, 1 script failure, 2 start-up
    // failure or unknown scene).
    int Run();

#ifdef __EMSCRIPTEN__
    // Starts the game and hands its frame loop to the browser's animation frames;
    // returns at once (non-zero when the start failed). BrowserMain.cpp.
    int RunInBrowser();
    void BrowserFrame();
    void PageHidden();
    void PageShown();
    void PageKey(engine::Key key);
    void PageText(const char* utf8);
    std::string PageProbe(const std::string& path);
#endif

  private:
    int Start();  // 0 when ready
    int Loop();
    // One pass of the frame loop; the exit status once the game is to end. While
    // paused it only polls.
    std::optional<int> Frame(std::chrono::steady_clock::time_point frameStart,
                             std::chrono::steady_clock::time_point& last);
    bool FastMode() const;
    // Points the asset catalogue at --content-url, or serves the published remote
    // content on 127.0.0.1 for it. False (logged) when the game cannot start so.
    bool SetUpRemoteContent();
    // Fast runs: lets background loads finish before the next frame.
    void WaitForBackgroundWork();
    // Fast runs: while the script waits, moves the clock over the coming frames that
    // nothing needs (FrameNeeds.h) and answers how many; at most `limit`.
    int64_t LeaveOutIdleFrames(int64_t limit);
    void Render();
    void Pause();
    void Resume();
    bool SaveScreenshot(const std::string& name, std::string& error);
    bool WantsTextInput() const;
    // The ad and consent stand-ins, steered by the data folder's control file.
    void MakeAdServices();

    AppOptions options;
    // Declared in the order they must be built; destroyed in reverse, so the world
    // goes before the services its objects use, and the data folder stays locked
    // until the store has written its last changes.
    std::unique_ptr<engine::DataFolderLock> folderLock;
    std::unique_ptr<engine::DataFolder> data;
    std::unique_ptr<engine::ContentFolder> content;
    // Serves the published remote content when no content address is given; outlives
    // the world, whose catalogue downloads from it.
    std::unique_ptr<engine::StaticHttpServer> remoteServer;
    std::unique_ptr<engine::SqlitePreferenceStore> prefs;
    std::unique_ptr<engine::DesktopDeviceServices> device;
    std::unique_ptr<engine::PurchaseStandIn> purchases;
    std::unique_ptr<engine::AdServiceStandIn> ads;
    std::unique_ptr<engine::ConsentServiceStandIn> consent;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::AudioBackend> audio;
    std::unique_ptr<engine::FontCache> fonts;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::FrameCapture> capture;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::UiRuntime> ui;
    std::unique_ptr<engine::SdlInput> input;
    std::optional<ScriptPlayer> script;
    std::vector<std::string> sceneNames;
    bool paused = false;
    int64_t framesRun = 0;
#ifdef __EMSCRIPTEN__
    std::chrono::steady_clock::time_point browserLast;
#endif
};

}  // namespace storygame
