// The game's character figures (content/Characters): every skin, slot, attachment and
// emotion that the story and the outfit chooser name is there and works.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonTemplate.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The emotion tests look each of these up as an animation name and also compare the number of
// distinct faces with the length of this list. A name added here therefore needs, in all the
// figures, both an animation and a face unlike the others.
const std::vector<std::string> kEmotions = {"happy", "sad",  "angry",   "surprised", "shy",
                                            "laugh", "wink", "serious", "idle"};

// One row of the parameter table. The name serves as folder, file stem, expected data name and
// test suffix at once, so it must be unique and hold only what GoogleTest allows in a test name:
// letters, digits and underscores.
struct FigureCase {
    std::string name;
    std::string baseSkin;  // what attachment outfits start from
    std::vector<std::string> skins;
    // An empty name stands for a slot with nothing in it, so the heroine's accessory row also
    // checks that the slot can be cleared.
    std::map<std::string, std::vector<std::string>> attachments;  // slot → names
};

// Test names and messages show the figure's name, not the struct's bytes.
void PrintTo(const FigureCase& cast, std::ostream* out) {
    *out << cast.name;
}

std::vector<FigureCase> Figures() {
    return {
        {"heroine",
         "skin1",
         {"skin1", "skin2", "skin3", "skin1casual", "skin1dress", "skin1work", "skin2casual",
          "skin2dress", "skin2work", "skin3casual", "skin3dress", "skin3work"},
         {{"outfit", {"outfit_casual", "outfit_dress", "outfit_work", "outfit_gala"}},
          {"hair", {"hair_long", "hair_bob", "hair_bun"}},
          {"hair_top", {"hair_long", "hair_bob", "hair_bun"}},
          {"accessory", {"earrings", "necklace", ""}}}},
        {"ethan", "outfit1", {"outfit1"}, {{"outfit", {"outfit1", "outfit2", "outfit3"}}}},
        {"leo", "outfit1", {"outfit1"}, {{"outfit", {"outfit1", "outfit2", "outfit3"}}}},
        {"mia", "outfit1", {"outfit1"}, {{"outfit", {"outfit1", "outfit2"}}}},
        {"ivy", "outfit1", {"outfit1"}, {{"outfit", {"outfit1"}}}},
    };
}

// Without the variable the content folder is looked for under the working directory, so the tests
// then have to be started from the source root.
fs::path ContentRoot() {
    const char* source = std::getenv("STORYGAME_SOURCE");
    return fs::path(source ? source : ".") / "content";
}

// A file that cannot be opened gives an empty string rather than an error. Callers notice because
// the loader returns null for empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads one figure per parameter and puts a fresh instance into a world of its own, so skins and
// attachments set by one test do not reach the next.
class SkeletonFiguresTest : public ::testing::TestWithParam<FigureCase> {
  protected:
    // A failed ASSERT here also keeps the test body from running, which is why the bodies use data
    // and figure without checking them again.
    void SetUp() override {
        const FigureCase& cast = GetParam();
        fs::path file = ContentRoot() / "Characters" / cast.name / (cast.name + ".skel.json");
        ASSERT_TRUE(fs::exists(file)) << file;
        LogCapture log;
        data = LoadSkeletonData(ReadText(file),
                                "Characters/" + cast.name + "/" + cast.name + ".skel.json");
        ASSERT_TRUE(data);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
        figure = world.Instantiate(SkeletonTemplate(data), nullptr, cast.name)
                     ->GetComponent<SkeletonAnimation>();
    }
    // What the stage does for an attachment outfit: base skin, setup pose, outfit.
    void Dress(const std::string& skin) {
        // The skin goes first so that the setup pose is filled from the new skin. The second call
        // also drops attachments set by hand, such as the last outfit tried in the previous round
        // of the skin loop.
        figure->SetSkin(skin);
        figure->SetSlotsToSetupPose();
    }
    // An empty slot and an attachment without a picture both answer "". The index found in the
    // data is used directly on the live slots, which stand in the same order.
    std::string PictureIn(const std::string& slot) const {
        int32_t index = data->FindSlot(slot);
        const auto* a = figure->GetSkeleton().Slots()[index].attachment;
        return a ? a->picture : "";
    }

    World world;
    std::shared_ptr<const SkeletonData> data;
    // Not owned: it points at the component of the object instantiated in world, so it must not be
    // used after world is gone.
    SkeletonAnimation* figure = nullptr;
};

