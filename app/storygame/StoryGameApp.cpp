#include "app/storygame/StoryGameApp.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fmt/format.h>

#include "app/storygame/SaveNotice.h"
#include "app/storygame/WidgetProperties.h"
#include "app/storygame/WindowSettings.h"
#include "assets/AssetCatalogueManager.h"
#include "engine-sdl/FontCache.h"
#include "engine-sdl/FrameCapture.h"
#include "engine-sdl/Renderer.h"
#include "engine-sdl/SdlAudioBackend.h"
#include "engine-sdl/SdlClipboard.h"
#include "engine-sdl/SdlFontMetrics.h"
#include "engine-sdl/SdlInput.h"
#include "engine-sdl/SdlWindow.h"
#include "engine/assets/CatalogueSignature.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/StaticHttpServer.h"
#include "engine/platform/AdControls.h"
#include "engine/platform/AdServiceStandIn.h"
#include "engine/platform/ConsentServiceStandIn.h"
#include "engine/platform/DesktopDeviceServices.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/PurchaseStandIn.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/GameFiles.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRuntime.h"
#include "scenes/SceneRegistry.h"
#include "scenes/common/AdStandInScreens.h"
#include "scenes/common/BackKey.h"
#include "scenes/gameplay/GameplayScene.h"
#include "services/DebugManager.h"
#include "story/StoryCommandManager.h"

