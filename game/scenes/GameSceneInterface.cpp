// The board scene's canvas: the coin bank, the results pop-up with its texts, prize wheel,
// spin-again button, golden flowers and secret flower, the buttons, and the celebration.
#include "game/scenes/GameSceneInterface.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Particles.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/board/BestRoad.h"
#include "game/board/CreateBoard.h"
#include "game/board/ReplayGame.h"
#include "game/board/ReultsHeader.h"
#include "game/board/SpinAgain_AdManager.h"
#include "game/common/BlinkingText.h"
#include "game/common/HandBobble3.h"
#include "game/menus/LevelsMenuCommand.h"
#include "game/rewards/CoinTotal.h"
#include "game/rewards/FloatingTextMechanics.h"
#include "game/rewards/PrizeWheelArrowMechanics.h"
#include "game/rewards/PrizeWheelMechanics.h"
#include "game/scenes/HelpInterface.h"
#include "game/scenes/ShellInterface.h"
#include "game/scenes/UiBlocks.h"

using namespace engine;
using namespace ui_blocks;

namespace game_scene {

namespace {

// ---- What a designer tunes: places and sizes in reference pixels from the screen's centre,
// ---- art keys, and the numbers of the bank, the wheel and the effects.

constexpr Vector2 kBankPlace{330, 860}, kBankSize{320, 110};
constexpr Vector2 kBankEffectPlace{0, -90};  // where flowers land and floating texts rise from
// The bank's floating texts scatter this far around their anchor.
constexpr float kBankTextXMin = -60, kBankTextXMax = 60, kBankTextYMin = -20, kBankTextYMax = 10;
constexpr float kFloatingTextLife = 0.5f, kFloatingHoldTextLife = 1.0f;
constexpr float kFloatingTextRise = 90;  // pixels over a floating text's life
constexpr int kFloatingTextSize = 48, kFloatingHoldTextSize = 64;

constexpr Vector2 kPopUpSize{920, 1360};
constexpr Vector2 kTitlePlace{0, 580}, kLevelPlace{0, 480}, kDonePlace{0, 410};
// "1/10 completed" stays clear of the wheel's pointer, which stands 140 to the right.
constexpr Vector2 kDoneSize{260, 60};
constexpr Vector2 kProgressPlace{0, 345}, kProgressSize{700, 40};
// The wheel is the middle of the pop-up, under the progress bar, its pointer clear of the bar;
// the block's secret flower stands small at its left, and the spin-again button under it.
// (The flower keeps this size when a completed flower's celebration brings it to the middle.)
constexpr Vector2 kFlowerGroupPlace{-330, 140}, kFlowerSize{230, 230}, kQuestionMarkSize{92, 92};
constexpr Vector2 kWheelPlace{0, 30}, kWheelSize{420, 420};
constexpr Vector2 kArrowPlace{0, 262}, kArrowSize{60, 90};
constexpr Vector2 kAdButtonPlace{0, -300}, kAdButtonSize{420, 150};
constexpr Vector2 kNextPlace{210, -520}, kReplayPlace{-210, -520}, kButtonSize{320, 150};
constexpr Vector2 kTapPlace{0, -620}, kPlus20Place{0, -460};
// The best road: its button under the flower, and a panel over the pop-up with the two maps.
constexpr Vector2 kBestRoadButtonPlace{-250, -230}, kBestRoadButtonSize{340, 130};
constexpr Vector2 kBestRoadMapPlace{220, 80}, kBestRoadLabelPlace{220, -170};
constexpr Vector2 kBestRoadLabelSize{420, 80};
constexpr float kBestRoadMapSide = 380;
constexpr Color kBestRoadShade{0.08f, 0.12f, 0.1f, 0.92f};
constexpr Color kBestRoadButtonColour{0.36f, 0.6f, 0.42f, 1};
constexpr Color kWheelResting{0.85f, 0.85f, 0.85f, 1};  // lit to white by a watched advert
constexpr Color kCelebrationBackground{0.06f, 0.1f, 0.14f, 0};

constexpr int kSpinsMin = 3, kSpinsMax = 4;
constexpr float kSpinDuration = 5;
constexpr float kSoundTriggerRadius = 180;
constexpr Vector2 kSoundTriggerSize{40, 40}, kArrowTriggerSize{30, 60};
constexpr float kAdButtonGrowScale = 1.1f, kAdButtonGrowSeconds = 0.3f;

// Golden flowers appear on these anchors around the wheel before they fly to the bank.
constexpr int kGoldenFlowerAnchors = 10;
constexpr float kGoldenFlowerRing = 250;
constexpr Vector2 kGoldenFlowerSize{60, 60};

constexpr int kCampaignBlocks = 21;

// The wheel eases out so that it slows down onto its segment.
float WheelEase(float t) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

std::string BlockKey(const char* pattern, int block) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, block);
    return key;
}

