/*
 * Copies the text once from left to right, swapping each numbered placeholder for its value;
 * inserted values are not scanned again, so braces inside a value stay as they are.
 */
#include "profile/ProfileText.h"

#include <vector>

namespace profiletext {

std::string Fill(std::string_view format, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> args(values);
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        // "{N}" with one digit: the game's texts have at most two placeholders.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            format[i + 1] >= '0' && format[i + 1] <= '9') {
            const auto index = static_cast<size_t>(format[i + 1] - '0');
            // With two values, "{2}" gives index 2 and fails this test, so its characters are
            // copied one by one.
            if (index < args.size()) {
                out += args[index];
                i += 2;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace profiletext
