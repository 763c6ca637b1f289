/*
 * Returns the key text that the build includes as a constant.
 */
#include "assets/CataloguePublicKey.h"

std::string_view BuiltInCataloguePublicKey() {
    static constexpr std::string_view kKey =
#include "assets/CataloguePublicKey.inc"
        ;
    return kKey;
}
