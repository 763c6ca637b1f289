/*
 * Looks interface texts up through LanguageManager and fills placeholders in the text that was
 * found, not in the key.
 */
#include "library/UiText.h"

#include "story/LanguageManager.h"

std::string ReadUiText(std::string_view key) {
    return LanguageManager::instance ? LanguageManager::instance->ReadContent(key)
                                     : std::string(key);
}

std::string ReadUiText(std::string_view key, int32_t value) {
    return FillPlaceholder(ReadUiText(key), "{0}", std::to_string(value));
}

std::string FillPlaceholder(std::string text, std::string_view placeholder,
                            std::string_view value) {
    // An empty placeholder matches at any position, so the loop below would not end.
    if (placeholder.empty()) return text;
    // The search goes on behind the inserted value, so a value that itself holds the placeholder
    // is not filled again.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}
