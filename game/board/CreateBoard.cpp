// Board construction: level lookup, camera, squares from pixels, neighbours, forbidden squares,
// keys, the end post and the start square's set-up one second later.
#include "game/board/CreateBoard.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/board/LevelManager.h"
#include "game/board/SquareMechanics.h"
#include "game/profile/GameDataControl.h"
#include "puzzle/LevelCode.h"
#include "puzzle/LevelCodec.h"

using namespace engine;

// Turns a level image or level code into a board ready for the first step. Loading fills two views
// of the level: currentLevel, the pixels from which squares are instantiated, and boardState, the
// rule book's grid. The squares in activeGameBoard share one index with that grid, so neighbours
// and forbidden squares are looked up there and mapped back to objects. The order in Start
// matters: squares must exist before they are marked, and keys must be counted before the end post
// is chosen. A refused level leaves currentLevel empty, which stops Start once the buttons are set
// up.
void CreateBoard::Start() {
    GetLevelFromLevelManager();
    AssignFunctionsToButtons();
    AssignImagesToButtons();
    if (!currentLevel) return;  // refused or missing: the reason is in the log
    GetBoardSize();
    SetUpCamera();
    CreateSquares();
    boardBuilt = true;
    SetBadSquaresAfterCreation();
    GetAvailableCoinsAndSetKeyNumbers();
    ChangeEndSquareIfCoinGame();
    DisplayGrassOnTiles();
    DisplayWaterOnTiles();
    InstantiateTileDebri();
    RevealGameBoard();
    AssignSecretFlowerVariables();
    StartCoroutine(HoldThenSetupStartingSquare());
}

void CreateBoard::OnDestroy() {}

// ---- Level lookup ----

bool CreateBoard::RefuseLevel(const std::string& reason) {
    // The message uses currentLevelName, so a caller must set that first. Clearing currentLevel is
    // what tells Start to build nothing, and the constant false lets a caller refuse and return in
    // one statement.
    Debug::LogError("Level " + currentLevelName + " refused: " + reason);
    currentLevel.reset();
    return false;
}

bool CreateBoard::LoadLevelImage(const LevelImage& level) {
    currentLevelName = level.file.string();
    // A shared level code stands where a file would: the board is its grid, drawn in the
    // colour table's colours so that the squares are made as from an image.
    if (!palette) return RefuseLevel("the colour table is missing");
    std::error_code noFile;
    // An existing file wins over a name that merely looks like a level code. The error_code
    // overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::exists(level.file, noFile) &&
        puzzle::LooksLikeLevelCode(currentLevelName)) {
        puzzle::LevelCodeResult code = puzzle::DecodeLevelCode(currentLevelName);
        if (!code.grid) return RefuseLevel(code.error);
        // The pixels must be drawn before the grid is moved into boardState below, since the move
        // leaves code.grid without its contents.
        const puzzle::RgbaPixels pixels = puzzle::EncodeLevel(*code.grid, *palette);
        Image image(pixels.width, pixels.height);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                const puzzle::Rgba c = pixels.At(x, y);
                image.SetPixel(x, y, {c.r, c.g, c.b, c.a});
            }
        currentLevel = std::move(image);
        boardState = puzzle::Board::Of(std::move(*code.grid));
        return true;
    }
    std::string error;
    auto image = LoadPng(level.file, &error);
    if (!image) return RefuseLevel(error.empty() ? "cannot be read" : error);
    // A pixel the colour table lacks, or anything but one start and one end, would build a board
    // whose index scheme points at the wrong squares: refuse it before building anything.
    puzzle::RgbaPixels pixels{image->width(), image->height(), image->rgba()};
    // Both views are stored only after decoding succeeds, so currentLevel and boardState describe
    // the same level.
    puzzle::DecodeResult decoded = puzzle::DecodeLevel(pixels, *palette);
    if (!decoded.grid) return RefuseLevel(decoded.error);
    currentLevel = std::move(*image);
    boardState = puzzle::Board::Of(std::move(*decoded.grid));
    return true;
}

