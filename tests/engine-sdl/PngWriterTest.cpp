// Screenshots are written by our own PNG writer in bands compressed on several
// threads; a standard decoder (SDL_image) must read back exactly the pixels given.
#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine-sdl/PngWriter.h"

namespace engine {
namespace {

// Smooth gradients with noise and flat runs, like a screenshot's mix of pictures and
// panels; alpha varies too, and must not reach the file.
std::vector<uint8_t> Picture(int width, int height, int stride) {
    std::vector<uint8_t> rgba(static_cast<size_t>(stride) * height, 0xEE);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245 + 12345;
            uint8_t* p = &rgba[static_cast<size_t>(y) * stride + x * 4];
            bool flat = (x / 64 + y / 64) % 2 == 0;
            p[0] = flat ? 0x1A : static_cast<uint8_t>(x * 255 / width);
            p[1] = flat ? 0x10 : static_cast<uint8_t>(y * 255 / height);
            p[2] = flat ? 0x24 : static_cast<uint8_t>(noise >> 24);
            p[3] = static_cast<uint8_t>(noise >> 16);
        }
    return rgba;
}

TEST(PngWriterTest, ADecoderReadsBackEveryPixel) {
    struct Case {
        int width, height, stridePadding;
    } cases[] = {
        {1, 1, 0},        // the smallest picture
        {37, 100, 0},     // one band, an odd width
        {300, 129, 12},   // a band boundary one row in, rows wider than the pixels
        {1080, 1920, 0},  // a screenshot: every band
    };
    sdltest::TempFolder folder;
    PngWriter writer;  // one writer for all: its buffers are kept between pictures
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} x {}", c.width, c.height));
        int stride = c.width * 4 + c.stridePadding;
        std::vector<uint8_t> rgba = Picture(c.width, c.height, stride);
        std::filesystem::path file = folder.Path() / "shot.png";
        std::string error;
        ASSERT_TRUE(writer.Write(file, rgba.data(), c.width, c.height, stride, error)) << error;
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "shot.png.part"));

        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(surface);
        ASSERT_EQ(surface->w, c.width);
        ASSERT_EQ(surface->h, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint8_t* want = &rgba[static_cast<size_t>(y) * stride + x * 4];
                const uint8_t* got =
                    static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
                if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2] || got[3] != 255)
                    ++wrong;
            }
        SDL_FreeSurface(surface);
        EXPECT_EQ(wrong, 0) << "pixels that differ (the file is opaque)";
    }
}

TEST(PngWriterTest, AFailedWriteLeavesNothingUnderTheName) {
    sdltest::TempFolder folder;
    std::vector<uint8_t> rgba = Picture(8, 8, 32);
    PngWriter writer;
    std::string error;
    std::filesystem::path file = folder.Path() / "missing/shot.png";
    EXPECT_FALSE(writer.Write(file, rgba.data(), 8, 8, 32, error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(writer.Write(folder.Path() / "empty.png", rgba.data(), 0, 8, 32, error));
}

}  // namespace
}  // namespace engine
