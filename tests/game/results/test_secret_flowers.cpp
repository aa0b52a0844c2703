// Secret flowers: recording a winning road's secret at once, the petals on the results pop-up,
// the new petal's reveal, and the celebration that completes a block's flower.
#include <map>

#include "game/common/BlinkingText.h"
#include "tests/game/results/ResultsFixture.h"

using namespace engine;
using namespace game_scene;
using resultstest::ResultsTest;
using resultstest::Straight;

namespace {

// Reads the flower's pieces by object name: "Petal1" to "Petal4" are the coloured petals,
// "white2P" with a number the green ones and "whiteP" with a number the white ones. The tests set
// a block's secrets by hand, win a level and compare the stored list and the petals at chosen
// moments.
class SecretFlowers : public ResultsTest {
protected:
    // Gives null when no object has the name. Hidden objects are found too: one test reads the
    // picture of Petal2 while that petal is not yet shown.
    UIImage* Image(const std::string& name) {
        GameObject* o = Find(name);
        return o ? o->GetComponent<UIImage>() : nullptr;
    }
    bool PetalShown(int k) { return Shown("Petal" + std::to_string(k)); }
    // The petal must exist, since its image is used without a null check.
    float PetalAlpha(int k) { return Image("Petal" + std::to_string(k))->color.a; }
};

// Blocks from 2 on have an entry, so block 5 is entry 3. Its first four numbers flag the secrets
// found and its last four hold the level where each was found. Secret 2 in level 7 thus sets
// position 1 to 1 and position 4 + 1 = 5 to 7.
TEST_F(SecretFlowers, SecretTwoOfBlockFiveIsSavedAtTheWinAndItsPetalRevealedAfterTheCoins) {
    WriteLevel(5, 7, {"S.2.E"});
    GameDataControl& gd = Data();
    gd.blockSecretsUnlocked[3] = {1, 0, 0, 1, 2, 0, 0, 4};
    CreateBoard& board = Open(0, 5, 7);
    // Cleared just before the win, so the message expected next can only come from this road.
    Debug::ClearCaptured();
    // A plain drag stops before the results screen, which lets the test prove that the secret is
    // in the file before the pop-up exists.
    Run("drag " + Straight(5));
    EXPECT_TRUE(Logged("recording secret data"));
    EXPECT_EQ(board.newSecret, 2);
    EXPECT_FALSE(Shown(kResultsPopUp));
    EXPECT_EQ(SavedRecord().blockSecretsUnlocked[3], (std::vector<int>{1, 1, 0, 1, 2, 7, 0, 4}))
        << "saved before the results screen";

    WinAndWaitForResults("");
    EXPECT_TRUE(Shown(kSecretFlowerGroup));
    EXPECT_TRUE(PetalShown(1)) << "petals found before show at once";
    EXPECT_TRUE(PetalShown(4));
    EXPECT_FALSE(PetalShown(3));
    EXPECT_FALSE(PetalShown(2)) << "the new petal waits";
    EXPECT_TRUE(Shown("white2P2")) << "its green petal shows at once";
    // Each block has six pictures in a row, the outline first and then the petals by number. Block
    // 5 starts at 4 * 6 = 24, so petal 2 is picture 26.
    EXPECT_EQ(Image("Petal2")->sprite, board.secretFlowerImages[4 * 6 + 2]) << "block 5's pictures";
    EXPECT_EQ(Image("Outline")->sprite, board.secretFlowerImages[4 * 6]);
    // Stops at 2.2 s; the next step passes 2.25 s, when the new petal appears fully transparent
    // before fading in.
    Step(2.2);
    EXPECT_FALSE(PetalShown(2));
    Step(0.1);
    ASSERT_TRUE(PetalShown(2));
    EXPECT_EQ(PetalAlpha(2), 0.0f);
    GameObject* sparkle = Find("white2P2")->transform().GetChild(0)->gameObject();
    EXPECT_EQ(sparkle->name, "WhiteEffectPetal(Clone)");
    EXPECT_EQ(sparkle->transform().localPosition, Vector3(50, 50, 0));
    EXPECT_TRUE(Usable(kNextButton)) << "the buttons do not wait for the petal";
    Step(0.4);
    EXPECT_EQ(PetalAlpha(2), 1.0f);
    EXPECT_FALSE(Shown(kPlayAdButton)) << "a new secret holds the advert back a second";
    // Brings the time to 3.3 s, past 2.25 s plus the extra second that a new secret adds for the
    // advert.
    Step(0.6);
    EXPECT_TRUE(Shown(kPlayAdButton));
    EXPECT_FALSE(Shown(kSecretCompletionBG));
}

// Three secrets are set beforehand and the road finds the third, so the list becomes full. The win
// then leads into the celebration, during which Next and the advert button stay off and only the
// completed background can be clicked.
TEST_F(SecretFlowers, TheFourthSecretCompletesTheFlowerWithTheCelebration) {
    WriteLevel(2, 6, {"S....E"});
    WriteLevel(2, 5, {"S.3.E"});
    GameDataControl& gd = Data();
    gd.blockSecretsUnlocked[0] = {1, 1, 0, 1, 2, 3, 0, 4};
    CreateBoard& board = Open(0, 2, 5);
    WinAndWaitForResults(Straight(5));
    EXPECT_TRUE(Logged("flower show dont show ad"));
    EXPECT_EQ(gd.blockSecretsUnlocked[0], (std::vector<int>{1, 1, 1, 1, 2, 3, 5, 4}));

    // Frame by frame: when each coloured petal starts to fade away, and the rest of the show.
    std::map<int, double> fadeStarts;
    // A time of -1 means not seen yet, so each of these keeps the first frame on which its event
    // shows.
    double celebrationAt = -1, achievementAt = -1, backgroundUsableAt = -1;
    double t = 0;
    // Nine seconds cover the whole show, whose last step, the background becoming usable, comes at
    // about 3.55 + 4 = 7.55 s.
    for (int f = 0; f < 9 * 60; ++f) {
        Run("frames 1");
        t += 1.0 / 60;
        if (celebrationAt < 0 && Shown(kSecretCompletionBG)) celebrationAt = t;
        // Fades count only once the celebration has begun. Petal 3 is also transparent during its
        // own reveal, and that would otherwise be taken for the start of its fade.
        for (int k = 1; k <= 4; ++k)
            if (celebrationAt >= 0 && !fadeStarts.count(k) && PetalAlpha(k) < 0.999f)
                fadeStarts[k] = t;
        if (achievementAt < 0 && !achievements.unlocked.empty()) achievementAt = t;
        if (backgroundUsableAt < 0 && Usable(kSecretCompletionBG)) backgroundUsableAt = t;
        EXPECT_FALSE(Usable(kNextButton)) << "only the background leads on";
        EXPECT_FALSE(Shown(kPlayAdButton));
    }
    // Stops the test if a petal is missing, because reading an absent key from the map would
    // quietly add a time of 0.
    ASSERT_EQ(fadeStarts.size(), 4u);
    // The fading starts at the petal just found and goes round: 3, 4, 1, 2. The first begins 0.5 s
    // into the celebration and the last at 2.0 s.
    EXPECT_LT(fadeStarts[3], fadeStarts[4]);
    EXPECT_LT(fadeStarts[4], fadeStarts[1]);
    EXPECT_LT(fadeStarts[1], fadeStarts[2]);
    // The tolerance of 0.03 s is a little under two frames, as times are only sampled once a
    // frame.
    EXPECT_NEAR(celebrationAt, 3.55, 0.03) << "after the petal's own reveal";
    EXPECT_NEAR(fadeStarts[3] - celebrationAt, 0.5, 0.03);
    EXPECT_NEAR(fadeStarts[2] - celebrationAt, 2.0, 0.03);
    EXPECT_EQ(achievements.unlocked, (std::vector<std::string>{"Flower1Completed"}));
    EXPECT_NEAR(achievementAt - celebrationAt, 3.5, 0.03);
    EXPECT_NEAR(backgroundUsableAt - celebrationAt, 4.0, 0.03);
    EXPECT_TRUE(Logged("Secret Flower Completed"));
    EXPECT_EQ(board.secretFlowerGroup->transform().parent()->gameObject()->name, kInterfaceCanvas)
        << "the flower leaves the pop-up";
    EXPECT_EQ(board.secretFlowerGroup->transform().localPosition, Vector3::zero());
    EXPECT_EQ(Image(kSecretCompletionBG)->color.a, 1.0f);
    EXPECT_EQ(Image("QuestionMark")->color.a, 0.0f);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(Shown("whiteP" + std::to_string(k)));
    EXPECT_FALSE(Shown("white2P3")) << "the green petal gives way";
    EXPECT_TRUE(Shown("TapToContinueText"));
    EXPECT_TRUE(Find("TapToContinueText")->GetComponent<BlinkingText>()->blink);
    EXPECT_TRUE(Shown("Plus20FlowersText"));
    EXPECT_EQ(CountObjects("CompletedFlowerEffect_02(Clone)"), 1);
    EXPECT_EQ(CountObjects("WhiteEffectsLight(Clone)"), 1);
    EXPECT_TRUE(board.allSecretsFound);

    // The background takes the place of Next here. Level 6 is six squares wide, so the width
    // confirms the move.
    Run("click " + std::string(kSecretCompletionBG));
    Run("step 1.5");
    EXPECT_EQ(LevelManager::levelManager->level, 6);
    EXPECT_EQ(Board().gameBoardWidth, 6);
}

// Level 5 is already won but its secret is new, so the win pays no coins and still saves. The
// screen uses the wait for a reward of zero, 1.5 s, in place of the single frame of a plain
// repeated win.
TEST_F(SecretFlowers, ARepeatedWinThatFindsASecretPaysNothingAndIsQuicker) {
    WriteLevel(2, 5, {"S.2.E"});
    GameDataControl& gd = Data();
    gd.all_level_results[1][4] = 1;
    gd.blockSecretsUnlocked[0] = {1, 0, 0, 0, 4, 0, 0, 0};
    const int coins = gd.coinsTotal;
    CreateBoard& board = Open(0, 2, 5);
    WinAndWaitForResults(Straight(5));
    EXPECT_EQ(board.newSecret, 2);
    EXPECT_EQ(gd.coinsTotal, coins);
    EXPECT_EQ(SavedRecord().blockSecretsUnlocked[0][1], 1) << "the secret is saved all the same";
    EXPECT_TRUE(Shown(kAdText));
    // The steps add up to 0.9, 1.1, 1.4 and 1.5 s, on either side of the petal at 1 s and up to
    // the buttons at 1.5 s.
    Step(0.9);
    EXPECT_FALSE(PetalShown(2));
    Step(0.2);
    EXPECT_TRUE(PetalShown(2)) << "the petal waits one second";
    Step(0.3);
    EXPECT_FALSE(Usable(kNextButton));
    Step(0.1);
    EXPECT_TRUE(Usable(kNextButton)) << "the buttons after 1.5 s";
    EXPECT_FALSE(Shown(kSecretCompletionBG));
}

// The last text row is y = 0, so the secret lies at (1,1) above the road. The drag steps onto it
// and back to (1,0), which cuts it off. The square remembers being found, but only secrets on the
// winning road are recorded.
TEST_F(SecretFlowers, ASecretCutOffTheRoadIsNotRecorded) {
    WriteLevel(3, 2, {".2...", "S...E"});
    GameDataControl& gd = Data();
    CreateBoard& board = Open(0, 3, 2);
    Run("drag 0,0 1,0 1,1 1,0 2,0 3,0 4,0");
    EXPECT_TRUE(board.SquareAt(1, 1)->secretFound) << "found while it was on the road";
    EXPECT_EQ(board.newSecret, 0);
    EXPECT_FALSE(Logged("recording secret data"));
    EXPECT_EQ(gd.blockSecretsUnlocked[1], std::vector<int>(8, 0));
}

// All four secrets are there before the win, so nothing is new. The finished flower shows at once,
// and the advert button and Next keep the usual 2.25 s.
TEST_F(SecretFlowers, ALaterScreenOfACompletedFlowerShowsItWithoutTheCelebration) {
    WriteLevel(2, 4, {"S...E"});
    GameDataControl& gd = Data();
    gd.blockSecretsUnlocked[0] = {1, 1, 1, 1, 2, 3, 5, 4};
    CreateBoard& board = Open(0, 2, 4);
    WinAndWaitForResults(Straight(5));
    ASSERT_TRUE(Shown("CompleteFlower"));
    EXPECT_FALSE(Image("CompleteFlower")->enabled()) << "its effect draws it";
    EXPECT_EQ(Find("CompleteFlower")->transform().GetChild(0)->gameObject()->name,
              "CompletedFlowerResultEffect_02(Clone)");
    EXPECT_EQ(CountObjects("WhiteEffects2(Clone)"), 1);
    EXPECT_TRUE(board.allSecretsFound);
    Step(2.3);
    EXPECT_TRUE(Shown(kPlayAdButton)) << "no new secret: the screen goes on as usual";
    EXPECT_TRUE(Usable(kNextButton));
    // Reaches 7.3 s, beyond the 7.05 s or so at which a celebration would have unlocked its
    // achievement.
    Step(5);
    EXPECT_FALSE(Shown(kSecretCompletionBG));
    EXPECT_TRUE(achievements.unlocked.empty());
}

// Block 1 has no entry in the secrets list. The first entry, block 2's, is given two petals so
// that reading it by mistake would show a flower.
TEST_F(SecretFlowers, BlockOneShowsNoFlower) {
    WriteLevel(1, 4, {"S...E"});
    GameDataControl& gd = Data();
    gd.blockSecretsUnlocked[0] = {1, 1, 0, 0, 2, 3, 0, 0};
    Open(0, 1, 4);
    WinAndWaitForResults(Straight(5));
    EXPECT_FALSE(Shown(kSecretFlowerGroup));
}

// Checks a sample of each kind of piece, pairing the object's name with the board's field, so a
// swapped binding fails as well as an absent one.
TEST_F(SecretFlowers, ThePopUpsFlowerPiecesAreBoundByTheirNames) {
    CreateBoard& board = Open(0, 1, 1);
    const std::pair<const char*, UIImage*> pieces[] = {
        {"QuestionMark", board.questionMark.get()},  {"Outline", board.outline.get()},
        {"Petal3", board.petalImageColor3.get()},    {"CompleteFlower", board.completeFlower.get()},
        {"whiteP1", board.petalImageWhite1.get()},   {"whiteP4", board.petalImageWhite4.get()},
        {"white2P2", board.petalImageWhite22.get()}, {"white2P4", board.petalImageWhite24.get()}};
    for (const auto& [name, image] : pieces) {
        // Must stop the test here, since the next check goes through the pointer.
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->gameObject()->name, name);
    }
}

}  // namespace
