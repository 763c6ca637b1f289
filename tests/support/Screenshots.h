#pragma once
// The check an end-to-end run with screenshots ends with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/storage/TempFolder.h"

namespace testsupport {

// A fresh folder of its own for the running test's screenshots,
// build/e2e-screenshots/<group>/<test name>, so tests run side by side (ctest -j)
// leave each other's alone.
inline std::filesystem::path TestScreenshotFolder(const std::filesystem::path& build,
                                                  const std::string& group) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path shots = build / "e2e-screenshots" / group / test->name();
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    return shots;
}

// Each named screenshot (name.png in `folder`, in the order the run took them) is there
// and shows something other than the one before it, so a step that changed nothing on
// screen fails.
inline void ExpectScreenshotsDiffer(const std::filesystem::path& folder,
                                    const std::vector<std::string>& names) {
    std::string previous;
    for (const std::string& name : names) {
        const std::filesystem::path shot = folder / (name + ".png");
        ASSERT_TRUE(std::filesystem::exists(shot)) << shot;
        std::string bytes = enginetest::ReadFileBytes(shot);
        EXPECT_NE(bytes, previous) << name << " shows the same as the screenshot before it";
        previous = std::move(bytes);
    }
}

}  // namespace testsupport
