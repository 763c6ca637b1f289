// storytool prefs: every stored preference, sorted: KEY<TAB>int|float|text<TAB>VALUE.
#include <cstdio>
#include <filesystem>

#include "app/storytool/Commands.h"
#include "engine/storage/GameFiles.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace storytool {

int Prefs(const Args& args) {
    std::filesystem::path data;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--data") data = args[i + 1];
    if (data.empty()) {
        std::fputs("usage: storytool prefs --data DIR\n", stderr);
        return 2;
    }
    auto store = engine::SqlitePreferenceStore::Open(engine::PreferencesFile(data));
    for (const auto& e : store->All()) {
        switch (e.type) {
            case engine::PrefType::Int:
                std::printf("%s\tint\t%d\n", e.key.c_str(), e.i);
                break;
            case engine::PrefType::Float:
                std::printf("%s\tfloat\t%g\n", e.key.c_str(), e.f);
                break;
            case engine::PrefType::String:
                std::printf("%s\ttext\t%s\n", e.key.c_str(), e.s.c_str());
                break;
        }
    }
    return 0;
}

}  // namespace storytool
