#pragma once
// Hands out the skeletal character templates by character number. Templates live in
// the remote asset catalogue under two keys together: the number in decimal ("3") and
// "spine". Every request starts its own load and keeps its handle, so all of them can
// be given back at once when a chapter ends or the player leaves the story.
#include <cstdint>
#include <vector>

#include "engine/assets/LoadHandle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/Task.h"

class SpineCharacterDatabase : public engine::PersistentSingleton<SpineCharacterDatabase> {
  public:
    // One per load started by GetCharacterSpineObject, in request order; held until
    // ReleaseMemory.
    std::vector<engine::LoadHandle> spineAssetHandleList;

    // The template of the character's figure (an object builder; callers instantiate
    // it under their anchor). A number without a loadable template logs
    // "SpineDatabase Get spine object error, charater id: N" and gives EmptyFallback().
    engine::Task<engine::Template> GetCharacterSpineObject(int32_t _characterIndex);
    void RegisterMemory(const engine::LoadHandle& handle);
    // Releases every handle that is still valid, then empties the list.
    void ReleaseMemory();

    // Builds an empty object named "EmptyFallback": no skeletal component, a rect
    // transform only, so it can stand on the stage like a figure and show nothing.
    static engine::Template EmptyFallback();

  private:
    engine::Routine IELoadCharacter(int32_t index, engine::TaskSource<engine::Template> result);
};
