#pragma once
// The rating prompt after the player finishes chapter 1 of a book: a row of stars and a
// rate button. Rating pays 20 gems the first time the game is rated anywhere (the gift
// page and the settings share the one rating flag) and opens the store page; once the
// game was rated the prompt is never shown again.
#include "engine/core/Singleton.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

class RateUsPopUp : public engine::SceneSingleton<RateUsPopUp> {
  public:
    // Editor fields.
    engine::GameObject* rateUsPopup = nullptr;
    engine::Text* rateBtnText = nullptr;
    engine::Button* rateBtn = nullptr;
    engine::Slider* rateSlider = nullptr;

    // false hides the popup; true shows it unless the game was rated already. Shown,
    // the stars start empty and the rate button waits for a star.
    void EnableRateUsPopup(bool _stat);
    void ButtonRateUs();
    void ButtonClosePopup();
    // The player touched the stars (the number itself is not used).
    void SliderChangeRating(float _rating);

  protected:
    void Awake() override;
};
