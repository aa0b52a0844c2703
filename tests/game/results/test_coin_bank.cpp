// The coin bank of the board scene: counting a reward in one by one, the add and subtract
// pulses with their floating texts (one at a time), the delayed pulse and the celebrating button.
#include "engine/core/Random.h"
#include "game/common/ScreenShake.h"
#include "game/rewards/PlayEffects.h"
#include "tests/game/results/ResultsFixture.h"

using namespace engine;
using namespace game_scene;
using resultstest::ResultsTest;

namespace {

// Exercises the bank by calling it directly on a freshly loaded board, then compares three
// records: the text on its label, the mixer's list of plays and the floating texts collected frame
// by frame. A text is collected only when time moves through Frame or Frames, so a test that
// stepped the driver another way could miss one that came and went. SetUp has to load the board
// before it looks for the bank, and registers the coin sound last, which also empties the list of
// plays.
struct Floating {
    std::string text;
    bool hold;
};

class CoinBank : public ResultsTest {
protected:
    CoinTotal* bank = nullptr;
    std::set<InstanceId> seen;
    std::vector<Floating> texts;

    void SetUp() override {
        ResultsTest::SetUp();
        WriteLevel(2, 3, {"S...E"});
        Open(0, 2, 3);
        bank = FindObjectOfType<CoinTotal>();
        ASSERT_NE(bank, nullptr);
        RecordSounds({"coinSFX"});
    }
    // One frame, noting the floating texts that appeared in it, in order.
    void Frame() {
        Run("frames 1");
        Engine::Get().VisitAllObjects([&](GameObject& o) {
            const bool hold = o.name == "BankEffectHold(Clone)";
            // The name is tested first, so only floating texts enter the set. A failed insert
            // means the text was noted in an earlier frame.
            if ((!hold && o.name != "BankEffect(Clone)") || !seen.insert(o.GetInstanceID()).second)
                return;
            // The words are copied at once because the object removes itself later.
            texts.push_back({o.GetComponent<Text>()->text, hold});
        });
    }
    void Frames(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.35 s gives 21 frames even if the product
        // falls just short of 21.
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5); ++f) Frame();
    }
    // Returns a reference so that a test can also overwrite the label.
    std::string& Shown() { return bank->bankText->text; }
};

TEST_F(CoinBank, ARewardOf25CountsInOneByOneWithOneCoinSoundPerTenthOfASecond) {
    // The count goes on from the label and not from the player's total, so the first coin must
    // read 101.
    Shown() = "100";
    for (int coin = 0; coin < 25; ++coin) {
        bank->UpdateCoinsTotalTextByOne(25);
        EXPECT_EQ(Shown(), std::to_string(101 + coin)) << "from what the label showed";
        Frame();
        // One number ticking up, not a pile of them over the bank.
        EXPECT_EQ(bank->bankEffectPosition->transform().childCount(), 1) << "coin " << coin;
    }
    ASSERT_EQ(texts.size(), 25u);
    // Stops before the last text, which is the only one expected to be of the hold kind.
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(texts[i].text, "+" + std::to_string(i + 1));
        EXPECT_FALSE(texts[i].hold);
    }
    EXPECT_EQ(texts[24].text, "+25");
    EXPECT_TRUE(texts[24].hold) << "the last text of a count";
    // Back at zero, so that the next reward's texts begin at +1 again.
    EXPECT_EQ(bank->byOneTotal, 0);
    const std::vector<double> sounds = PlayTimes("coinSFX");
    ASSERT_GE(sounds.size(), 3u);
    // 25 frames last about 0.42 s. With 0.1 s between sounds there is room at 0, 0.1, 0.2, 0.3 and
    // 0.4 s, five at most.
    EXPECT_LE(sounds.size(), 5u) << "25 frames of 1/60 s hold about four sounds";
    for (size_t i = 1; i < sounds.size(); ++i)
        EXPECT_GE(sounds[i] - sounds[i - 1], 0.1 - 1e-6) << "sound " << i;
}

