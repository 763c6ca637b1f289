#pragma once
// What the engine needs from the C++ library and an older library lacks (the browser
// build's, emscripten's libc++). Each piece stands in only where the library has no
// own, so engine code is written once, against C++20.
//  - coroutines, kept under std::experimental there;
//  - std::bit_cast;
//  - std::from_chars for float and double (the game reads numbers from its own files
//    and scripts with it: the same text must give the same number everywhere).
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#include <bit>
#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#include <charconv>
// libc++ has them from LLVM 17 on.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <type_traits>
namespace std {
namespace storygame_compat {
// from_chars' own grammar, then strtod (the C locale is the only one there): no leading
// space or '+', no hexadecimal unless asked for; out-of-range values keep `value`.
template <class T>
from_chars_result FromCharsFloating(const char* first, const char* last, T& value,
                                    chars_format fmt) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                       *p == 'I' || *p == 'n' || *p == 'N'))
        return {first, errc::invalid_argument};
    std::string text(first, last);
    // strtod would read "0x1p3" as hexadecimal; from_chars stops after the 0.
    size_t zero = static_cast<size_t>(p - first);
    if (fmt != chars_format::hex && zero + 1 < text.size() && text[zero] == '0' &&
        (text[zero + 1] == 'x' || text[zero + 1] == 'X'))
        text.resize(zero + 1);
    if (fmt == chars_format::fixed) {
        size_t e = text.find_first_of("eE", zero);
        if (e != std::string::npos) text.resize(e);
    }
    char* end = nullptr;
    errno = 0;
    T read;
    if constexpr (is_same_v<T, float>)
        read = std::strtof(text.c_str(), &end);
    else
        read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = read;
    return {stop, errc()};
}
}  // namespace storygame_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return storygame_compat::FromCharsFloating(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return storygame_compat::FromCharsFloating(first, last, value, fmt);
}
}  // namespace std
#endif