// ---- Pieces ----

// A button whose picture takes no touches and that cannot be pressed until the board enables it.
// The best-road button and its panel: the player's road on the left, the shortest on the right.
void BuildBestRoad(CreateBoard& board, GameObject& popUp) {
    Button* button = MakeButton(popUp, "BestRoad_Button", kBestRoadButtonSize, kBestRoadButtonPlace,
                                "", kBestRoadButtonColour);
    LocalisedLabel(*button->gameObject(), "Text", "resultsMenu_bestRoad", 48, Color::white(),
                   kBestRoadButtonSize);
    GameObject* panel = Widget(popUp, "BestRoadPanel", kPopUpSize, {0, 0}, false);
    Picture(*panel, "", kBestRoadShade);
    auto* close = panel->AddComponent<Button>();
    auto* best = popUp.AddComponent<BestRoad>();
    best->gameBoard = &board;
    best->panel = panel;
    best->mapSide = kBestRoadMapSide;
    best->groundColour = Color{0.42f, 0.62f, 0.36f, 1};
    best->ruleColour = Color{0.2f, 0.28f, 0.3f, 1};
    best->keyColour = Color{1, 0.85f, 0.2f, 1};
    best->roadColour = Color{0.93f, 0.86f, 0.7f, 1};
    best->endsColour = Color{0.3f, 0.75f, 0.95f, 1};
    const Vector2 side{-1, 1};
    const Vector2 mapSize{kBestRoadMapSide, kBestRoadMapSide};
    best->playerMap = Widget(*panel, "PlayerRoadMap", mapSize,
                             {kBestRoadMapPlace.x * side.x, kBestRoadMapPlace.y});
    best->shortestMap = Widget(*panel, "ShortestRoadMap", mapSize, kBestRoadMapPlace);
    best->playerText = Label(*panel, "PlayerRoadText", "", 44, Color::white(), kBestRoadLabelSize,
                             {kBestRoadLabelPlace.x * side.x, kBestRoadLabelPlace.y});
    best->shortestText = Label(*panel, "ShortestRoadText", "", 44, Color::white(),
                               kBestRoadLabelSize, kBestRoadLabelPlace);
    OnClick(*button, best, &BestRoad::ShowBestRoadOnClick);
    OnClick(*close, best, &BestRoad::HideBestRoadOnClick);
}

Button* ResultButton(GameObject& parent, const std::string& name, Vector2 place) {
    GameObject* o = Widget(parent, name, kButtonSize, place);
    UIImage* image = FittedPicture(*o, "", Color::white(), Touches::PassThrough);
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = image;
    button->SetInteractable(false);
    return button;
}

Prefab Glow(const std::string& name, const std::string& art, Color tint) {
    return Prefab{name, [art, tint](GameObject& root) {
                      RectTransform::Of(root);
                      root.AddComponent<ParticleSystem>();
                      root.AddComponent<ParticleSystemRenderer>()->material = Material{art, tint};
                  }};
}

