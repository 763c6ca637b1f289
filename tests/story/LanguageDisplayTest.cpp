/*
 * Tests labels that show a text looked up by key and change with the language. Each test puts a
 * small text table in the content folder, adds a manager in most cases, and builds a label whose
 * display component finds its two text components on its own object. The label takes its text when
 * it is shown, so the manager has to exist before that; later changes reach it through the
 * manager's list of registered labels.
 */
#include "story/LanguageDisplay.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "story/LanguageManager.h"
#include "tests/story/StoryTestWorld.h"

namespace {

using storytest::StoryTestWorld;

struct Label {
    engine::GameObject* object;
    engine::Text* plain;
    engine::Text* rich;
    LanguageDisplay* display;
};

// A label object as a scene builder makes one: built inactive, then shown.
Label MakeLabel(StoryTestWorld& w, const std::string& key) {
    Label l;
    l.object = w.world.CreateObject("Label");
    l.object->SetActive(false);
    l.plain = l.object->AddComponent<engine::Text>();
    // With rich text off this component becomes the display's plain label; the other, left at its
    // default, becomes the rich one.
    l.plain->richText = false;
    l.plain->text = "unset";
    l.rich = l.object->AddComponent<engine::Text>();
    l.rich->text = "unset";
    l.display = l.object->AddComponent<LanguageDisplay>();
    // The key must be set before the object is activated, because showing it is what looks the
    // text up.
    l.display->queryKey = key;
    l.object->SetActive(true);
    return l;
}

class LanguageDisplayTest : public ::testing::Test {
  protected:
    LanguageDisplayTest() {
        w.WriteContent("Text/texts.csv",
                       "Key,English,Portuguese,Spanish,Notes\n"
                       "Title,Hello,Olá,Hola,\n");
    }
    StoryTestWorld w;
};

TEST_F(LanguageDisplayTest, ShowsTheKeyInBothLabelsAndFollowsLanguageChanges) {
    auto& lm = w.Add<LanguageManager>();
    Label l = MakeLabel(w, "Title");
    EXPECT_EQ(l.plain->text, "Hello");
    EXPECT_EQ(l.rich->text, "Hello");
    EXPECT_EQ(l.display->displayText, l.plain) << "found on its own object";
    EXPECT_EQ(l.display->displayRichText, l.rich);

    lm.ChangeLangIndex(2);
    EXPECT_EQ(l.plain->text, "Hola");
    EXPECT_EQ(l.rich->text, "Hola");
}

TEST_F(LanguageDisplayTest, AHiddenLabelIsNotRefreshedUntilItIsShownAgain) {
    auto& lm = w.Add<LanguageManager>();
    Label l = MakeLabel(w, "Title");
    l.object->SetActive(false);
    lm.ChangeLangIndex(2);
    // Index 2 is Spanish, but a hidden label keeps its old text until it is shown.
    EXPECT_EQ(l.plain->text, "Hello");
    l.object->SetActive(true);
    EXPECT_EQ(l.plain->text, "Hola");
}

TEST_F(LanguageDisplayTest, ALabelRegistersOnceAndADestroyedOneIsForgotten) {
    auto& lm = w.Add<LanguageManager>();
    Label l = MakeLabel(w, "Title");
    lm.RegisterDisplayObject(l.display);  // already registered: no second entry
    l.plain->text = "changed";
    w.world.Destroy(l.object);
    // The step lets the destruction take effect before the manager goes over its labels.
    w.world.Step(1.0 / 60);
    lm.ForceDisplay();  // must not touch the destroyed label
    Label other = MakeLabel(w, "Title");
    lm.ChangeLangIndex(1);
    EXPECT_EQ(other.plain->text, "Olá");
}

TEST_F(LanguageDisplayTest, WithoutAManagerTheLabelIsLeftAlone) {
    Label l = MakeLabel(w, "Title");
    EXPECT_EQ(l.plain->text, "unset");
    // Even an explicit refresh changes nothing without a manager, so "unset" stays.
    l.display->RefreshText();
    EXPECT_EQ(l.rich->text, "unset");
}

}  // namespace
