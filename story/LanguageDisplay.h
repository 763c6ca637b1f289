#pragma once
// A label that shows one text-table key in the current language and follows language
// changes while it is enabled.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

class LanguageDisplay : public engine::Behaviour {
  public:
    std::string queryKey;
    // The plain and the rich-text label. Either may be absent; when not set, each is
    // looked up once on this object (the first Text with rich text off, respectively on).
    engine::Text* displayText = nullptr;
    engine::Text* displayRichText = nullptr;

    // Shows queryKey's text in every present label (nothing without a LanguageManager).
    void RefreshText();
    void ForceUpdateDisplay() { RefreshText(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void FindLabels();

    bool labelsSearched = false;
};
