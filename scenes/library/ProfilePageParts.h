#pragma once
// The parts of the profile page's builder (ProfilePage.cpp puts them together), and
// the look they share. Coordinates are top-left in the page area, 1080 x 1598 under
// the top bar.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "profile/ProfileContent.h"
#include "scenes/common/Widgets.h"

namespace engine {
class Slider;
}

class ProfileManager;
class ProfileShopManager;
class ProfileObjectDetailsManager;
class TouchEffectDisplayManager;

namespace scenes::profilepage {

inline constexpr float kScreenW = 1080;
inline constexpr float kScreenH = 1920;
inline constexpr float kTopBarH = 132;
inline constexpr float kNavBarH = 190;
inline constexpr float kPageH = kScreenH - kTopBarH - kNavBarH;
inline constexpr float kHeaderH = 140;

// A page that covers the profile (a sub-page, the shop, the touch-effect page): the
// library's background, so nothing below takes touches, and a header with a back
// button (child "Back") and a title.
engine::GameObject* AddCoverPage(engine::GameObject& parent, std::string name,
                                 std::string titleKey);
// A round button with an icon in the game's look.
engine::Button* AddIconButton(engine::GameObject& parent, std::string name, std::string_view icon,
                              float x, float y, float size);
// A vertical list under the header that scrolls its "Content" (returned); children are
// stacked with `spacing` between them.
engine::GameObject* AddVerticalList(engine::GameObject& page, float y, float spacing);
// A read-only bar from 0 to 1 (child "Fill" grows from the left).
engine::Slider* AddProgressBar(engine::GameObject& parent, std::string name, float x, float y,
                               float w, float h);
// A pill with a short text over the screen's lower part, hidden until shown.
engine::GameObject* AddToast(engine::GameObject& parent, std::string name, float y,
                             engine::Text** label);
// The little ruby and the count of a price or a reward.
engine::Text* AddGemAmount(engine::GameObject& parent, std::string name, float x, float y, float w,
                           float h, engine::Color color);

// The three collection sub-pages and the picture viewer (on the canvas, over
// everything).
void BuildCollections(engine::GameObject& page, engine::GameObject& canvas, ProfileManager& profile,
                      ProfileObjectDetailsManager& viewer, const ProfileCollections& collections);
// The cosmetics shop, over the page area, and its purchase confirmation (on the canvas).
void BuildProfileShop(engine::GameObject& pages, engine::GameObject& canvas,
                      ProfileShopManager& shop, const ProfileShopCatalogue& catalogue);
// The touch-effect page, over the page area, and its confirmation (on the canvas).
void BuildTouchEffectPage(engine::GameObject& pages, engine::GameObject& canvas,
                          TouchEffectDisplayManager& display);

}  // namespace scenes::profilepage
