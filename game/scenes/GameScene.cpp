// The board scene "Game": square templates with their child layout, the board, camera, touch
// router, the shared instances it brings along, and the level catalogue from content/levels.
#include "game/scenes/GameScene.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Particles.h"
#include "engine/ui/Animator.h"
#include "game/board/BlueHouses_Theme.h"
#include "game/board/CreateBoard.h"
#include "game/board/End_Theme.h"
#include "game/board/FadingMarker.h"
#include "game/board/Grass_Theme.h"
#include "game/board/HelpMenuMechanics.h"
#include "game/board/Key_Theme.h"
#include "game/board/KeyboardRoad.h"
#include "game/board/KindSymbols.h"
#include "game/board/LevelManager.h"
#include "game/board/PinchZoom.h"
#include "game/board/QuickResults.h"
#include "game/board/RayCastForSquares.h"
#include "game/board/RedHouses_Theme.h"
#include "game/board/SquareMechanics.h"
#include "game/board/Start_Theme.h"
#include "game/board/Water_Theme.h"
#include "game/common/GameOptions.h"
#include "game/common/ScreenShake.h"
#include "game/common/SoundManager.h"
#include "game/content/GameSceneContent.h"
#include "game/menus/DailyPools.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/PlayTimerMechanics.h"
#include "game/scenes/GameSceneInterface.h"
#include "game/scenes/HelpInterface.h"
#include "game/scenes/ProfileInterface.h"
#include "game/scenes/ShellInterface.h"
#include "game/themes/ThemeCatalogue.h"
#include "game/themes/ThemeManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace game_scene {