namespace storygame {

namespace {

// The desktop's device services with the system clipboard (the mailbox's copy button),
// kept in memory as well for when SDL has none.
class WindowDeviceServices : public engine::DesktopDeviceServices {
  public:
    using DesktopDeviceServices::DesktopDeviceServices;
    std::string Clipboard() const override {
        return engine::SystemClipboard().value_or(DesktopDeviceServices::Clipboard());
    }
    void SetClipboard(std::string_view text) override {
        DesktopDeviceServices::SetClipboard(text);
        engine::SetSystemClipboard(text);
    }
};

}  // namespace

namespace {
constexpr double kFixedFrame = 1.0 / 60.0;
// A frame that took longer than this (a breakpoint, a dragged window) counts as this
// long, so the game does not leap ahead.
constexpr double kLongestFrame = 0.1;
constexpr const char* kVersion = "1.0.0";
}  // namespace

StoryGameApp::StoryGameApp(AppOptions o) : options(std::move(o)) {}

StoryGameApp::~StoryGameApp() {
    // The widget runtime leaves the world first; then the world with every object;
    // then the window, fonts and sound the objects were using.
    input.reset();
    ui.reset();
    if (world) world->services.audio = nullptr;
    // The clock of a fast run counts the world's time, which is about to go.
    if (world && FastMode()) device->Clock().RunWith(engine::DeviceClock::SteadySeconds);
    world.reset();
}

int StoryGameApp::Run() {
    if (int status = Start(); status != 0) return status;
    int status = Loop();
    if (world) world->FlushStores();
    if (!options.headless) SaveWindowSize(*data, window->WindowedSize());
    engine::LogInfo("Game closed");
    return status;
}

int StoryGameApp::Start() {
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    // Before anything writes there (even the log): the other process keeps its
    // purchases and debits only if it is the one writer.
    folderLock =
        std::make_unique<engine::DataFolderLock>(engine::DataFolderLock::Acquire(options.dataDir));
    if (folderLock->outcome() == engine::DataFolderLock::Outcome::InUse) {
        engine::LogError(
            "Cannot start: {}; close the other copy of the game or storytool and start again",
            folderLock->Refusal(options.dataDir));
        return 2;
    }
    data = std::make_unique<engine::DataFolder>(options.dataDir);
    engine::SetLogFile((options.dataDir / "storygame.log").string());
    engine::LogInfo("Moonlit Stories {} starting (data: {}, content: {})", kVersion,
                    options.dataDir.string(), options.contentDir.string());
    if (ec)
        engine::LogError("Cannot create the data folder {}: {}", options.dataDir.string(),
                         ec.message());
    else if (!folderLock->Held())
        engine::LogWarning("{}; another copy of the game could write it at the same time",
                           folderLock->Refusal(options.dataDir));
    if (!std::filesystem::is_directory(options.contentDir, ec))
        engine::LogWarning(
            "The content folder {} does not exist; pictures and sounds will be missing",
            options.contentDir.string());
    content = std::make_unique<engine::ContentFolder>(options.contentDir);
    if (!SetUpRemoteContent()) return 2;
    prefs = engine::SqlitePreferenceStore::Open(engine::PreferencesFile(options.dataDir));
    device = std::make_unique<WindowDeviceServices>(kVersion);
    // The platform's store on the desktop: its orders live in the data folder.
    purchases = engine::PurchaseStandIn::Open(options.dataDir, *content);
    if (options.clock) {
        device->Clock().Set(engine::FromLocal(*device, *options.clock));
        engine::LogInfo("Device clock set to {} ({})", engine::FormatLocalDateTime(*options.clock),
                        device->TimeZoneId());
    }

    if (!options.inputScript.empty()) {
        std::ifstream file(options.inputScript, std::ios::binary);
        if (!file) {
            engine::LogError("Cannot read the input script {}", options.inputScript.string());
            return 2;
        }
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        auto parsed = InputScript::Parse(text.str(), error);
        if (!parsed) {
            engine::LogError("Input script {}: {}", options.inputScript.string(), error);
            return 1;
        }
        ScriptPlayer::Hooks hooks;
        if (!options.screenshotDir.empty())
            hooks.screenshot = [this](const std::string& name, std::string& err) {
                return SaveScreenshot(name, err);
            };
        hooks.readProperty = ReadWidgetProperty;
        hooks.clock = &device->Clock();
        script.emplace(std::move(*parsed), std::move(hooks));
    }

    engine::WindowOptions windowOptions;
    windowOptions.headless = options.headless;
    // A headless window is always the default size, and leaves the player's alone.
    if (!options.headless) windowOptions.savedSize = ReadWindowSize(*data);
    window = engine::SdlWindow::Open(windowOptions);
    if (!window) return 2;
    audio = std::make_unique<engine::SdlAudioBackend>();
    fonts = std::make_unique<engine::FontCache>(content.get());
    renderer = std::make_unique<engine::Renderer>(window->Renderer(), *fonts, options.contentDir);
    capture = std::make_unique<engine::FrameCapture>(window->Renderer());

    world = std::make_unique<engine::World>();
    world->services.prefs = prefs.get();
    // The writes of a frame are committed together at its end (and once more after the
    // world's objects are gone).
    world->AddSystem(engine::FramePhase::AfterFrame, [store = prefs.get()] { store->Commit(); });
    world->services.device = device.get();
    world->services.data = data.get();
    world->services.content = content.get();
    world->services.audio = audio.get();
    world->services.purchases = purchases.get();
    ui = std::make_unique<engine::UiRuntime>(*world);
    scenes::InstallBackKey(*world);
    MakeAdServices();
    ui->SetFontMetrics(std::make_shared<engine::SdlFontMetrics>(*fonts));
    input = std::make_unique<engine::SdlInput>(*window, ui->GetInput());
    input->wantsTextInput = [this] { return WantsTextInput(); };
    SaveNotice::Build(*world, [store = prefs.get()] {
        return SaveNoticeText(store->Status(), store->StatusReason());
    });
    // A fast run's game time is not the wall's: the date moves with the frames.
    if (FastMode()) device->Clock().RunWith([w = world.get()] { return w->clock.unscaledTime; });

    DebugManager::debugModeAtStart = options.debug;
    if (options.debug) engine::LogInfo("Debug mode: ` opens the debug console");
    sceneNames = scenes::RegisterScenes(*world);
    std::string scene =
        options.scene.empty() && !sceneNames.empty() ? sceneNames.front() : options.scene;
    if (options.book || options.chapter) {
        StoryCommandManager::bookID = options.book.value_or(StoryCommandManager::bookID);
        StoryCommandManager::bookChapterNumber = options.chapter.value_or(1);
        if (options.scene.empty()) scene = std::string(scenes::kGameplaySceneName);
    }
    if (std::find(sceneNames.begin(), sceneNames.end(), scene) == sceneNames.end()) {
        std::string known;
        for (const std::string& n : sceneNames) known += (known.empty() ? "" : ", ") + n;
        engine::LogError("Unknown scene \"{}\" (scenes: {})", scene, known);
        return 2;
    }
    world->LoadSceneNow(scene);
    engine::LogInfo("Scene {} loaded", scene);
    return 0;
}

void StoryGameApp::MakeAdServices() {
    engine::AdControls controls;
    std::vector<std::string> problems;
    if (auto text = data->ReadAllText(engine::kAdControlFile)) {
        engine::ReadAdControls(*text, controls, problems);
        engine::LogInfo("Ad stand-ins: using the controls of {}", engine::kAdControlFile);
    }
    for (const std::string& p : problems)
        engine::LogWarning("Ad stand-ins: {} {}; that setting is left out", engine::kAdControlFile,
                           p);
    std::string envProblem;
    engine::ReadConsentEnvironment(controls.consent, envProblem);
    if (!envProblem.empty()) engine::LogWarning("Ad stand-ins: {}; it is left out", envProblem);
    ads = std::make_unique<engine::AdServiceStandIn>(controls.ads);
    consent = std::make_unique<engine::ConsentServiceStandIn>(controls.consent);
    ads->Attach(*world);
    consent->Attach(*world);
    world->services.ads = ads.get();
    world->services.consent = consent.get();
    scenes::BuildAdStandInScreens(*world, ads.get(), consent.get());
}

bool StoryGameApp::SetUpRemoteContent() {
    if (!options.catalogueKey.empty()) {
        std::ifstream file(options.catalogueKey, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::string why;
        if (!file || !engine::IsCataloguePublicKey(text.str(), why)) {
            engine::LogError("Cannot use the catalogue key {}: {}", options.catalogueKey.string(),
                             file ? why : "it cannot be read");
            return false;
        }
        AssetCatalogueManager::cataloguePublicKey = text.str();
    }
    if (!options.contentUrl.empty()) {
        AssetCatalogueManager::contentUrl = options.contentUrl;
        engine::LogInfo("Remote content from {}", options.contentUrl);
        return true;
    }
    // The same download as on a phone, from a server of our own on this machine.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(options.remoteContentDir / "catalogue.json", ec)) {
        engine::LogWarning(
            "No published remote content in {} (build the remote_content target); figures and "
            "story pictures are read from the content folder",
            options.remoteContentDir.string());
        return true;
    }
    remoteServer = std::make_unique<engine::StaticHttpServer>(options.remoteContentDir);
    if (!remoteServer->Start()) {
        engine::LogError("Cannot serve the remote content {}: {}",
                         options.remoteContentDir.string(), remoteServer->Error());
        return false;
    }
    AssetCatalogueManager::contentUrl = remoteServer->BaseUrl();
    AssetCatalogueManager::servedOnThisDevice = true;
    engine::LogInfo("Remote content {} served at {}", options.remoteContentDir.string(),
                    remoteServer->BaseUrl());
    return true;
}

bool StoryGameApp::FastMode() const {
    return options.headless && (script || options.frames > 0);
}

int64_t StoryGameApp::LeaveOutIdleFrames(int64_t limit) {
    if (!script || !script->WaitHolds(world->clock)) return 0;
    // Screenshots may follow: what only shows counts too.
    engine::FrameNeeds needs = world->StateNeeds();
    if (!ui->GetInput().Idle() || prefs->HasPendingCommit()) needs.act.Next();
    const engine::FrameNeeds routines = world->RoutineNeeds();
    engine::FrameNeed full = needs.act;
    for (const engine::FrameNeed& n : {needs.look, routines.act, routines.redraw, routines.look})
        full.Add(n);
    int64_t scanned = 0;
    const engine::FrameScan scan = engine::ScanFrames(
        world->clock, kFixedFrame, full, {},
        [&](const engine::Clock& at) { return scanned++ < limit && script->WaitHolds(at); });
    // The frame that follows runs in full, so it must be one the wait still holds.
    const int64_t idle = scan.next == engine::FrameScan::Next::None
                             ? std::max<int64_t>(0, scan.idle - 1)
                             : scan.idle;
    world->SkipFrames(idle, kFixedFrame);
    return idle;
}

void StoryGameApp::WaitForBackgroundWork() {
    // A fast run steps game time far quicker than loads finish in real time; letting
    // them finish before each frame makes a scripted run the same every time.
    world->WaitForWorkers(10);
}

int StoryGameApp::Loop() {
    auto last = std::chrono::steady_clock::now();
    while (true) {
        auto frameStart = std::chrono::steady_clock::now();
        if (std::optional<int> status = Frame(frameStart, last)) return *status;
        if (paused) {
            // Nothing steps in the background; look for the way back now and then.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = std::chrono::steady_clock::now();
            continue;
        }
        if (!FastMode()) {
            int rate = std::max(1, world->clock.targetFrameRate);
            std::this_thread::sleep_until(
                frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(1.0 / rate)));
        }
    }
}

