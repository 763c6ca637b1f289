/*
 * Turns the text table into a map from key to texts, one per language, and answers lookups from it
 * with the current index. Start-up sets the index from the stored preference or the device, then
 * loads the table, then compares the two. A language change stores the new index, refreshes the
 * registered labels through weak references and then calls the listeners. Lookups tolerate an
 * index the table has no column for, so the index itself is not limited to the table's range.
 */
#include "story/LanguageManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/TextAsset.h"
#include "story/LanguageDisplay.h"

namespace {

constexpr std::string_view kLanguageIndexKey = "LanguageIndex";
// Language indexes start at 0, so -1 can mark a first start.
constexpr int32_t kNoStoredLanguage = -1;

}  // namespace

// ------------------------------------------------------------------ start-up

void LanguageManager::Awake() {
    LoadLanguagePreference();
    LoadTable();
    // Must come last: it compares the index set by the first call with the table filled by the
    // second.
    CheckLanguageHasColumn();
}

void LanguageManager::CheckLanguageHasColumn() {
    // Any entry tells how many languages the table has.
    if (translationDatabase.empty()) return;
    // A table of six columns gives its entries 4 texts, so indexes 0 to 3 pass and 4 logs the
    // warning.
    const auto languages = static_cast<int32_t>(translationDatabase.begin()->second.content.size());
    if (langIndex >= 0 && langIndex < languages) return;
    // An edited save or a language taken out of the table: the index stays as stored
    // (a later table may have it), and every text reads language 0 meanwhile.
    engine::LogWarning(
        "LanguageManager: the language {} has no column in the text table; its texts show "
        "language 0",
        langIndex);
}

void LanguageManager::LoadLanguagePreference() {
    const engine::Services& services = GetWorld().services;
    int32_t index = services.prefs ? services.prefs->GetInt(kLanguageIndexKey, kNoStoredLanguage)
                                   : kNoStoredLanguage;
    if (index == kNoStoredLanguage) {
        index = services.device ? LanguageIndexForDevice(services.device->Language()) : 0;
    }
    // Going through ChangeLangIndex also stores an index taken from the device, so later starts
    // read that choice even if the device's language has changed.
    ChangeLangIndex(index);
}

// The results are positions in the table: French's 3 reads cell 4 of a line. Moving the table's
// language columns means changing these numbers too. A device language not listed gets language 0.
int32_t LanguageManager::LanguageIndexForDevice(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::French:
            return 3;
        case SystemLanguage::German:
            return 5;
        case SystemLanguage::Indonesian:
            return 7;
        case SystemLanguage::Italian:
            return 4;
        case SystemLanguage::Portuguese:
            return 1;
        case SystemLanguage::Russian:
            return 6;
        case SystemLanguage::Spanish:
            return 2;
        default:
            return 0;
    }
}

// Both failures return before the map is assigned, so at start-up it stays empty and a lookup logs
// an error and gives an empty text.
void LanguageManager::LoadTable() {
    const engine::ContentFolder* content = GetWorld().services.content;
    if (!content) {
        engine::LogError("LanguageManager: no content folder, the text table {} is not loaded",
                         dataCsv);
        return;
    }
    auto asset = engine::LoadTextAsset(*content, dataCsv);
    if (!asset) {
        engine::LogError("LanguageManager: the text table {} is missing from the content folder",
                         dataCsv);
        return;
    }
    translationDatabase = ParseTable(asset->text);
}

// ------------------------------------------------------------------ table format

std::vector<std::string> LanguageManager::SplitLine(std::string_view line) {
    // A comma splits when the quotes after it on the line are even in number, which
    // is the same as the quotes before it having the parity of the line's total.
    size_t totalQuotes = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
    std::vector<std::string> cells;
    size_t quotesSeen = 0;
    size_t start = 0;
    // In k,"a,b",c the total is 2. The first comma has 2 quotes after it and splits, the second
    // has 1 and stays in its cell, the third has 0 and splits, giving three cells. The quotes
    // themselves are kept; ParseTable strips them.
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            ++quotesSeen;
        } else if (c == ',' && (totalQuotes - quotesSeen) % 2 == 0) {
            cells.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last comma is a cell too, so even an empty line yields one empty cell and
    // ParseTable can read cells[0] without a check.
    cells.emplace_back(line.substr(start));
    return cells;
}

