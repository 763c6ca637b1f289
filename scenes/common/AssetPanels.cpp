/*
 * Creates the asset manager's object with a canvas of four modal panels below it and joins the
 * two. Each panel is stored in a field of the manager, and each button's click calls one of the
 * manager's methods, so the builder keeps no state of its own. AddAssetPanel makes the shared
 * layout and AddPanelButton places a button in it. The panels are left inactive here.
 */
#include "scenes/common/AssetPanels.h"

#include "assets/AddressableManager.h"
#include "engine/ui/Canvas.h"
#include "scenes/common/Widgets.h"

namespace scenes {

using namespace engine;

namespace {

// Basis of the layout inside a panel: 1080 - 140 = 940, which makes the title box 820 wide and the
// content box 760.
constexpr float kPanelW = 1080 - 140;

// A dimmed modal with a title, a body text and room for buttons below it; hidden.
GameObject* AddAssetPanel(GameObject& canvas, std::string name, float height, std::string titleKey,
                          std::string bodyKey, Text** body = nullptr) {
    GameObject* modal = AddModal(canvas, std::move(name), height);
    GameObject* panel = modal->Find("Panel");
    GameObject* title = AddBox(*panel, "Title", 60, 90, kPanelW - 120, 100);
    AddLocalisedLabel(*title, "Text", std::move(titleKey),
                      {60, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    GameObject* content = AddBox(*panel, "Content", 90, 210, kPanelW - 180, 200);
    // An empty key gives a blank, unlocalised label, which the caller can take through body and
    // fill at run time; the download prompt does this.
    Text* text =
        bodyKey.empty()
            ? AddLabel(*content, "Text", "", {38, palette::kMuted, TextAnchor::UpperCenter})
            : AddLocalisedLabel(*content, "Text", std::move(bodyKey),
                                {38, palette::kMuted, TextAnchor::UpperCenter});
    text->lineSpacing = 1.15f;
    if (body) *body = text;
    modal->SetActive(false);
    return modal;
}

Button* AddPanelButton(GameObject& modal, std::string name, std::string_view sprite,
                       std::string key, float y, float w = 560) {
    // The x centres the button: (940 - 560) / 2 = 190 for the default width, 250 for a width of
    // 440.
    return AddLocalisedButton(*modal.Find("Panel"), std::move(name), sprite, std::move(key),
                              palette::kCream, (kPanelW - w) / 2, y, w, 124);
}

}  // namespace

void BuildAddressableManager(GameObject& root) {
    GameObject* object = root.AddChild("AddressableManager");
    auto* manager = object->AddComponent<AddressableManager>();
    GameObject* canvas = object->AddChild("Panels");
    canvas->AddComponent<Canvas>()->sortingOrder = kAssetPanelsSortingOrder;
    EnsureRectTransform(*canvas).Stretch();

    GameObject* prompt = AddAssetPanel(*canvas, "DownloadPrompt", 640, "System_Download_Title", "",
                                       &manager->downloadSizeContent);
    manager->downloadContentPanel = prompt;
    // The manager keeps a pointer to this button as well; the buttons of the other panels are tied
    // to it by their click handlers alone.
    manager->downloadContentButton =
        AddPanelButton(*prompt, "Download", "UI/button_primary.png", "Common_Download", 430);
    OnClick(manager->downloadContentButton, *manager,
            [](AddressableManager& m) { m.ButtonDownloadAssets(); });

    GameObject* offline =
        AddAssetPanel(*canvas, "NoInternet", 640, "System_NoInternet_Title", "System_NoInternet");
    manager->noInternetAccessPanel = offline;
    OnClick(AddPanelButton(*offline, "Retry", "UI/button_primary.png", "Common_Retry", 430),
            *manager, [](AddressableManager& m) { m.ButtonRetryInternetConnection(); });

    GameObject* unstable =
        AddAssetPanel(*canvas, "Unstable", 640, "System_Unstable_Title", "System_Unstable");
    manager->internetUnstablePanel = unstable;
    OnClick(AddPanelButton(*unstable, "Retry", "UI/button_primary.png", "Common_Retry", 430),
            *manager, [](AddressableManager& m) { m.ButtonRetryAssets(); });

    // Taller than the other panels to hold two buttons: Update ends at 430 + 124 = 554, Later runs
    // from 580 to 704.
    GameObject* update =
        AddAssetPanel(*canvas, "NewVersion", 780, "System_NewVersion_Title", "System_NewVersion");
    manager->newVersionReminderPanel = update;
    OnClick(AddPanelButton(*update, "Update", "UI/button_primary.png", "System_UpdateNow", 430),
            *manager, [](AddressableManager& m) { m.ButtonGooglePlay(); });
    // "Later" is in kBackButtonNames, so the Escape key can press this button; the other three
    // panels have no button with such a name.
    OnClick(AddPanelButton(*update, "Later", "UI/button_secondary.png", "System_Later", 580, 440),
            *manager, [](AddressableManager& m) { m.ButtonCloseUpdateNowPanel(); });
}

}  // namespace scenes
