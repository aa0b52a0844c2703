// The hint button: paid with coins when no advert can play, paid by an advert's result when one
// can, the second hint retiring the button, and the simulated network reached by the driver.
#include "engine/core/Application.h"
#include "engine/services/SimulatedAdverts.h"
#include "game/common/TurnDebugOnAndOff.h"
#include "tests/game/help/HelpFixture.h"

using namespace engine;
using help_interface::kHintButton;
using helptest::HelpTest;

namespace {

class HintButton : public HelpTest {
protected:
    void TearDown() override {
        // The settings are reached through a static call and outlive the fixture, so a callback
        // left here would carry over into the next test.
        Application::settings().openUrl = nullptr;
        HelpTest::TearDown();
    }
    Text& HintText() { return *Find(help_interface::kHintLabel)->GetComponent<Text>(); }
    UIImage& HintPicture() { return *ButtonNamed(kHintButton)->GetComponent<UIImage>(); }
};

// Two red houses forbid four squares, none of them under the bottom road.
const std::vector<std::string> kFourForbidden = {".....", "r.r..", ".....", "S...E"};

TEST_F(HintButton, WithoutAnAdvertAHintCostsTenCoinsWhenThePlayerHasThemAndNothingOtherwise) {
    struct Case {
        int coins;
        bool paid;
    };
    // The price is 10, so 10 coins is the smallest purse that pays and 9 the largest that does
    // not. The first ends at 0 coins with 10 spent, the second keeps its 9 with 0 spent.
    for (Case c : std::vector<Case>{{10, true}, {9, false}}) {
        online = false;
        // Any value but 0 would do: it shows that loading the board resets the count.
        PlayerPrefs::SetInt("puzzlesCompletedThisSession", 5);
        GameDataControl& gd = Data();
        PlayLevel(kFourForbidden, 0, 5, 3);
        EXPECT_EQ(PlayerPrefs::GetInt("puzzlesCompletedThisSession"), 0)
            << "a board starts it over";
        gd.coinsTotal = c.coins;
        gd.coinsSpent = 0;
        Step(0.1);
        EXPECT_EQ(HintPicture().sprite, Hint().hint_offline);
        // Captured lines would carry over from the first row, whose payment line must not be found
        // in the second.
        Debug::ClearCaptured();
        ASSERT_TRUE(Click(kHintButton));
        EXPECT_EQ(Logged("Offline mode hint costs 10gold"), c.paid) << c.coins;
        EXPECT_EQ(gd.coinsTotal, c.paid ? 0 : 9);
        EXPECT_EQ(gd.coinsSpent, c.paid ? 10 : 0);
        if (c.paid) {
            EXPECT_EQ(SavedRecord().coinsTotal, 0) << "the payment is saved";
        }
        // The first hint marks half of the four forbidden squares, whether or not it was paid for.
        EXPECT_EQ(CountXs(), 2) << "the hint is given either way";
        EXPECT_EQ(Hint().hintCounter, 1);
        // This line is logged for an offline hint too, so it cannot tell whether an advert ran.
        // HintsUsed can.
        EXPECT_TRUE(Logged("Player watched ad."));
        EXPECT_EQ(PlayerPrefs::GetInt("HintsUsed"), 0) << "no advert was watched";
        EXPECT_FALSE(Hint().hintButtonPressed);
    }
}

TEST_F(HintButton, AnAdvertsResultDecidesTheHintAndOnlyAWatchedOneCountsAsAHintUsed) {
    struct Case {
        std::string result;
        bool hint;
        int hintsUsed;
        std::string line;
    };
    // The hint and the count are separate: a finished advert gives both, a skipped one gives the
    // hint without counting it, and a failed one gives neither.
    for (const Case& c :
         std::vector<Case>{{"finished", true, 1, "Player watched ad."},
                           {"skipped", true, 0, "Player skipped the ad."},
                           {"failed", false, 0, "Player failed to launch the ad? "}}) {
        online = true;
        // Stored preferences outlast a board, so the 1 left by the finished row would spoil the
        // rows after it.
        PlayerPrefs::SetInt("HintsUsed", 0);
        GameDataControl& gd = Data();
        PlayLevel(kFourForbidden, 0, 5, 3);
        // Enough for five hints at the coin price, so an unchanged total shows that no coins were
        // taken rather than that none could be.
        gd.coinsTotal = 50;
        Run("ad ready video");
        // The button picks up the advert's state as frames run, so a short step is needed before
        // its picture is checked.
        Step(0.05);
        EXPECT_TRUE(ButtonNamed(kHintButton)->interactable());
        EXPECT_EQ(HintPicture().sprite, Hint().hint_online) << "the picture follows the advert";
        // Set after PlayLevel, which resets the count itself. The 0 read after the click is then
        // the click's own doing.
        PlayerPrefs::SetInt("puzzlesCompletedThisSession", 3);
        Debug::ClearCaptured();
        ASSERT_TRUE(Click(kHintButton));
        EXPECT_EQ(Ads().showing(), std::optional<std::string>("video"));
        EXPECT_EQ(PlayerPrefs::GetInt("puzzlesCompletedThisSession"), 0);
        EXPECT_EQ(CountXs(), 0) << "the hint waits for the advert";
        Run("ad result " + c.result);
        Step(0.05);
        EXPECT_TRUE(Logged(c.line)) << c.result;
        if (c.result == "skipped") {
            // A skipped advert gives the same hint as a watched one but must log its own line
            // alone.
            EXPECT_FALSE(Logged("Player watched ad."));
        }
        EXPECT_EQ(CountXs(), c.hint ? 2 : 0) << c.result;
        EXPECT_EQ(Hint().hintCounter, c.hint ? 1 : 0) << c.result;
        EXPECT_EQ(PlayerPrefs::GetInt("HintsUsed"), c.hintsUsed) << c.result;
        EXPECT_EQ(gd.coinsTotal, 50) << "an advert costs no coins";
        EXPECT_FALSE(Hint().hintButtonPressed);
    }
}

TEST_F(HintButton, TheSecondHintShowsEveryCrossAndRetiresTheButtonForGood) {
    online = false;
    PlayLevel(kFourForbidden, 0, 5, 3);
    Step(0.05);
    EXPECT_EQ(HintText().color, help_interface::kHintUsableLabel);
    EXPECT_TRUE(HintPicture().raycastTarget);
    // Two clicks use the button up: the first marks 2 of the 4 forbidden squares, the second marks
    // the rest and retires it.
    ASSERT_TRUE(Click(kHintButton));
    EXPECT_EQ(CountXs(), 2);
    ASSERT_TRUE(Click(kHintButton));
    EXPECT_EQ(CountXs(), CountForbidden());
    EXPECT_TRUE(Board().showXs);
    EXPECT_EQ(Hint().hintCounter, 2);
    EXPECT_TRUE(Hint().retired());
    // The retired look is checked after a frame has run, while the counter and retired() can be
    // read straight after the click.
    Step(0.05);
    EXPECT_FALSE(ButtonNamed(kHintButton)->interactable());
    EXPECT_FALSE(HintPicture().raycastTarget);
    EXPECT_FALSE(HintText().raycastTarget);
    EXPECT_EQ(HintText().color, help_interface::kHintUnusableLabel);

    online = true;
    Run("ad ready video");
    Step(0.1);
    EXPECT_FALSE(ButtonNamed(kHintButton)->interactable()) << "a new advert does not revive it";
    EXPECT_FALSE(Click(kHintButton));
    // The refused click must not count either, so the counter stays at 2.
    EXPECT_EQ(Hint().hintCounter, 2);
}

// Under the word "Hint" the button says what the next hint takes: its coin price, "Free" when
// the player has fewer coins than that, nothing while an advert pays (its picture says so), and
// nothing once the button has retired.
TEST_F(HintButton, TheButtonSaysWhatTheNextHintCosts) {
    // Looks the label up on each call, because the board loaded for the German check brings a new
    // label and a kept pointer would refer to the old one.
    auto price = [this] {
        return Find(help_interface::kHintPriceLabel)->GetComponent<Text>()->text;
    };
    online = false;
    GameDataControl& gd = Data();
    PlayLevel(kFourForbidden, 0, 5, 3);
    // Exactly one hint's price, so the first click empties the purse and the label moves from "10"
    // to "Free".
    gd.coinsTotal = 10;
    Step(0.05);
    EXPECT_EQ(price(), "10");
    ASSERT_TRUE(Click(kHintButton));
    Step(0.05);
    EXPECT_EQ(gd.coinsTotal, 0);
    EXPECT_EQ(price(), "Free") << "the next hint costs nothing";

    online = true;
    Run("ad ready video");
    Step(0.05);
    EXPECT_EQ(HintPicture().sprite, Hint().hint_online);
    EXPECT_EQ(price(), "");
    online = false;  // the connection goes: the coins pay again, and the picture says so
    Step(0.05);
    EXPECT_EQ(HintPicture().sprite, Hint().hint_offline);
    EXPECT_EQ(price(), "Free");

    // The second hint of this board. Switching between advert and coins in between neither used up
    // a hint nor reset the count.
    ASSERT_TRUE(Click(kHintButton));
    Step(0.05);
    ASSERT_TRUE(Hint().retired());
    EXPECT_EQ(price(), "");

    PlayerPrefs::SetString("Language", "German");  // applied as the next board's scene loads
    PlayLevel(kFourForbidden, 0, 5, 3);
    Step(0.05);
    // A new board starts with a usable button, so the price shows again after the retired button's
    // empty label.
    EXPECT_EQ(price(), "Gratis");
}

TEST_F(HintButton, AnotherButtonsAdvertNeitherGivesAHintNorCountsAsOne) {
    online = true;
    PlayLevel(kFourForbidden, 0, 5, 3);
    // The hint button plays "video", so this makes a different placement ready.
    Run("ad ready rewardedVideo");
    Step(0.05);
    Debug::ClearCaptured();
    Adverts::Show("rewardedVideo");  // as the results screen's spin-again button does
    // The result reaches whoever listens for adverts. The hint button did not start this one, so
    // it must ignore even a finished result.
    Run("ad result finished");
    Step(0.05);
    EXPECT_EQ(Hint().hintCounter, 0);
    EXPECT_EQ(CountXs(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("HintsUsed"), 0);
    EXPECT_FALSE(Logged("Player watched ad."));
}

TEST_F(HintButton, TheSimulatedNetworksSkippedAdvertGivesTheHintAndTheDriverReachesIt) {
    online = true;
    Data();  // the first board made the player data; the network below starts loading afresh
    help_interface::InstallOutsideServices();
    Run("ad network simulated");
    SimulatedAdverts& network = help_interface::GameAdverts();
    // Addresses are compared to prove that the game now uses this very network, so the load and
    // skip times read from its settings are the ones that apply.
    ASSERT_EQ(&Adverts::Current(), &network);
    PlayLevel(kFourForbidden, 0, 5, 3);
    const double load = network.settings().loadSeconds;
    // Loading is timed against the scene's start: 0.1 seconds before loadSeconds the picture is
    // still the offline one, and 0.1 seconds after it has changed.
    StepUntil(load - 0.1);
    EXPECT_EQ(HintPicture().sprite, Hint().hint_offline) << "still loading";
    StepUntil(load + 0.1);
    EXPECT_EQ(HintPicture().sprite, Hint().hint_online);

    ASSERT_TRUE(Click(kHintButton));
    EXPECT_TRUE(Shown(SimulatedAdverts::kScreenName));
    // Steps to just before the skip button is due, and the next 0.2 seconds carry past it. The
    // advert cannot be skipped earlier.
    Step(network.settings().skipAfterSeconds - 0.1);
    EXPECT_FALSE(Shown(SimulatedAdverts::kSkipButtonName));
    Step(0.2);
    ASSERT_TRUE(Shown(SimulatedAdverts::kSkipButtonName));
    Run(std::string("click ") + SimulatedAdverts::kSkipButtonName);
    Step(0.05);
    EXPECT_FALSE(Shown(SimulatedAdverts::kScreenName));
    EXPECT_TRUE(Logged("Player skipped the ad."));
    // Skipping on the simulated screen ends like a scripted "skipped" result: two crosses and no
    // hint counted as used.
    EXPECT_EQ(CountXs(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("HintsUsed"), 0);

    // The driver loads the next advert at once and ends it as watched.
    Run("ad ready video");
    Step(0.05);
    ASSERT_TRUE(Click(kHintButton));
    Run("ad result finished");
    Step(0.05);
    // The skipped advert gave the first hint and this one gives the second, so the remaining
    // crosses appear and the dump below reports the button as retired.
    EXPECT_EQ(CountXs(), CountForbidden());
    EXPECT_EQ(PlayerPrefs::GetInt("HintsUsed"), 1);
    nlohmann::json hint = DumpBoard()["hintButton"];
    EXPECT_EQ(hint["hintCounter"], 2);
    EXPECT_EQ(hint["retired"], true);
    EXPECT_EQ(hint["interactable"], false);
    EXPECT_EQ(hint["hintButtonPressed"], false);
}

// Debugging needs both the developer's switch (--debug-tools) and "DebugOn": a "DebugOn" left
// in an ordinary player's store shows no free wins.
TEST_F(HintButton, DebugButtonsShowTreesAndWinOnceWhenDebuggingIsOn) {
    struct Case {
        bool developer;
        int debugOn;
    };
    // Either switch alone leaves the buttons hidden, and only the last row, with both on, goes on
    // to click them.
    for (Case c : std::vector<Case>{{false, 1}, {true, 0}, {true, 1}}) {
        debug_tools::Allow(c.developer);
        PlayerPrefs::SetInt("DebugOn", c.debugOn);
        CreateBoard& board = PlayLevel(kFourForbidden, 0, 5, 3);
        Step(1.5);
        const bool on = c.developer && c.debugOn == 1;
        EXPECT_EQ(Shown(help_interface::kAutoWinButton), on) << c.developer << c.debugOn;
        EXPECT_EQ(Shown(help_interface::kDebugHintButton), on) << c.developer << c.debugOn;
        if (!on) continue;

        ASSERT_TRUE(Click(help_interface::kDebugHintButton));
        int trees = 0;
        for (auto& h : board.activeGameBoard) trees += h && h->treeShown;
        // The debug hint shows trees on the squares that a full hint would mark with crosses, four
        // on this board.
        EXPECT_EQ(trees, CountForbidden());
        Debug::ClearCaptured();
        ASSERT_TRUE(Click(help_interface::kAutoWinButton));
        // The automatic win logs the same line as a road drawn to the end.
        EXPECT_TRUE(Logged("Excellent, you made it to the end!"));
        EXPECT_FALSE(board.touchEnabled);
        EXPECT_FALSE(ButtonNamed(help_interface::kAutoWinButton)->interactable());
        EXPECT_FALSE(
            ButtonNamed(help_interface::kAutoWinButton)->GetComponent<UIImage>()->raycastTarget);
        EXPECT_FALSE(Click(help_interface::kAutoWinButton)) << "one win only";
    }
    // The last row leaves the developer's switch on, and it is not tied to a board, so it is
    // turned off for the tests that follow.
    debug_tools::Allow(false);
}

}  // namespace
