#pragma once
// Attaches the widget system to a world: owns the raw Input and the EventSystem,
// publishes them as world.services.input / .events, routes each frame's pointer
// input in the Input phase, and lays out every canvas in the EndOfFrame phase
// (after updates, animation and destruction, right before rendering).
//
// Text metrics plug in here: the window layer calls SetFontMetrics with metrics of
// its real fonts; until then labels measure with BuiltInFontMetrics.
#include <memory>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Input.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {

class UiRuntime {
  public:
    explicit UiRuntime(World& world);
    ~UiRuntime();  // removes its systems and its services from the world
    UiRuntime(const UiRuntime&) = delete;
    UiRuntime& operator=(const UiRuntime&) = delete;

    // The runtime attached to a world (through services.events), or null.
    static UiRuntime* Of(const World& world);

    Input& GetInput() { return input; }
    EventSystem& Events() { return events; }

    void SetFontMetrics(std::shared_ptr<const FontMetrics> metrics) {
        fontMetrics = std::move(metrics);
    }
    const FontMetrics& Metrics() const;

    // Sprite borders and sizes, loaded from world.services.content on first use
    // (empty when there is no content folder).
    const SpriteLibrary& Sprites();
    // Forgets the loaded sprites so the next call reads the file again.
    void ReloadSprites() { spritesLoaded = false; }

    // Lays every canvas out now (the frame does it at its end).
    void RunLayout();
    // The pass RunLayout uses (it remembers each canvas's layout objects).
    const LayoutPass& Layout() const { return layout; }

  private:
    World& world;
    Input input;
    EventSystem events;
    std::shared_ptr<const FontMetrics> fontMetrics;
    SpriteLibrary sprites;
    LayoutPass layout;
    bool spritesLoaded = false;
    int inputSystem = 0;
    int layoutSystem = 0;
};

}  // namespace engine