std::optional<int> StoryGameApp::Frame(std::chrono::steady_clock::time_point frameStart,
                                       std::chrono::steady_clock::time_point& last) {
    engine::AppEvents events = input->Poll();
    if (events.quit) {
        engine::LogInfo("Window closed");
        return 0;
    }
    if (events.toggleFullScreen) window->ToggleFullScreen();
    if (events.pause) Pause();
    if (events.resume) Resume();
    if (paused) return std::nullopt;
    if (script && !script->BeforeFrame(*world, ui->GetInput())) return script->ExitCode();

    double dt = kFixedFrame;
    if (FastMode()) {
        WaitForBackgroundWork();
        // The frame that ends a --frames run runs in full.
        const int64_t limit =
            options.frames > 0 ? std::max<int64_t>(0, options.frames - framesRun - 1) : INT64_MAX;
        framesRun += LeaveOutIdleFrames(limit);
    }
    if (!FastMode()) {
        dt = std::chrono::duration<double>(frameStart - last).count();
        dt = std::clamp(dt, 0.0, kLongestFrame);
    }
    last = frameStart;
    world->Step(dt);
    if (device->QuitRequested()) {
        engine::LogInfo("The game asked to quit");
        return 0;
    }
    // Nobody sees a fast headless run; its screenshots draw their own frames.
    if (!FastMode()) Render();
    if (options.frames > 0 && ++framesRun >= options.frames) return 0;
    return std::nullopt;
}

