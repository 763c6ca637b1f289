#pragma once
// Moves between the game's scenes behind one loading screen (a progress bar, the
// percentage with one decimal and a tip that changes every few seconds).
//
// The screen is shared by loading jobs: a scene load opens one, and the asset
// download opens its own with StartNewLoadingJob / UpdateJobProgress. The screen is up
// while any job is open and goes the first frame none is; the bar shows the job with
// the lowest number. A scene load holds the screen one second before it starts and two
// seconds after the new scene is up, so a player never sees a flash of a half-built
// screen.
//
// The controller belongs to the start-up scene and survives every scene change, and
// its loading screen (a child of its object) with it. A later copy removes itself.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

class SceneController : public engine::PersistentSingleton<SceneController> {
  public:
    static constexpr std::string_view duplicateMessage =
        "[SceneLoader] already exists, destory object";
    // Where a load of a scene that does not exist goes instead.
    static constexpr std::string_view kFallbackScene = "Library";

    // Seconds the screen stays up before a scene starts loading and after it is up,
    // and between two tips (real time: a paused or sped-up game loads the same).
    static inline double holdBeforeLoadSeconds = 1;
    static inline double holdAfterLoadSeconds = 2;
    static inline double tipSeconds = 4;

    // Editor fields.
    std::vector<std::string> tipTextContentTag;  // text keys of the tips
    engine::GameObject* loadingScreen = nullptr;
    engine::Slider* progressBar = nullptr;  // 0..1
    engine::Text* progressPercentageText = nullptr;
    engine::Text* tipsText = nullptr;

    int32_t tipsIndex = -1;         // the tip last shown
    int32_t jobID = 0;              // the number the next job gets
    std::map<int32_t, float> jobs;  // open jobs: number → progress 0..1
    bool isLoading = false;         // the screen's routine runs

    // Loads a scene behind the loading screen. A name the build list does not hold is
    // logged and the library loads instead, so the game is never left on the screen.
    void LoadScene(std::string_view sceneName);
    // The scene at that place of the build list.
    void LoadScene(int sceneIndex);
    // The scene after the active one in the build list.
    void LoadNextScene();
    // The build list entry's file name without its folders and extension ("" when
    // the index is out of range).
    std::string NameFromIndex(int BuildIndex) const;
    engine::Routine LoadAsynchronously(std::string sceneName);

    // Opens a job at progress 0 and shows the screen when it is not up; the job's
    // number.
    int32_t StartNewLoadingJob();
    // 1 or more closes the job; a number that is not open is ignored.
    void UpdateJobProgress(int32_t _id, float _value);
    engine::Routine LoadingScreenFlow();
    engine::Routine TipTextAnimation();
    // Shows a tip picked at random (the same one may come twice in a row).
    void ChangeTipText();
    // Bar and "45.6%"; a value outside 0..1 is logged and changes nothing.
    void UpdateLoadingProgress(float val);
    void EnableLoadingScreen(bool stat);
    bool GetLoadingState() const { return isLoading; }

  protected:
    void Awake() override;

  private:
    engine::RoutineHandle tipRoutine;
};
