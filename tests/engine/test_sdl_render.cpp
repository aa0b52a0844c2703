// Tests of whole frames drawn off screen: world sprites through the camera, the missing-art
// placeholder, letterboxed canvases with fills and masks, labels, and the frame read-back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/DrawList.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

Color32 Px(const Image& image, int x, int y) {
    return image.GetPixel(x, y);
}  // y from the bottom

bool Near(Color32 c, Color32 want, int tolerance = 6) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

class OffscreenFrame : public ::testing::Test {
protected:
    void SetUp() override {
        art_ = fs::temp_directory_path() /
               ("tg_render_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(art_ / "drawings");
        fs::create_directories(art_ / "palettes");
        std::ofstream(art_ / "palettes/meadow.palette") << "solid = #ff0000\n";
        std::ofstream(art_ / "drawings/solid.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
               R"(<rect width="10" height="10" fill="{{solid}}"/></svg>)";
        // A post whose drawing reaches one whole square above its sprite's rectangle.
        std::ofstream(art_ / "drawings/tall.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" viewBox="0 -10 10 20" data-frame="0 0 10 10">)"
               R"(<rect y="-10" width="10" height="20" fill="#0000ff"/></svg>)";
        Debug::ClearCaptured();
        PlatformOptions options;
        options.width = 200;
        options.height = 400;
        options.offscreen = true;
        options.artDir = art_;
        std::string error;
        ASSERT_TRUE(platform_.Open(options, &error)) << error;
        camera_ = GameObject::Create("Main Camera");
        camera_->tag = "MainCamera";
        auto* cam = camera_->AddComponent<Camera>();
        cam->orthographicSize = 2;  // 400 px for 4 units: 100 px a unit
        cam->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override { fs::remove_all(art_); }

    SpriteRenderer* Piece(const std::string& key, Vector3 at, int order = 0) {
        GameObject* o = GameObject::Create(key);
        o->transform().localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Square(key);
        r->sortingOrder = order;
        return r;
    }

    fs::path art_;
    Engine engine_;
    SdlPlatform platform_{engine_};
    GameObject* camera_ = nullptr;
};

TEST_F(OffscreenFrame, TheEngineLearnsTheTargetSizeAndTheFrameReadsBackBottomUp) {
    EXPECT_EQ(engine_.screenWidth(), 200);
    EXPECT_EQ(engine_.screenHeight(), 400);
    Piece("themes/meadow/solid", {0, 1.5f, 0});  // the top quarter's middle square
    Image shot = platform_.CaptureNow();
    ASSERT_EQ(shot.width(), 200);
    ASSERT_EQ(shot.height(), 400);
    EXPECT_TRUE(Near(Px(shot, 100, 350), {255, 0, 0, 255}));  // near the top of the image
    EXPECT_TRUE(Near(Px(shot, 100, 50), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(shot, 20, 350), {0, 0, 0, 255}));  // a square is 100 px wide
}

TEST_F(OffscreenFrame, HigherOrdersDrawOverLowerOnesAndTheRenderHookTakesTheShot) {
    Piece("themes/meadow/tall", {0, 0, 0}, 1);
    Piece("themes/meadow/solid", {0, 0, 0}, 0);
    platform_.CaptureNextFrame();
    engine_.RunFrame(1.0 / 60);
    auto shot = platform_.TakeCapture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(Px(*shot, 100, 200), {0, 0, 255, 255}));  // the tall post on top
    // Its bleed reaches a square above the sprite's own rectangle, which ends at y = 250.
    EXPECT_TRUE(Near(Px(*shot, 100, 320), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Px(*shot, 100, 370), {0, 0, 0, 255}));
    EXPECT_FALSE(platform_.TakeCapture());  // taken once
}

TEST_F(OffscreenFrame, MissingArtDrawsThePlaceholderAndIsLoggedOncePerKey) {
    Piece("themes/meadow/nothing", {-0.5f, 0, 0});
    Piece("themes/meadow/nothing", {0.5f, 0, 0});
    platform_.CaptureNow();
    Image shot = platform_.CaptureNow();
    int lines = 0;
    for (const auto& e : Debug::Captured())
        lines += e.text.find("Art: no drawing for 'themes/meadow/nothing'") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // The placeholder's frame is yellow and its checks magenta.
    bool magenta = false, yellow = false;
    for (int x = 0; x < 200; ++x) {
        magenta = magenta || Near(Px(shot, x, 215), {255, 0, 255, 255}, 2);
        yellow = yellow || Near(Px(shot, x, 215), {255, 230, 0, 255}, 2);
    }
    EXPECT_TRUE(magenta);
    EXPECT_TRUE(yellow);
}

TEST_F(OffscreenFrame, ARotatedSpriteTurnsAboutItsPivot) {
    SpriteRenderer* r = Piece("themes/meadow/tall", {0, 0, 0});
    r->transform().localEulerAngles = {0, 0, -90};  // clockwise: the top now points right
    // The first frame turns the picture as it copies it; later ones copy a raster turned once.
    for (int frame = 0; frame < 3; ++frame) {
        Image shot = platform_.CaptureNow();
        EXPECT_TRUE(Near(Px(shot, 170, 200), {0, 0, 255, 255})) << frame;  // the bleed, right
        EXPECT_TRUE(Near(Px(shot, 100, 320), {0, 0, 0, 255})) << frame;
        EXPECT_TRUE(Near(Px(shot, 30, 200), {0, 0, 0, 255})) << frame;
    }
}

TEST_F(OffscreenFrame, AStillWorldIsDrawnFromItsSavedPictureAndChangesStillShow) {
    // A field of small squares, more than is worth saving, and one piece that keeps moving.
    std::vector<SpriteRenderer*> field;
    for (int i = 0; i < 100; ++i) {
        SpriteRenderer* r =
            Piece("themes/meadow/solid", {-0.9f + 0.2f * (i % 10), -1.9f + 0.2f * (i / 10), 0});
        r->transform().localScale = {0.1f, 0.1f, 1};
        field.push_back(r);
    }
    SpriteRenderer* mover = Piece("themes/meadow/tall", {0, 1.5f, 0}, 1);
    mover->transform().localScale = {0.2f, 0.2f, 1};
    Image first = platform_.CaptureNow();
    for (int frame = 0; frame < 4; ++frame) {
        mover->transform().localPosition.x = -0.8f + 0.4f * static_cast<float>(frame);
        Image shot = platform_.CaptureNow();
        for (int y = 0; y < 200; ++y)  // the field below is the same in every frame
            for (int x = 0; x < 200; x += 7)
                ASSERT_EQ(Px(shot, x, y), Px(first, x, y)) << frame << " " << x << "," << y;
        const int at = static_cast<int>(100 + 100 * mover->transform().localPosition.x);
        EXPECT_TRUE(Near(Px(shot, at, 350), {0, 0, 255, 255})) << frame;
        if (frame >= 2) {
            EXPECT_EQ(platform_.renderer()->worldCopiesSaved(), 100u) << frame;
        }
    }
    // A square of the field that moves is seen at once, where it went and where it left.
    field[55]->transform().localPosition = {0, 1, 0};
    Image moved = platform_.CaptureNow();
    EXPECT_TRUE(Near(Px(moved, 100, 300), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(first, 100, 300), {0, 0, 0, 255}));
    const int x55 = static_cast<int>(100 + 100 * (-0.9f + 0.2f * 5)),
              y55 = static_cast<int>(200 + 100 * (-1.9f + 0.2f * 5));
    EXPECT_TRUE(Near(Px(first, x55, y55), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(moved, x55, y55), {0, 0, 0, 255}));
}

class OffscreenCanvas : public OffscreenFrame {
protected:
    // An image covering `r` of the 1080 x 1920 reference canvas.
    UIImage* Box(Rect r, Color c, GameObject* parent = nullptr) {
        GameObject* o =
            GameObject::Create("box", parent ? &parent->transform() : &canvas_->transform());
        RectTransform* rt = RectTransform::Of(*o);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(r.size());
        rt->SetAnchoredPosition(r.min());
        auto* image = o->AddComponent<UIImage>();
        image->color = c;
        image->raycastTarget = false;
        return image;
    }
    void SetUp() override {
        OffscreenFrame::SetUp();
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(OffscreenCanvas, TheReferenceScreenIsFittedAndLetterboxed) {
    // 200 x 400 is taller than 9:16: the canvas fits the width (scale 200/1080) and is centred.
    Box({0, 0, 1080, 1920}, {0, 1, 0, 1});
    Image shot = platform_.CaptureNow();
    const float scale = 200.0f / 1080;
    const int margin = static_cast<int>((400 - 1920 * scale) / 2);  // about 22 px top and bottom
    EXPECT_TRUE(Near(Px(shot, 100, 200), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Px(shot, 100, margin + 2), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Px(shot, 100, margin - 3), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(shot, 100, 400 - margin + 2), {0, 0, 0, 255}));
}

TEST_F(OffscreenCanvas, AHorizontalFillShowsOnlyItsShareAndAMaskClipsItsChildren) {
    UIImage* bar = Box({0, 960, 1080, 480}, {1, 1, 1, 1});
    bar->type = UIImage::Type::Filled;
    bar->fillMethod = UIImage::FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    UIImage* window = Box({0, 0, 540, 480}, {0, 0, 1, 1});
    window->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    Box({0, 0, 1080, 480}, {1, 0, 0, 1}, window->gameObject());  // twice as wide as its mask
    Image shot = platform_.CaptureNow();
    const int y0 = 22;  // the letterbox margin
    EXPECT_TRUE(Near(Px(shot, 50, y0 + 220), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Px(shot, 150, y0 + 220), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(shot, 50, y0 + 40), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(shot, 150, y0 + 40), {0, 0, 0, 255}));  // clipped by the mask
}

TEST_F(OffscreenCanvas, ARadialFillCoversItsShareOfTheTurn) {
    UIImage* dial = Box({0, 0, 1080, 1080}, {1, 1, 1, 1});
    dial->sprite = Sprite::Square("themes/meadow/solid");
    dial->type = UIImage::Type::Filled;
    dial->fillMethod = UIImage::FillMethod::Radial360;
    dial->fillOrigin = 2;  // from the top
    dial->fillClockwise = true;
    dial->SetFillAmount(0.25f);  // the top-right quarter
    Image shot = platform_.CaptureNow();
    // The dial spans x 0..200 and y 22..222 (bottom-up); its centre is (100, 122).
    EXPECT_TRUE(Near(Px(shot, 160, 180), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(shot, 40, 180), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(shot, 160, 60), {0, 0, 0, 255}));
}

TEST_F(OffscreenCanvas, ATurnedPictureTurnsAboutItsPivot) {
    // A bar twice as wide as it is tall, centred on the screen, turned a quarter turn.
    GameObject* o = GameObject::Create("wheel", &canvas_->transform());
    RectTransform* rt = RectTransform::Of(*o);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({540, 270});
    rt->SetAnchoredPosition({0, 0});
    auto* image = o->AddComponent<UIImage>();
    image->sprite = Sprite::Square("themes/meadow/solid");
    image->raycastTarget = false;
    Image flat = platform_.CaptureNow();
    // 540 x 270 reference pixels are 100 x 50 on screen, around the centre (100, 200).
    EXPECT_TRUE(Near(Px(flat, 140, 200), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(flat, 100, 240), {0, 0, 0, 255}));
    o->transform().localEulerAngles.z = 90;
    Image turned = platform_.CaptureNow();
    EXPECT_TRUE(Near(Px(turned, 140, 200), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(turned, 100, 240), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(turned, 100, 160), {255, 0, 0, 255}));
}

TEST_F(OffscreenCanvas, AStillTurnedPictureIsCopiedFromItsKeptTurnWithTheSamePixels) {
    // Half see-through glass with an opaque bar: the turned pixels carry their own alpha.
    std::ofstream(art_ / "drawings/glass.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
           R"(<rect width="10" height="10" fill="#40ff80" fill-opacity="0.45"/>)"
           R"(<rect x="2" y="4" width="6" height="2" fill="#ff2000"/></svg>)";
    Box({0, 0, 1080, 1920}, {0.2f, 0.6f, 0.9f, 1});  // something to blend over
    GameObject* o = GameObject::Create("wheel", &canvas_->transform());
    RectTransform* rt = RectTransform::Of(*o);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.3f, 0.6f});
    rt->SetSizeDelta({700, 410});
    rt->SetAnchoredPosition({13, -7});
    auto* image = o->AddComponent<UIImage>();
    image->sprite = Sprite::Square("themes/meadow/glass");
    image->color = {1, 0.8f, 0.5f, 0.6f};  // tinted and see-through: the copy blends
    image->raycastTarget = false;
    o->transform().localEulerAngles.z = 33;
    const SdlRenderer& renderer = *platform_.renderer();

    const Image turned = platform_.CaptureNow();
    EXPECT_EQ(renderer.turnedCopiesKept(), 0u) << "the first frame turns it";
    for (int frame = 0; frame < 3; ++frame) {
        const Image kept = platform_.CaptureNow();
        EXPECT_EQ(renderer.turnedCopiesKept(), 1u) << frame;
        EXPECT_EQ(kept.rgba(), turned.rgba()) << frame;
    }
    // A turning picture is turned every frame, and shows its new angle.
    for (float angle : {34.0f, 35.0f}) {
        o->transform().localEulerAngles.z = angle;
        const Image moved = platform_.CaptureNow();
        EXPECT_EQ(renderer.turnedCopiesKept(), 0u) << angle;
        EXPECT_NE(moved.rgba(), turned.rgba()) << angle;
    }
    // A new tint on a kept turn is the tint a turn would give.
    image->color = {0.4f, 1, 1, 0.9f};
    const Image retinted = platform_.CaptureNow();
    EXPECT_EQ(renderer.turnedCopiesKept(), 1u);
    o->transform().localEulerAngles.z = 36;
    platform_.CaptureNow();
    o->transform().localEulerAngles.z = 35;
    EXPECT_EQ(platform_.CaptureNow().rgba(), retinted.rgba());
    EXPECT_EQ(renderer.turnedCopiesKept(), 0u);
}

TEST_F(OffscreenCanvas, ASlicedPictureKeepsItsBordersWhenStretched) {
    // A red frame 20 units wide around a blue middle, its frame kept when stretched.
    fs::create_directories(art_ / "ui");
    std::ofstream(art_ / "ui/frame.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100" data-slice="20 20 20 20">)"
           R"(<rect width="100" height="100" fill="#ff0000"/><rect x="20" y="20" width="60" height="60" fill="#0000ff"/></svg>)";
    UIImage* panel = Box({0, 0, 1080, 540}, {1, 1, 1, 1});
    panel->sprite = Sprite::Square("ui/frame");
    // The first frame copies the drawing in nine parts; later ones one raster of the whole size.
    for (int frame = 0; frame < 3; ++frame) {
        Image shot = platform_.CaptureNow();
        // 1080 x 540 reference pixels are 200 x 100 on screen from y 22; 20 units are 3.7 px.
        EXPECT_TRUE(Near(Px(shot, 1, 70), {255, 0, 0, 255})) << frame;
        EXPECT_TRUE(Near(Px(shot, 12, 70), {0, 0, 255, 255})) << frame;    // stretched: red
        EXPECT_TRUE(Near(Px(shot, 100, 120), {255, 0, 0, 255})) << frame;  // the top border
        EXPECT_TRUE(Near(Px(shot, 100, 110), {0, 0, 255, 255})) << frame;
        EXPECT_TRUE(Near(Px(shot, 198, 70), {255, 0, 0, 255})) << frame;
    }
}

TEST_F(OffscreenCanvas, ATintIsTheSameWhetherTheCopyTintsOrTheRasterHoldsIt) {
    UIImage* image = Box({0, 0, 1080, 960}, {0.5f, 1, 1, 0.5f});
    image->sprite = Sprite::Square("themes/meadow/solid");
    // The first frame tints as it copies; from the second the raster has the tint in it.
    for (int frame = 0; frame < 3; ++frame) {
        Image shot = platform_.CaptureNow();
        EXPECT_TRUE(Near(Px(shot, 100, 100), {64, 0, 0, 255}, 3)) << frame;  // half red, half seen
    }
}

TEST_F(OffscreenCanvas, TheBackgroundShowsWhereverTheFirstPictureDoesNotPaintAllOverIt) {
    // Each frame differs from the one before where the background would show, so that a clear
    // left out wrongly leaves the last frame's pixels there.
    camera_->GetComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
    UIImage* back = Box({-100, -300, 1280, 2520}, {1, 1, 1, 1});  // over the letterbox too
    back->sprite = Sprite::Square("themes/meadow/solid");
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};

    Image shot = platform_.CaptureNow();
    EXPECT_TRUE(platform_.renderer()->clearLeftOut());
    EXPECT_TRUE(Near(Px(shot, 100, 200), red));
    EXPECT_TRUE(Near(Px(shot, 100, 5), red));

    back->color.a = 0.5f;  // seen through: blended over the background, not over the last frame
    shot = platform_.CaptureNow();
    EXPECT_FALSE(platform_.renderer()->clearLeftOut());
    EXPECT_TRUE(Near(Px(shot, 100, 200), {128, 0, 128, 255}));

    back->color.a = 1;
    RectTransform::Of(*back->gameObject())->SetSizeDelta({1280, 1000});  // the lower part only
    shot = platform_.CaptureNow();
    EXPECT_FALSE(platform_.renderer()->clearLeftOut());
    EXPECT_TRUE(Near(Px(shot, 100, 100), red));
    EXPECT_TRUE(Near(Px(shot, 100, 300), blue));

    RectTransform::Of(*back->gameObject())->SetSizeDelta({1280, 2520});
    EXPECT_TRUE(Near(Px(platform_.CaptureNow(), 100, 300), red));
    UIImage* window = Box({0, 0, 1080, 960}, {1, 1, 1, 1});  // a mask over the lower half
    window->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    back->transform().SetParent(&window->transform());
    shot = platform_.CaptureNow();
    EXPECT_FALSE(platform_.renderer()->clearLeftOut());
    EXPECT_TRUE(Near(Px(shot, 100, 100), red));
    EXPECT_TRUE(Near(Px(shot, 100, 300), blue));
}

TEST_F(OffscreenCanvas, SeeThroughFillsBlendAlikeLargeOrSmall) {
    Box({0, 0, 1080, 1920}, {1, 1, 1, 1});
    Box({0, 0, 1080, 960}, {0, 0, 0, 0.5f});    // a dimmer over the lower half
    Box({540, 1400, 20, 20}, {0, 0, 0, 0.5f});  // a few pixels, above it
    Image shot = platform_.CaptureNow();
    EXPECT_TRUE(Near(Px(shot, 50, 100), {128, 128, 128, 255}, 3));
    EXPECT_TRUE(Near(Px(shot, 50, 300), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Px(shot, 101, 22 + 261), {128, 128, 128, 255}, 3));
}

TEST_F(OffscreenCanvas, AGlowUnderACanvasShowsOverItsRectangleAndNotInTheWorld) {
    GameObject* o = GameObject::Create("sparkle", &canvas_->transform());
    RectTransform* rt = RectTransform::Of(*o);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({540, 960});
    rt->SetAnchoredPosition({0, 0});
    o->AddComponent<ParticleSystemRenderer>()->material =
        Material{"themes/meadow/solid", {1, 1, 1, 1}};
    std::vector<const ParticleSystemRenderer*> glows;
    EXPECT_TRUE(CollectWorldDrawables(&glows).empty());
    EXPECT_EQ(glows.size(), 1u);
    Image shot = platform_.CaptureNow();
    // The lower-left quarter of the canvas, which starts 22 px up: about 100 x 178 px.
    EXPECT_TRUE(Near(Px(shot, 50, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(shot, 150, 300), {0, 0, 0, 255}));
}

TEST_F(OffscreenCanvas, ALabelWhoseTextOrBoxChangesIsLaidOutAgain) {
    GameObject* o = GameObject::Create("label", &canvas_->transform());
    RectTransform* rt = RectTransform::Of(*o);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* label = o->AddComponent<Text>();
    label->text = "Tollgrove";
    label->fontSize = 150;
    label->alignment = TextAnchor::MiddleLeft;
    label->color = {1, 1, 0, 1};
    label->raycastTarget = false;
    auto inked = [&](int fromX) {
        Image shot = platform_.CaptureNow();
        int n = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = fromX; x < 200; ++x) n += Px(shot, x, y).r > 200;
        return n;
    };
    const int word = inked(0);
    ASSERT_GT(word, 30);
    label->text = "I";
    EXPECT_LT(inked(0), word / 3);
    label->text = "Tollgrove";
    EXPECT_EQ(inked(0), word);
    label->alignment = TextAnchor::MiddleRight;  // the same text, placed again
    EXPECT_GT(inked(100), inked(0) / 2);
}

TEST_F(OffscreenCanvas, ALabelDrawsItsTextInItsColour) {
    GameObject* o = GameObject::Create("label", &canvas_->transform());
    RectTransform* rt = RectTransform::Of(*o);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* label = o->AddComponent<Text>();
    label->text = "<color=#00ff00>Tollgrove</color> road";
    label->fontSize = 200;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = {1, 1, 0, 1};
    label->raycastTarget = false;
    Image shot = platform_.CaptureNow();
    int green = 0, yellow = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 200; ++x) {
            Color32 c = Px(shot, x, y);
            green += c.g > 200 && c.r < 60;
            yellow += c.g > 200 && c.r > 200 && c.b < 60;
        }
    EXPECT_GT(green, 30) << "the tagged word";
    EXPECT_GT(yellow, 15) << "the rest in the label's colour";
}

}  // namespace
}  // namespace engine::sdl
