// storytool prefs: every stored preference, sorted: KEY<TAB>int|float|text<TAB>VALUE.
// It only reads (no folder made, no damaged file moved, no WAL switch), so it may run
// beside the game. With --set and --delete it prepares a player's data for a test
// through the store the game uses, and then it must have the folder to itself.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/storytool/Commands.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/GameFiles.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace storytool {
namespace {

constexpr const char* kUsage =
    "usage: storytool prefs --data DIR [--set KEY int|float|text VALUE]... [--delete KEY]...\n";

// One --set (with its value) or --delete (without), applied in the order given.
struct Edit {
    // Set for both kinds of edit; for --set the entry in value carries the same key again, and
    // that is the one used.
    std::string key;
    // Empty means delete the key. A --set with empty text still holds an entry, so the two can't
    // be confused.
    std::optional<engine::PrefEntry> value;
};

// Returns the exit code 2 for bad arguments, apart from the 1 used when the data can't be read or
// changed.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "storytool prefs: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Accepts text only if the number takes up all of it. from_chars stops at the first character that
// does not fit, so "12x" parses as 12 but leaves ptr at the x and is refused. Leading spaces and a
// leading plus are refused too, and a number out of range comes back as an error in ec. The result
// does not depend on the locale.
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Builds the typed entry for one --set. It writes error only when it returns nothing; text is
// taken as it stands, even when empty.
std::optional<engine::PrefEntry> ParseValue(const std::string& key, const std::string& type,
                                            const std::string& text, std::string& error) {
    engine::PrefEntry e;
    e.key = key;
    if (type == "int") {
        e.type = engine::PrefType::Int;
        if (ParseWhole(text, e.i)) return e;
        error = "\"" + text + "\" is not a whole number from -2147483648 to 2147483647";
    } else if (type == "float") {
        e.type = engine::PrefType::Float;
        if (ParseWhole(text, e.f)) return e;
        error = "\"" + text + "\" is not a number";
    } else if (type == "text") {
        e.type = engine::PrefType::String;
        e.s = text;
        return e;
    } else {
        error = "unknown type \"" + type + "\" (int, float or text)";
    }
    return std::nullopt;
}

// Takes no lock and opens no store for writing; ReadAll gives a list or an error, and an error
// ends with exit code 1.
int Print(const std::filesystem::path& data) {
    std::string error;
    auto entries = engine::SqlitePreferenceStore::ReadAll(engine::PreferencesFile(data), error);
    if (!entries) {
        std::fprintf(stderr, "storytool prefs: %s\n", error.c_str());
        return 1;
    }
    for (const auto& e : *entries) {
        switch (e.type) {
            case engine::PrefType::Int:
                std::printf("%s\tint\t%d\n", e.key.c_str(), e.i);
                break;
            case engine::PrefType::Float:
                // %g keeps six significant digits, so 1234567 shows as 1.23457e+06.
                std::printf("%s\tfloat\t%g\n", e.key.c_str(), e.f);
                break;
            case engine::PrefType::String:
                std::printf("%s\ttext\t%s\n", e.key.c_str(), e.s.c_str());
                break;
        }
    }
    return 0;
}

// Applies the edits under the folder's lock. The lock is taken before the store is opened and,
// being declared first, is released only after the store is gone.
int Change(const std::filesystem::path& data, const std::vector<Edit>& edits) {
    const engine::DataFolderLock lock = engine::DataFolderLock::Acquire(data);
    if (!lock.Held()) {
        std::fprintf(stderr, "storytool prefs: %s; nothing was changed\n",
                     lock.Refusal(data).c_str());
        return 1;
    }
    auto store = engine::SqlitePreferenceStore::Open(engine::PreferencesFile(data));
    // Checked before the first edit, so a store that can't save is left without any of them.
    if (store->Status() != engine::SaveStatus::Saving) {
        std::fprintf(stderr, "storytool prefs: %s cannot be written (%s); nothing was changed\n",
                     store->File().string().c_str(), store->StatusReason().c_str());
        return 1;
    }
    // Order counts when a key appears twice: --set K int 1 followed by --delete K leaves no K,
    // while the other way round leaves 1.
    for (const Edit& edit : edits) {
        if (edit.value)
            engine::SetEntry(*store, *edit.value);
        else
            store->DeleteKey(edit.key);
    }
    store->Commit();
    // The status is asked again because a failure to save shows up here, not as a result of
    // Commit.
    if (store->Status() != engine::SaveStatus::Saving) {
        std::fprintf(stderr, "storytool prefs: the changes could not be saved to %s (%s)\n",
                     store->File().string().c_str(), store->StatusReason().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// All arguments are parsed before the data folder is touched, so a bad value in the last --set
// means that the earlier edits are not applied either.
int Prefs(const Args& args) {
    std::filesystem::path data;
    std::vector<Edit> edits;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // True when n more arguments follow option i. In "--data D --set K int 5" the --set is at
        // 2 of 6, and 2 + 3 < 6 holds, so its three values are there.
        auto values = [&](size_t n) { return i + n < args.size(); };
        if (a == "--data") {
            if (!values(1)) return UsageError("--data needs a folder");
            data = args[++i];
        } else if (a == "--set") {
            if (!values(3)) return UsageError("--set needs KEY, a type and VALUE");
            std::string error;
            auto value = ParseValue(args[i + 1], args[i + 2], args[i + 3], error);
            if (!value) return UsageError("--set " + args[i + 1] + ": " + error);
            edits.push_back({args[i + 1], std::move(value)});
            // Skips the three values; the loop's own step then reaches the next option.
            i += 3;
        } else if (a == "--delete") {
            if (!values(1)) return UsageError("--delete needs KEY");
            edits.push_back({args[++i], std::nullopt});
        } else {
            return UsageError("unknown option \"" + a + "\"");
        }
    }
    if (data.empty()) return UsageError("--data DIR is required");
    // Without edits the command only reads; the lock is taken just for changes.
    return edits.empty() ? Print(data) : Change(data, edits);
}

}  // namespace storytool
