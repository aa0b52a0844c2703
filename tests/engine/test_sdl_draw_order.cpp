// Tests of what the world draws and in which order, and where a sprite's quad lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/DrawList.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"

namespace engine::sdl {
namespace {

class DrawOrder : public ::testing::Test {
protected:
    SpriteRenderer* Add(const std::string& name, const std::string& layer, int order) {
        GameObject* o = GameObject::Create(name);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Square("art/" + name);
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
    std::vector<std::string> Drawn() const {
        std::vector<std::string> names;
        for (const auto& d : CollectWorldDrawables())
            names.push_back(d.sprite ? d.sprite->gameObject()->name
                                     : d.particles->gameObject()->name);
        return names;
    }
    Engine engine_;
};

TEST_F(DrawOrder, SortsByLayerThenOrderThenCreation) {
    Add("road", "Board", -3);
    Add("sky", "Background", 50);
    Add("later_twin", "Board", 0);
    Add("fx", "Effects", -100);
    Add("twin", "Board", -1);
    Add("grass", "Board", -4);
    // "Board" comes after "Background" and before "Effects" in the layer table.
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"sky", "grass", "road", "twin", "later_twin", "fx"}));
}

TEST_F(DrawOrder, EqualLayerAndOrderDrawInCreationOrderWhateverTheTree) {
    GameObject* parent = GameObject::Create("parent");
    SpriteRenderer* first = Add("first", "Board", 0);
    SpriteRenderer* second = Add("second", "Board", 0);
    // Re-parenting the earlier one under a later object changes the walk, not the order.
    second->gameObject()->transform().SetParent(&parent->transform());
    first->gameObject()->transform().SetParent(&second->gameObject()->transform());
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(DrawOrder, LeavesOutWhatShowsNothing) {
    Add("shown", "Board", 0);
    Add("disabled", "Board", 0)->SetEnabled(false);
    Add("inactive", "Board", 0)->gameObject()->SetActive(false);
    Add("clear", "Board", 0)->color.a = 0;
    Add("no_key", "Board", 0)->sprite = Sprite{};
    GameObject* parent = GameObject::Create("hidden_parent");
    parent->SetActive(false);
    Add("under_hidden", "Board", 0)->gameObject()->transform().SetParent(&parent->transform());

    auto glowOn = [](const std::string& name, Color tint) {
        GameObject* o = GameObject::Create(name);
        auto* r = o->AddComponent<ParticleSystemRenderer>();
        r->material = {"effects/start_glow", tint};
        r->sortingLayerName = "Board";
        return o;
    };
    glowOn("glow", {1, 1, 1, 0.5f})->AddComponent<ParticleSystem>();
    glowOn("stopped", {1, 1, 1, 0.5f})->AddComponent<ParticleSystem>()->Stop();
    glowOn("faded", {1, 1, 1, 0})->AddComponent<ParticleSystem>();
    glowOn("bare_glow", {1, 1, 1, 1});  // no emitter: shown whenever it is on

    EXPECT_EQ(Drawn(), (std::vector<std::string>{"shown", "glow", "bare_glow"}));
}

TEST(SpriteQuad, ThePivotSitsOnThePositionAndScaleGrowsAroundIt) {
    Sprite s = Sprite::Square("k");  // 1 x 1 world unit, centred
    WorldQuad q = QuadFor(s, {3, 4, 0}, {1, 1, 1}, 0, false, false);
    EXPECT_FLOAT_EQ(q.x, 2.5f);
    EXPECT_FLOAT_EQ(q.y, 3.5f);
    EXPECT_FLOAT_EQ(q.width, 1);

    s.pivot = {0, 0};
    s.sizePixels = {200, 100};
    q = QuadFor(s, {3, 4, 0}, {0.5f, 2, 1}, 0, false, false);
    EXPECT_FLOAT_EQ(q.x, 3);
    EXPECT_FLOAT_EQ(q.y, 4);
    EXPECT_FLOAT_EQ(q.width, 1);   // 2 units at half scale
    EXPECT_FLOAT_EQ(q.height, 2);  // 1 unit at double scale
}

TEST(SpriteQuad, ANegativeScaleMirrorsAboutThePivotLikeAFlip) {
    Sprite s = Sprite::Square("k");
    s.pivot = {0, 0.5f};
    WorldQuad mirrored = QuadFor(s, {0, 0, 0}, {-1, 1, 1}, 0, false, false);
    EXPECT_TRUE(mirrored.flipX);
    EXPECT_FLOAT_EQ(mirrored.x, -1);  // hangs to the left of the pivot now
    EXPECT_FLOAT_EQ(mirrored.width, 1);
    WorldQuad both = QuadFor(s, {0, 0, 0}, {-1, 1, 1}, 0, true, false);
    EXPECT_FALSE(both.flipX);  // a flip of a mirrored sprite shows it the right way round
}

}  // namespace
}  // namespace engine::sdl
