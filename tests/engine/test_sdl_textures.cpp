// Tests of the texture cache: exact-size rasters for pictures that keep their size, snapped
// rasters while a size keeps changing, and opaque pictures marked for copying without blending.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/sdl/ArtLibrary.h"
#include "engine/platform/sdl/SvgRaster.h"
#include "engine/platform/sdl/TextureCache.h"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

// A software renderer on a plain surface and an art folder with a square and a round drawing.
class Textures : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tg_textures_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_ / "ui");
        std::ofstream(dir_ / "ui/square.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
               R"(<rect width="10" height="10" fill="#00ff00"/></svg>)";
        std::ofstream(dir_ / "ui/round.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
               R"(<circle cx="5" cy="5" r="5" fill="#00ff00"/></svg>)";
        target_.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(target_);
        renderer_ = SDL_CreateSoftwareRenderer(target_.get());
        ASSERT_TRUE(renderer_) << SDL_GetError();
        art_ = std::make_unique<ArtLibrary>(dir_);
        cache_ = std::make_unique<TextureCache>(renderer_, *art_);
    }
    void TearDown() override {
        cache_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        fs::remove_all(dir_);
    }
    static SDL_Point SizeOf(const ArtTexture& t) {
        SDL_Point p{0, 0};
        SDL_QueryTexture(t.texture, nullptr, nullptr, &p.x, &p.y);
        return p;
    }

    fs::path dir_;
    SurfacePtr target_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<ArtLibrary> art_;
    std::unique_ptr<TextureCache> cache_;
};

TEST_F(Textures, ASizeAskedForTwoFramesRunningGetsARasterOfExactlyThatSize) {
    ArtTexture first = cache_->GetForCopy("ui/square", 37, 23, 37, 23);
    ASSERT_TRUE(first.texture);
    EXPECT_FALSE(first.exact);  // a size seen once may be a piece growing in
    cache_->EndFrame();
    ArtTexture second = cache_->GetForCopy("ui/square", 37, 23, 37, 23);
    EXPECT_TRUE(second.exact);
    EXPECT_EQ(SizeOf(second).x, 37);  // stretched from 23 x 23 into the size asked for
    EXPECT_EQ(SizeOf(second).y, 23);
    cache_->EndFrame();
    EXPECT_EQ(cache_->GetForCopy("ui/square", 37, 23, 37, 23).texture, second.texture);
}

TEST_F(Textures, ASizeThatChangesEveryFrameKeepsToSnappedRasters) {
    for (int frame = 0; frame < 20; ++frame) {
        const int side = 20 + frame;
        ArtTexture t = cache_->GetForCopy("ui/square", side, side, side, side);
        EXPECT_FALSE(t.exact) << frame;
        cache_->EndFrame();
    }
    EXPECT_LE(cache_->size(), 5u);  // a handful of quarter-octave rasters, not twenty
}

TEST_F(Textures, PicturesThatCoverEveryPixelAreOpaqueAndRoundOnesAreNot) {
    EXPECT_TRUE(cache_->Get("ui/square", 16, 16).opaque);
    EXPECT_FALSE(cache_->Get("ui/round", 16, 16).opaque);
    ArtTexture missing = cache_->GetForCopy("ui/nothing", 16, 16, 16, 16);
    EXPECT_TRUE(missing.placeholder);
    EXPECT_EQ(cache_->missingKeys().count("ui/nothing"), 1u);
}

TEST(TurnSurface, MirrorsFirstThenTurnsAnticlockwiseAsSeen) {
    // Two pixels side by side: red on the left, blue on the right.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(s);
    auto* px = static_cast<Uint32*>(s->pixels);
    const Uint32 red = SDL_MapRGBA(s->format, 255, 0, 0, 255),
                 blue = SDL_MapRGBA(s->format, 0, 0, 255, 255);
    px[0] = red;
    px[1] = blue;
    auto pixel = [](const SurfacePtr& t, int x, int y) {
        return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(t->pixels) +
                                                y * t->pitch + x * 4);
    };
    struct Case {
        int turns;
        bool flipX;
        int w, h;
        Uint32 first, second;  // top-left pixel, then the other one
    };
    const Case cases[] = {
        {0, false, 2, 1, red, blue}, {1, false, 1, 2, blue, red},   // the right end goes up
        {2, false, 2, 1, blue, red}, {3, false, 1, 2, red, blue},   // ... or down
        {1, true, 1, 2, red, blue},  {-1, false, 1, 2, red, blue},  // mirrored, then turned
    };
    for (const Case& c : cases) {
        SurfacePtr t = TurnSurface(s.get(), c.turns, c.flipX, false);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->w, c.w) << c.turns << c.flipX;
        EXPECT_EQ(t->h, c.h) << c.turns << c.flipX;
        EXPECT_EQ(pixel(t, 0, 0), c.first) << c.turns << c.flipX;
        EXPECT_EQ(pixel(t, c.w - 1, c.h - 1), c.second) << c.turns << c.flipX;
    }
}

TEST_F(Textures, ATurnedCopyIsRasterisedTurnedAtItsTurnedSize) {
    CopyShape quarter{1, false, false};
    cache_->GetForCopy("ui/round", 20, 40, 40, 20, quarter);
    cache_->EndFrame();
    ArtTexture t = cache_->GetForCopy("ui/round", 20, 40, 40, 20, quarter);
    ASSERT_TRUE(t.exact);
    EXPECT_EQ(SizeOf(t).x, 20);
    EXPECT_EQ(SizeOf(t).y, 40);
    // The same size unturned is a raster of its own.
    cache_->GetForCopy("ui/round", 20, 40, 20, 40);
    cache_->EndFrame();
    EXPECT_NE(cache_->GetForCopy("ui/round", 20, 40, 20, 40).texture, t.texture);
}

}  // namespace
}  // namespace engine::sdl
