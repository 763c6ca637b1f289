// The main of every test binary: the environment the tests expect, also when a
// binary is run by hand (sources and build folders, SDL without display or sound).
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("STORYGAME_SOURCE", STORYGAME_SOURCE_DIR, 0);
    setenv("STORYGAME_BUILD", STORYGAME_BUILD_DIR, 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Scripted runs of the game are not about the consent form; the tests that are set
    // STORYGAME_CONSENT=ask for their own runs.
    setenv("STORYGAME_CONSENT", "accepted", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
