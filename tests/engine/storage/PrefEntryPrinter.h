#pragma once
// Prints a preference entry as key=type:value in test failures (instead of its bytes).
#include <ostream>

#include "engine/storage/PreferenceStore.h"

namespace engine {

inline void PrintTo(const PrefEntry& e, std::ostream* os) {
    *os << '"' << e.key << "\"=";
    switch (e.type) {
        case PrefType::Int:
            *os << "int:" << e.i;
            break;
        case PrefType::Float:
            *os << "float:" << e.f;
            break;
        case PrefType::String:
            *os << "text:\"" << e.s << '"';
            break;
    }
}

}  // namespace engine
