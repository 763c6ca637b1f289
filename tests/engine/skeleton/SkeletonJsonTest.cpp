/*
 * Feeds figure JSON to LoadSkeletonData and checks the data it returns together with what it logs.
 * One test reads the well-formed doll, one runs a table of files with a single mistake each, and
 * one passes text that is no JSON object at all. Together they fix the loader's contract: a bad
 * entry costs one error message and leaves the rest usable, while unreadable text gives null.
 * Message texts are compared literally, so rewording one in the loader means changing it here too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SkeletonTestFigure.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

// The numeric indices below follow the order of entries in kDoll, so moving a bone or slot there
// changes what these checks look at.
TEST(SkeletonJsonTest, ReadsBonesSlotsSkinsAndAnimations) {
    LogCapture log;
    auto data = LoadSkeletonData(skeletontest::kDoll, "Doll/doll.skel.json");
    ASSERT_TRUE(data);
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;

    EXPECT_EQ(data->name, "doll");
    EXPECT_EQ(data->size, (Vec2{200, 400}));
    EXPECT_EQ(data->initialSkin, "red");
    ASSERT_EQ(data->bones.size(), 2u);
    EXPECT_EQ(data->bones[1].parent, 0);
    EXPECT_EQ(data->bones[1].position, (Vec2{0, 300}));

    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->slots[1].bone, 1);
    EXPECT_EQ(data->slots[2].attachment, "") << "no setup attachment";
    // The colour in the file is #FF000080. Its last pair, hex 80, is 128, so alpha is 128 / 255,
    // about 0.502.
    EXPECT_NEAR(data->slots[2].color.a, 128 / 255.0f, 1e-6);

    ASSERT_EQ(data->skins.size(), 3u);
    EXPECT_EQ(data->skins[0].name, "default") << "default comes first wherever the file puts it";
    EXPECT_EQ(data->skins[1].name, "red");
    const AttachmentData* eyes = data->DefaultSkin().Find(1, "shut");
    ASSERT_TRUE(eyes);
    EXPECT_EQ(eyes->picture, "Doll/eyes_shut.png");
    EXPECT_EQ(eyes->pivot, (Vec2{0.5f, 0.5f})) << "pivot defaults to the centre";
    // Index 2 is "blue". Find on a skin looks in that skin alone and does not fall back to another
    // one.
    EXPECT_FALSE(data->skins[2].Find(2, "crown")) << "crown belongs to red only";

    const AnimationData* nod = data->FindAnimation("nod");
    ASSERT_TRUE(nod);
    ASSERT_EQ(nod->bones.size(), 1u);
    const auto& rotate = nod->bones[0].rotate;
    ASSERT_EQ(rotate.size(), 3u);
    // The file lists the rotate keys at times 1, 0, 2. Unsorted, index 1 would hold time 0.
    EXPECT_EQ(rotate[1].time, 1) << "keys are sorted by time";
    EXPECT_EQ(nod->bones[0].translate[0].ease, Ease::InQuad);
    EXPECT_FALSE(data->FindAnimation("fade")->loop);
    EXPECT_EQ(data->FindAnimation("hop")->loopStart, 1);
}

// Each row pairs a faulty file with the one error it must cause and a check on what survived. To
// cover a new mistake, add a row; the loop at the end does the rest.
TEST(SkeletonJsonTest, BadEntriesAreNamedAndLeftOutTheRestLoads) {
    struct Case {
        std::string json;
        std::string message;  // after "Bad.skel.json: "
        std::function<void(const SkeletonData&)> kept;
    };
    // The smallest figure that loads without complaint. It has no "bones" list, yet the animation
    // rows built on it can address "root", so the loader supplies that bone itself.
    const std::string body = R"("slots": [{"name": "body"}])";
    const std::string pic = R"({"picture": "P/b.png", "width": 10, "height": 10})";
    const std::vector<Case> cases = {
        {R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "leg"}, {"name": "head"}], )" +
             body + "}",
         "bone 'arm': parent 'leg' is not an earlier bone; left out",
         [](const SkeletonData& d) {
             // With "arm" left out, "head" moves up from place 2 to place 1. Indices count the
             // bones that were kept, not those in the file.
             EXPECT_EQ(d.bones.size(), 2u);
             EXPECT_EQ(d.FindBone("head"), 1);
         }},
        {R"({"bones": [{"name": "root"}, {"name": "head", "x": "ten", "y": 5}], )" + body + "}",
         R"(bone 'head': "x" is not a number)",
         [](const SkeletonData& d) {
             // Only the bad field falls back to its default, 0; the bone and its valid y of 5
             // stay.
             EXPECT_EQ(d.bones[1].position, (Vec2{0, 5}));
         }},
        {R"({"slots": [{"name": "a"}, {"name": "a"}, {"name": "b"}]})",
         "slot 'a': a slot of that name comes earlier; left out",
         [](const SkeletonData& d) { EXPECT_EQ(d.slots.size(), 2u); }},
        {R"({"slots": [{"name": "eyes", "bone": "face"}, {"name": "body"}]})",
         "slot 'eyes': no bone 'face'; left out",
         [](const SkeletonData& d) { EXPECT_EQ(d.FindSlot("body"), 0); }},
        {R"({"slots": [{"name": "body", "color": "red"}]})",
         R"(slot 'body': "color" is not a colour ("#RRGGBB" or "#RRGGBBAA"))",
         [](const SkeletonData& d) { EXPECT_EQ(d.slots[0].color, Color::White()); }},
        {"{" + body + R"(, "skins": {"red": {"wings": {"w": )" + pic + R"(}, "body": {"b": )" +
             pic + "}}}}",
         "skin 'red': no slot 'wings'; its attachments are left out",
         [](const SkeletonData& d) { EXPECT_TRUE(d.FindSkin("red")->Find(0, "b")); }},
        {"{" + body +
             R"(, "skins": {"default": {"body": {"b": {"picture": "P/b.png", "width": 10}, "c": )" +
             pic + "}}}}",
         R"(skin 'default' slot 'body' attachment 'b': needs a "width" and a "height" above 0; left out)",
         [](const SkeletonData& d) {
             // "b" has a width but no height and is dropped, while "c" beside it in the same slot
             // stays.
             EXPECT_FALSE(d.DefaultSkin().Find(0, "b"));
             EXPECT_TRUE(d.DefaultSkin().Find(0, "c"));
         }},
        {"{" + body +
             R"(, "skins": {"default": {"body": {"b": {"picture": "../secret.png", "width": 1, "height": 1}}}}})",
         "skin 'default' slot 'body' attachment 'b': picture '../secret.png' is not a plain path "
         "inside the content folder; left out",
         [](const SkeletonData& d) { EXPECT_FALSE(d.DefaultSkin().Find(0, "b")); }},
        {"{" + body +
             R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"value": 5}, {"time": 1, "value": 9}]}}}}})",
         R"(animation 'a' bone 'root' rotate key 1: needs a "time" of 0 or more; left out)",
         [](const SkeletonData& d) {
             const auto& keys = d.FindAnimation("a")->bones[0].rotate;
             // Guards keys[0] below. Inside a lambda a failed ASSERT leaves only the lambda, so
             // the remaining rows still run.
             ASSERT_EQ(keys.size(), 1u);
             EXPECT_EQ(keys[0].value, 9);
             EXPECT_EQ(d.FindAnimation("a")->duration, 1) << "the last key ends it";
         }},
        {"{" + body +
             R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 0, "value": 5, "ease": "wiggly"}]}}}}})",
         "animation 'a' bone 'root' rotate key 1: unknown ease 'wiggly'; left out",
         [](const SkeletonData& d) { EXPECT_TRUE(d.FindAnimation("a")->bones[0].rotate.empty()); }},
        {"{" + body +
             R"(, "animations": {"a": {"bones": {"root": {"spin": [], "rotate": [{"time": 0, "value": 1}]}}}}})",
         "animation 'a' bone 'root' spin: unknown timeline (rotate, translate or scale); left out",
         [](const SkeletonData& d) {
             // The unknown timeline is dropped by itself; the rotate keys of the same bone are
             // kept.
             EXPECT_EQ(d.FindAnimation("a")->bones[0].rotate.size(), 1u);
         }},
        {"{" + body + R"(, "skins": {"default": {"body": {"b": )" + pic +
             R"(}}}, "animations": {"a": {"slots": {"body": {"attachment": [{"time": 0, "name": "bb"}, {"time": 1, "name": "b"}]}}}}})",
         "animation 'a' slot 'body' attachment key 1: no skin has attachment 'bb' for this slot; "
         "left out",
         [](const SkeletonData& d) {
             EXPECT_EQ(d.FindAnimation("a")->slots[0].attachment.size(), 1u);
         }},
        {R"({"slots": [{"name": "body", "attachment": "torso"}]})",
         "slot 'body': no skin has its setup attachment 'torso'",
         [](const SkeletonData& d) { EXPECT_EQ(d.slots.size(), 1u); }},
        {"{" + body + R"(, "skin": "green", "skins": {"red": {}}})",
         "figure: no skin 'green' to start in; it starts in 'default'",
         [](const SkeletonData& d) {
             // The file defines only "red", so "default" exists here even though no skin of that
             // name was written.
             EXPECT_EQ(d.initialSkin, "default");
             EXPECT_TRUE(d.FindSkin("red"));
         }},
        {R"({"bones": [{"name": "root"}]})", R"(there is no "slots" list)",
         [](const SkeletonData& d) { EXPECT_EQ(d.bones.size(), 1u); }},
    };
    for (const auto& c : cases) {
        // Adds the row's JSON to any failure message, since all the rows fail on the same source
        // lines.
        SCOPED_TRACE(c.json);
        LogCapture log;
        auto data = LoadSkeletonData(c.json, "Bad.skel.json");
        ASSERT_TRUE(data);
        // Comparing the whole list demands exactly one error. A mistake that set off a second,
        // follow-on message would fail here as well.
        EXPECT_EQ(log.Messages(LogLevel::Error),
                  std::vector<std::string>{"Bad.skel.json: " + c.message});
        c.kept(*data);
    }
}

// Covers text cut short, valid JSON of the wrong kind, and empty text.
TEST(SkeletonJsonTest, TextThatIsNoObjectGivesNothing) {
    for (const char* json : {"{", "[1, 2]", ""}) {
        LogCapture log;
        EXPECT_FALSE(LoadSkeletonData(json, "Broken.skel.json")) << json;
        auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        // The reason after the bracket is left open.
        EXPECT_EQ(errors[0].rfind("Broken.skel.json: not a valid figure file (", 0), 0u)
            << errors[0];
    }
}

}  // namespace
}  // namespace engine
