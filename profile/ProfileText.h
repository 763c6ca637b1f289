#pragma once
// Filling the numbered placeholders of an interface text ("Unlock {0} for {1}
// rubies?"). A placeholder without a value stays as written, so a translation with a
// stray "{2}" shows it rather than losing words.
#include <initializer_list>
#include <string>
#include <string_view>

namespace profiletext {

std::string Fill(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace profiletext
