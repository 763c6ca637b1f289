/*
 * Builds the reminder card and gives the manager its two texts and the object to show or hide.
 * Both texts start empty, since the words depend on the reminder.
 */
#include "scenes/common/NotificationBanner.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "services/MobileNotificationManager.h"

namespace scenes {

using namespace engine;

void BuildNotificationBanner(GameObject& managerObject, MobileNotificationManager& notifications) {
    GameObject* banner = managerObject.AddChild("Banner");
    banner->AddComponent<Canvas>()->sortingOrder = kNotificationBannerSortingOrder;
    EnsureRectTransform(*banner).Stretch();
    // Seen, never in the way: the game below keeps its touches.
    banner->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* card = AddBox(*banner, "Card", 40, 40, 1000, 200);
    AddImage(*card, "UI/panel_light.png")->raycastTarget = false;
    // Centred on the card's height: (200 - 104) / 2 = 48.
    GameObject* icon = AddBox(*card, "Icon", 36, 48, 104, 104);
    AddImage(*icon, "UI/Icons/heart.png", palette::kRose)->raycastTarget = false;
    GameObject* title = AddBox(*card, "Title", 168, 30, 790, 64);
    notifications.bannerTitleText =
        AddText(*title, "", {38, palette::kPlum, TextAnchor::MiddleLeft, FontStyle::Bold});
    // Starts at 94, where the title's box ends (30 + 64).
    GameObject* text = AddBox(*card, "Text", 168, 94, 790, 80);
    notifications.bannerContentText =
        AddText(*text, "", {32, palette::kMuted, TextAnchor::UpperLeft});
    // The panel is the whole canvas, so switching it off hides the card and everything on it.
    notifications.bannerPanel = banner;
    banner->SetActive(false);
}

}  // namespace scenes