// A floating "+N": it rises and fades over its life, then removes itself.
Prefab FloatingText(const std::string& name, int fontSize, float life) {
    return Prefab{name, [fontSize, life](GameObject& root) {
                      RectTransform::Of(root)->SetSize({260, 90});
                      auto* label = root.AddComponent<Text>();
                      label->fontSize = fontSize;
                      label->alignment = TextAnchor::MiddleCenter;
                      label->raycastTarget = false;
                      label->color = {1, 0.9f, 0.3f, 1};
                      root.AddComponent<FloatingTextMechanics>()->destroyTime = life;
                      Handle<Transform> target(&root.transform());
                      Handle<Text> text(label);
                      // Moves by the change of time since its last step, so that the rise
                      // starts from wherever the text was placed after it was built.
                      auto last = std::make_shared<float>(0.0f);
                      root.AddComponent<Animator>()->Play(
                          AnimatorTween::Custom(life, [target, text, last](float t) {
                              if (target)
                                  target->localPosition.y += (t - *last) * kFloatingTextRise;
                              if (text) text->color.a = 1 - t;
                              *last = t;
                          }));
                  }};
}

Prefab GoldenFlower() {
    return Prefab{kGoldenFlower, [](GameObject& root) {
                      RectTransform::Of(root)->SetSize(kGoldenFlowerSize);
                      FittedPicture(root, "ui/golden_flower", Color::white(), Touches::PassThrough);
                  }};
}

// ---- Parts of the screen ----

CoinTotal* BuildCoinBank(GameObject& canvas) {
    GameObject* bankObject = Widget(canvas, kCoinBank, kBankSize, kBankPlace);
    FittedPicture(*bankObject, "ui/coin_bank", Color::white(), Touches::PassThrough);
    auto* bank = bankObject->AddComponent<CoinTotal>();
    SetBankTimings(*bank);
    bank->bankText = Label(*bankObject, kBankText, "", 56, Color::white(), {220, 90}, {30, 0});
    bank->bankEffectPosition =
        Widget(*bankObject, "BankEffectPosition", {10, 10}, kBankEffectPlace);
    bank->pos_X_min = kBankTextXMin;
    bank->pos_X_max = kBankTextXMax;
    bank->pos_Y_min = kBankTextYMin;
    bank->pos_Y_max = kBankTextYMax;
    bank->bankEffect = FloatingText("BankEffect", kFloatingTextSize, kFloatingTextLife);
    bank->bankEffectHold =
        FloatingText("BankEffectHold", kFloatingHoldTextSize, kFloatingHoldTextLife);
    return bank;
}

