#include "library/UiText.h"

#include "story/LanguageManager.h"

std::string ReadUiText(std::string_view key) {
    return LanguageManager::instance ? LanguageManager::instance->ReadContent(key)
                                     : std::string(key);
}

std::string ReadUiText(std::string_view key, int32_t value) {
    std::string text = ReadUiText(key);
    const std::string number = std::to_string(value);
    constexpr std::string_view placeholder = "{0}";
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + number.size()))
        text.replace(at, placeholder.size(), number);
    return text;
}