TEST_P(SkeletonFiguresTest, HasEverySkinAttachmentAndEmotion) {
    const FigureCase& cast = GetParam();
    EXPECT_EQ(data->name, cast.name);
    // This has to come before the first Dress call, which would replace the skin the figure starts
    // in.
    EXPECT_EQ(figure->CurrentSkin(), cast.baseSkin) << "a new figure wears its base skin";
    auto skins = figure->Skins();
    for (const auto& skin : cast.skins)
        EXPECT_NE(std::find(skins.begin(), skins.end(), skin), skins.end()) << skin;
    auto animations = figure->Animations();
    for (const auto& emotion : kEmotions)
        EXPECT_NE(std::find(animations.begin(), animations.end(), emotion), animations.end())
            << emotion;

    LogCapture log;
    for (const auto& skin : cast.skins) {
        Dress(skin);
        // Every skin dresses the whole figure in its setup pose.
        for (const char* slot :
             {"hair", "body", "outfit", "head", "eyes", "brows", "mouth", "hair_top"})
            EXPECT_NE(PictureIn(slot), "") << skin << " leaves " << slot << " empty";
        // Each skin is tried with each listed name: for the heroine 12 skins times 13 names, 156
        // combinations. The accessory slot is absent from the check above because its place in the
        // setup pose may be empty.
        for (const auto& [slot, names] : cast.attachments)
            for (const auto& name : names) {
                figure->SetAttachment(slot, name);
                EXPECT_EQ(figure->SlotAttachment(slot), name) << skin << " " << slot;
            }
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

TEST_P(SkeletonFiguresTest, EmotionsChangeTheFaceAndPlayWithoutComplaint) {
    LogCapture log;
    std::set<std::string> faces;
    for (const auto& emotion : kEmotions) {
        figure->SetAnimation(emotion);
        // Ninety steps of 1/60 s play 1.5 seconds of each emotion before its face is read.
        for (int i = 0; i < 90; ++i) world.Step(1.0 / 60);
        EXPECT_EQ(figure->CurrentAnimation(), emotion);
        // The three attachment names joined together stand for the face. Two emotions may share
        // eyes or brows, but if all three names match, the set ends up smaller than the emotion
        // list and the size check fails.
        faces.insert(figure->SlotAttachment("eyes") + figure->SlotAttachment("brows") +
                     figure->SlotAttachment("mouth"));
    }
    EXPECT_EQ(faces.size(), kEmotions.size()) << "each emotion has its own face";
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

TEST_P(SkeletonFiguresTest, EveryPictureHasItsVectorSource) {
    const fs::path root = ContentRoot();
    // This walks the skins in the loaded data, not the table above, so a skin added to the figure
    // file is covered without a change here.
    for (const auto& skin : data->skins)
        for (const auto& slot : skin.slots)
            for (const auto& [name, attachment] : slot) {
                const std::string& picture = attachment.picture;
                // This must stop the test before the next line, since size() - 4 would wrap around
                // for a picture name shorter than four characters.
                ASSERT_TRUE(picture.ends_with(".png")) << picture;
                // Only the extension changes: "Doll/body.png" has 13 characters, the first 9 are
                // kept, and the result is "Doll/body.svg" under the content folder.
                fs::path svg = root / (picture.substr(0, picture.size() - 4) + ".svg");
                EXPECT_TRUE(fs::exists(svg)) << skin.name << " " << name << ": " << svg;
            }
}

// The lambda makes test names end in the figure's name instead of its index in the table, so
// reordering the rows does not rename tests.
INSTANTIATE_TEST_SUITE_P(Content, SkeletonFiguresTest, ::testing::ValuesIn(Figures()),
                         [](const auto& info) { return info.param.name; });

// Checks that the pictures really differ, where the parameterised tests only check that names
// exist and slots are filled.
TEST(SkeletonHeroineTest, OutfitsHairAndSkinsSwapTheirPictures) {
    World world;
    auto data = LoadSkeletonData(ReadText(ContentRoot() / "Characters/heroine/heroine.skel.json"),
                                 "heroine.skel.json");
    ASSERT_TRUE(data);
    auto* figure = world.Instantiate(SkeletonTemplate(data), nullptr, "player")
                       ->GetComponent<SkeletonAnimation>();
    auto picture = [&](const char* slot) {
        const auto* a = figure->GetSkeleton().Slots()[data->FindSlot(slot)].attachment;
        return a ? a->picture : std::string();
    };
    // Whole-skin outfits: each skin puts its own outfit on, in its own skin tone.
    std::set<std::string> outfits, bodies;
    // Each picture goes into a set, so a size of 3 proves that no two of the skins share one. The
    // second loop does the same for the bodies.
    for (const char* skin : {"skin1casual", "skin1dress", "skin1work"}) {
        figure->SetSkin(skin);
        figure->SetSlotsToSetupPose();
        outfits.insert(picture("outfit"));
    }
    for (const char* skin : {"skin1", "skin2", "skin3"}) {
        figure->SetSkin(skin);
        figure->SetSlotsToSetupPose();
        bodies.insert(picture("body"));
    }
    EXPECT_EQ(outfits.size(), 3u);
    EXPECT_EQ(bodies.size(), 3u);
    // The same hairstyle name in "hair" and "hair_top" gives its back and front parts.
    figure->SetAttachment("hair", "hair_bob");
    // The figure still wears skin3 from the loop above. Attachments are looked up per slot, so one
    // name can lead to two pictures, and both must carry the hairstyle's name in their path.
    figure->SetAttachment("hair_top", "hair_bob");
    EXPECT_NE(picture("hair"), picture("hair_top"));
    EXPECT_NE(picture("hair").find("hair_bob"), std::string::npos);
    EXPECT_NE(picture("hair_top").find("hair_bob"), std::string::npos);
}

}  // namespace
}  // namespace engine