void StoryGameApp::Render() {
    window->Clear();
    renderer->Draw(*world, window->OutputLetterbox());
    window->Present();
}

void StoryGameApp::Pause() {
    if (paused) return;
    paused = true;
    world->FlushStores();
    audio->PauseAll();
    engine::LogInfo("Game paused");
}

void StoryGameApp::Resume() {
    if (!paused) return;
    paused = false;
    audio->ResumeAll();
    engine::LogInfo("Game resumed");
}

bool StoryGameApp::SaveScreenshot(const std::string& name, std::string& error) {
    // The name was checked by the script parser to be a plain file name.
    std::filesystem::path file = options.screenshotDir / (name + ".png");
    bool ok = capture->SavePng(
        [this](const engine::Letterbox& fit) { renderer->Draw(*world, fit); }, file, error);
    if (ok) engine::LogInfo("Screenshot saved: {}", file.string());
#ifdef __GLIBC__
    // A screenshot draws at full size pictures the next screen may not show. Pictures
    // that size come from the heap and, once freed, stay with the process; handing the
    // free memory back keeps a long scripted run's footprint flat.
    malloc_trim(0);
#endif
    return ok;
}

bool StoryGameApp::WantsTextInput() const {
    engine::GameObject* selected = ui->Events().currentSelectedGameObject();
    auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    return field && field->isFocused();
}

}  // namespace storygame
