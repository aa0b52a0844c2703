// The animator: parameters, rules that run tweens, layers, and tweens that end exactly.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// Drives one Animator on a bare object through an Engine stepped by hand, and reads the results
// from the object's transform. SetUp makes the object and its animator; a test then adds rules and
// sets a parameter to start a tween, or plays one directly, and calls Frames to let time pass.
// Expected values are elapsed time over duration. Checks made before a call to Frames show what a
// setter does at once.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        part = GameObject::Create("part");
        animator = part->AddComponent<Animator>();
    }
    // The default step of 0.03 s does not divide the durations 0.1 and 1 evenly, so an exact end
    // value has to come from landing on the target, not from steps that happen to add up.
    void Frames(int n, double dt = 0.03) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }
    float ScaleX() const { return part->transform().localScale.x; }

    Engine engine;
    GameObject* part = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerRunsItsTweenOverTheDurationAndEndsExactly) {
    const Vector3 pressed{0.9f, 0.9f, 1};
    animator->OnTrigger("BounceDown", AnimatorTween::LocalScale(part->transform(), pressed, 0.1f));
    animator->SetTrigger("BounceDown");
    EXPECT_FALSE(animator->IsTriggerSet("BounceDown"));  // taken by its rule
    EXPECT_EQ(ScaleX(), 1);  // nothing moves in the frame the tween began
    Frames(1);
    EXPECT_NEAR(ScaleX(), 1 - 0.1f * 0.3f, 1e-5f);
    Frames(2);
    EXPECT_NEAR(ScaleX(), 1 - 0.1f * 0.9f, 1e-5f);
    // The fourth step brings the time to 0.12 s of 0.1 s. Without a stop at the end the scale
    // would overshoot to 0.88.
    Frames(1);
    EXPECT_EQ(part->transform().localScale, pressed);
    EXPECT_EQ(animator->playingCount(), 0);
    Frames(3);
    EXPECT_EQ(part->transform().localScale, pressed);
}

TEST_F(AnimatorTest, TweenStartsFromWhereTheTargetIsWhenItBegins) {
    animator->OnTrigger("Up", AnimatorTween::LocalPosition(part->transform(), {0, 100, 0}, 0.3f));
    // The target moves after the rule is made but before it fires. A start captured with the rule
    // would give 100 * 0.5 = 50 after five frames; one read when the tween begins gives 70.
    part->transform().localPosition = {0, 40, 0};
    animator->SetTrigger("Up");
    Frames(5);
    EXPECT_NEAR(part->transform().localPosition.y, 40 + 60 * 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, BoolAndIntegerRulesRunWhenTheValueChangesToTheirs) {
    int opened = 0, closed = 0, expandedLocked = 0;
    // A tween of zero length applies once inside the setter, so the counter shows how often a rule
    // ran without stepping a frame.
    auto count = [](int* n) { return AnimatorTween::Custom(0, [n](float) { ++*n; }); };
    animator->OnBool("ProfileDropDown", true, count(&opened));
    animator->OnBool("ProfileDropDown", false, count(&closed));
    animator->OnInteger("Expand", 1, count(&expandedLocked));

    animator->SetBool("ProfileDropDown", false);  // already false: no change
    EXPECT_EQ(closed, 0);
    animator->SetBool("ProfileDropDown", true);
    animator->SetBool("ProfileDropDown", true);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(animator->GetBool("ProfileDropDown"));
    animator->SetBool("ProfileDropDown", false);
    EXPECT_EQ(closed, 1);

    animator->SetInteger("Expand", 2);
    EXPECT_EQ(expandedLocked, 0);
    animator->SetInteger("Expand", 1);
    animator->SetInteger("Expand", 1);
    EXPECT_EQ(expandedLocked, 1);
    EXPECT_EQ(animator->GetInteger("Expand"), 1);
    EXPECT_EQ(animator->GetInteger("Unknown"), 0);
}

TEST_F(AnimatorTest, NewTweenOnABusyLayerReplacesTheRunningOneOtherLayersRunAlongside) {
    GameObject* imageObject = GameObject::Create("image");
    auto* image = imageObject->AddComponent<UIImage>();
    // Down and Up name no layer and so share one, while Fade gets its own.
    animator->OnTrigger("Down", AnimatorTween::LocalScale(part->transform(), {0.5f, 0.5f, 1}, 1));
    animator->OnTrigger("Up", AnimatorTween::LocalScale(part->transform(), {1, 1, 1}, 0.3f));
    animator->OnTrigger("Fade", AnimatorTween::GraphicColor(*image, Color::clear(), 0.3f), "tint");

    animator->SetTrigger("Down");
    animator->SetTrigger("Fade");
    Frames(5);  // 0.15 s of the 1 s shrink
    float shrunk = ScaleX();
    EXPECT_NEAR(shrunk, 1 - 0.5f * 0.15f, 1e-4f);
    animator->SetTrigger("Up");  // replaces the shrink, from where it had got to
    EXPECT_TRUE(animator->IsPlaying(""));
    EXPECT_TRUE(animator->IsPlaying("tint"));
    // Eleven steps make 0.33 s, enough for the 0.3 s growth. A shrink still running would be at
    // 0.48 s of its 1 s and hold the scale below 1.
    Frames(11);
    EXPECT_EQ(ScaleX(), 1);
    EXPECT_EQ(image->color, Color::clear());
    EXPECT_EQ(animator->playingCount(), 0);
}

TEST_F(AnimatorTest, DisabledAnimatorWaitsAndFiresPendingTriggersWhenEnabled) {
    animator->OnTrigger("Bounce", AnimatorTween::LocalScale(part->transform(), {2, 2, 2}, 0.06f));
    animator->SetEnabled(false);
    animator->SetTrigger("Bounce");
    Frames(5);
    EXPECT_TRUE(animator->IsTriggerSet("Bounce"));
    EXPECT_EQ(ScaleX(), 1);
    animator->SetEnabled(true);
    Frames(4);
    EXPECT_EQ(ScaleX(), 2);
    EXPECT_FALSE(animator->IsTriggerSet("Bounce"));

    animator->SetTrigger("NoRule");  // nobody takes it: it stays until reset
    Frames(2);
    EXPECT_TRUE(animator->IsTriggerSet("NoRule"));
    animator->ResetTrigger("NoRule");
    EXPECT_FALSE(animator->IsTriggerSet("NoRule"));
}

TEST_F(AnimatorTest, TweenOfADestroyedTargetIsHarmless) {
    GameObject* other = GameObject::Create("other");
    animator->OnTrigger("Go", AnimatorTween::LocalScale(other->transform(), {3, 3, 3}, 0.1f));
    animator->SetTrigger("Go");
    Destroy(other);
    Frames(10);
    EXPECT_EQ(animator->playingCount(), 0);
}

TEST_F(AnimatorTest, EaseShapesTheMiddleButTheEndIsExact) {
    AnimatorTween t = AnimatorTween::LocalScale(part->transform(), {3, 3, 3}, 0.3f);
    t.ease = [](float x) { return x * x; };
    animator->Play(t);
    // Half of the 0.3 s has passed and the ease turns 0.5 into 0.25, so the scale is 1.5 instead
    // of the linear 2.
    Frames(5);
    EXPECT_NEAR(ScaleX(), 1 + 2 * 0.25f, 1e-4f);
    Frames(6);
    EXPECT_EQ(ScaleX(), 3);
}

}  // namespace
