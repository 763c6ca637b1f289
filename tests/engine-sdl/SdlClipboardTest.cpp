/*
 * Puts a long string of digits on the system clipboard and expects the same text back, with a test
 * window open.
 */
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine-sdl/SdlClipboard.h"

namespace engine {
namespace {

TEST(SdlClipboardTest, TextPutOnTheClipboardReadsBack) {
    auto window = sdltest::OpenTestWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(SetSystemClipboard("20260301100000000654321"));
    EXPECT_EQ(SystemClipboard(), "20260301100000000654321");
}

}  // namespace
}  // namespace engine
