/*
 * Runs scene loads as coroutines that meet the loading screen only through the `jobs` map.
 * LoadAsynchronously opens an entry and writes its progress, while LoadingScreenFlow reads the map
 * once a frame and takes the screen down when it is empty. A job that is opened and never closed
 * therefore keeps the screen up, so each way out of a load has to report 1.
 */
#include "library/SceneController.h"

#include <fmt/format.h>

#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "library/UiText.h"

void SceneController::Awake() {
    EnableLoadingScreen(false);
}

// ------------------------------------------------------------------ scene loads

void SceneController::LoadScene(std::string_view sceneName) {
    // The name is copied into a string because the coroutine goes on after this call returns, when
    // the caller's text behind the view may be gone.
    StartRoutine(LoadAsynchronously(std::string(sceneName)));
}

void SceneController::LoadScene(int sceneIndex) {
    LoadScene(NameFromIndex(sceneIndex));
}

void SceneController::LoadNextScene() {
    LoadScene(GetWorld().ActiveSceneBuildIndex() + 1);
}

std::string SceneController::NameFromIndex(int BuildIndex) const {
    std::string path = GetWorld().ScenePathByBuildIndex(BuildIndex);
    // The folders are cut before the extension, so a dot in a folder name does no harm:
    // "Scenes/v1.2/Library.unity" becomes "Library.unity" and then "Library".
    if (size_t slash = path.rfind('/'); slash != std::string::npos) path.erase(0, slash + 1);
    if (size_t dot = path.rfind('.'); dot != std::string::npos) path.erase(dot);
    return path;
}

engine::Routine SceneController::LoadAsynchronously(std::string sceneName) {
    // Opened before the first wait, so the map is not empty during the hold and the screen covers
    // it.
    const int32_t job = StartNewLoadingJob();
    co_await engine::WaitRealSeconds(holdBeforeLoadSeconds);
    engine::World& world = GetWorld();
    if (world.BuildIndexOf(sceneName) < 0) {
        // The engine would wait for such a scene for ever, with the screen up.
        if (sceneName == kFallbackScene || world.BuildIndexOf(kFallbackScene) < 0) {
            engine::LogError("SceneController: there is no scene \"{}\" to load", sceneName);
            // Closing the job is what lets LoadingScreenFlow end; a bare return would leave the
            // entry in the map.
            UpdateJobProgress(job, 1);
            co_return;
        }
        engine::LogError(
            "SceneController: there is no scene \"{}\" to load; going back to the library",
            sceneName);
        sceneName = std::string(kFallbackScene);
    }
    engine::AsyncOperation load = world.LoadSceneAsync(sceneName);
    while (!load.isDone()) {
        UpdateJobProgress(job, load.progress());
        co_await engine::NextFrame();
    }
    co_await engine::WaitRealSeconds(holdAfterLoadSeconds);
    UpdateJobProgress(job, 1);
}

// ------------------------------------------------------------------ loading jobs

int32_t SceneController::StartNewLoadingJob() {
    // Numbers go up, so the first entry of the ordered map is the oldest open job: with 3 and 5
    // open the bar follows 3, and moves to 5 once 3 closes.
    const int32_t id = jobID++;
    // The entry goes in before the routine starts, because LoadingScreenFlow ends as soon as it
    // finds the map empty.
    jobs.emplace(id, 0.0f);
    if (!isLoading) StartRoutine(LoadingScreenFlow());
    return id;
}

void SceneController::UpdateJobProgress(int32_t _id, float _value) {
    auto it = jobs.find(_id);
    if (it == jobs.end()) return;
    // A finished job is erased, not stored as 1. With no other job open, a bar that last showed
    // 0.9 stays at 90.0% until the screen goes.
    if (_value >= 1)
        jobs.erase(it);
    else
        it->second = _value;
}

engine::Routine SceneController::LoadingScreenFlow() {
    isLoading = true;
    EnableLoadingScreen(true);
    // A tip routine left over from the last screen would change tips twice as often.
    StopRoutine(tipRoutine);
    tipRoutine = StartRoutine(TipTextAnimation());
    // The map is looked at afresh each frame, so a job opened while the screen is up simply
    // prolongs it, without a second routine.
    while (!jobs.empty()) {
        UpdateLoadingProgress(jobs.begin()->second);
        co_await engine::NextFrame();
    }
    EnableLoadingScreen(false);
    isLoading = false;
}

engine::Routine SceneController::TipTextAnimation() {
    while (!jobs.empty()) {
        ChangeTipText();
        co_await engine::WaitRealSeconds(tipSeconds);
    }
}

void SceneController::ChangeTipText() {
    if (tipTextContentTag.empty()) {
        engine::LogWarning("SceneController: no loading tips are set; the tip stays empty");
        return;
    }
    static thread_local std::mt19937 random{std::random_device{}()};
    // Both bounds are included, hence the size minus 1: five tips give 0 to 4. The empty list has
    // already returned, as its upper bound would be -1.
    std::uniform_int_distribution<int32_t> pick(0,
                                                static_cast<int32_t>(tipTextContentTag.size()) - 1);
    tipsIndex = pick(random);
    if (!tipsText) return;
    const std::string& key = tipTextContentTag[static_cast<size_t>(tipsIndex)];
    tipsText->text = ReadUiText(key);
}

void SceneController::UpdateLoadingProgress(float val) {
    if (val < 0 || val > 1) {
        engine::LogWarning("SceneController UpdateLoadingProgress, mismatch value");
        return;
    }
    if (progressBar) progressBar->SetValueWithoutNotify(val);
    if (progressPercentageText) progressPercentageText->text = fmt::format("{:.1f}%", val * 100);
}

void SceneController::EnableLoadingScreen(bool stat) {
    if (loadingScreen) loadingScreen->SetActive(stat);
}