void BuildFlowerGroup(CreateBoard& board, GameObject& popUp) {
    GameObject* group = Widget(popUp, kSecretFlowerGroup, kFlowerSize, kFlowerGroupPlace);
    board.secretFlowerGroup = group;
    // Drawn bottom to top: white petals under the green ones, the coloured petals over both.
    auto piece = [&](const std::string& name, bool shown) {
        FittedPicture(*Widget(*group, name, kFlowerSize, {0, 0}, shown), "", Color::white(),
                      Touches::PassThrough);
    };
    piece("Outline", true);
    for (int k = 1; k <= 4; ++k) piece("whiteP" + std::to_string(k), false);
    for (int k = 1; k <= 4; ++k) piece("white2P" + std::to_string(k), false);
    for (int k = 1; k <= 4; ++k) piece("Petal" + std::to_string(k), false);
    piece("CompleteFlower", false);
    FittedPicture(*Widget(*group, "QuestionMark", kQuestionMarkSize), "ui/question_mark",
                  Color::white(), Touches::PassThrough);

    for (int b = 1; b <= kCampaignBlocks; ++b) {
        for (const char* part : {"outline", "petal1", "petal2", "petal3", "petal4", "complete"})
            board.secretFlowerImages.push_back(
                Art(BlockKey("flowers/block_%02d_", b) + part, kFlowerSize));
        for (int k = 1; k <= 5; ++k)
            board.secretFlowerWhiteImages.push_back(
                Art(BlockKey("flowers/block_%02d_white", b) + std::to_string(k), kFlowerSize));
    }
    board.whiteEffectPetal = Glow("WhiteEffectPetal", "effects/petal_sparkle", {1, 1, 1, 1});
    board.whiteEffects = Glow("WhiteEffects", "effects/flower_sparkle", {1, 1, 1, 1});
    board.whiteEffects2 = Glow("WhiteEffects2", "effects/flower_sparkle", {1, 1, 0.9f, 0.8f});
    board.whiteEffectsLight = Glow("WhiteEffectsLight", "effects/flower_light", {1, 1, 1, 1});
    for (int b = 2; b <= kCampaignBlocks; ++b) {
        // A hue per block, so that every completed flower glows in its own colour.
        const float h = static_cast<float>(b - 2) / static_cast<float>(kCampaignBlocks - 1);
        const Color tint{0.6f + 0.4f * std::sin(6.2832f * h),
                         0.6f + 0.4f * std::sin(6.2832f * h + 2.1f),
                         0.6f + 0.4f * std::sin(6.2832f * h + 4.2f), 1};
        board.completedFlowerEffects.push_back(
            Glow(BlockKey("CompletedFlowerEffect_%02d", b), "effects/flower_complete", tint));
        board.completedFlowerEffectsResultScreen.push_back(
            Glow(BlockKey("CompletedFlowerResultEffect_%02d", b), "effects/flower_complete", tint));
    }
}

