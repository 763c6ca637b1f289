#pragma once
// The build list of scenes and their loading. A scene is built by its registered
// builder; an asynchronous load spends a few frames (with a progress value) before
// the new scene replaces the old one, and loads finish in the order they were asked
// for. Only the world drives it; game code goes through World::LoadSceneAsync and
// friends.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

// Builds a scene's objects under its root. Runs with the root inactive: every Awake
// happens after the builder returns.
using SceneBuilder = std::function<void(GameObject& root)>;

struct AsyncOperationState {
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    int framesLoaded = 0;
};

// Progress of a scene load: 0 → 0.9 while loading, 1 when the new scene is active.
class AsyncOperation {
  public:
    explicit AsyncOperation(std::shared_ptr<AsyncOperationState> s) : state(std::move(s)) {}
    float progress() const { return state->progress; }
    bool isDone() const { return state->isDone; }
    void SetAllowSceneActivation(bool allow) { state->allowSceneActivation = allow; }
    bool Valid() const { return static_cast<bool>(state); }

  private:
    std::shared_ptr<AsyncOperationState> state;
};

class SceneLoader {
  public:
    explicit SceneLoader(World& world) : world(world) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    void Register(std::string name, SceneBuilder builder, std::string path);
    int Count() const { return static_cast<int>(buildList.size()); }
    std::string PathByBuildIndex(int index) const;
    int BuildIndexOf(std::string_view name) const;
    const std::string& ActiveName() const { return activeScene; }

    AsyncOperation LoadAsync(std::string_view name);
    AsyncOperation LoadAsync(int buildIndex);
    bool LoadNow(std::string_view name);

    // One frame of the first load under way: it activates its scene once it has spent
    // `loadFrames` frames and activation is allowed.
    void Progress(int loadFrames);
    bool Loading() const { return !loads.empty(); }

  private:
    void Activate(const std::string& name);

    struct SceneInfo {
        std::string name;
        std::string path;
        SceneBuilder builder;
    };
    World& world;
    std::vector<SceneInfo> buildList;
    std::vector<std::shared_ptr<AsyncOperationState>> loads;
    std::string activeScene;
};

}  // namespace engine
