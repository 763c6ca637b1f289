/*
 * Gives views into an asset's shared bytes, which are valid only while something keeps those bytes
 * alive.
 */
#include "engine/assets/LoadedAsset.h"

namespace engine {

std::string_view LoadedAsset::Bytes() const {
    return bytes ? std::string_view(*bytes) : std::string_view();
}

std::string_view LoadedAsset::Text() const {
    std::string_view text = Bytes();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

}  // namespace engine