void CreateBoard::GetLevelFromLevelManager() {
    // A test-play file takes precedence over any menu selection, so this path needs no
    // LevelManager.
    if (levelOverride) {
        LoadLevelImage({*levelOverride});
        return;
    }
    LevelManager* lm = LevelManager::levelManager;
    if (!lm) {
        Debug::LogError("No level selection: the board has nothing to build");
        return;
    }
    const int L = lm->level, B = lm->block;
    // Takes a zero-based index and reports it one-based: index 4 in a list of 4 is refused as "No
    // level 5". An index outside the list loads nothing, so currentLevel stays empty.
    auto pick = [&](const std::vector<LevelImage>& list, int index, const std::string& what) {
        if (index < 0 || index >= static_cast<int>(list.size())) {
            Debug::LogError("No level " + std::to_string(index + 1) + " in " + what +
                            ": the board stays empty");
            return;
        }
        LoadLevelImage(list[index]);
    };
    if (lm->scroll == 0) {
        if (B < 1 || B > static_cast<int>(all_levels.size())) {
            Debug::LogError("No campaign block " + std::to_string(B) + ": the board stays empty");
            return;
        }
        // Block and level are both counted from 1: block 2, level 3 reads all_levels[1].levels[2].
        pick(all_levels[B - 1].levels, L - 1, "campaign block " + std::to_string(B));
    } else if (lm->scroll == 1) {
        Debug::Log("Daily Puzzle");
        GameDataControl* gd = GameDataControl::gdControl;
        if (B == 3) {
            Debug::Log("Extra Block 1");
            Debug::Log("Button " + std::to_string(L) + " Clicked");
            if (extra_levels.empty()) return (void)Debug::LogError("No extra block: the board stays empty");
            pick(extra_levels[0].levels, L - 1, "the extra block");
            Debug::Log("Level " + std::to_string(L) + " Loaded");
        } else if (B == 2 || B == 1) {
            Debug::Log(B == 2 ? "Hard Block" : "Easy Block");
            Debug::Log("Button " + std::to_string(L) + " Clicked");
            // Without a GameDataControl the pointer stays null, and the check below treats that
            // like a level number outside the list.
            const std::vector<int>* indexes =
                gd ? (B == 2 ? &gd->daily_hardLevel_Indexes : &gd->daily_easyLevel_Indexes) : nullptr;
            if (!indexes || L < 1 || L > static_cast<int>(indexes->size())) {
                Debug::LogError("No daily level " + std::to_string(L) + ": the board stays empty");
                return;
            }
            // Daily levels take two lookups: the level number picks a slot in the day's list, and
            // the value there is a zero-based index into the pool. With indexes {7, 12, 30}, level
            // 2 loads pool entry 12, the thirteenth image.
            int i = (*indexes)[L - 1];
            pick(B == 2 ? daily_hard_levels : daily_easy_levels, i,
                 B == 2 ? "the daily hard pool" : "the daily easy pool");
            Debug::Log("Level " + std::to_string(i) + " Loaded");
        } else {
            Debug::Log("Level " + std::to_string(L) + " Loaded");
        }
    }
}

// ---- Size, camera, squares ----

void CreateBoard::GetBoardSize() {
    gameBoardWidth = currentLevel->width();
    gameBoardHeight = currentLevel->height();
}

void CreateBoard::SetUpCamera() {
    const float W = static_cast<float>(gameBoardWidth), H = static_cast<float>(gameBoardHeight);
    // Squares sit centred on whole coordinates, so the middle of a board 5 wide and 7 high is (2,
    // 3), not (2.5, 3.5).
    if (cameraHolder) cameraHolder->transform().SetPosition({(W - 1) * 0.5f, (H - 1) * 0.5f, -10});
    Camera* cam = Camera::main();
    if (!cam) return;
    float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    // The orthographic size is half the view's height, so the width is divided by the aspect to
    // compare the two. For 5 by 7 squares, border 1 and aspect 0.5, height needs 4.5 and width
    // needs 7; the larger, 7, fits both.
    cam->orthographicSize = std::max(borderSize + H * 0.5f, (borderSize + W * 0.5f) / aspect);
}

void CreateBoard::CreateSquares() {
    // Columns are the outer loop because the order of creation sets each square's index. On a
    // board 5 high, square (2, 3) is made after 2 * 5 + 3 others and gets index 13. Swapping the
    // loops would break the match with the grid's indices.
    for (int x = 0; x < gameBoardWidth; ++x)
        for (int y = 0; y < gameBoardHeight; ++y) GenerateSquare(x, y);
}

void CreateBoard::GenerateSquare(int x, int y) {
    GetColorAndInstantiate(x, y, Vector3(static_cast<float>(x), static_cast<float>(y), 0));
}

