// The interface text table (comma-separated, a key column and one per language).
#include "fuzz/FuzzSupport.h"
#include "story/LanguageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto table = LanguageManager::ParseTable(fuzz::Bytes(data, size));
    for (const auto& [key, entry] : table) FUZZ_CHECK(!key.empty());
    return 0;
}