namespace {

// Creation order is what counts: each call appends to the parent, and the squares' children are
// later addressed by index, not by name.
GameObject* Child(GameObject& parent, const std::string& name, bool active = true) {
    GameObject* o = GameObject::Create(name, &parent.transform());
    o->SetActive(active);
    return o;
}

// A picture slot; themed slots stay empty until the square's themed piece fills them.
SpriteRenderer* Picture(GameObject& o, const Sprite& sprite = {}, bool enabled = true,
                        const char* layer = kBoardSortingLayer) {
    // The layer defaults to the board's pieces; ground art has to ask for kGroundSortingLayer, or
    // it would compete with roads and signs for its place.
    auto* r = o.AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = layer;
    r->SetEnabled(enabled);
    return r;
}

// The object starts inactive, so the effect stays off until something switches it on. The material
// is set here once, as the look it starts with.
GameObject* Glow(GameObject& parent, const std::string& name, const Material& material) {
    GameObject* o = Child(parent, name, false);
    o->AddComponent<ParticleSystem>();
    o->AddComponent<ParticleSystemRenderer>()->material = material;
    return o;
}

// The flags are not exclusive: KindFor marks start and end as blue as well, and water, key and
// blank as black as well. A secret of 0 means none.
struct SquareKind {
    std::string name;
    bool start = false, end = false, blue = false, black = false, orange = false, green = false,
         red = false, coin = false, blank = false;
    int secret = 0;
};

// Keys count from 1 and the four tints repeat, so key 5 gets the tint of key 1 again; a key below
// 1 would fall outside the table. A `which` of 1 picks the shine, any other value the dust.
Material KeyMaterial(int key, int which) {
    static const Color tints[4] = {
        {1, 0.85f, 0.2f}, {0.3f, 0.8f, 1}, {1, 0.45f, 0.7f}, {0.6f, 1, 0.4f}};
    Color c = tints[(key - 1) % 4];
    // Overrides the tint's full opacity, so a key effect's material starts out invisible.
    c.a = 0;
    return {which == 1 ? "effects/key_shine" : "effects/key_dust", c};
}

// The bounce squashes the square's pieces (its sign, post or house, and its key, water or start
// tile) on a press, restores them on the release, and pops them when a key is taken.
void AddBounce(GameObject& square, GameObject& bouncer) {
    // The animator sits on the bouncer, yet its tweens scale two of the square's other children.
    // Those children must therefore exist before this runs.
    auto* animator = bouncer.AddComponent<Animator>();
    const std::pair<int, const char*> parts[] = {{kDisplayChild, "display"},
                                                 {kPieceChild, "piece"}};
    for (auto [child, layer] : parts) {
        Transform* part = square.transform().GetChild(child);
        // A square without this child simply gets no tweens for it.
        if (!part) continue;
        animator->OnTrigger("BounceDown",
                            AnimatorTween::LocalScale(*part, kPressedScale, kBounceDownSeconds),
                            layer);
        animator->OnTrigger(
            "BounceUp", AnimatorTween::LocalScale(*part, Vector3::one(), kBounceUpSeconds), layer);
        // The tween keeps a handle instead of the raw pointer, because the piece may be destroyed
        // while the animation is still registered; the check inside then makes the step do
        // nothing.
        Handle<Transform> target(part);
        animator->OnTrigger("Bounce",
                            AnimatorTween::Custom(
                                kKeyBounceSeconds,
                                [target](float t) {
                                    if (!target) return;
                                    float s = 1 + kKeyBounceGrowth * std::sin(3.14159265f * t);
                                    // Half a sine wave: at t = 0 the scale is 1, at t = 0.5 it
                                    // peaks at 1.25, and it falls back towards 1. The end is set
                                    // to exactly one, so no rounding remainder stays on the piece.
                                    target->localScale = t >= 1 ? Vector3::one() : Vector3{s, s, 1};
                                }),
                            layer);
    }
}

// Child 0: three grass variants, each with its dirt (child 0) and trimmed edges; all off until
// the dressing picks a variant and the borders it needs.
void AddGrassTiles(GameObject& root) {
    GameObject* grass = Child(root, "GrassTiles");
    for (int v = 1; v <= 3; ++v) {
        GameObject* tile = Child(*grass, "GrassTile" + std::to_string(v));
        Picture(*tile, {}, false, kGroundSortingLayer);
        for (const char* edge : {"Bottom", "Left", "Right", "Top"}) {
            GameObject* e = Child(*tile, edge, false);
            Picture(*e, {}, true, kGroundSortingLayer);
            const std::string side = edge;
            if (side == "Left") e->transform().localEulerAngles = {0, 0, 90};
            if (side == "Right") e->transform().localEulerAngles = {0, 0, -90};
        }
    }
}

// Child 1: the start sign, the end post, or the holder of the house, which the reveal shows
// after its square has grown in. Returns the end post, if the square has one.
GameObject* AddDisplay(GameObject& root, const SquareKind& kind) {
    const bool house = kind.red || kind.green;
    GameObject* display = Child(root, house ? "House" : "Display", !house);
    if (kind.start) Picture(*Child(*display, "StartSign"));
    GameObject* endPost = nullptr;
    if (kind.end) {
        endPost = Child(*display, "EndPost");
        Picture(*endPost);
    }
    return endPost;
}

// Child 2: the key with its shadow, the water, the start tile, or the markers' holder. Returns
// the start tile's renderer on the start square.
SpriteRenderer* AddPiece(GameObject& root, const SquareKind& kind) {
    GameObject* piece = Child(root, kind.coin     ? "coin"
                                    : kind.orange ? "Water"
                                    : kind.start  ? "StartTile"
                                                  : "Markers");
    SpriteRenderer* startTile = nullptr;
    if (kind.coin) {
        Picture(*piece);  // takes the row order at creation; the key and shadow follow it
        Picture(*Child(*piece, "Key"));
        Picture(*Child(*piece, "KeyShadow"));
    } else if (kind.orange) {
        Picture(*Child(*piece, "WaterArt"), {}, true, kGroundSortingLayer);
    } else if (kind.start) {
        startTile = Picture(*Child(*piece, "StartRoad"));
    }
    return startTile;
}

// Children 3 to 5: the start, end or first secret glow (or the markers on water), the key's
// effects, the second secret effect; placeholders where the kind has none.
void AddEffects(GameObject& root, const SquareKind& kind, const Material& startGlow,
                const Material& endGlow) {
    if (kind.start)
        Glow(root, "StartEffect", startGlow);
    else if (kind.end)
        Glow(root, "EndEffect", endGlow);
    else if (kind.secret > 0)
        Glow(root, "SecretEffect", {"effects/secret", {1, 0.5f, 1, 1}});
    else
        Child(root, kind.orange ? "Markers" : "Effect3");

    if (kind.coin) {
        GameObject* keyEffect = Child(root, "KeyEffect", false);
        Glow(*keyEffect, "Sun_Shines_03", KeyMaterial(1, 1))->SetActive(true);
        Glow(*keyEffect, "Dust_01", KeyMaterial(1, 2))->SetActive(true);
    } else {
        Child(root, "Effect4");
    }
    if (kind.secret > 0)
        Glow(root, "SecretEffect2", {"effects/secret_sparkle", {1, 1, 1, 1}});
    else
        Child(root, "Effect5");
}

// The square's kind flags, its glows' and keys' materials, and its effects' timings.
void SetSquareKind(SquareMechanics& s, const SquareKind& kind) {
    s.start = kind.start;
    s.end = kind.end;
    s.blueSquare = kind.blue;
    s.blackSquare = kind.black;
    s.orangeSquare = kind.orange;
    s.greenSquare = kind.green;
    s.redSquare = kind.red;
    s.coinSquare = kind.coin;
    s.blankSquare = kind.blank;
    s.isSecret = kind.secret;
}

void SetSquareMaterials(SquareMechanics& s, const Material& startGlow, const Material& endGlow) {
    s.startMaterial = startGlow;
    s.endMaterial = endGlow;
    s.keyMaterial1 = s.keyMaterial1_key1 = KeyMaterial(1, 1);
    s.keyMaterial2 = s.keyMaterial2_key1 = KeyMaterial(1, 2);
    s.keyMaterial1_key2 = KeyMaterial(2, 1);
    s.keyMaterial2_key2 = KeyMaterial(2, 2);
    s.keyMaterial1_key3 = KeyMaterial(3, 1);
    s.keyMaterial2_key3 = KeyMaterial(3, 2);
    s.keyMaterial1_key4 = KeyMaterial(4, 1);
    s.keyMaterial2_key4 = KeyMaterial(4, 2);
}

void SetSquareTimings(SquareMechanics& s) {
    s.fullGlowAlpha = kFullGlowAlpha;
    s.glowFadeSeconds = kGlowFadeSeconds;
    s.burstLifetime = kBurstLifetime;
    s.shortestHintDelay = kShortestHintDelay;
    s.longestHintDelay = kLongestHintDelay;
    s.endTileFadeSeconds = kEndTileFadeSeconds;
}

// The hint crosses, which draw on the board's layer, where their row order puts them over the
// road tile of their square: the lasting one and the tutorial's fading one.
void SetHintCrosses(SquareMechanics& s) {
    Sprite cross = ThemeSprite("hint_x");
    s.hintX = Prefab{"HintX", [cross](GameObject& m) {
                         auto* r = m.AddComponent<SpriteRenderer>();
                         r->sprite = cross;
                         r->sortingLayerName = kBoardSortingLayer;
                     }};
    s.hintX_fade = Prefab{"HintXFade", [cross](GameObject& m) {
                              auto* r = m.AddComponent<SpriteRenderer>();
                              r->sprite = cross;
                              r->sortingLayerName = kBoardSortingLayer;
                              r->color.a = kFadingCrossAlpha;
                              auto* fade = m.AddComponent<FadingMarker>();
                              fade->holdSeconds = kFadingCrossHoldSeconds;
                              fade->fadeSeconds = kFadingCrossFadeSeconds;
                          }};
}

// The themed pieces fetch their pictures from the equipped theme when the square starts.
void AddThemePieces(GameObject& root, const SquareKind& kind) {
    root.AddComponent<Grass_Theme>();
    if (kind.orange) root.AddComponent<Water_Theme>();
    if (kind.coin) root.AddComponent<Key_Theme>();
    if (kind.start) root.AddComponent<Start_Theme>();
    if (kind.end) root.AddComponent<End_Theme>();
    if (kind.green) root.AddComponent<BlueHouses_Theme>()->houseOffset = kHouseOffset;
    if (kind.red) root.AddComponent<RedHouses_Theme>()->houseOffset = kHouseOffset;
}

// One template per square kind, all with the same children so that the board and the squares
// can address them by index (see SquareChild).
Prefab SquareTemplate(const SquareKind& kind) {
    return Prefab{"Square_" + kind.name, [kind](GameObject& root) {
                      root.layer = LayerMask::NameToLayer(kSquareLayer);
                      root.tag = kSquareTag;
                      Picture(root, ThemeSprite("square_" + kind.name), true, kGroundSortingLayer);
                      auto* box = root.AddComponent<BoxCollider2D>();
                      box->size = {kOpenTouchBox, kOpenTouchBox};
                      if (kind.blue) box->size = {1, 1};
                      box->SetEnabled(false);  // switched on when the board is set up

                      AddGrassTiles(root);
                      GameObject* endPost = AddDisplay(root, kind);
                      SpriteRenderer* startTile = AddPiece(root, kind);
                      Material startGlow{"effects/start_glow", {0.6f, 1, 1, 0}};
                      Material endGlow{"effects/end_glow", {1, 0.9f, 0.4f, 0}};
                      AddEffects(root, kind, startGlow, endGlow);
                      GameObject* roadObject = Child(root, "Road");
                      SpriteRenderer* roadRenderer = Picture(*roadObject, {}, false);
                      Child(root, kDebriAnchor);
                      AddBounce(root, *Child(root, "Bounce"));

                      auto* s = root.AddComponent<SquareMechanics>();
                      SetSquareKind(*s, kind);
                      s->road = kind.start ? startTile : roadRenderer;
                      s->endGraphic = endPost;
                      SetSquareMaterials(*s, startGlow, endGlow);
                      SetSquareTimings(*s);
                      SetHintCrosses(*s);
                      AddThemePieces(root, kind);
                  }};
}

// Name and flags come from the kind after puzzle::GameKind, but the secret number is read from the
// kind as passed in. The name ends up in the square's art key and in its template's name.
SquareKind KindFor(puzzle::Kind kind) {
    using puzzle::Kind;
    SquareKind k;
    k.name = std::string(puzzle::KindName(puzzle::GameKind(kind)));
    switch (puzzle::GameKind(kind)) {
        case Kind::Start:
            k.start = k.blue = true;
            break;
        case Kind::End:
            k.end = k.blue = true;
            break;
        case Kind::Water:
            k.black = k.orange = true;
            break;
        case Kind::Green:
            k.green = true;
            break;
        case Kind::Red:
            k.red = true;
            break;
        case Kind::Key:
            k.black = k.coin = true;
            break;
        case Kind::Blank:
            k.black = k.blank = true;
            break;
        default:
            k.black = true;
            break;  // open ground, with or without a secret
    }
    // Read outside the switch because it does not depend on the branch taken: open ground with a
    // secret gets the same flags as plain ground and differs by this number.
    k.secret = puzzle::SecretNumber(kind);
    return k;
}

// Builds names from prefix and zero-padded number: "level_", width 2 and first number 1 give
// level_01.png, while an empty prefix with width 4 and first number 0 gives 0000.png. The count is
// an upper limit, not a promise.
std::vector<LevelImage> FilesIn(const fs::path& folder, const std::string& prefix, int count,
                                int width, int firstNumber) {
    std::vector<LevelImage> out;
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%0*d.png", prefix.c_str(), width, firstNumber + i);
        fs::path file = folder / name;
        // Stops at the first gap instead of skipping it. This keeps the place in the list tied to
        // the file number; files after a gap are left out.
        if (!fs::exists(file)) break;
        out.push_back({file});
    }
    return out;
}

}  // namespace

