#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine-sdl/FontCache.h"
#include "engine-sdl/SpriteTextures.h"
#include "engine-sdl/TextRunCache.h"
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

// Pictures are let go by the world's frames, not by drawn ones: a fast headless run
// draws only its screenshots, seconds of game time apart, and must not keep every
// picture it ever showed.
TEST_F(TextureCacheTest, PicturesUnusedForKeepFramesOfTheWorldAreLetGo) {
    struct Case {
        const char* name;
        int64_t nextDrawFrame;  // world frame of the draw after the one at frame 1000
        bool drawsA;            // that draw shows a.png again
        bool aHeld;
    } cases[] = {
        {"drawn again soon", 1010, false, true},
        {"not drawn for longer than kept", 1181, false, false},
        {"drawn again after a long pause", 5000, true, true},
        {"a new world counts from 0", 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteTextures pictures(window->Renderer(), folder.Path(), 180);
        ASSERT_TRUE(pictures.Get("a.png"));
        pictures.Get("b.png");
        pictures.EndFrame(1000);
        pictures.Get("b.png");
        if (c.drawsA) pictures.Get("a.png");
        pictures.EndFrame(c.nextDrawFrame);
        EXPECT_EQ(pictures.Cache().Find(PathOf("a.png")) != nullptr, c.aHeld);
        EXPECT_TRUE(pictures.Cache().Find(PathOf("b.png"))) << "drawn in every frame";
    }
}

TEST_F(TextureCacheTest, TextRunsStayWithinTheirPixelBudget) {
    FontCache fonts(nullptr);
    const size_t budget = 200'000;
    TextRunCache runs(window->Renderer(), fonts, 768, budget);
    FontFace face;
    face.size = 40;
    int drawn = 0;
    for (int i = 0; i < 40; ++i)
        if (runs.Get(face, 40, "A line of dialogue, number " + std::to_string(i))) ++drawn;
    ASSERT_GT(drawn, 0) << "no font to draw with";
    EXPECT_LE(runs.Bytes(), budget);
    EXPECT_LT(runs.Size(), 40u) << "the oldest runs went";
    EXPECT_GT(runs.Size(), 0u);
}

// A downloaded picture is drawn from the bytes the asset catalogue holds, never from a
// file: the path only names it.
TEST_F(TextureCacheTest, PicturesFromBytesAreDecodedFromMemoryAndHeldApartFromFiles) {
    auto bytes = std::make_shared<const std::string>(enginetest::ReadFileBytes(PathOf("a.png")));
    SpriteTextures textures(window->Renderer(), folder.Path());
    // b.png on disk is 2x2; the bytes given under its name are a's 8x4.
    TextureHandle fromBytes = textures.Get("b.png", bytes);
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->width, 8);
    TextureHandle fromFile = textures.Get("b.png");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->width, 2);
    EXPECT_EQ(textures.Get("b.png", bytes).get(), fromBytes.get());
    // Other bytes under the same name (a republished picture) replace the texture.
    auto other = std::make_shared<const std::string>(*bytes);
    EXPECT_NE(textures.Get("b.png", other).get(), fromBytes.get());

    LogCapture log;
    EXPECT_FALSE(textures.Get("broken.png", std::make_shared<const std::string>("not a png")));
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
    // The name of a picture from memory is not a path, so it need not stay inside the folder.
    EXPECT_TRUE(textures.Get("remote/bg/../x.png", bytes));
}

}  // namespace
}  // namespace engine
