#pragma once
// The check an end-to-end run with screenshots ends with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/storage/TempFolder.h"

namespace testsupport {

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