void FillLevelCatalogue(CreateBoard& board, const fs::path& levelsDir) {
    board.all_levels.clear();
    for (int b = 1; b <= 21; ++b) {
        char folder[32];
        std::snprintf(folder, sizeof folder, "block_%02d", b);
        board.all_levels.push_back({FilesIn(levelsDir / "campaign" / folder, "level_",
                                            LevelManager::LevelsInBlock(0, b), 2, 1)});
    }
    // The daily pools hold every image the content has in a row (the daily draw counts the same).
    board.daily_easy_levels =
        FilesIn(levelsDir / "daily_easy", "", DailyPoolSizes::kMostImages, 4, 0);
    board.daily_hard_levels =
        FilesIn(levelsDir / "daily_hard", "", DailyPoolSizes::kMostImages, 4, 0);
    board.extra_levels = {{FilesIn(levelsDir / "extra", "level_", 20, 2, 1)}};
}

// Appends to the board's mappings without clearing them, so it should run once per board. If the
// palette fails to load, the error is logged and both the palette and the mappings stay as they
// were.
void FillColorMappings(CreateBoard& board, const fs::path& paletteFile) {
    puzzle::PaletteLoad load = puzzle::Palette::FromFile(paletteFile.string());
    if (!load.palette) {
        Debug::LogError("The colour table cannot be used: " + load.error);
        return;
    }
    board.palette = load.palette;
    for (const puzzle::PaletteEntry& e : load.palette->Entries()) {
        Color c{e.colour.r / 255.0f, e.colour.g / 255.0f, e.colour.b / 255.0f, e.colour.a / 255.0f};
        // Each palette entry gets its own template, even if two kinds end up with the same flags,
        // and the colour is scaled from bytes to 0 to 1.
        board.colorMappings.push_back({c, SquareTemplate(KindFor(e.kind))});
    }
}

