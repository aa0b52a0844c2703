// Canvas scaling, rectangle layout through parents, filled images and rich-text markup.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    RectTransform* Child(GameObject* parent, const std::string& name = "child") {
        return RectTransform::Of(*GameObject::Create(name, &parent->transform()));
    }
    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

struct ScreenCase {
    int width, height;
    float scale;
    Vector2 offset;
};

TEST_F(UiLayoutTest, CanvasKeepsTheWholeReferenceAreaOnScreenAndCentresIt) {
    const ScreenCase cases[] = {
        {1080, 1920, 1.0f, {0, 0}},
        {540, 960, 0.5f, {0, 0}},             // the desktop window: same aspect, half size
        {1920, 1080, 0.5625f, {656.25f, 0}},  // wider: matches the height, margins left and right
        {1080, 2400, 1.0f, {0, 240}},         // taller: matches the width, margins top and bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine.SetScreenSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        EXPECT_NEAR(canvas->letterboxOffset().x, c.offset.x, 1e-3f);
        EXPECT_NEAR(canvas->letterboxOffset().y, c.offset.y, 1e-3f);
        // The reference area's corners land on the screen where the scale and offset say.
        Vector2 top = canvas->CanvasToScreen({1080, 1920});
        EXPECT_NEAR(top.x, c.offset.x + 1080 * c.scale, 1e-2f);
        EXPECT_NEAR(top.y, c.offset.y + 1920 * c.scale, 1e-2f);
        Vector2 back = canvas->ScreenToCanvas(canvas->CanvasToScreen({300, 1200}));
        EXPECT_NEAR(back.x, 300, 1e-2f);
        EXPECT_NEAR(back.y, 1200, 1e-2f);
    }
}

TEST_F(UiLayoutTest, WorldRectFollowsAnchorsPivotsAndScalesOfEveryParent) {
    ExpectRect(RectTransform::Of(*canvasObject)->WorldRect(), 0, 0, 1080, 1920);

    // A panel stretched over the canvas with a 40-pixel margin.
    RectTransform* panel = Child(canvasObject, "panel");
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({-80, -80});
    ExpectRect(panel->WorldRect(), 40, 40, 1000, 1840);

    // A 200 x 100 button anchored to the panel's top-right corner, pivot at its own top-right.
    RectTransform* button = Child(panel->gameObject(), "button");
    button->SetAnchors({1, 1}, {1, 1});
    button->SetPivot({1, 1});
    button->SetSizeDelta({200, 100});
    button->SetAnchoredPosition({-10, -20});
    ExpectRect(button->WorldRect(), 830, 1760, 200, 100);

    // Scaling the panel by 0.5 about its pivot (its centre) shrinks everything in it.
    panel->transform().localScale = {0.5f, 0.5f, 1};
    ExpectRect(panel->WorldRect(), 290, 500, 500, 920);
    ExpectRect(button->WorldRect(), 685, 1360, 100, 50);
    EXPECT_FLOAT_EQ(button->canvasScale().x, 0.5f);
    Vector2 local = button->CanvasToLocal({685, 1360});
    EXPECT_NEAR(local.x, -200, 1e-3f);  // the bottom-left corner, pivot at the top-right
    EXPECT_NEAR(local.y, -100, 1e-3f);
}

TEST_F(UiLayoutTest, TransformPositionOfUiObjectsReadsInReferencePixels) {
    RectTransform* box = Child(canvasObject);
    box->SetAnchors({0, 0}, {0, 0});
    box->SetAnchoredPosition({100, 300});
    Vector3 p = box->transform().position();
    EXPECT_NEAR(p.x, 100, 1e-3f);
    EXPECT_NEAR(p.y, 300, 1e-3f);
    // Moving the object's transform moves its rectangle: both describe the same place.
    box->transform().localPosition.y += 50;
    EXPECT_NEAR(box->anchoredPosition().y, 350, 1e-3f);
    EXPECT_NEAR(box->WorldRect().center().y, 350, 1e-3f);
}