std::unordered_map<std::string, query> LanguageManager::ParseTable(std::string_view text) {
    std::unordered_map<std::string, query> table;
    size_t columns = 0;
    size_t lineNumber = 0;
    size_t pos = 0;
    // With a final line feed, pos reaches text.size() and one more, empty line is read; its empty
    // key gets it skipped. After the last line pos is one past the size, which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;

        std::vector<std::string> cells = SplitLine(line);
        // Taken before the skip test below, so the first line sets the count even when its key is
        // empty or marks a comment.
        if (lineNumber == 1) columns = cells.size();
        // Starts at 1 because the key keeps its quotes. The size test leaves a cell holding a lone
        // quote as it is.
        for (size_t k = 1; k < cells.size(); ++k) {
            std::string& cell = cells[k];
            if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
                cell = cell.substr(1, cell.size() - 2);
        }
        const std::string& key = cells[0];
        // The slashes count anywhere in the key, so a key such as a//b is skipped as well.
        if (key.find("//") != std::string::npos || key.empty()) continue;
        if (cells.size() < columns) {
            // The missing languages read as empty texts.
            engine::LogWarning(
                "LanguageManager: text table line {} [ {} ] has {} cells, expected {}", lineNumber,
                key, cells.size(), columns);
        }
        if (table.contains(key)) {
            engine::LogWarning(
                "LanguageManager: text table line {} repeats the key [ {} ], the first one is kept",
                lineNumber, key);
            continue;
        }
        // With 5 columns, k runs from 1 to 3. A line of only 3 cells then fills languages 0 and 1
        // from cells 1 and 2 and gets an empty text for language 2.
        query entry;
        // Cells 1 to N-2 are languages 0 to N-3; the last column is not a language.
        for (size_t k = 1; k + 1 < columns; ++k)
            entry.content.push_back(k < cells.size() ? cells[k] : std::string());
        table.emplace(key, std::move(entry));
    }
    return table;
}

// ------------------------------------------------------------------ lookups

std::string LanguageManager::ReadText(std::string_view key) {
    return instance ? instance->ReadContent(key) : std::string(key);
}

bool LanguageManager::HasContent(std::string_view key) const {
    return translationDatabase.find(std::string(key)) != translationDatabase.end();
}

std::string LanguageManager::ReadContent(std::string_view value) const {
    return ReadContentIn(value, langIndex);
}

std::string LanguageManager::ReadContentIn(std::string_view value, int32_t language) const {
    auto it = translationDatabase.find(std::string(value));
    if (it == translationDatabase.end()) {
        engine::LogError("MultiLanguageManager: no queryKey [ {} ] in the dict, pls fix", value);
        return {};
    }
    const std::vector<std::string>& content = it->second.content;
    // A table of two columns or fewer yields entries without texts; content[0] below needs at
    // least one.
    if (content.empty()) return {};
    bool hasColumn = language >= 0 && static_cast<size_t>(language) < content.size();
    const std::string& raw = hasColumn ? content[static_cast<size_t>(language)] : content[0];
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // Only a backslash directly before an n is replaced, and both characters are consumed.
        // Other backslashes, a final one included, are copied unchanged.
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += raw[i];
        }
    }
    return out;
}

// ------------------------------------------------------------------ language changes

void LanguageManager::ChangeLangIndex(int32_t value) {
    // Set before anything is told, since the labels and listeners read the index back from the
    // manager.
    langIndex = value;
    if (engine::PreferenceStore* prefs = GetWorld().services.prefs)
        prefs->SetInt(kLanguageIndexKey, value);
    ForceDisplay();
    // Copied: a listener may add or remove listeners while it runs.
    std::vector<Listener> listeners = languageChangedListeners;
    for (const Listener& l : listeners) l.fn();
}

void LanguageManager::RegisterDisplayObject(LanguageDisplay* _target) {
    if (!_target) return;
    // Clears out labels that are gone, so the list does not fill with dead references.
    std::erase_if(displayObjectList, [](const auto& ref) { return !ref; });
    for (const auto& ref : displayObjectList)
        if (ref.Get() == _target) return;
    displayObjectList.emplace_back(_target);
}

void LanguageManager::RemoveDisplayObject(LanguageDisplay* _target) {
    std::erase_if(displayObjectList, [&](const auto& ref) { return !ref || ref.Get() == _target; });
}

void LanguageManager::ForceDisplay() {
    // Copied so that a refresh may register or remove labels without disturbing this loop. The
    // weak references skip a label destroyed by an earlier refresh.
    std::vector<engine::WeakRef<LanguageDisplay>> targets = displayObjectList;
    for (const auto& ref : targets)
        if (LanguageDisplay* display = ref.Get()) display->ForceUpdateDisplay();
}

int LanguageManager::AddLanguageChangedListener(std::function<void()> listener) {
    // Ids start at 1, which lets LanguageSettingsSlot use 0 for not listening.
    int id = nextListenerId++;
    languageChangedListeners.push_back({id, std::move(listener)});
    return id;
}

// An unknown id changes nothing. A listener removed while ChangeLangIndex is calling them may
// still run once, because that loop works on a copy.
void LanguageManager::RemoveLanguageChangedListener(int id) {
    std::erase_if(languageChangedListeners, [&](const Listener& l) { return l.id == id; });
}
