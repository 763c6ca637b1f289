#pragma once
// One line over every scene while the player's progress cannot be saved (a full
// disk, a read-only or unreadable save): the game goes on, and the player knows not
// to trust it with a long session until the line goes away again.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

namespace storygame {

// The line for a store in `status`; empty while saving works.
std::string SaveNoticeText(engine::SaveStatus status, const std::string& reason);

class SaveNotice : public engine::Behaviour {
  public:
    // Builds "SaveNotice" (its own canvas above every other one, touches pass
    // through) among the world's persistent objects, so it stays over every scene.
    static SaveNotice* Build(engine::World& world, std::function<std::string()> line);

    std::function<std::string()> line;  // asked every frame; "" hides the strip
    engine::GameObject* strip = nullptr;
    engine::Text* text = nullptr;

  protected:
    void Update() override;
    // Nothing while the strip already shows what the line says.
    engine::IdleUpdate WhenIdle() const override;
};

}  // namespace storygame