TEST_F(UiLayoutTest, ResizingAParentKeepsChildrenOnTheirAnchors) {
    RectTransform* panel = Child(canvasObject, "panel");
    panel->SetSizeDelta({400, 400});
    RectTransform* corner = Child(panel->gameObject(), "corner");
    corner->SetAnchors({0, 1}, {0, 1});
    corner->SetPivot({0, 1});
    corner->SetSizeDelta({50, 50});
    corner->SetAnchoredPosition({10, -10});
    RectTransform* fill = Child(panel->gameObject(), "fill");
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});

    panel->SetSizeDelta({600, 200});
    // The panel is centred on the canvas at (540, 960).
    ExpectRect(panel->WorldRect(), 240, 860, 600, 200);
    EXPECT_NEAR(corner->anchoredPosition().x, 10, 1e-3f);
    ExpectRect(corner->WorldRect(), 250, 1000, 50, 50);
    ExpectRect(fill->WorldRect(), 240, 860, 600, 200);

    panel->SetPivot({0, 0});  // the pivot stays put, so the rectangle moves
    ExpectRect(panel->WorldRect(), 540, 960, 600, 200);
    ExpectRect(corner->WorldRect(), 550, 1100, 50, 50);
}

TEST_F(UiLayoutTest, FilledImageKeepsFillAmountWithinZeroAndOne) {
    auto* image = Child(canvasObject)->gameObject()->AddComponent<UIImage>();
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f},
        {-0.5f, 0.0f},
        {1.5f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (auto [given, kept] : cases) {
        image->SetFillAmount(given);
        EXPECT_EQ(image->fillAmount(), kept) << "given " << given;
    }
}

TEST_F(UiLayoutTest, FilledImageShowsThePartItsMethodAndOriginSay) {
    RectTransform* rt = Child(canvasObject);
    rt->SetSizeDelta({200, 100});  // centred: (440, 910) to (640, 1010)
    auto* image = rt->gameObject()->AddComponent<UIImage>();
    image->SetFillAmount(0.25f);
    ExpectRect(image->FilledRect(), 440, 910, 200, 100);  // a simple image shows all of it
    image->type = UIImage::Type::Filled;
    ExpectRect(image->FilledRect(), 440, 910, 50, 100);
    image->fillOrigin = 1;
    ExpectRect(image->FilledRect(), 590, 910, 50, 100);
    image->fillMethod = UIImage::FillMethod::Vertical;
    ExpectRect(image->FilledRect(), 440, 985, 200, 25);
}

TEST_F(UiLayoutTest, PreservedAspectFitsTheSpriteInsideTheRectangle) {
    RectTransform* rt = Child(canvasObject);
    rt->SetSizeDelta({200, 100});
    auto* image = rt->gameObject()->AddComponent<UIImage>();
    image->sprite = Sprite{"coin", {50, 50}, {0.5f, 0.5f}, 100};
    image->preserveAspect = true;
    ExpectRect(image->DrawRect(), 490, 910, 100, 100);
}

TEST(RichText, TagsAreStrippedAndOtherBracketsKept) {
    const std::pair<const char*, const char*> cases[] = {
        {"<b>Next</b> level", "Next level"},
        {"<color=#FFD700>25</color> coins", "25 coins"},
        {"<color=#ff000080>x</color>", "x"},
        {"<color=red><size=60>Big</size></color>", "Big"},
        {"<i>a</i><material=glow>b</material>", "ab"},
        {"3 < 4 and 5 > 2", "3 < 4 and 5 > 2"},
        {"<3 <unknown>tag</unknown>", "<3 <unknown>tag</unknown>"},
        {"<color=nonsense>x</color>", "<color=nonsense>x"},  // a bad value is not a tag
        {"<size=big>x", "<size=big>x"},
        {"<b", "<b"},
        {"", ""},
    };
    for (auto [markup, plain] : cases) EXPECT_EQ(Text::StripRichText(markup), plain) << markup;
}

TEST_F(UiLayoutTest, RichTextRunsCarryTheirStyleAndJoinToThePlainText) {
    auto* label = Child(canvasObject)->gameObject()->AddComponent<Text>();
    label->color = {1, 1, 1, 0.5f};
    label->fontSize = 40;
    label->text = "Win <b>25 <color=#FF0000>coins</color></b><size=20>!</size>";
    std::vector<TextRun> runs = label->Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (TextRun{"Win ", {1, 1, 1, 0.5f}, 40, false, false}));
    EXPECT_EQ(runs[1], (TextRun{"25 ", {1, 1, 1, 0.5f}, 40, true, false}));
    // The tag's colour keeps the label's alpha, so that fading the label fades all of it.
    EXPECT_EQ(runs[2], (TextRun{"coins", {1, 0, 0, 0.5f}, 40, true, false}));
    EXPECT_EQ(runs[3], (TextRun{"!", {1, 1, 1, 0.5f}, 20, false, false}));
    std::string joined;
    for (const auto& r : runs) joined += r.text;
    EXPECT_EQ(joined, label->RichTextPlain());

    label->richText = false;
    EXPECT_EQ(label->RichTextPlain(), label->text);
    ASSERT_EQ(label->Runs().size(), 1u);
}

}  // namespace
