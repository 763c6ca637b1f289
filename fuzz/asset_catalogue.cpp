// The remote asset catalogue. The entries it keeps, written out again, read the same.
#include "engine/assets/CatalogueJson.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Compares versions and then entries pairwise, so order counts. The size test comes first because
// the loop indexes both lists by the length of the first.
bool SameEntries(const engine::CatalogueContents& a, const engine::CatalogueContents& b) {
    if (a.version != b.version || a.entries.size() != b.entries.size()) return false;
    for (size_t i = 0; i < a.entries.size(); ++i) {
        const auto& x = a.entries[i];
        const auto& y = b.entries[i];
        if (x.name != y.name || x.keys != y.keys || x.file != y.file || x.size != y.size ||
            x.sha256 != y.sha256 || x.type != y.type)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::CatalogueParse parsed =
        engine::ParseCatalogue(fuzz::Bytes(data, size), "catalogue.json");
    // Input that yields no contents ends the run here; only accepted catalogues must survive the
    // round trip.
    if (!parsed.contents) return 0;
    engine::CatalogueParse again =
        engine::ParseCatalogue(engine::CatalogueToJson(*parsed.contents), "catalogue.json");
    // The second parse must also be free of warnings, since the writer's own output should give
    // the reader nothing to complain about.
    FUZZ_CHECK(again.contents && again.warnings.empty() &&
               SameEntries(*again.contents, *parsed.contents));
    return 0;
}
