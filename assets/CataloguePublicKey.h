#pragma once
// The public key the game checks the remote catalogue's signature with, built in from
// the file the build names (STORYGAME_CATALOGUE_PUBLIC_KEY; the development key by
// default, see dev-keys/README.md).
#include <string_view>

std::string_view BuiltInCataloguePublicKey();
