// The browser's side of the game's process (the web build only). The browser owns the
// frame loop: the game steps once per animation frame and returns to the page in
// between, which is also when the page's events (touches, keys, the tab going to the
// background) arrive.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <chrono>
#include <string>

#include <fmt/format.h>

#include "app/storygame/StoryGameApp.h"
#include "app/storygame/WidgetProperties.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/BrowserStorage.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"

namespace storygame {

namespace {
StoryGameApp* running = nullptr;

void BrowserFrame(void* app) {
    static_cast<StoryGameApp*>(app)->BrowserFrame();
}
}  // namespace

int StoryGameApp::RunInBrowser() {
    if (int status = Start(); status != 0) return status;
    running = this;
    browserLast = std::chrono::steady_clock::now();
    // 0: the browser's own rate (its animation frames); the game's rate is kept below.
    emscripten_set_main_loop_arg(&storygame::BrowserFrame, this, 0, 0);
    return 0;
}

void StoryGameApp::BrowserFrame() {
    auto now = std::chrono::steady_clock::now();
    // Animation frames come at the display's rate; a lower target rate skips some.
    int rate = std::max(1, world->clock.targetFrameRate);
    if (now - browserLast < std::chrono::duration<double>(0.9 / rate)) return;
    std::optional<int> status = Frame(now, browserLast);
    engine::PersistDataFolder(options.dataDir);
    if (!status) return;
    emscripten_cancel_main_loop();
    world->FlushStores();
    engine::LogInfo("Game closed");
    engine::PersistDataFolder(options.dataDir);
    running = nullptr;
    EM_ASM(
        {
            if (Module.storygameEnded) Module.storygameEnded($0);
        },
        *status);
}

void StoryGameApp::PageHidden() {
    // A hidden tab gets no animation frames and may be closed without another word:
    // everything the player did is written now.
    Pause();
    engine::PersistDataFolder(options.dataDir);
}

void StoryGameApp::PageShown() {
    Resume();
    browserLast = std::chrono::steady_clock::now();
}

void StoryGameApp::PageKey(engine::Key key) {
    ui->GetInput().QueueKey({key, engine::KeyPhase::Down});
    ui->GetInput().QueueKey({key, engine::KeyPhase::Up});
}

void StoryGameApp::PageText(const char* utf8) {
    ui->GetInput().QueueText(utf8);
}

std::string StoryGameApp::PageProbe(const std::string& path) {
    std::string out = "{\"scene\":" + engine::JsonQuote(world->ActiveSceneName());
    engine::GameObject* widget = path.empty() ? nullptr : world->Find(path);
    if (!widget || !widget->GetComponent<engine::RectTransform>()) return out + ",\"found\":false}";
    ui->RunLayout();
    out += ",\"found\":true";
    // What a script's expect reads, in the same words; a property the widget lacks is
    // left out.
    for (const char* property :
         {"active", "interactable", "text", "value", "focused", "x", "y", "width", "height"}) {
        std::string error;
        if (auto value = ReadWidgetProperty(*widget, property, error))
            out += fmt::format(",{}:{}", engine::JsonQuote(property), engine::JsonQuote(*value));
    }
    // The touch goes to whatever is on top at the centre, as a finger's does.
    engine::Rect r = widget->GetComponent<engine::RectTransform>()->WorldRect();
    engine::GameObject* hit = ui->Events().RaycastObject(r.Center());
    bool onTop = false;
    for (engine::GameObject* o = hit; o && !onTop; o = o->Parent()) onTop = o == widget;
    return out + fmt::format(",\"onTop\":{},\"hit\":{}}}", onTop,
                             engine::JsonQuote(hit ? hit->Path() : ""));
}

}  // namespace storygame

// Called by the page (web/index.html).
extern "C" {
EMSCRIPTEN_KEEPALIVE void storygame_page_hidden() {
    if (storygame::running) storygame::running->PageHidden();
}
EMSCRIPTEN_KEEPALIVE void storygame_page_shown() {
    if (storygame::running) storygame::running->PageShown();
}
// The phone's back gesture or key.
EMSCRIPTEN_KEEPALIVE void storygame_back() {
    if (storygame::running) storygame::running->PageKey(engine::Key::Escape);
}
// For the page's tests: the active scene and the widget at `path` (the properties a
// script's expect reads, as texts; x, y its centre in reference units, 1080 x 1920,
// y up), as JSON. The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* storygame_probe(const char* path) {
    static std::string answer;
    answer = storygame::running ? storygame::running->PageProbe(path ? path : "") : "{}";
    return answer.c_str();
}
// What the phone's keyboard typed into the page's text field; `key` 1 is a delete
// backwards, 2 the keyboard's enter key.
EMSCRIPTEN_KEEPALIVE void storygame_typed(const char* utf8, int key) {
    if (!storygame::running) return;
    if (utf8 && *utf8) storygame::running->PageText(utf8);
    if (key == 1) storygame::running->PageKey(engine::Key::Backspace);
    if (key == 2) storygame::running->PageKey(engine::Key::Enter);
}
}

#endif
