#pragma once
// The real gameplay scene with a small cast of test figures published into the test's
// own content folder, so every spawn loads through the remote asset catalogue as in
// the game. Figures:
//   girl (number 1): skins skin1, skin2, casual, skin2casual; slots hair, body, outfit,
//                    eyes, hair_top, accessory; animations idle, happy, sad
//   boy  (number 2): skins outfit1, outfit2; slots hair, outfit, eyes, hair_top;
//                    animations idle, happy, serious
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/SpineCharacterDatabase.h"
#include "engine/assets/CataloguePublisher.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "scenes/common/CoreManagers.h"
#include "tests/story/GameplayTestWorld.h"

namespace stagetest {

// One script row; empty fields are left out.
inline std::string Row(const std::string& command, const std::string& value = "",
                       const std::string& emotion = "", const std::string& content = "") {
    std::string row = "{\"command\":\"" + command + "\"";
    if (!value.empty()) row += ",\"commandValue\":\"" + value + "\"";
    if (!emotion.empty()) row += ",\"emotion\":\"" + emotion + "\"";
    if (!content.empty()) row += ",\"content\":\"" + content + "\"";
    return row + "}";
}
inline std::string Spawn(const std::string& name, int number) {
    return Row("characterspawn", name, "", std::to_string(number));
}
inline std::string Say(const std::string& speaker, const std::string& text,
                       const std::string& emotion = "") {
    return Row("character", speaker, emotion, text);
}
inline std::string Rows(const std::vector<std::string>& rows) {
    std::string out = "[";
    for (const auto& r : rows) out += (out.size() > 1 ? "," : "") + r;
    return out + "," + Row("completechapter") + "]";
}

inline const char* kRules = R"([
  {"match": "Characters/*/*.skel.json", "keys": ["spine", "{number}"], "type": "skeleton",
   "values": {"number": {"girl": "1", "boy": "2"}}},
  {"match": "remote/bg/*.png", "keys": ["bg", "{name}"], "type": "image"},
  {"match": "remote/vfx/*.png", "keys": ["vfx", "{name}"], "type": "image"}
])";

// An attachment whose picture need not exist (nothing is drawn headless).
inline std::string Pic(const std::string& name) {
    return "\"" + name + "\": {\"picture\": \"Characters/t/" + name +
           ".png\", \"width\": 10, \"height\": 10}";
}

