/*
 * Registers each scene's builder with a world and returns the names in the same order.
 */
#include "scenes/SceneRegistry.h"

#include "scenes/gallery/GalleryScene.h"
#include "scenes/gameplay/GameplayScene.h"
#include "scenes/library/LibraryScene.h"
#include "scenes/startup/StartupScene.h"

namespace scenes {

std::vector<std::string> RegisterScenes(engine::World& world) {
    std::vector<std::string> names;
    auto add = [&](std::string name, engine::SceneBuilder builder) {
        // The name must be registered before the next line moves it into the list.
        world.RegisterScene(name, std::move(builder));
        names.push_back(std::move(name));
    };
    // The order of these calls is the build order, so the startup scene has to stay first.
    add(std::string(kStartupSceneName), BuildStartupScene);
    add(std::string(kLibrarySceneName), BuildLibraryScene);
    add(std::string(kGameplaySceneName), BuildGameplayScene);
    add(std::string(kGallerySceneName), BuildGalleryScene);
    return names;
}

}  // namespace scenes