void BuildPrizeWheel(CreateBoard& board, GameObject& popUp) {
    GameObject* wheel = Widget(popUp, kPrizeWheel, kWheelSize, kWheelPlace);
    FittedPicture(*wheel, "ui/prize_wheel_0", kWheelResting, Touches::PassThrough);
    wheel->AddComponent<Animator>();
    auto* spinner = wheel->AddComponent<PrizeWheelMechanics>();
    spinner->spinsMin = kSpinsMin;
    spinner->spinsMax = kSpinsMax;
    spinner->SpinDuration = kSpinDuration;
    spinner->wheelSpin = WheelEase;
    // The click colliders sit on the segment borders and turn with the wheel.
    GameObject* triggers = Widget(*wheel, "SoundTriggers", kWheelSize, {0, 0}, false);
    for (int i = 0; i < 6; ++i) {
        const float a = (30.0f + 60.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
        GameObject* t =
            Widget(*triggers, "SoundTrigger" + std::to_string(i + 1), kSoundTriggerSize,
                   {kSoundTriggerRadius * std::sin(a), kSoundTriggerRadius * std::cos(a)});
        auto* box = t->AddComponent<BoxCollider2D>();
        box->size = kSoundTriggerSize;
        box->isTrigger = true;
    }
    spinner->soundTriggers = triggers;

    GameObject* arrow = Widget(popUp, kPrizeWheelArrow, kArrowSize, kArrowPlace);
    FittedPicture(*arrow, "ui/prize_wheel_arrow", kWheelResting, Touches::PassThrough);
    arrow->AddComponent<Animator>();
    arrow->AddComponent<PrizeWheelArrowMechanics>();
    auto* pointerBox = arrow->AddComponent<BoxCollider2D>();
    pointerBox->size = kArrowTriggerSize;
    pointerBox->offset = {0, -kArrowSize.y * 0.5f};  // the tip, down among the segments
    pointerBox->isTrigger = true;

    board.prizeWheel = wheel;
    board.prizeWheel0 = Art("ui/prize_wheel_0", kWheelSize);
    board.prizeWheel1 = Art("ui/prize_wheel_1", kWheelSize);
    board.prizeWheel2 = Art("ui/prize_wheel_2", kWheelSize);

    // The spin-again button: its object is shown by the board once the coins have landed; its
    // picture only once it may be used.
    GameObject* adObject = Widget(popUp, kPlayAdButton, kAdButtonSize, kAdButtonPlace, false);
    UIImage* adImage = FittedPicture(*adObject, "ui/button_spin_again");
    adImage->SetEnabled(false);
    auto* adButton = adObject->AddComponent<Button>();
    adButton->targetGraphic = adImage;
    adObject->AddComponent<Animator>()->OnBool(
        "AdButtonGrow", true,
        AnimatorTween::LocalScale(adObject->transform(),
                                  {kAdButtonGrowScale, kAdButtonGrowScale, 1},
                                  kAdButtonGrowSeconds));
    Text* spinAgain = LocalisedLabel(*adObject, "SpinAgainText", "resultsMenu_spinAgain", 44,
                                     Color::white(), kAdButtonSize, {0, 0}, false);
    GameObject* sparks = Widget(*adObject, "Sparks", kAdButtonSize, {0, 0}, false);
    sparks->AddComponent<ParticleSystem>();
    sparks->AddComponent<ParticleSystemRenderer>()->material =
        Material{"effects/sparks", {1, 0.9f, 0.5f, 1}};
    auto* spinAgainAdverts = adObject->AddComponent<SpinAgain_AdManager>();
    spinAgainAdverts->gameId = kAdvertsGameId;
    spinAgainAdverts->myButton = adButton;
    spinAgainAdverts->gameBoard = &board;
    spinAgainAdverts->prizewheel = wheel;
    spinAgainAdverts->prizewheelarrow = arrow;
    spinAgainAdverts->spinAgainText = spinAgain;
    spinAgainAdverts->sparks = sparks;
    board.button_playAd = adObject;
    board.adText =
        Label(popUp, kAdText, "", 40, Color::white(), kAdButtonSize, kAdButtonPlace, false);

    GameObject* anchors = Widget(popUp, "GoldenFlowers", kWheelSize, kWheelPlace);
    for (int i = 0; i < kGoldenFlowerAnchors; ++i) {
        const float a = 6.2832f * static_cast<float>(i) / kGoldenFlowerAnchors;
        board.goldenFlowers.emplace_back(
            &Widget(*anchors, "GoldenFlowerAnchor" + std::to_string(i + 1), {10, 10},
                    {kGoldenFlowerRing * std::cos(a), kGoldenFlowerRing * std::sin(a)})
                 ->transform());
    }
    board.goldenFlowerEffect = GoldenFlower();
}

void BuildResultsPopUp(CreateBoard& board, GameObject& canvas) {
    GameObject* popUp = Widget(canvas, kResultsPopUp, kPopUpSize, {0, 0}, false);
    FittedPicture(*popUp, "ui/results_popup", Color::white(), Touches::PassThrough);
    board.resultsPopUp = popUp;

    Text* title = Label(*popUp, kResultsTitle, "", 72, Color::white(), {820, 110}, kTitlePlace);
    title->raycastTarget = true;  // a tap on the title shows the next one
    auto* header = title->gameObject()->AddComponent<ReultsHeader>();
    header->titleText = title;
    OnClick(*title->gameObject()->AddComponent<Button>(), header,
            &ReultsHeader::ResultsHeaderOnClick);
    board.resultsTitleText = title;
    board.currentLevelText =
        Label(*popUp, "CurrentLevelText", "", 48, Color::white(), {700, 70}, kLevelPlace);
    board.resultsLevelsCompletedText =
        Label(*popUp, "LevelsCompletedText", "", 40, Color::white(), kDoneSize, kDonePlace);
    board.resultsLevelsCompletedText->fit = TextFit::ShrinkThenWrap;
    GameObject* bar = Widget(*popUp, "ProgressBar", kProgressSize, kProgressPlace);
    FittedPicture(*bar, "ui/progress_bar", Color::white(), Touches::PassThrough);
    UIImage* green = FittedPicture(*Widget(*bar, "ProgressGreenArea", kProgressSize),
                                   "ui/progress_fill", Color::white(), Touches::PassThrough);
    green->type = UIImage::Type::Filled;
    green->fillMethod = UIImage::FillMethod::Horizontal;
    green->SetFillAmount(0);
    board.progressGreenArea = green;

    BuildFlowerGroup(board, *popUp);
    BuildPrizeWheel(board, *popUp);

    board.nextButton = ResultButton(*popUp, kNextButton, kNextPlace);
    Button* replay = ResultButton(*popUp, kReplayButton, kReplayPlace);
    OnClick(*replay, replay->gameObject()->AddComponent<ReplayGame>(), &ReplayGame::ReplayOnClick);
    board.replayButton = replay;
    board.replayButton_replayLevel = Art("ui/button_replay", kButtonSize);
    board.replayButton_withAd = Art("ui/button_replay_ad", kButtonSize);
    board.nextButton_nextLevel = Art("ui/button_next", kButtonSize);
    board.nextButton_mainMenu = Art("ui/button_menu", kButtonSize);
    board.nextButton_withAd = Art("ui/button_next_ad", kButtonSize);

    BuildBestRoad(board, *popUp);
}

// Covers the screen when a flower completes; a tap on it, once it may be used, goes on.
void BuildCelebration(CreateBoard& board, GameObject& canvas) {
    GameObject* background = Widget(canvas, kSecretCompletionBG, {1080, 1920}, {0, 0}, false);
    UIImage* image = FittedPicture(*background, "ui/secret_completion_bg", kCelebrationBackground,
                                   Touches::PassThrough);
    auto* button = background->AddComponent<Button>();
    button->targetGraphic = image;
    button->SetInteractable(false);
    board.secretCompletionBG = background;
    board.tapToContinueText =
        LocalisedLabel(*background, "TapToContinueText", "resultsMenu_tapToContinue", 52,
                       Color::white(), {900, 90}, kTapPlace, false);
    board.tapToContinueText->gameObject()->AddComponent<BlinkingText>();
    board.plus20flowersText =
        LocalisedLabel(*background, "Plus20FlowersText", "resultsMenu_plus20Flowers", 72,
                       Color::white(), {900, 110}, kPlus20Place, false);
}

}  // namespace

