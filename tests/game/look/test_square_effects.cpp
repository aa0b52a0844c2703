// A square's own effects: glow fades and their overtaking rule, the end post, hint markers and
// their delay, the press bounce through the animator, the burst, the secret effect.
#include "engine/ui/Animator.h"
#include "tests/game/look/LookFixture.h"

using namespace engine;
using game_scene::kEffectChild;
using game_scene::kKeyEffectChild;
using testlook::LookTest;

namespace {

// Plays small text boards through the look fixture and checks what a square shows for its state:
// glows, end post signs, hint markers, press bounces, bursts and the secret effect. A test usually
// calls a SquareMechanics method or drives input, checks what must hold at once, then steps the
// clock and checks what the running fade or delay has done. Squares are addressed as (x, y) with y
// counted up from the last row of the board text. The tests in the Bounce class look at animator
// state instead of drawn objects.
class SquareEffects : public LookTest {};

constexpr float kFull = game_scene::kFullGlowAlpha;

TEST_F(SquareEffects, EndEffectTurnedOnTwiceFadesInOnceAndOffWhenOffDoesNothing) {
    Play({"S.k.E"});
    SquareMechanics& end = Sq(4, 0);
    // Drops what Play logged, so the log checks below see just the calls made here.
    Debug::ClearCaptured();
    end.TurnOffEndEffect();
    EXPECT_FALSE(Logged("Turn off End Effect"));
    // A baseline, since the square may already run routines; the second turn-on must add nothing
    // to it.
    const size_t routines = end.RunningRoutineCount();
    end.TurnOnEndEffect();
    end.TurnOnEndEffect();
    EXPECT_EQ(CountLogged("Turn on End Effect"), 1);
    EXPECT_EQ(end.RunningRoutineCount(), routines + 1) << "one fade-in";
    EXPECT_TRUE(Shown(4, 0, kEffectChild));
    EXPECT_EQ(GlowAlpha(4, 0, kEffectChild), 0.0f) << "the fade starts from nothing";
    Run("step 0.25");
    EXPECT_GT(GlowAlpha(4, 0, kEffectChild), 0.1f);
    EXPECT_LT(GlowAlpha(4, 0, kEffectChild), kFull);
    // 0.25 + 0.3 = 0.55 seconds in all, so the fade must end somewhere between the two checks.
    Run("step 0.3");
    EXPECT_FLOAT_EQ(GlowAlpha(4, 0, kEffectChild), kFull);
    end.TurnOffEndEffect();
    EXPECT_TRUE(Logged("Turn off End Effect"));
    // The flag falls as soon as the effect is turned off, while the glow stays until its fade has
    // run; the two must not be read as one state.
    EXPECT_FALSE(end.endEffectOn);
    Run("step 0.6");
    EXPECT_FALSE(Shown(4, 0, kEffectChild)) << "hidden once faded out";
    EXPECT_EQ(GlowAlpha(4, 0, kEffectChild), 0.0f);
}

TEST_F(SquareEffects, AFadeOutOvertakenByAFadeInDoesNotHideTheGlow) {
    Play({"S.k.E"});
    SquareMechanics& key = Sq(2, 0);
    key.TurnOnKeyEffect();
    Run("step 0.6");
    ASSERT_TRUE(Shown(2, 0, kKeyEffectChild));
    key.TurnOffKeyEffect();
    // Stops partway through the fade-out, so its last step, hiding the glow, is still to come when
    // the fade-in starts.
    Run("step 0.2");
    key.TurnOnKeyEffect();
    // Long enough for the overtaken fade-out to have reached its end too; if it still hid the glow
    // then, the next check would fail.
    Run("step 0.6");
    EXPECT_TRUE(Shown(2, 0, kKeyEffectChild));
    EXPECT_TRUE(key.keyEffectOn);
    EXPECT_FLOAT_EQ(key.keyMaterial1.color.a, kFull);
    // Both particle renderers carry their own material at the glow's alpha.
    for (auto* r : Child(2, 0, kKeyEffectChild)
                       .gameObject()
                       ->GetComponentsInChildren<ParticleSystemRenderer>(true))
        EXPECT_FLOAT_EQ(r->material.color.a, kFull) << r->name();
    // Left alone, the fade-out does hide it.
    key.TurnOffKeyEffect();
    Run("step 0.6");
    EXPECT_FALSE(Shown(2, 0, kKeyEffectChild));
}

TEST_F(SquareEffects, EveryStartEffectRestartsItsFadeFromNothing) {
    Play({"S...E"});
    SquareMechanics& start = Sq(0, 0);
    start.TurnOnStartEffect();
    Run("step 0.6");
    EXPECT_FLOAT_EQ(GlowAlpha(0, 0, kEffectChild), kFull);
    // Unlike the end effect, a second call is not ignored: the alpha drops from full to zero at
    // once and climbs again.
    start.TurnOnStartEffect();
    EXPECT_EQ(GlowAlpha(0, 0, kEffectChild), 0.0f) << "no flag: it fades in again";
    Run("step 0.6");
    EXPECT_FLOAT_EQ(GlowAlpha(0, 0, kEffectChild), kFull);
    Drag("0,0 1,0");
    Run("step 0.6");
    EXPECT_FALSE(Shown(0, 0, kEffectChild)) << "off once the road has left the start";
    Debug::ClearCaptured();
    // Square (1,0) is not a start. The call still writes its log line there, so the routine count
    // is what proves that no fade began.
    const size_t routines = Sq(1, 0).RunningRoutineCount();
    Sq(1, 0).TurnOnStartEffect();
    EXPECT_TRUE(Logged("Turn on Start Effect"));
    EXPECT_EQ(Sq(1, 0).RunningRoutineCount(), routines) << "only the start square fades";
}

TEST_F(SquareEffects, EndPostShowsTheEquippedThemesSigns) {
    Play({"S.k.E"});
    // Looks the square up anew at each call, so it also reads the right post after the second Play
    // below has built another board.
    auto post = [&] { return Sq(4, 0).endGraphic->GetComponent<SpriteRenderer>()->sprite.key; };
    EXPECT_EQ(post(), "themes/meadow/end_sign_empty") << "keys to collect";
    Sq(4, 0).ChangeEndpostToFully();
    EXPECT_EQ(post(), "themes/meadow/end_sign_full");
    // Switched after the board was built: the next sign must come from the theme active when the
    // post changes, not from the one it was built with.
    TM().UpdateActiveTheme(1);
    Sq(4, 0).ChangeEndpostToEmpty();
    EXPECT_EQ(post(), "themes/autumn/end_sign_empty");
    Play({"S...E"});
    EXPECT_EQ(post(), "themes/autumn/end_sign_full") << "no keys: full from the start";
}

// The red square (2,2) forbids (2,1) and (2,3); the water square (0,2) forbids (1,1) and (1,3).
const std::vector<std::string> kForbidden = {
    ".....",
    "w.r..",
    ".....",
    "S...E",
};

TEST_F(SquareEffects, CrossesGoOnlyOnForbiddenSquaresOnceEachAfterTheirDelay) {
    Play(kForbidden);
    // Square (3,0) touches neither the red square's column neighbours nor the water's diagonals,
    // so the request must leave even the flag unset.
    SquareMechanics& plain = Sq(3, 0);
    plain.ShowXIfBad();
    EXPECT_FALSE(plain.xShown);
    SquareMechanics& bad = Sq(2, 1);
    ASSERT_TRUE(bad.isBad);
    bad.ShowXIfBad();
    // The flag is set by the first call, before any cross exists, so a repeat during the delay
    // cannot queue a second one.
    bad.ShowXIfBad();
    EXPECT_TRUE(bad.xShown);
    Transform& holder = Child(2, 1, game_scene::kPieceChild);
    EXPECT_TRUE(Named(holder, "HintX").empty()) << "the cross waits for its delay";
    // Just past the delay; with both requests due by now, a count of one shows that the second was
    // dropped.
    Run("step 1.05");
    ASSERT_EQ(Named(holder, "HintX(Clone)").size(), 1u);
    EXPECT_EQ(Named(holder, "HintX(Clone)")[0]->GetComponent<SpriteRenderer>()->sortingOrder, -2);
    EXPECT_EQ(Named(Child(3, 0, game_scene::kPieceChild), "HintX").size(), 0u);
}

TEST_F(SquareEffects, FadingCrossesRepeatWithoutPilingUpAndLeaveNoFlag) {
    Play(kForbidden);
    SquareMechanics& bad = Sq(2, 1);
    bad.ShowXIfBadFade();
    // Nothing blocks this repeat, since the fading cross sets no flag. Both requests run, and the
    // single clone found later is what is left of them.
    bad.ShowXIfBadFade();
    Run("step 1.05");
    Transform& holder = Child(2, 1, game_scene::kPieceChild);
    EXPECT_EQ(Named(holder, "HintXFade(Clone)").size(), 1u)
        << "both came; the later replaced the first";
    EXPECT_FALSE(bad.xShown);
    // Outlasts the fade, after which the clone must be gone from the holder and not merely
    // transparent.
    Run("step 3");
    EXPECT_TRUE(Named(holder, "HintXFade(Clone)").empty()) << "faded and gone";
    bad.ShowXIfBadFade();
    Run("step 1.05");
    EXPECT_EQ(Named(holder, "HintXFade(Clone)").size(), 1u) << "and it may come again";
}

TEST_F(SquareEffects, TreesComeFromTheThemeAndDrawInTheirRow) {
    Play(kForbidden);
    // Forbidden by the water square at (0,2), one step diagonally up and to the left.
    SquareMechanics& bad = Sq(1, 1);
    ASSERT_TRUE(bad.isBad);
    bad.ShowTreeIfBad();
    bad.ShowTreeIfBad();
    Run("step 1.05");
    // The shorter name finds either tree variant, so the test does not depend on which one was
    // picked.
    auto trees = Named(Child(1, 1, game_scene::kPieceChild), "Tree");
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_TRUE(trees[0]->name == "Tree1(Clone)" || trees[0]->name == "Tree2(Clone)");
    GameObject* art = trees[0]->transform().Find("TreeArt")->gameObject();
    // The tree stands in row 1 and its art is drawn at -1, while the leaves below stay at 0.
    EXPECT_EQ(art->GetComponent<SpriteRenderer>()->sortingOrder, -1);
    EXPECT_NE(art->GetComponent<SpriteRenderer>()->sprite.key.find("themes/meadow/tree"),
              std::string::npos);
    auto* leaves = trees[0]->transform().Find("LeavesEffect")->gameObject();
    EXPECT_EQ(leaves->GetComponent<ParticleSystemRenderer>()->sortingOrder, 0)
        << "effects keep their own order";
    EXPECT_EQ(trees[0]->transform().position(), Sq(1, 1).transform().position());
}

// Diagonal water squares (0,3) and (1,2) forbid each other; nothing forbids (3,0).
const std::vector<std::string> kWater = {
    "w....",
    ".w...",
    ".....",
    "S..wE",
};

TEST_F(SquareEffects, MarkersOnWaterGoUnderTheWaterMarkerHolder) {
    Play(kWater);
    // Both water and forbidden, thanks to the water at (0,3); its cross hangs under the effect
    // child, where plain squares use the piece child.
    SquareMechanics& water = Sq(1, 2);
    ASSERT_TRUE(water.isBad && water.orangeSquare);
    water.ShowXIfBad();
    Run("step 1.05");
    EXPECT_EQ(Named(Child(1, 2, kEffectChild), "HintX(Clone)").size(), 1u);
    EXPECT_TRUE(Named(Child(1, 2, game_scene::kPieceChild), "HintX").empty());
}

class Bounce : public LookTest {
protected:
    Animator& Animated(int x, int y) {
        return *Child(x, y, game_scene::kBounceChild).gameObject()->GetComponent<Animator>();
    }
    // Either clip counts as a bounce, because squares differ in which they play: the end square
    // uses "display", water uses "piece".
    bool Bouncing(int x, int y) {
        return Animated(x, y).IsPlaying("display") || Animated(x, y).IsPlaying("piece");
    }
};

TEST_F(Bounce, PressBouncesTheSquaresThatShowSomethingWorthPressing) {
    Play(kForbidden);
    struct Case {
        int x, y;
        bool bounces;
        const char* what;
    };
    for (Case c : {Case{0, 0, true, "start"}, Case{4, 0, true, "end"}, Case{2, 2, true, "red"},
                   Case{0, 2, true, "water"}, Case{3, 0, false, "open"},
                   Case{2, 1, false, "forbidden, no marker"}}) {
        // Turned off first, so that finding it enabled after the press can be put down to the
        // press alone.
        Animated(c.x, c.y).SetEnabled(false);
        Run("down " + std::to_string(c.x) + " " + std::to_string(c.y));
        EXPECT_EQ(Bouncing(c.x, c.y), c.bounces) << c.what;
        EXPECT_EQ(Animated(c.x, c.y).enabled(), c.bounces) << c.what << ": the press enables it";
        Run("up");
        // Undone for the forbidden square above all, which is pressed again after the loop once
        // its cross is there.
        Animated(c.x, c.y).SetEnabled(true);
    }
    Sq(2, 1).ShowXIfBad();
    // The press must wait until the cross has appeared; the same square did not bounce without it.
    Run("step 1.05");
    Run("down 2 1");
    EXPECT_TRUE(Bouncing(2, 1)) << "forbidden with its cross";
    Run("up");
}

TEST_F(Bounce, ReleaseBouncesBackWithoutEnablingTheAnimatedPart) {
    Play(kForbidden);
    Run("down 0 0");
    // Disabled between press and release, so the trigger set by the release stays pending and can
    // be seen.
    Animated(0, 0).SetEnabled(false);
    Run("up");
    EXPECT_TRUE(Animated(0, 0).IsTriggerSet("BounceUp")) << "waits for the part to run again";
    EXPECT_FALSE(Animated(0, 0).enabled());
}

TEST_F(Bounce, ForbiddenWaterBouncesEveryAnimatedPartEvenHiddenOnes) {
    Play(kWater);
    ASSERT_TRUE(Sq(1, 2).isBad);
    ASSERT_FALSE(Sq(3, 0).isBad);
    // Both are water squares, but just (1,2) is forbidden, so the pair separates the two rules.
    for (auto [x, y] : {std::pair{1, 2}, std::pair{3, 0}}) {
        GameObject* hidden = GameObject::Create("Ripples", &Sq(x, y).transform());
        // An inactive object with a disabled animator is the hardest part to reach: the press must
        // find it on the forbidden square and leave it alone on the other.
        hidden->SetActive(false);
        auto* extra = hidden->AddComponent<Animator>();
        extra->SetEnabled(false);
        Run("down " + std::to_string(x) + " " + std::to_string(y));
        const bool forbidden = Sq(x, y).isBad;
        EXPECT_EQ(extra->enabled(), forbidden);
        EXPECT_EQ(extra->IsTriggerSet("BounceDown"), forbidden);
        EXPECT_TRUE(Animated(x, y).IsPlaying("piece")) << "the first part bounces either way";
        Run("up");
    }
}

TEST_F(Bounce, TakingAKeyPopsTheEndSquare) {
    Play({"S.k.E"});
    // Stops one square short of the key at (2,0), which shows that drawing road alone does not pop
    // the end square.
    Drag("0,0 1,0");
    EXPECT_FALSE(Animated(4, 0).IsPlaying("display"));
    Drag("1,0 2,0");
    EXPECT_TRUE(Animated(4, 0).IsPlaying("display"));
}

TEST_F(SquareEffects, BurstsOnGrassAndWaterLastOneSecondAndNotOnBlankGround) {
    Play({
        ".w...",
        "Sb..E",
    });
    auto bursts = [](const std::string& name) {
        int n = 0;
        // Burst clones are looked for among the scene's root objects; each comparison adds 0 or 1
        // to the count.
        for (auto& root : SceneManager::GetActiveScene().rootObjects()) n += root->name == name;
        return n;
    };
    Drag("0,0 0,1");
    EXPECT_EQ(bursts("GrassBurst(Clone)"), 1);
    Drag("0,1 1,1");
    EXPECT_EQ(bursts("WaterBurst(Clone)"), 1);
    // Tapping the start cuts the road back and bursts once more on grass, giving 1 + 1 + 1 = 3.
    // The drag onto the blank square adds none. The sum needs the first two bursts still alive, so
    // no step comes in between.
    Tap(0, 0);
    Drag("0,0 1,0");
    EXPECT_EQ(bursts("GrassBurst(Clone)") + bursts("WaterBurst(Clone)"), 3)
        << "the cut back to the start bursts; the blank square does not";
    Run("step 1.1");
    EXPECT_EQ(bursts("GrassBurst(Clone)") + bursts("WaterBurst(Clone)"), 0);
}

TEST_F(SquareEffects, SecretFoundShowsBothSecretEffects) {
    Play({"S.1.E"});
    EXPECT_FALSE(Shown(2, 0, kEffectChild));
    // Calls the effect directly, without finding the secret by play, so this covers what is shown
    // and not what sets it off.
    Sq(2, 0).PlaySecretFoundFX();
    EXPECT_TRUE(Shown(2, 0, kEffectChild));
    EXPECT_TRUE(Shown(2, 0, game_scene::kSecondSecretChild));
}

}  // namespace
