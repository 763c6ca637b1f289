/*
 * Pairs a plain label or button with a LanguageDisplay that holds the text-table key: the widget
 * is built with empty words and the component supplies them.
 */
#include "scenes/common/LocalisedWidgets.h"

#include "story/LanguageDisplay.h"

namespace scenes {

using namespace engine;

Text* AddLocalisedLabel(GameObject& parent, std::string name, std::string key,
                        const LabelStyle& style) {
    Text* text = AddLabel(parent, std::move(name), "", style);
    text->Object().AddComponent<LanguageDisplay>()->queryKey = std::move(key);
    return text;
}

Button* AddLocalisedButton(GameObject& parent, std::string name, std::string_view sprite,
                           std::string key, Color labelColor, float x, float y, float w, float h) {
    Button* button = AddButton(parent, std::move(name), sprite, "", labelColor, x, y, w, h);
    // Relies on AddButton naming its text child "Label".
    button->Object().Find("Label")->AddComponent<LanguageDisplay>()->queryKey = std::move(key);
    return button;
}

}  // namespace scenes