void BuildGameInterface(CreateBoard& board) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create(kInterfaceCanvas);
    canvas->AddComponent<Canvas>();
    RectTransform::Of(*canvas);

    // Later siblings draw on top: the pop-up, the bank the flowers fly into, the celebration.
    BuildResultsPopUp(board, *canvas);
    CoinTotal* bank = BuildCoinBank(*canvas);
    board.bankEffectPosition = bank->bankEffectPosition;
    BuildCelebration(board, *canvas);

    // Back to the level menu, top left; locked while the first tutorial is not done.
    GameObject* levels = Widget(*canvas, "LevelsButton", {140, 140}, {-440, 860});
    FittedPicture(*levels, "ui/icon_back");
    auto* levelsButton = levels->AddComponent<Button>();
    OnClick(*levelsButton, levels->AddComponent<LevelsMenuCommand>(),
            &LevelsMenuCommand::LevelsMenuOnClick);
    board.levelsButton = levels;

    // The help pages, the hint button and the debug controls.
    help_interface::BuildHelpMenu(board, *canvas);
    Hint_AdManager* hint = help_interface::BuildHintButton(board, *canvas, bank);
    help_interface::BuildDebugButtons(board, *canvas);

    // The pointing hands the board offers after every second mistake: the question-mark one in
    // block 1. They point at the hint button and stop once two hints were given.
    auto hints = help_interface::HintCounterOf(hint);
    board.helpingHand =
        shell_interface::BuildHelpingHand(*canvas, {-215, 700}, hints)->gameObject();
    HandBobble3* questionMark = shell_interface::BuildHelpingHand(*canvas, {-215, 700}, hints);
    questionMark->gameObject()->name = "HelpingHand_Query";
    board.helpingHand_questionmark = questionMark->gameObject();
}

}  // namespace game_scene