inline const std::string kGirl =
    R"({"name": "girl", "size": [800, 1500], "skin": "skin1", "animation": "idle",
  "slots": [{"name": "hair", "attachment": "long"}, {"name": "body", "attachment": "body"},
            {"name": "outfit", "attachment": "outfit"}, {"name": "eyes", "attachment": "eyes_open"},
            {"name": "hair_top", "attachment": "long"}, {"name": "accessory"}],
  "skins": {
    "default": {"outfit": {)" +
    Pic("outfit") + "," + Pic("casual_top") + "," + Pic("dress_top") + R"(},
                "eyes": {)" +
    Pic("eyes_open") + "," + Pic("eyes_happy") + R"(},
                "accessory": {)" +
    Pic("earrings") + R"(}},
    "skin1": {"hair": {)" +
    Pic("long") + "," + Pic("bob") + R"(}, "hair_top": {)" + Pic("long") + "," + Pic("bob") +
    R"(}, "body": {)" + Pic("body") + R"(}},
    "skin2": {"hair": {)" +
    Pic("long") + "," + Pic("bob") + R"(}, "hair_top": {)" + Pic("long") + "," + Pic("bob") +
    R"(}, "body": {)" + Pic("body") + R"(}},
    "casual": {"body": {)" +
    Pic("body") + R"(}},
    "skin2casual": {"body": {)" +
    Pic("body") + R"(}}},
  "animations": {"idle": {"duration": 1}, "happy": {"duration": 1, "slots": {"eyes": {"attachment": [{"time": 0, "name": "eyes_happy"}]}}},
                 "sad": {"duration": 1}}})";

inline const std::string kBoy =
    R"({"name": "boy", "size": [800, 1500], "skin": "outfit1", "animation": "idle",
  "slots": [{"name": "hair", "attachment": "hair"}, {"name": "outfit", "attachment": "outfit"},
            {"name": "eyes", "attachment": "eyes_open"}, {"name": "hair_top", "attachment": "hair"}],
  "skins": {
    "default": {"hair": {)" +
    Pic("hair") + "," + Pic("short") + R"(}, "hair_top": {)" + Pic("hair") + "," + Pic("short") +
    R"(}, "outfit": {)" + Pic("outfit") + "," + Pic("outfit2") + R"(}, "eyes": {)" +
    Pic("eyes_open") + R"(}},
    "outfit1": {"outfit": {)" +
    Pic("outfit") + R"(}},
    "outfit2": {"outfit": {)" +
    Pic("outfit") + R"(}}},
  "animations": {"idle": {"duration": 1}, "happy": {"duration": 1}, "serious": {"duration": 1}}})";

class StageTestWorld {
  public:
    StageTestWorld() {
        game.Write("Characters/girl/girl.skel.json", kGirl);
        game.Write("Characters/boy/boy.skel.json", kBoy);
    }

    // Writes chapter 1 of book 1 and publishes the folder's catalogue.
    void WriteChapter(const std::vector<std::string>& rows) {
        game.WriteBook(1, {Rows(rows)});
        auto rules = engine::ParseKeyRules(kRules, "test rules");
        ASSERT_TRUE(rules);
        ASSERT_TRUE(engine::PublishCatalogueTo(game.folder.Path(), *rules, "",
                                               game.folder.Path() / "catalogue.json"));
    }
    engine::HeadlessWorld& Start() { return game.Start(1, 1); }
    // Writes the remote pictures (as stand-in bytes) and the chapter, sets the resume
    // point when given, and starts the chapter.
    engine::HeadlessWorld& Play(const std::vector<std::string>& pictures,
                                const std::vector<std::string>& rows, int resumeAt = 0) {
        for (const std::string& picture : pictures) game.Write(picture, "picture");
        WriteChapter(rows);
        if (resumeAt > 0) game.prefs.SetInt("chapterProgress_Book1Ch1", resumeAt);
        return Start();
    }
    // A scene of the game-wide managers only (no chapter, no presenters), for the
    // catalogues on their own.
    engine::HeadlessWorld& StartManagersOnly() {
        engine::HeadlessOptions options;
        options.contentRoot = game.folder.Path();
        options.prefs = &game.prefs;
        game.headless = std::make_unique<engine::HeadlessWorld>(options);
        game.headless->RegisterScene("Managers", scenes::AddCoreManagers);
        game.headless->LoadScene("Managers");
        return *game.headless;
    }
    engine::HeadlessWorld& W() { return game.W(); }

    CharacterManager& Stage() { return *CharacterManager::instance; }
    engine::GameObject* Figure(const std::string& name) {
        auto it = Stage().characterSpineObjDict.find(name);
        return it == Stage().characterSpineObjDict.end() ? nullptr : it->second.Get();
    }
    bool Visible(const std::string& name) {
        engine::GameObject* f = Figure(name);
        return f && f->activeSelf();
    }
    engine::SkeletonAnimation* Skeleton(const std::string& name) {
        engine::GameObject* f = Figure(name);
        return f ? f->GetComponent<engine::SkeletonAnimation>() : nullptr;
    }
    std::string Attachment(const std::string& name, const std::string& slot) {
        auto* s = Skeleton(name);
        return s ? s->SlotAttachment(slot) : "<no figure>";
    }
    float LeftX() { return Stage().leftCharacterPos->anchoredPosition.x; }
    float RightX() { return Stage().rightCharacterPos->anchoredPosition.x; }

    // Fast-forwards until done() holds (false after `seconds` of game time). Templates
    // and pictures load on worker threads in real time: while one is on its way the
    // world gets a moment to finish it rather than a flood of frames.
    bool Until(const std::function<bool()>& done, double seconds = 30) {
        engine::World& w = W().world();
        const double end = w.clock.time + seconds;
        while (!done() && w.clock.time < end) {
            if (w.HasPendingAsyncWork()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                W().Step();
                continue;
            }
            const double before = w.clock.time;
            if (!W().FastForwardUntil([&] { return done() || w.HasPendingAsyncWork(); },
                                      end - before) &&
                w.clock.time == before)
                break;  // nothing waits any more
        }
        return done();
    }
    // Until the next line can be tapped: written out and nobody sliding.
    bool WaitForLine(double seconds = 30) {
        return Until(
            [&] {
                return (game.NextVisible() && !Stage().isCharacterPanning) ||
                       game.Story().State() == StoryCommandManager::ChapterState::Completed;
            },
            seconds);
    }
    std::string TapThrough() {
        EXPECT_TRUE(WaitForLine());
        std::string text = game.LineText();
        EXPECT_TRUE(W().Tap("Canvas/NextButton")) << W().LastInputError();
        return text;
    }

    // What a resume must rebuild: per figure its skin, visibility and every slot not
    // in its setup pose, sorted.
    std::vector<std::string> Dressing() {
        std::vector<std::string> out;
        for (const auto& [name, ref] : Stage().characterSpineObjDict) {
            engine::GameObject* f = ref.Get();
            auto* s = f ? f->GetComponent<engine::SkeletonAnimation>() : nullptr;
            if (!s) continue;
            out.push_back(name + " skin " + s->CurrentSkin());
            for (const std::string& slot : s->Slots())
                if (slot != "eyes" && s->SlotAttachment(slot) != s->SetupAttachment(slot))
                    out.push_back(name + " " + slot + " " + s->SlotAttachment(slot));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    storytest::GameplayTestWorld game;
};

}  // namespace stagetest
