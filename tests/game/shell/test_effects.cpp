// The small interface effects: blinking labels, bobbing hands, the slideshow, drifting leaves,
// the sway and spin, the fade-out label and the button that tints its companions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/common/AnimatorOff.h"
#include "game/common/BlinkingText.h"
#include "game/common/FadeOutAfterHold.h"
#include "game/common/HandBobble.h"
#include "game/common/HandBobble3.h"
#include "game/common/LeafMovement.h"
#include "game/common/LoopingImages.h"
#include "game/common/MultiImageButton.h"
#include "game/common/PetalBounce.h"
#include "game/menus/HandBobble4.h"
#include "game/profile/GameDataControl.h"
#include "game/scenes/ShellInterface.h"
#include "tests/game/shell/ShellFixture.h"

using namespace engine;
using shelltest::ShellTest;

namespace {

// Each test hands Scene a builder that creates the objects under test and passes pointers to them
// out through captured locals. It then steps time at 60 frames a second and compares positions,
// angles or alphas, exactly where a movement must end on its target and with about a frame's
// tolerance midway. Frames is made public so that the free helper RunBlinks can step the scene
// too.
class Effects : public ShellTest {
public:
    using ShellTest::Frames;

protected:
    // Builds `build` as the scene and starts it.
    void Scene(std::function<void()> build) {
        // Kept as the scene's content, so a later Load runs the same builder again and refills the
        // locals it captured by reference. Those locals must outlive every load.
        content = std::move(build);
        Load();
    }
};

// The alpha's turning points: every time it comes to rest on 0 or 1 after moving. `during`
// runs before each frame, given its number.
std::string RunBlinks(Effects& test, BlinkingText& blinking, double seconds,
                      const std::function<void(int)>& during = nullptr) {
    std::string turns;
    float last = blinking.text->color.a;
    // Whole frames at 60 a second: 3 seconds are 180 steps.
    const int frames = static_cast<int>(seconds * 60);
    for (int f = 0; f < frames; ++f) {
        if (during) during(f);
        test.Frames(1);
        float a = blinking.text->color.a;
        // Comparing exactly works because each fade ends on its precise target. Asking also for a
        // change from the last frame counts an arrival once, however many frames the label then
        // rests there: 1, 0.9, ..., 0, 0 gives a single "out ".
        if (a != last && (a == 0 || a == 1)) turns += a == 0 ? "out " : "in ";
        last = a;
    }
    return turns;
}

TEST_F(Effects, BlinkLimitThreeFadesOutAndInThreeTimesAndRestsVisible) {
    BlinkingText* blinking = nullptr;
    Scene([&] {
        GameObject* o = GameObject::Create("Label");
        o->AddComponent<Text>();
        blinking = o->AddComponent<BlinkingText>();
        // Six fades of 0.25 s take about 1.5 s, well inside the 3 s watched, so a surplus blink
        // would show up in the string.
        blinking->fadetimer = 0.25f;
    });
    blinking->BlinkLimit(3);
    EXPECT_EQ(RunBlinks(*this, *blinking, 3), "out in out in out in ");
    EXPECT_EQ(blinking->text->color.a, 1);
    // The counter and the flag are both cleared at the end, which leaves the label ready for
    // another call.
    EXPECT_EQ(blinking->numberOfTimes, 0);
    EXPECT_FALSE(blinking->blinkLimit);

    // A second call while blinking starts the count again: three more rises after it.
    blinking->BlinkLimit(3);
    std::string turns = RunBlinks(*this, *blinking, 4, [&](int frame) {
        // A fade of 0.25 s lasts about 15 frames, so frame 21 lies in the rise that follows the
        // first fall.
        if (frame == 21) {  // during the first rise
            EXPECT_GT(blinking->text->color.a, 0);
            EXPECT_LT(blinking->text->color.a, 1);
            blinking->BlinkLimit(3);
        }
    });
    // Four pairs: the one that was interrupted still runs to its end, then come the three of the
    // new count.
    EXPECT_EQ(turns, "out in out in out in out in ");
    EXPECT_EQ(blinking->text->color.a, 1);
}

TEST_F(Effects, BlinkPulsesForEverAndEachFadeEndsExactly) {
    BlinkingText* blinking = nullptr;
    Scene([&] {
        GameObject* o = GameObject::Create("TapToContinue");
        o->AddComponent<Text>();
        blinking = o->AddComponent<BlinkingText>();
        blinking->fadetimer = 0.2f;
        // The lower end is lifted from 0 to 0.25, so the pulse must turn there and never go below
        // it.
        blinking->blinkAlphaMin = 0.25f;
    });
    blinking->blink = true;
    int rests = 0;
    for (int f = 0; f < 60 * 4; ++f) {
        Frames(1);
        float a = blinking->text->color.a;
        // Adds 1 for each frame that shows exactly one of the two ends. A fade that only came near
        // its target would not be counted.
        rests += a == 0.25f || a == 1;
        ASSERT_GE(a, 0.25f);
    }
    // 4 s hold about 20 fades of 0.2 s; asking for 15 leaves room for frames lost at the turns.
    EXPECT_GE(rests, 15) << "about one rest at an end per fade of 0.2 s";
}

TEST_F(Effects, HandsBobBetweenTheirPositionsUntilMovedAway) {
    HandBobble1* hand = nullptr;
    Scene([&] {
        GameObject* o = GameObject::Create("Hand");
        o->transform().localPosition = {10, 200, 0};
        hand = o->AddComponent<HandBobble1>();
        hand->moveTimer = 0.5f;
    });
    // The end position is worked out from where the hand stood at the start: 75 lower, 200 - 75 =
    // 125, with x kept.
    EXPECT_EQ(hand->endPosition, (Vector3{10, 125, 0}));
    Seconds(0.25);
    // Halfway between 200 and 125. At 75 units in 0.5 s a frame moves the hand 2.5, so a tolerance
    // of 3 allows for one frame.
    EXPECT_NEAR(hand->transform().localPosition.y, 162.5f, 3);
    Seconds(0.3);
    // The lower end is reached at 0.5 s. At 0.55 s the hand has only just turned and is still near
    // 125.
    EXPECT_LT(hand->transform().localPosition.y, 140) << "on its way back up";
    Seconds(0.5);
    EXPECT_TRUE(hand->moving);
    // Moved by its parent: it finishes the move it is in, then rests on neither position.
    while (hand->moving) Frames(1);
    // A new move starts only from one of the two known positions, so a shift of 3 units is enough
    // to stop the bobbing.
    hand->transform().localPosition += Vector3{0, 3, 0};
    const Vector3 away = hand->transform().localPosition;
    Seconds(1);
    EXPECT_EQ(hand->transform().localPosition, away);
    hand->transform().localPosition = hand->startPosition;
    Frames(2);
    EXPECT_TRUE(hand->moving) << "put back, it bobs again";
}

TEST_F(Effects, SidewaysHandWaitsAndComparesOnlyAcross) {
    HandBobble2* hand = nullptr;
    Scene([&] {
        GameObject* o = GameObject::Create("Hand");
        o->transform().localPosition = {100, 0, 0};
        hand = o->AddComponent<HandBobble2>();
        hand->moveTimer = 0.5f;
    });
    // This hand has a delay before its first move: still at rest after 0.3 s, about to set off at
    // 0.5 s.
    Seconds(0.3);
    EXPECT_EQ(hand->transform().localPosition.x, 100) << "still waiting";
    Seconds(0.2);
    // It moves across by 50, from 100 to 50, and not down.
    EXPECT_EQ(hand->endPosition, (Vector3{50, 0, 0}));
    Frames(1);
    ASSERT_TRUE(hand->moving);
    while (hand->moving) Frames(1);
    EXPECT_EQ(hand->transform().localPosition.x, 50);
    // The next move must begin although y no longer matches, since only x is compared. The move
    // still ends on the full target, so the 30 is gone at the end.
    hand->transform().localPosition.y = 30;  // up or down does not matter
    Frames(1);
    EXPECT_TRUE(hand->moving);
    while (hand->moving) Frames(1);
    EXPECT_EQ(hand->transform().localPosition, (Vector3{100, 0, 0})) << "a move ends on its target";
}

TEST_F(Effects, HelpingHandBobsThreeTimesThenFadesAndNeverShowsAfterTwoHints) {
    int hints = 0;
    HandBobble3* hand = nullptr;
    Scene([&] {
        GameObject& canvas = MakeCanvas();
        // The number of hints is asked for through a callback, so the test changes it by assigning
        // the local variable.
        hand = shell_interface::BuildHelpingHand(canvas, {300, -700}, [&] { return hints; });
    });
    auto alpha = [&] { return hand->GetComponent<UIImage>()->color.a; };
    const Vector3 rest = hand->transform().localPosition;
    Seconds(1);
    EXPECT_EQ(alpha(), 0);
    EXPECT_EQ(hand->transform().localPosition, rest) << "still until turned on";

    hints = 1;
    hand->TurnOnHelpingHand();
    EXPECT_TRUE(hand->on);
    // Long enough for the fade-in to finish, so the hand must be fully visible.
    Seconds(0.55);
    EXPECT_EQ(alpha(), 1);
    float lowest = rest.y;
    // Three bobs take 3 x 0.7 = 2.1 s. The limit of 3 s only keeps the loop from running for ever
    // if the hand never turns itself off.
    for (int f = 0; f < 60 * 3 && hand->on; ++f) {
        Frames(1);
        lowest = std::min<float>(lowest, hand->transform().localPosition.y);
    }
    EXPECT_FALSE(hand->on) << "three bobs of 2 x 0.35 s";
    // The lowest point is reached exactly, 35 below the rest position, because each move ends on
    // its target.
    EXPECT_EQ(lowest, rest.y - 35);
    EXPECT_EQ(hand->currentBobbles, 0);
    EXPECT_EQ(hand->transform().localPosition, rest);
    Seconds(0.55);
    EXPECT_EQ(alpha(), 0);

    // From two hints on the call is refused: the hand is neither turned on nor faded in, and it
    // does not move.
    hints = 2;
    hand->TurnOnHelpingHand();
    EXPECT_FALSE(hand->hand);
    EXPECT_FALSE(hand->on);
    Seconds(1);
    EXPECT_EQ(alpha(), 0);
    EXPECT_EQ(hand->transform().localPosition, rest);
}

TEST_F(Effects, ThemesHintStaysOnlyForAFirstLookWithOneTheme) {
    struct Case {
        int firstTime;
        int owned;
        bool shown;
        int keyAfter;
    };
    // The hint shows only when the key is 0 and one theme is owned. With two themes it goes away
    // and the key becomes 1; with the key already 1 it goes away even with a single theme.
    for (Case c : std::vector<Case>{{0, 1, true, 0}, {0, 2, false, 1}, {1, 1, false, 1}}) {
        PlayerPrefs::SetInt("FirstTimeThemeMenu", c.firstTime);
        int swiped = 0;
        HandBobble4* hand = nullptr;
        Scene([&] {
            GameObject::Create("GameDataControl")->AddComponent<GameDataControl>();
            GameObject* o = GameObject::Create("ThemesHand");
            hand = o->AddComponent<HandBobble4>();
            hand->moveTimer = 0.2f;
            hand->themesSwipeMenu = [&] { ++swiped; };
        });
        Frames(3);  // a first run's fresh save file reloads the scene
        // The pointer is fetched again after the possible reload, with inactive objects included
        // because the hand may have hidden itself.
        hand = FindObjectOfType<HandBobble4>(true);
        auto& themes = GameDataControl::gdControl->themes;
        std::fill(themes.begin(), themes.end(), 0);
        // Gives the first c.owned themes a value other than 0, the first one 2 and the rest 1; two
        // owned themes start the list 2, 1, 0.
        for (int i = 0; i < c.owned; ++i) themes[i] = i == 0 ? 2 : 1;
        // The loads above have already run the hand once and may have changed the key and called
        // the swipe callback, so both are set back before the load that counts.
        PlayerPrefs::SetInt("FirstTimeThemeMenu", c.firstTime);
        swiped = 0;
        Load("Second");
        hand = FindObjectOfType<HandBobble4>(true);
        Seconds(0.1);
        EXPECT_EQ(hand->gameObject()->activeSelf(), c.shown) << c.firstTime << "/" << c.owned;
        EXPECT_EQ(hand->moving, c.shown) << "a shown hand bobs";
        // The swipe menu is called exactly once when the hint is left out, and not while the hand
        // still shows.
        EXPECT_EQ(swiped, c.shown ? 0 : 1);
        EXPECT_EQ(PlayerPrefs::GetInt("FirstTimeThemeMenu"), c.keyAfter);
    }
}

TEST_F(Effects, SlideshowShowsEachImageInTurnThenStartsOver) {
    LoopingImages* show = nullptr;
    Scene([&] {
        GameObject* o = GameObject::Create("Page");
        show = o->AddComponent<LoopingImages>();
        show->waitTime = 1;
        for (int i = 0; i < 3; ++i) {
            GameObject* image = GameObject::Create("Image" + std::to_string(i), &o->transform());
            image->SetActive(i == 0);
            show->images.push_back(image);
        }
        GameObject* cover = GameObject::Create("Cover", &o->transform());
        // Runs alongside images by index: an entry is hidden when the image of the same number
        // appears, and null means there is nothing to hide.
        show->hideImages = {nullptr, cover, nullptr};
    });
    // Writes the state as one digit per image, then c or - for the cover: "110-" is images 0 and 1
    // showing with the cover hidden.
    auto shown = [&] {
        std::string s;
        for (auto& image : show->images) s += image->activeSelf() ? "1" : "0";
        return s + (FindGameObject("Cover", true)->activeSelf() ? "c" : "-");
    };
    // Started under its name so that StopCoroutine can find it below. The routine runs up to its
    // first wait at once, so the first state can be checked without a frame.
    show->StartCoroutine(LoopingImages::kRoutineName, show->SwitchImages());
    EXPECT_EQ(shown(), "100c");
    // The extra 0.05 s puts each check just after a change and not right on it.
    Seconds(1.05);
    EXPECT_EQ(shown(), "110-") << "image 1 covers its hidden entry";
    Seconds(1);
    EXPECT_EQ(shown(), "111-");
    Seconds(1);
    EXPECT_EQ(shown(), "100c") << "reset, image 0 again";
    EXPECT_EQ(show->imageIndex, 0);
    show->StopCoroutine(LoopingImages::kRoutineName);
    // Two more changes would fall into this time if the routine were still running.
    Seconds(2);
    EXPECT_EQ(shown(), "100c");
}

TEST_F(Effects, LeavesDriftBetweenTheirMarkersAlongTheirCurves) {
    LeafMovement* leaves = nullptr;
    // Draws the angle that the leaf will get, then sets the same seed again so the component draws
    // the same number. Another random draw while the scene is built before the leaf's would break
    // the match.
    Random::InitState(5);
    const float a = static_cast<float>(Random::Range(0, 360));
    Random::InitState(5);
    Scene([&] {
        GameObject* from = GameObject::Create("From");
        from->transform().localPosition = {0, 10, 0};
        GameObject* to = GameObject::Create("To");
        to->transform().localPosition = {4, 2, 0};
        GameObject* leaf = GameObject::Create("Leaf");
        leaves = GameObject::Create("Leaves")->AddComponent<LeafMovement>();
        // The leaf goes from one marker to the other in 1 s and turns by 90 degrees, both along
        // the curve t * t.
        leaves->leafs.push_back({leaf, from, to, [](float t) { return t * t; }, 1, 90});
    });
    Transform& leaf = FindGameObject("Leaf")->transform();
    EXPECT_EQ(leaf.localEulerAngles.z, a) << "a random whole turn to start with";
    EXPECT_EQ(leaf.position(), (Vector3{0, 10, 0}));
    FindGameObject("To")->transform().localPosition = {100, 100, 0};  // read once, at start
    Seconds(0.5);
    EXPECT_NEAR(leaf.position().x, 4 * 0.25f, 0.2f) << "eased: a quarter of the way at half time";
    // The turn follows the same curve as the path: at half time a quarter of 90 degrees has been
    // added to the starting angle.
    EXPECT_NEAR(leaf.localEulerAngles.z, a + 90 * 0.25f, 5);
    // In all 1.1 s have passed, more than the 1 s of the drift, so position and angle must sit
    // exactly on their ends.
    Seconds(0.6);
    EXPECT_EQ(leaf.position(), (Vector3{4, 2, 0}));
    EXPECT_EQ(leaf.localEulerAngles.z, a + 90);
}

TEST_F(Effects, PetalSwaysAndSpinnerTurns) {
    Scene([] {
        GameObject::Create("Petal")->AddComponent<PetalBounce>();
        GameObject* spinner = GameObject::Create("Spinner");
        spinner->transform().localEulerAngles = {0, 30, 5};
        spinner->AddComponent<Rotate>();
    });
    Seconds(1);
    // The sway is a function of the game clock and not of the petal's own age, so the expected
    // angle is computed from the current time: up to 20 degrees to either side.
    EXPECT_NEAR(FindGameObject("Petal")->transform().localEulerAngles.z,
                20 * std::sin(Time::time() * 3), 1e-3f);
    const Vector3 spun = FindGameObject("Spinner")->transform().localEulerAngles;
    // From 30 degrees at 100 a second, one second gives 130. One frame is about 1.7 degrees, which
    // the tolerance covers.
    EXPECT_NEAR(spun.y, 30 + 100 * 1.0f, 3);
    EXPECT_EQ(spun.z, 5);
}

TEST_F(Effects, FadeOutLabelHoldsThenFadesToNothing) {
    Scene([] {
        GameObject* o = GameObject::Create("Saved");
        // Starts below full alpha to show that the fade runs from the label's own value and does
        // not jump to 1 first.
        o->AddComponent<Text>()->color = {1, 1, 1, 0.8f};
        auto* fade = o->AddComponent<FadeOutAfterHold>();
        fade->holdTime = 0.5f;
        fade->fadeTime = 1;
    });
    auto alpha = [] { return FindGameObject("Saved")->GetComponent<Text>()->color.a; };
    Seconds(0.45);
    EXPECT_EQ(alpha(), 0.8f);
    // At 1.0 s the 0.5 s hold is over and half of the 1 s fade has run, so 0.8 has dropped to 0.4.
    Seconds(0.55);
    EXPECT_NEAR(alpha(), 0.4f, 0.03f);
    Seconds(0.55);
    EXPECT_EQ(alpha(), 0);
}

TEST_F(Effects, TintButtonColoursItsCompanionsOnly) {
    MultiImageButton* button = nullptr;
    Scene([&] {
        GameObject& canvas = MakeCanvas();
        GameObject* group = GameObject::Create("AdGroup", &canvas.transform());
        RectTransform::Of(*group);
        // All three are made alike under one parent, but only the first two are companions;
        // "Other" must keep its colour.
        for (const char* name : {"PrizeWheel", "Button_PlayAd", "Other"}) {
            GameObject* o = GameObject::Create(name, &group->transform());
            RectTransform::Of(*o);
            o->AddComponent<UIImage>();
        }
        GameObject* b = GameObject::Create("WheelButton", &group->transform());
        RectTransform::Of(*b);
        b->AddComponent<UIImage>();
        button = b->AddComponent<MultiImageButton>();
        button->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
        // Without a fade the new tint is complete after a single frame and can be compared
        // exactly.
        button->colors.fadeDuration = 0;
    });
    button->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(FindGameObject("PrizeWheel")->GetComponent<UIImage>()->tint(),
              (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(FindGameObject("Button_PlayAd")->GetComponent<UIImage>()->tint(),
              (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(FindGameObject("Other")->GetComponent<UIImage>()->tint(), Color::white());
    button->SetInteractable(true);
    Frames(1);
    EXPECT_EQ(FindGameObject("PrizeWheel")->GetComponent<UIImage>()->tint(), Color::white());
}

TEST_F(Effects, OneOperationHelpers) {
    Scene([] {
        GameObject* title = GameObject::Create("Title");
        // A size other than one, so that setting the title's size has something to change.
        title->transform().localScale = {3, 3, 3};
        title->AddComponent<Animator>();
        title->AddComponent<AnimatorOff>();
        title->AddComponent<GameTitleMechanics>();
        GameObject::Create("FPS")->AddComponent<FPS>();
    });
    GameObject* title = FindGameObject("Title");
    title->GetComponent<AnimatorOff>()->TurnAnimatorOff();
    EXPECT_FALSE(title->GetComponent<Animator>()->enabled());
    title->GetComponent<GameTitleMechanics>()->SetGameTitleSize();
    EXPECT_EQ(title->transform().localScale, Vector3::one());
    // The component asks for its frame rate when the scene starts; nothing has to be called on it.
    EXPECT_EQ(FPS::requestedFrameRate(), 60);
}

}  // namespace
