// storytool play: runs one chapter in the headless world and prints what it shows.
#include <cstdio>

#include "app/storytool/Commands.h"

namespace storytool {

int Play(const Args&) {
    std::fputs("storytool play: not built yet\n", stderr);
    return 2;
}

}  // namespace storytool
