#pragma once
// Shared by the fuzz targets: each one is a libFuzzer entry point over one reader of
// outside input (fuzz/<target>.cpp); tools/fuzz builds, seeds and runs them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A property of the reader that must hold for every input; breaking it is a finding
// just like a crash.
#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: FUZZ_CHECK failed: %s\n", __FILE__, __LINE__, \
                         #condition);                                                  \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

}  // namespace fuzz
