#pragma once
// Names from scripts and data (picture names, book IDs, icon names) that become part of
// a path must be a single plain file name, so they cannot leave their folder.
#include <string_view>

// False for "", ".", "..", and for any name holding '/', '\\' or a NUL character (so an
// absolute path is refused too).
bool IsPlainAssetName(std::string_view name);
