/*
 * Keeps the list of loadable scenes and swaps the active one. A request by name or index is
 * checked against the list and queued as a shared state, which the caller watches through its
 * AsyncOperation. Progress advances the front request and in the end hands its scene to Activate,
 * which LoadNow reaches directly.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void SceneLoader::Register(std::string name, SceneBuilder builder, std::string path) {
    // Without a path one is made from the name: "Menu" gives "Scenes/Menu.scene".
    if (path.empty()) path = "Scenes/" + name + ".scene";
    buildList.push_back({std::move(name), std::move(path), std::move(builder)});
}

std::string SceneLoader::PathByBuildIndex(int index) const {
    if (index < 0 || index >= Count()) return "";
    return buildList[index].path;
}

int SceneLoader::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i].name == name) return static_cast<int>(i);
    return -1;
}

AsyncOperation SceneLoader::LoadAsync(std::string_view name) {
    auto state = std::make_shared<AsyncOperationState>();
    state->sceneName = std::string(name);
    if (BuildIndexOf(name) < 0) {
        LogError("Scene '{}' couldn't be loaded because it is not in the build list", name);
        // Not queued, so this operation stays at progress 0 and never reports done.
        return AsyncOperation(state);
    }
    loads.push_back(state);
    return AsyncOperation(state);
}

AsyncOperation SceneLoader::LoadAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= Count()) {
        LogError("Scene with build index {} couldn't be loaded: out of range", buildIndex);
        return AsyncOperation(std::make_shared<AsyncOperationState>());
    }
    return LoadAsync(buildList[buildIndex].name);
}

bool SceneLoader::LoadNow(std::string_view name) {
    if (BuildIndexOf(name) < 0) {
        LogError("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return false;
    }
    Activate(std::string(name));
    return true;
}

void SceneLoader::Progress(int loadFrames) {
    if (loads.empty()) return;
    // Loads finish in request order; only the first one progresses.
    auto state = loads.front();
    state->framesLoaded += 1;
    float loaded = std::min(1.0f, static_cast<float>(state->framesLoaded) /
                                      static_cast<float>(std::max(1, loadFrames)));
    // With loadFrames 3 the calls give 0.3, 0.6 and 0.9; while activation is held back it stays at
    // 0.9 and later requests wait behind it.
    state->progress = 0.9f * loaded;
    if (loaded < 1.0f || !state->allowSceneActivation) return;
    // Leaves the queue before activation, so Loading() no longer counts it while the new scene
    // awakes.
    loads.erase(loads.begin());
    Activate(state->sceneName);
    state->progress = 1.0f;
    state->isDone = true;
}

void SceneLoader::Activate(const std::string& name) {
    const SceneInfo& info = buildList[BuildIndexOf(name)];
    // The old scene goes first, completely, before the new one is awoken.
    world.ClearScene();
    // Set between the two steps: OnDestroy still reads the old name, Awake the new one.
    activeScene = name;
    world.BuildScene(info.builder);
}

}  // namespace engine
