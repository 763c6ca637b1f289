#pragma once
// Labels and buttons whose words come from the text table, and click wiring to a
// manager that may be gone.
#include <string>
#include <string_view>

#include "engine/core/WeakRef.h"
#include "scenes/common/Widgets.h"

namespace scenes {

// A label child filling the parent whose text is a text-table key, shown in the
// player's language and following language changes.
engine::Text* AddLocalisedLabel(engine::GameObject& parent, std::string name, std::string key,
                                const LabelStyle& style);
// A button whose label is a text-table key, shown in the player's language.
engine::Button* AddLocalisedButton(engine::GameObject& parent, std::string name,
                                   std::string_view sprite, std::string key,
                                   engine::Color labelColor, float x, float y, float w, float h);

// Calls fn(owner) on each click while the owner exists.
template <typename Owner, typename Fn>
void OnClick(engine::Button* button, Owner& owner, Fn fn) {
    engine::WeakRef<Owner> ref(&owner);
    button->onClick.AddListener([ref, fn] {
        if (ref) fn(*ref);
    });
}

}  // namespace scenes
