// The generator scene's content: tints and markers of the square templates, export colours from
// the palette, and the layout of the tool buttons and the results label.
#include "game/scenes/DesignerScene.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/generator/AutoGenerate.h"
#include "game/scenes/UiBlocks.h"
#include "puzzle/Palette.h"

using namespace engine;
using namespace ui_blocks;

namespace designer_scene {

namespace {

// ---- What a designer tunes: art keys, marker sizes, button places in reference pixels.

constexpr const char* kSquareArt = "generator/square";
// The index here is the number in TemplateLook::marker. SquareTemplate keeps its marker fields and
// child names in this same order, so all three arrays have to change together.
constexpr const char* kMarkerArt[4] = {"generator/start", "generator/end", "generator/key",
                                       "generator/water"};
constexpr float kMarkerSize = 0.5f;
constexpr Vector2 kButtonSize{220, 110};
constexpr float kButtonRow = -860;
// The places are 250 apart and a button is 220 wide, which leaves a gap of 30 between neighbours.
// A wider button or a fifth one means spacing the row again.
constexpr float kButtonX[4] = {-375, -125, 125, 375};
// The position decides the job as well as the label: BuildDesignerScene hands button 0 to
// newButton, 1 to testButton, 2 to saveButton and 3 to fillButton. Reordering the names alone
// would put a label on the wrong action.
constexpr const char* kButtonNames[4] = {"New", "Test", "Save", "Fill"};
constexpr Vector2 kResultsSize{900, 260}, kResultsAt{0, 780};
// The board's level code, under the results, small enough for a 14 x 20 board's code.
constexpr Vector2 kCodeSize{1000, 90}, kCodeAt{0, 610};
constexpr int kCodeFontSize = 34;
constexpr Color kButtonColour{0.9f, 0.9f, 0.9f, 1};
constexpr int kButtonFontSize = 40;

// One row of the kind table. The eight flags are filled by position and all have the same type, so
// two swapped values still compile and give a square of another kind. Flags combine: orange with
// blue is the road over water, orange with black is plain water, and coin also goes with black.
struct TemplateLook {
    const char* name;
    bool start, end, blue, black, green, red, orange, coin;
    Color tint;
    int marker;  // 0-3: start, end, key, water; -1 none
};

// The kind table, plus the water under a designer's road, drawn as road with the water marker.
constexpr TemplateLook kLooks[] = {
    {"StartSquare", true, false, true, false, false, false, false, false,
     SquareMechanicsAuto::kRoadTint, 0},
    {"BlueOrangeSquare", false, false, true, false, false, false, true, false,
     SquareMechanicsAuto::kRoadTint, 3},
    {"BlueSquare", false, false, true, false, false, false, false, false,
     SquareMechanicsAuto::kRoadTint, -1},
    {"EndSquare", false, true, true, false, false, false, false, false,
     SquareMechanicsAuto::kRoadTint, 1},
    {"RedSquare", false, false, false, false, false, true, false, false,
     SquareMechanicsAuto::kRedTint, -1},
    {"GreenSquare", false, false, false, false, true, false, false, false,
     SquareMechanicsAuto::kGreenTint, -1},
    {"BlackSquare", false, false, false, true, false, false, false, false,
     SquareMechanicsAuto::kOpenTint, -1},
    {"CoinSquare", false, false, false, true, false, false, false, true,
     SquareMechanicsAuto::kOpenTint, 2},
    {"OrangeSquare", false, false, false, true, false, false, true, false,
     SquareMechanicsAuto::kOpenTint, 3},
};

// Nothing is built here: the prefab keeps a function that dresses an object when it is run. The
// row is captured by value, so the function does not depend on the caller's reference staying
// alive.
Prefab SquareTemplate(const TemplateLook& look) {
    return Prefab{
        look.name, [look](GameObject& o) {
            auto* s = o.AddComponent<SquareMechanicsAuto>();
            s->start = look.start;
            s->end = look.end;
            s->blueSquare = look.blue;
            s->blackSquare = look.black;
            s->greenSquare = look.green;
            s->redSquare = look.red;
            s->orangeSquare = look.orange;
            s->coinSquare = look.coin;
            auto* picture = o.AddComponent<SpriteRenderer>();
            picture->sprite = Sprite::Square(kSquareArt);
            picture->color = look.tint;
            s->picture = picture;
            // The touch box carries the square's name: it is the object itself.
            o.AddComponent<BoxCollider2D>();
            // Same order as kMarkerArt, so slot 2 pairs the key picture with coinMid and slot 3
            // the water picture with orangeMid.
            Handle<GameObject>* markers[4] = {&s->startMid, &s->endMid, &s->coinMid, &s->orangeMid};
            const char* names[4] = {"startMid", "endMid", "coinMid", "orangeMid"};
            // Every square gets all four marker children, and at most one is switched on, so the
            // component's four handles are set whatever the kind. For BlueOrangeSquare, marker 3
            // shows orangeMid alone; for BlueSquare, -1 matches no index and all four stay hidden.
            for (int m = 0; m < 4; ++m) {
                GameObject* marker = GameObject::Create(names[m], &o.transform());
                auto* r = marker->AddComponent<SpriteRenderer>();
                r->sprite = Sprite::Square(kMarkerArt[m], kMarkerSize);
                r->sortingOrder = 1;
                marker->SetActive(look.marker == m);
                *markers[m] = marker;
            }
        }};
}

// Builds one button from the parallel name and place arrays, so i must be 0 to 3. The background
// image is also the button's target graphic, and the name serves as both object name and label.
Button* ToolButton(GameObject& canvas, int i) {
    GameObject* o = Widget(canvas, kButtonNames[i], kButtonSize, {kButtonX[i], kButtonRow});
    UIImage* image = Picture(*o, "", kButtonColour);
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = image;
    Label(*o, "Text", kButtonNames[i], kButtonFontSize, Color::black(), kButtonSize);
    return button;
}

}  // namespace

// The single shared copy, made on the first call and returned by reference so that callers can
// write to it. Changes have to be made before BuildDesignerScene runs, because that copies the
// values into the generator.
DesignerSettings& Settings() {
    static DesignerSettings settings;
    return settings;
}

// The order matters: the buttons and labels exist before the generator is given them, and the nine
// templates are filled before the colour mappings read them. The palette comes last, so a failed
// load still leaves a scene with its camera, buttons and templates.
void BuildDesignerScene() {
    const DesignerSettings& settings = Settings();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().localPosition = {0, 0, -10};
    camera->AddComponent<Camera>();

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Button* buttons[4];
    for (int i = 0; i < 4; ++i) buttons[i] = ToolButton(*canvas, i);
    auto* resultsText =
        Widget(*canvas, "ResultsText", kResultsSize, kResultsAt)->AddComponent<Text>();
    resultsText->color = Color::white();
    // The label only shows text, so it is kept out of pointer hits.
    resultsText->raycastTarget = false;

    GameObject* holder = GameObject::Create("AutoGenerate");
    auto* g = holder->AddComponent<AutoGenerate>();
    // Pointers to the generator's own template fields, in exactly the row order of kLooks: slot 1
    // is blueOrangeSquare and takes the BlueOrangeSquare row. A new kind needs a row, a slot at
    // the same index and a higher loop bound.
    Prefab* slots[9] = {&g->startSquare, &g->blueOrangeSquare, &g->blueSquare,
                        &g->endSquare,   &g->redSquare,        &g->greenSquare,
                        &g->blackSquare, &g->coinSquare,       &g->orangeSquare};
    for (int i = 0; i < 9; ++i) *slots[i] = SquareTemplate(kLooks[i]);
    g->newButton = buttons[0];
    g->testButton = buttons[1];
    g->saveButton = buttons[2];
    g->fillButton = buttons[3];
    g->resultsText = resultsText;
    auto* codeText = Widget(*canvas, "LevelCodeText", kCodeSize, kCodeAt)->AddComponent<Text>();
    codeText->color = Color::white();
    codeText->fontSize = kCodeFontSize;
    codeText->raycastTarget = false;
    g->codeText = codeText;
    g->gameBoardWidth = settings.width;
    g->gameBoardHeight = settings.height;
    g->attempts = settings.attempts;
    g->numOfCoins = settings.numOfCoins;
    g->allBlackBoard = settings.allBlackBoard;
    g->multiMaps = settings.multiMaps;
    g->mapsCreated = settings.mapsCreated;
    g->targetWinPercentage = settings.targetWinPercentage;
    g->randomFromBlackSquares = settings.randomFromBlackSquares;
    g->randomFromGreenSquares = settings.randomFromGreenSquares;
    g->randomFromRedSquares = settings.randomFromRedSquares;
    g->randomFromOrangeSquares = settings.randomFromOrangeSquares;

    // Export colours: the game's own palette, so every exported board reads back as the same
    // kinds, roads as open ground and water under a road as water.
    const std::string paletteFile = Application::contentPath() + "/levels/palette.csv";
    puzzle::PaletteLoad load = puzzle::Palette::FromFile(paletteFile);
    // Leaving here keeps the generator's palette and colour mappings as they were created;
    // everything set above stays in place.
    if (!load.palette) {
        Debug::LogError("The generator has no export colours: " + load.error);
        return;
    }
    using K = puzzle::Kind;
    // Pairs each puzzle kind with the template that stands for it, where the names differ: Open is
    // the black square, Key the coin, Road the blue and Water the orange. The pointers lead to the
    // generator's fields, so the templates must already be filled.
    const std::pair<K, const Prefab*> kinds[] = {
        {K::Start, &g->startSquare},
        {K::End, &g->endSquare},
        {K::Open, &g->blackSquare},
        {K::Water, &g->orangeSquare},
        {K::Green, &g->greenSquare},
        {K::Red, &g->redSquare},
        {K::Key, &g->coinSquare},
        {K::Road, &g->blueSquare},
        {K::WaterRoad, &g->blueOrangeSquare},
    };
    g->palette = load.palette;
    for (const auto& [kind, squareTemplate] : kinds) {
        // Palette channels run from 0 to 255 and Color takes 0 to 1, so a channel of 51 becomes
        // 0.2 and 255 becomes 1.
        const puzzle::Rgba c = load.palette->ColorOf(kind);
        g->colorMappings.push_back(
            {Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}, *squareTemplate});
    }
}

}  // namespace designer_scene