namespace {
void SetOrderUnder(Transform* part, int order) {
    if (!part) return;
    for (SpriteRenderer* r : part->gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
        r->sortingOrder = order;
}
}  // namespace

void CreateBoard::GetColorAndInstantiate(int x, int y, Vector3 squareSpawnPoint) {
    Color32 px = currentLevel->GetPixel(x, y);
    // Bytes are scaled to the 0 to 1 range of the mapping colours before they are compared.
    Color pixel{px.r / 255.0f, px.g / 255.0f, px.b / 255.0f, px.a / 255.0f};
    for (const ColorToTemplate& mapping : colorMappings) {
        if (!Color::Same(mapping.color, pixel)) continue;
        GameObject* made = Instantiate(mapping.squareTemplate, squareSpawnPoint, {}, &transform());
        made->name = std::to_string(x) + "," + std::to_string(y);
        auto* square = made->GetComponent<SquareMechanics>();
        if (!square) continue;
        square->gamePositionX = x;
        square->gamePositionY = y;
        // The size before the append is the new square's own position in the list, which
        // SquareAtIndex relies on.
        square->gamePositionIndex = static_cast<int>(activeGameBoard.size());
        activeGameBoard.emplace_back(square);
        // Squares start at zero size, to be grown by the reveal.
        made->transform().localScale = Vector3::zero();
        // Lower rows draw over higher ones.
        Transform& t = made->transform();
        // The part that needs row order sits under a different child in each kind of template. The
        // order is -y, so row 0 draws at 0 and row 3 at -3, behind it.
        if (square->orangeSquare) {
            SetOrderUnder(t.GetChild(2), -y);
        } else if (square->start || square->end) {
            SetOrderUnder(t.GetChild(1), -y);
        } else if (square->coinSquare && t.GetChild(2)) {
            if (auto* r = t.GetChild(2)->gameObject()->GetComponent<SpriteRenderer>())
                r->sortingOrder = -y;
        }
    }
}

SquareMechanics* CreateBoard::SquareAt(int x, int y) const {
    // Coordinates are checked before they become an index, because a y outside its column could
    // otherwise land on a square of the next one.
    if (!boardState.grid.Contains(x, y)) return nullptr;
    return SquareAtIndex(boardState.grid.Index(x, y));
}

SquareMechanics* CreateBoard::SquareAtIndex(std::optional<int> index) const {
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // number. Null also results when the grid has no such neighbour or the square's object is
    // gone.
    if (!index || *index < 0 || static_cast<size_t>(*index) >= activeGameBoard.size())
        return nullptr;
    return activeGameBoard[static_cast<size_t>(*index)].get();
}

// ---- Neighbours: the grid's, by the square's index ----

SquareMechanics* CreateBoard::GetAbove(SquareMechanics* s) const {
    // An empty grid means that no level was loaded, so there is no index to look up. The other
    // three directions work the same way.
    if (!s || boardState.grid.Size() == 0) return nullptr;
    return SquareAtIndex(boardState.grid.Above(s->gamePositionIndex));
}
SquareMechanics* CreateBoard::GetBelow(SquareMechanics* s) const {
    if (!s || boardState.grid.Size() == 0) return nullptr;
    return SquareAtIndex(boardState.grid.Below(s->gamePositionIndex));
}
SquareMechanics* CreateBoard::GetLeft(SquareMechanics* s) const {
    if (!s || boardState.grid.Size() == 0) return nullptr;
    return SquareAtIndex(boardState.grid.Left(s->gamePositionIndex));
}
SquareMechanics* CreateBoard::GetRight(SquareMechanics* s) const {
    if (!s || boardState.grid.Size() == 0) return nullptr;
    return SquareAtIndex(boardState.grid.Right(s->gamePositionIndex));
}
std::vector<SquareMechanics*> CreateBoard::GetAdjescentSquares(SquareMechanics* s) const {
    // The order is above, below, left, right, and entries are null at the board's edge, so callers
    // must test each one.
    return {GetAbove(s), GetBelow(s), GetLeft(s), GetRight(s)};
}

// ---- Forbidden squares (the rule book's), keys, end post ----

void CreateBoard::SetBadSquaresAfterCreation() {
    // Runs only after the whole board is made, since a rule square can forbid squares with a
    // higher index than its own.
    for (auto& h : activeGameBoard) {
        SquareMechanics* s = h.get();
        if (!s) continue;
        if (s->redSquare) ActivateAboveAndBelowAsBad(s);
        if (s->greenSquare) ActivateLeftAndRightAsBad(s);
        if (s->orangeSquare) ActivateDiagonalsAsBad(s);
    }
}
void CreateBoard::ActivateAboveAndBelowAsBad(SquareMechanics* s) {
    MarkSquaresForbiddenBy(s);
}
void CreateBoard::ActivateLeftAndRightAsBad(SquareMechanics* s) {
    MarkSquaresForbiddenBy(s);
}
void CreateBoard::ActivateDiagonalsAsBad(SquareMechanics* s) {
    MarkSquaresForbiddenBy(s);
}
void CreateBoard::MarkSquaresForbiddenBy(SquareMechanics* ruleSquare) {
    if (!ruleSquare || boardState.grid.Size() == 0) return;
    // The rule book works out the pattern from the grid, so the three Activate methods above share
    // this one path. Flags are only ever set here, so overlapping rules do no harm.
    for (int forbidden : puzzle::SquaresForbiddenBy(boardState.grid, ruleSquare->gamePositionIndex))
        if (SquareMechanics* s = SquareAtIndex(forbidden)) s->isBad = true;
}

void CreateBoard::GetAvailableCoinsAndSetKeyNumbers() {
    for (auto& h : activeGameBoard) {
        if (!h || !h->coinSquare) continue;
        // Numbers start at 1 and follow board order, so three keys become 1, 2 and 3. The count is
        // not reset here, so a second call would carry on from 4.
        ++availableKeys;
        h->keyNumber = availableKeys;
    }
}

SquareMechanics* CreateBoard::GetStartingSquare() {
    for (auto& h : activeGameBoard)
        if (h && h->start) startingSquare = h;
    return startingSquare.get();
}
SquareMechanics* CreateBoard::GetEndingSquare() {
    for (auto& h : activeGameBoard)
        if (h && h->end) endingSquare = h;
    return endingSquare.get();
}
std::vector<Handle<SquareMechanics>>& CreateBoard::GetKeySquares() {
    // The list is a shared member that is refilled on each call, so a returned reference changes
    // with the next one.
    keySquares.clear();
    for (auto& h : activeGameBoard)
        if (h && h->coinSquare) keySquares.push_back(h);
    return keySquares;
}

void CreateBoard::ChangeEndSquareIfCoinGame() {
    SquareMechanics* endSquare = GetEndingSquare();
    if (!endSquare) return;
    // With no keys to collect, the end post is full from the outset; otherwise it starts empty.
    if (availableKeys <= 0)
        endSquare->ChangeEndpostToFully();
    else
        endSquare->ChangeEndpostToEmpty();
}
void CreateBoard::ChangeEndSquareEndPostFull() {
    endSignCompleted = true;
    endSignEmptyCompleted = false;
    Debug::Log("Change end square");
    if (SquareMechanics* e = GetEndingSquare()) e->ChangeEndpostToFully();
}
void CreateBoard::ChangeEndSquareEndPostEmpty() {
    endSignCompleted = false;
    endSignEmptyCompleted = true;
    if (SquareMechanics* e = GetEndingSquare()) e->ChangeEndpostToEmpty();
}

// ---- Set-up of the start square ----

Routine CreateBoard::HoldThenSetupStartingSquare() {
    // The wait lets Start finish and the reveal get under way before the road is given its first
    // square.
    co_await WaitForSeconds(1.0f);
    SetupBoardStartingSquare();
}

void CreateBoard::SetupBoardStartingSquare() {
    SquareMechanics* startSquare = GetStartingSquare();
    if (!startSquare) return;
    startSquare->activate = false;
    startSquare->activate = true;
    SetActiveSquares(startSquare);
    ResetHistoryListTo(startSquare);
    // The first entry is added without a refresh; refresh once so that the start glows before
    // the first step, as the player needs to see where to begin.
    UpdateGameBoardEffectsAndSprites();
    // Colliders are enabled last, after the road, the enterable squares and the glow have been
    // set.
    ActivateAllSquares();
}

void CreateBoard::ActivateAllSquares() {
    for (auto& h : activeGameBoard)
        if (h)
            for (Collider2D* c : h->gameObject()->GetComponents<Collider2D>()) c->SetEnabled(true);
}
