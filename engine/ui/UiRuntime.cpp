/*
 * Connects input, events and layout to a world for as long as the runtime lives. The constructor
 * publishes the services and adds two systems that capture this, so the destructor must remove
 * both.
 */
#include "engine/ui/UiRuntime.h"

#include "engine/ui/LayoutPass.h"
#include "engine/ui/MonospaceFontMetrics.h"

namespace engine {

UiRuntime::UiRuntime(World& w) : world(w), events(w, this) {
    world.services.input = &input;
    world.services.events = &events;
    inputSystem =
        world.AddSystem(FramePhase::Input, [this] { events.Process(input.BeginFrame()); });
    layoutSystem = world.AddSystem(FramePhase::EndOfFrame, [this] { RunLayout(); });
}

UiRuntime::~UiRuntime() {
    world.RemoveSystem(inputSystem);
    world.RemoveSystem(layoutSystem);
    // Cleared only while it still points here, so another runtime's service is left in place.
    if (world.services.input == &input) world.services.input = nullptr;
    if (world.services.events == &events) world.services.events = nullptr;
}

UiRuntime* UiRuntime::Of(const World& world) {
    return world.services.events ? world.services.events->Runtime() : nullptr;
}

const FontMetrics& UiRuntime::Metrics() const {
    return fontMetrics ? *fontMetrics : BuiltInFontMetrics();
}

const SpriteLibrary& UiRuntime::Sprites() {
    if (!spritesLoaded) {
        // Set even without a content service, so later calls do not try again until ReloadSprites.
        spritesLoaded = true;
        if (world.services.content) sprites.Load(*world.services.content);
    }
    return sprites;
}

void UiRuntime::RunLayout() {
    layout.Update(world);
}

}  // namespace engine