TEST_F(CoinBank, AddingShowsTheNewTotalAtTheTopOfThePulse) {
    GameDataControl& gd = *GameDataControl::gdControl;
    const std::string before = Shown();
    const Vector3 rest = bank->transform().localScale;
    // The total is raised by the test before the pulse, and the label is later compared with this
    // total.
    gd.coinsTotal += 250;
    bank->AddToBank(250);
    // The checks fall at 3, 9 and 21 frames from the start: growing, past the top, and at rest.
    Frames(0.05);
    EXPECT_EQ(Shown(), before) << "still growing";
    EXPECT_GT(bank->transform().localScale.x, rest.x);
    EXPECT_EQ(mixer.CountPlays("coinSFX"), 0);
    Frames(0.1);
    EXPECT_EQ(Shown(), std::to_string(gd.coinsTotal));
    EXPECT_EQ(mixer.CountPlays("coinSFX"), 1);
    Frames(0.2);
    EXPECT_EQ(bank->transform().localScale, rest);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "+250");
    Frames(0.5);
    EXPECT_EQ(CountObjects("BankEffect(Clone)"), 0) << "floating texts remove themselves";
}

TEST_F(CoinBank, TwoQuickSubtractionsBothShowAndTheBankComesToRestOnThePlayerTotal) {
    const Vector3 rest = bank->transform().localScale;
    // Words that are no number prove that the final label is written from the player's total and
    // not worked out from the old text.
    Shown() = "not a total";
    bank->SubtractFromBank(10);
    Frame();
    // Comes one frame after the first call. If the second pulse took a partly changed scale for
    // its resting size, the scale check below would fail.
    bank->SubtractFromBank(20);
    Frames(0.5);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "-10");
    EXPECT_EQ(texts[1].text, "-20");
    EXPECT_EQ(bank->transform().localScale, rest);
    EXPECT_EQ(Shown(), std::to_string(GameDataControl::gdControl->coinsTotal));
}

TEST_F(CoinBank, FloatingTextsScatterAroundTheirAnchor) {
    // No frame runs between making the texts and measuring them, so the offsets are those they
    // were placed with.
    for (int i = 0; i < 20; ++i) bank->FloatingTextEffect(3, true, false);
    Transform& anchor = bank->bankEffectPosition->transform();
    ASSERT_EQ(anchor.childCount(), 20) << "placed under their anchor";
    for (int i = 0; i < anchor.childCount(); ++i) {
        const Vector3 offset = anchor.GetChild(i)->position() - anchor.position();
        EXPECT_GE(offset.x, bank->pos_X_min);
        EXPECT_LE(offset.x, bank->pos_X_max);
        EXPECT_GE(offset.y, bank->pos_Y_min);
        EXPECT_LE(offset.y, bank->pos_Y_max);
    }
}

TEST_F(CoinBank, TheDelayedPulseWaitsThenGrowsAndEndsAtRest) {
    const Vector3 rest = bank->transform().localScale;
    bank->StartCoroutine(bank->BankAnim());
    EXPECT_TRUE(Logged("BankAnim!"));
    // Checked at 21, 33 and 57 frames: still waiting, growing, then back at rest.
    Frames(0.35);
    EXPECT_EQ(bank->transform().localScale, rest);
    Frames(0.2);
    EXPECT_GT(bank->transform().localScale.x, rest.x);
    Frames(0.4);
    EXPECT_EQ(bank->transform().localScale, rest);
}

TEST_F(CoinBank, TheCelebratingButtonShowsFiveCoinsWithoutPayingThem) {
    const int coins = GameDataControl::gdControl->coinsTotal;
    GameObject* o = GameObject::Create("PlayEffectsButton");
    o->AddComponent<Button>();
    auto* effects = o->AddComponent<PlayEffects>();
    // Both references are set before the first frame and before the click that uses them.
    effects->bank = bank;
    effects->screenShake = FindObjectOfType<ScreenShake>();
    Frame();
    Run("click PlayEffectsButton");
    EXPECT_EQ(mixer.CountPlays("coinSFX"), 1);
    Frame();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "+5");
    // The shake moves the camera off its zero local position, and must bring it back exactly
    // within the next 0.3 s.
    EXPECT_NE(FindGameObject("Main Camera")->transform().localPosition, Vector3::zero());
    Frames(0.3);
    EXPECT_EQ(FindGameObject("Main Camera")->transform().localPosition, Vector3::zero());
    EXPECT_EQ(GameDataControl::gdControl->coinsTotal, coins);
}

}  // namespace