// Shared single instances: the first copy survives scene loads, later copies remove themselves.
void AddSharedInstances() {
    GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    GameObject::Create("GameDataControl")->AddComponent<GameDataControl>();
    // The catalogue is filled right after the manager is added, within the same step, so it is not
    // left for a later caller to do.
    FillThemeCatalogue(*GameObject::Create("ThemeManager")->AddComponent<ThemeManager>());
    shell_interface::AddShellObjects();
    profile_interface::AddProfileSharedInstances();
    help_interface::AddServiceInstances();
}

// The board's timings: its reveal and hide, the coin rewards and the secret flower.
void SetBoardTimings(CreateBoard& board) {
    board.squareGrowSeconds = kSquareGrowSeconds;
    board.shortestSquareHold = kShortestSquareHold;
    board.longestSquareHold = kLongestSquareHold;
    board.buttonSlideSeconds = kButtonSlideSeconds;
    board.firstButtonsWait = kFirstButtonsWait;
    board.secondButtonsWait = kSecondButtonsWait;
    board.levelsAndSettingsOff = kLevelsAndSettingsOff;
    board.hintAndHelpOff = kHintAndHelpOff;
    board.firstPrizeDelay = kFirstPrizeDelay;
    board.wheelSpinDelay = kWheelSpinDelay;
    board.goldenFlowerHold = kGoldenFlowerHold;
    board.goldenFlowerFlight = kGoldenFlowerFlight;
    board.goldenFlowerLinger = kGoldenFlowerLinger;
    board.flowersPerBigStep = kFlowersPerBigStep;
    board.repeatedWinPetalWait = kRepeatedWinPetalWait;
    board.petalFade = kPetalFade;
    board.petalSettle = kPetalSettle;
    board.secretGroupGlide = kSecretGroupGlide;
    board.secretBackgroundFade = kSecretBackgroundFade;
    board.questionMarkFade = kQuestionMarkFade;
    board.petalWhiteStep = kPetalWhiteStep;
    board.afterLastPetal = kAfterLastPetal;
}

