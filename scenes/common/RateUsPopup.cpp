/*
 * Builds the rating prompt in two layers: a holder that ends up active and carries the RateUsPopUp
 * component, and a modal inside it that starts hidden. The stars and the two buttons report to the
 * component through weak references, so a touch after it is gone does nothing.
 */
#include "scenes/common/RateUsPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "store/RateUsPopUp.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kScreenH = 1920;
constexpr float kStarsW = 640, kStarsH = 128;

// Five stars to touch: the full row is the slider's fill, cut at the value.
Slider* AddStars(GameObject& panel, float x, float y) {
    // Whole steps from 0 to 5 over 640 units make each star 128 wide; a value of 3 fills 3 / 5 of
    // the row, or 384 units. The empty row takes the touches, and the full row over it lets them
    // through.
    GameObject* o = AddBox(panel, "Stars", x, y, kStarsW, kStarsH);
    Image* empty = AddImage(*o, "UI/stars_empty.png");
    GameObject* fill = AddFill(*o, "Fill");
    Image* full = AddImage(*fill, "UI/stars_full.png");
    full->raycastTarget = false;
    full->type = ImageType::Filled;
    full->fillMethod = FillMethod::Horizontal;
    auto* slider = o->AddComponent<Slider>();
    slider->fillRect = &EnsureRectTransform(*fill);
    slider->targetGraphic = empty;
    slider->minValue = 0;
    slider->maxValue = 5;
    slider->wholeNumbers = true;
    slider->transition = SelectableTransition::None;
    slider->SetValueWithoutNotify(0);
    return slider;
}

}  // namespace

RateUsPopUp* BuildRateUsPopup(GameObject& canvas) {
    GameObject* holder = AddFill(canvas, "RateUs");
    GameObject* modal = AddFill(*holder, "Modal");
    AddImage(*modal, "", Color::FromHex(0x120A1C, 0.72f));
    const float w = kScreenW - 160, h = 900;
    // With a height of 900 the panel starts at (1920 - 900) / 2 = 510.
    GameObject* panel = AddBox(*modal, "Panel", 80, (kScreenH - h) / 2, w, h);
    AddImage(*panel, "UI/panel_light.png");
    GameObject* heart = AddBox(*panel, "Heart", (w - 150) / 2, 50, 150, 150);
    Image* heartImage = AddImage(*heart, "UI/Ads/ad_heart.png");
    heartImage->raycastTarget = false;
    heartImage->preserveAspect = true;
    AddLocalisedLabel(*AddBox(*panel, "Title", 50, 220, w - 100, 90), "Text", "RateUs_Title",
                      {56, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    Text* body =
        AddLocalisedLabel(*AddBox(*panel, "Content", 80, 320, w - 160, 130), "Text",
                          "RateUs_Content", {34, palette::kMuted, TextAnchor::UpperCenter});
    body->lineSpacing = 1.15f;
    Slider* stars = AddStars(*panel, (w - kStarsW) / 2, 470);
    Button* rate = AddButton(*panel, "Rate", "UI/button_primary.png", "", palette::kCream,
                             (w - 560) / 2, 630, 560, 124);
    Button* notNow =
        AddLocalisedButton(*panel, "NotNow", "UI/button_secondary.png", "RateUs_NotNow",
                           palette::kCream, (w - 480) / 2, 766, 480, 104);
    modal->SetActive(false);

    // Last, so its fields are set when it is created.
    holder->SetActive(false);
    auto* popup = holder->AddComponent<RateUsPopUp>();
    popup->rateUsPopup = modal;
    popup->rateBtn = rate;
    // The button was built without words or a text-table key, so what it says is left to the
    // component.
    popup->rateBtnText = rate->Object().Find("Label")->GetComponent<Text>();
    popup->rateSlider = stars;
    WeakRef<RateUsPopUp> ref(popup);
    stars->onValueChanged.AddListener([ref](float value) {
        if (ref) ref->SliderChangeRating(value);
    });
    OnClick(rate, *popup, [](RateUsPopUp& p) { p.ButtonRateUs(); });
    OnClick(notNow, *popup, [](RateUsPopUp& p) { p.ButtonClosePopup(); });
    // While the holder was inactive the component could not start with fields or listeners
    // missing. The modal was switched off on its own, so the prompt stays hidden when the holder
    // comes on.
    holder->SetActive(true);
    return popup;
}

}  // namespace scenes
