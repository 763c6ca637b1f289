#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine-sdl/TextureCache.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = sdltest::OpenTestWindow();
        ASSERT_TRUE(window);
        WritePng("a.png", 8, 4);
        WritePng("b.png", 2, 2);
    }
    void WritePng(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 90, 255));
        ASSERT_EQ(IMG_SavePNG(s, (folder.Path() / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    std::string PathOf(const std::string& name) const { return (folder.Path() / name).string(); }

    sdltest::TempFolder folder;
    std::unique_ptr<SdlWindow> window;
};

TEST_F(TextureCacheTest, UsersOfOnePathShareOneDecodedTexture) {
    TextureCache cache(window->Renderer());
    TextureHandle first = cache.Load(PathOf("a.png"));
    TextureHandle second = cache.Load(PathOf("a.png"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(cache.DecodeCount(), 1);
    EXPECT_EQ(first->width, 8);
    EXPECT_EQ(first->height, 4);

    TextureHandle other = cache.Load(PathOf("b.png"));
    EXPECT_NE(other.get(), first.get());
    EXPECT_EQ(cache.LiveCount(), 2);
    EXPECT_EQ(cache.DecodeCount(), 2);
}

TEST_F(TextureCacheTest, TextureIsFreedWhenItsLastUserLetsGoAndReloadedOnDemand) {
    TextureCache cache(window->Renderer());
    TextureHandle first = cache.Load(PathOf("a.png"));
    TextureHandle second = first;
    first.reset();
    EXPECT_EQ(cache.LiveCount(), 1) << "a user still holds it";
    EXPECT_TRUE(cache.Find(PathOf("a.png")));
    second.reset();
    EXPECT_EQ(cache.LiveCount(), 0);
    EXPECT_FALSE(cache.Find(PathOf("a.png")));

    TextureHandle again = cache.Load(PathOf("a.png"));
    ASSERT_TRUE(again);
    EXPECT_EQ(cache.DecodeCount(), 2) << "a freed texture is decoded again when needed";
}

TEST_F(TextureCacheTest, MissingPictureIsReportedOnceAndNotRetried) {
    TextureCache cache(window->Renderer());
    LogCapture log;
    EXPECT_FALSE(cache.Load(PathOf("missing.png")));
    EXPECT_FALSE(cache.Load(PathOf("missing.png")));
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(cache.DecodeCount(), 0);

    WritePng("missing.png", 2, 2);
    EXPECT_FALSE(cache.Load(PathOf("missing.png"))) << "failures stick until forgotten";
    cache.ForgetFailures();
    EXPECT_TRUE(cache.Load(PathOf("missing.png")));
}

}  // namespace
}  // namespace engine
