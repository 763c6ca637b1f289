#pragma once
// The interface text table and the player's language. Loads the table (one column per
// language) at start-up, keeps the language index under "LanguageIndex" (first start:
// from the device language), answers key lookups and tells every registered label
// and listener when the language changes.
//
// Table format (UTF-8, lines split at line feeds): cells split at commas outside
// double quotes; the first line fixes the column count N; a line whose first cell
// holds "//" is a comment and one with an empty first cell is skipped; cell 0 is the
// key (as written); cells 1 to N-2 are languages 0 to N-3 (outer quotes removed,
// nothing else unescaped); the last cell is ignored. "\n" (backslash, n) in a text
// becomes a line break when the text is read.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/DeviceServices.h"

class LanguageDisplay;

// One key's texts: content[k] is the text of language k.
struct query {
    std::vector<std::string> content;
};

class LanguageManager : public engine::PersistentSingleton<LanguageManager> {
  public:
    // Editor field: the text table's path in the content folder.
    std::string dataCsv = "Text/texts.csv";

    std::unordered_map<std::string, query> translationDatabase;
    int32_t langIndex = 0;

    // The key's text in the current language, "\n" pairs turned into line breaks;
    // empty (with an error) for an unknown key. A language the table has no column
    // for reads the language-0 text.
    std::string ReadContent(std::string_view value) const;
    // The same in a given language (a reminder whose text lacks a translation).
    std::string ReadContentIn(std::string_view value, int32_t language) const;
    // ReadContent on the manager; the key itself in a scene without one.
    static std::string ReadText(std::string_view key);
    // Whether the table has the key (no error is logged when it does not).
    bool HasContent(std::string_view key) const;
    // Sets and stores the language, refreshes every label, then tells the listeners.
    void ChangeLangIndex(int32_t value);
    int32_t ReadLangIndex() const { return langIndex; }

    void RegisterDisplayObject(LanguageDisplay* _target);
    void RemoveDisplayObject(LanguageDisplay* _target);
    // Every registered label shows its text again.
    void ForceDisplay();

    // Called after every language change, in registration order. The library's book,
    // banner and shelf slots re-read their records and names here. Returns an id for
    // RemoveLanguageChangedListener.
    int AddLanguageChangedListener(std::function<void()> listener);
    void RemoveLanguageChangedListener(int id);

    // The table text parsed into key entries (exposed for tools and tests). Problems
    // (a short line, a repeated key) are logged with the line number.
    static std::unordered_map<std::string, query> ParseTable(std::string_view text);
    // Splits one line at the commas outside double quotes: a comma splits when an even
    // number of quotes follows it on the line.
    static std::vector<std::string> SplitLine(std::string_view line);
    // The language index for a device language on first start.
    static int32_t LanguageIndexForDevice(engine::SystemLanguage language);

  protected:
    void Awake() override;

  private:
    void LoadLanguagePreference();
    void LoadTable();
    void CheckLanguageHasColumn();

    std::vector<engine::WeakRef<LanguageDisplay>> displayObjectList;
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> languageChangedListeners;
    int nextListenerId = 1;
};
