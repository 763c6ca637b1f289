/*
 * Checks the parser that turns JSON text into an AnimationClip, and how the resulting tracks
 * evaluate. One test parses a full clip and samples its tracks at chosen times; the other feeds it
 * bad text and requires an empty result with exactly one logged error. The length rule is also
 * checked on a clip built in code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClipJson.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(AnimationClipTest, JsonClipEvaluatesLikeOneBuiltInCode) {
    auto clip = ParseAnimationClip(R"({
        "name": "Pop", "length": 0.5, "loop": true,
        "tracks": [
          {"path": "Badge", "property": "localScale",
           "keys": [{"time": 0, "value": [0, 0], "ease": "inQuad"}, {"time": 0.4, "value": [2, 4]}]},
          {"property": "graphic.color", "keys": [{"time": 0, "value": [1, 0, 0, 1]}]},
          {"property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.2, "value": true}]}
        ]})",
                                   "Pop.clip.json");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Pop");
    EXPECT_TRUE(clip->loop);
    // The given length wins over the last key, which sits at 0.4.
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    ASSERT_EQ(clip->tracks.size(), 3u);

    const AnimationTrack& scale = clip->tracks[0];
    EXPECT_EQ(scale.path, "Badge");
    EXPECT_EQ(scale.Evaluate(0.2f).AsVec2(), (Vec2{0.5f, 1}));  // InQuad(0.5) = 0.25
    // Outside its keys a track holds the nearest one: the first before 0, the last after 0.4.
    EXPECT_EQ(scale.Evaluate(-1).AsVec2(), (Vec2{0, 0}));
    EXPECT_EQ(scale.Evaluate(9).AsVec2(), (Vec2{2, 4}));
    EXPECT_EQ(clip->tracks[1].Evaluate(0.3f).AsColor(), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(clip->tracks[2].Evaluate(0.19f).AsBool()) << "active steps at its key";
    EXPECT_TRUE(clip->tracks[2].Evaluate(0.2f).AsBool());

    AnimationClip open;
    open.AddTrack(AnimProperty::SizeDelta).Key(0.75f, Vec2{1, 1});
    EXPECT_FLOAT_EQ(open.Length(), 0.75f) << "without a length the last key ends the clip";
}

TEST(AnimationClipTest, BadJsonLogsAndGivesNothing) {
    struct Case {
        std::string json;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"{", "Bad.json: not a valid animation clip"},
        {R"({"name": "A"})", R"(Bad.json: animation clip has no "tracks" list)"},
        {R"({"tracks": [{"property": "wobble", "keys": []}]})",
         "Bad.json: unknown property 'wobble'"},
        {R"({"tracks": [{"property": "active", "keys": [{"time": 0}]}]})",
         R"(Bad.json: a key of track 'active' needs a "time" and a "value")"},
        {R"({"tracks": [{"property": "active", "keys": [{"time": 0, "value": 1, "ease": "wiggly"}]}]})",
         "Bad.json: unknown ease 'wiggly'"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps earlier errors out of the count.
        LogCapture log;
        EXPECT_FALSE(ParseAnimationClip(c.json, "Bad.json")) << c.json;
        auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.json;
        // Finding the message at position 0 is a prefix test, so the parser may add details after
        // it.
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    }
}

}  // namespace
}  // namespace engine
