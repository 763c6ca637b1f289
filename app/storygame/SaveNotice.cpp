/*
 * Turns the save store's status into a line of text and keeps a strip on screen in step with it.
 * Build creates the objects and stores a callback; after that Update asks the callback for the
 * line and changes only what differs. WhenIdle makes the same comparison without changing
 * anything, which tells the engine whether Update has work. The strip is meant to be active
 * exactly when the line is not empty.
 */
#include "app/storygame/SaveNotice.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scenes/common/Widgets.h"

namespace storygame {
namespace {
// Above every screen and the celebration effects.
constexpr int kNoticeSortingOrder = 1000;
}  // namespace

std::string SaveNoticeText(engine::SaveStatus status, const std::string& reason) {
    switch (status) {
        case engine::SaveStatus::Saving:
            return "";
        case engine::SaveStatus::Retrying:
            return fmt::format(
                "Progress cannot be saved right now ({}). The game keeps it and tries again.",
                reason);
        case engine::SaveStatus::MemoryOnly:
            return fmt::format(
                "Saved progress cannot be read ({}). It is kept, but nothing is saved this "
                "session.",
                reason);
    }
    return "";
}

SaveNotice* SaveNotice::Build(engine::World& world, std::function<std::string()> line) {
    engine::GameObject* root = world.PersistentRoot().AddChild("SaveNotice");
    root->AddComponent<engine::Canvas>()->sortingOrder = kNoticeSortingOrder;
    engine::EnsureRectTransform(*root).Stretch();
    engine::GameObject* strip = scenes::AddBox(*root, "Strip", 0, 0, 1080, 76);
    scenes::AddImage(*strip, "", scenes::palette::kPlum.WithAlpha(0.92f))->raycastTarget = false;
    engine::Text* text = scenes::AddLabel(
        *strip, "Text", "",
        {28, scenes::palette::kCream, engine::TextAnchor::MiddleCenter, engine::FontStyle::Bold});
    // Hidden with an empty text is the state an empty line asks for, so there is nothing to do
    // until the first problem.
    strip->SetActive(false);
    auto* notice = root->AddComponent<SaveNotice>();
    notice->line = std::move(line);
    notice->strip = strip;
    notice->text = text;
    return notice;
}

engine::IdleUpdate SaveNotice::WhenIdle() const {
    const std::string now = line ? line() : "";
    // Has to cover both things Update changes; one left out would report Nothing while the strip
    // is out of date.
    const bool shown = text->text == now && strip->activeSelf() == !now.empty();
    return shown ? engine::IdleUpdate::Nothing : engine::IdleUpdate::Act;
}

void SaveNotice::Update() {
    const std::string now = line ? line() : "";
    if (text->text != now) text->text = now;
    if (strip->activeSelf() != !now.empty()) strip->SetActive(!now.empty());
}

}  // namespace storygame