void BuildGameScene() {
    AddSharedInstances();
    const fs::path content = Application::contentPath();

    // The board comes first: it places the camera when it starts, before the zoom reads it.
    GameObject* boardObject = GameObject::Create(kBoardObject);
    auto* board = boardObject->AddComponent<CreateBoard>();
    boardObject->AddComponent<QuickResults>()->gameBoard = board;
    // The colour-blind symbols: the help pages' rule icons, small in a corner of the square,
    // over every piece of the board.
    auto* symbols = boardObject->AddComponent<KindSymbols>();
    symbols->gameBoard = board;
    symbols->waterSymbol = Sprite::Square("ui/icon/water", 0.38f);
    symbols->greenSymbol = Sprite::Square("ui/icon/green", 0.38f);
    symbols->redSymbol = Sprite::Square("ui/icon/red", 0.38f);
    symbols->offset = Vector3(0.28f, -0.28f, 0);
    symbols->sortingLayerName = kBoardSortingLayer;
    symbols->sortingOrder = 1000;

    GameObject* holder = GameObject::Create(kCameraHolder);
    GameObject* camera = GameObject::Create("Main Camera", &holder->transform());
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    auto* shake = camera->AddComponent<ScreenShake>();
    auto* zoom = camera->AddComponent<PinchZoom>();
    zoom->gameBoard = board;
    zoom->cameraHolder = holder;
    zoom->cameraHolderOffset = kCameraHolderOffset;
    zoom->zoomSpeed = kZoomSpeed;
    zoom->zoomEaseOut = kZoomEaseOut;
    zoom->panXEaseOut = zoom->panYEaseOut = kPanEaseOut;
    zoom->easeCurve = WinGlideCurve;
    zoom->widestUnzoomedBoard = kWidestUnzoomedBoard;
    zoom->maxMagnification = kMaxMagnification;
    zoom->glideStop = kGlideStop;
    zoom->winGlideSeconds = kWinGlideSeconds;

    board->borderSize = kBorderSize;
    board->hintPercentageShown = kHintPercentageShown;
    SetBoardTimings(*board);
    board->cameraHolder = holder;
    board->screenShake = shake;
    board->pinchZoom = zoom;
    FillLevelCatalogue(*board, content / "levels");
    FillColorMappings(*board, content / "levels" / "palette.csv");
    board->levelOverride = GameOptions::Running().levelFile;

    GameObject* router = GameObject::Create(kTouchRouter);
    router->AddComponent<RayCastForSquares>();
    router->AddComponent<KeyboardRoad>()->gameBoard = board;
    BuildGameInterface(*board);
}

}  // namespace game_scene
