// The generator's layouts, repair, playability test, batch and export.
#include "game/generator/AutoGenerate.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "puzzle/LevelCode.h"
#include "puzzle/LevelCodec.h"
#include "puzzle/Rng.h"
#include "puzzle/Rules.h"
#include "puzzle/Walker.h"

using namespace engine;

namespace {

// Builds a random board from weighted templates, plays it many times with a random walker and
// exports it as an image and a level code. The board exists twice: randomGeneration is the list of
// templates it is built and drawn from, activeGameBoard holds the live squares, and both run
// column by column. Edits and repairs change only the squares, so the list is read back from them
// before a test, a rebuild or an export. A test clears and sets the forbidden marks, runs the
// walks and posts the win share, which in a batch decides whether the board is saved.
constexpr const char* kRepairRoutine = "ChangeGameBoardAroundRedoVuro";

// Templates are compared by name alone, so two templates that share a name count as the same kind
// of square.
bool Same(const Prefab& a, const Prefab& b) {
    return a.name == b.name;
}

// Clamping comes first so that the rounded value fits a byte; 0.5 gives 127.5, which rounds to
// 128, and 1.7 gives 255.
uint8_t Channel(float c) {
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void AutoGenerate::Start() {
    if (Button* b = newButton.get()) lifetime().Connect(b->onClick, [this] { NewButtonOnClick(); });
    if (Button* b = testButton.get())
        lifetime().Connect(b->onClick, [this] { TestButtonOnClick(); });
    if (Button* b = saveButton.get())
        lifetime().Connect(b->onClick, [this] { SaveButtonOnClick(); });
    if (Button* b = fillButton.get())
        lifetime().Connect(b->onClick, [this] { FillButtonOnClick(); });
    // A batch builds its boards one per frame in its own routine, so the single board below is
    // skipped. The buttons are connected before this and work in both modes.
    if (multiMaps) {
        StartCoroutine(MultiMapGeneration());
        return;
    }
    GameBoardRandomGeneration();
    CreateBoardFromRandomGeneration();
    SetUpCamera();
    // StartAITesting sets the marks again, but only for a layout with both a start and an end;
    // this call marks the others too.
    SetIsBadOnSquares();
    StartAITesting();
}

// ---- buttons ----

void AutoGenerate::NewButtonOnClick() {
    // A repair still running belongs to the board that is going away.
    StopCoroutine(kRepairRoutine);
    // GameBoardRandomGeneration only appends, so the list must be empty before it runs, or the
    // board would be built from the old entries at its front.
    randomGeneration.clear();
    DestroyBoard();
    GameBoardRandomGeneration();
    CreateBoardFromRandomGeneration();
    SetUpCamera();
    ResetIsBadOnSquares();
    SetIsBadOnSquares();
    // The buttons are switched on before the test, because in a batch the test may save the board
    // and switch them off again; the other way round they would be on with no board left.
    SetToolButtons(true, true, true);
    StartAITesting();
}

// Reading the squares back first makes the test, its layout check and the level code follow any
// edits made on the board.
void AutoGenerate::TestButtonOnClick() {
    UpdateRandomGenerationList();
    StartAITesting();
}

// Keeps the designer's road, keys and rule squares and redraws the open ground around them, then
// repairs what the draw made forbidden. The squares must be read into the list before
// DestroyBoard, since edits live nowhere else.
void AutoGenerate::FillButtonOnClick() {
    StopCoroutine(kRepairRoutine);
    UpdateRandomGenerationList();
    DestroyBoard();
    ChangeRandomGeneration();
    CreateBoardFromRandomGeneration();
    SetUpCamera();
    ResetIsBadOnSquares();
    SetIsBadOnSquares();
    // The routine is started under a name so that the buttons can stop it by that name before they
    // replace or remove the board it works on.
    StartCoroutine(kRepairRoutine, ChangeGameBoardAroundRedoVuro());
    SetToolButtons(true, true, true);
}

// The code and the image are both made from the list, so it is refreshed first and cleared only
// after the export. The fill button keeps whatever state it had, while save and test go off with
// the board.
void AutoGenerate::SaveButtonOnClick() {
    StopCoroutine(kRepairRoutine);
    UpdateRandomGenerationList();
    ShowLevelCode();
    SaveMapAsPNG();
    randomGeneration.clear();
    DestroyBoard();
    SetToolButtons(false, false, fillButton && fillButton->interactable());
}

void AutoGenerate::SetToolButtons(bool save, bool test, bool fill) {
    if (Button* b = saveButton.get()) b->SetInteractable(save);
    if (Button* b = testButton.get()) b->SetInteractable(test);
    if (Button* b = fillButton.get()) b->SetInteractable(fill);
}

// ---- layouts ----

void AutoGenerate::GameBoardRandomGeneration() {
    const int count = gameBoardWidth * gameBoardHeight;
    // This board gets no start and no end, so StartAITesting shows its level code and stops there.
    if (allBlackBoard) {
        for (int i = 0; i < count; ++i) randomGeneration.push_back(blackSquare);
        return;
    }
    // Each template stands in the pool as often as its weight, so a uniform draw is a weighted
    // one: weights of 3 black and 1 red give red one time in four. A weight of 0 or less adds
    // nothing.
    std::vector<const Prefab*> pool;
    for (int i = 0; i < randomFromBlackSquares; ++i) pool.push_back(&blackSquare);
    for (int i = 0; i < randomFromGreenSquares; ++i) pool.push_back(&greenSquare);
    for (int i = 0; i < randomFromRedSquares; ++i) pool.push_back(&redSquare);
    for (int i = 0; i < randomFromOrangeSquares; ++i) pool.push_back(&orangeSquare);
    // With every weight at 0 there is nothing to draw from; open ground keeps the board whole.
    if (pool.empty()) pool.push_back(&blackSquare);
    // Keys beyond the squares left beside start and end would push start or end off the board.
    int keys = numOfCoins;
    if (keys > count - 2) {
        Debug::LogWarning("numOfCoins " + FormatInt(numOfCoins) + " does not fit a " +
                          FormatInt(gameBoardWidth) + "x" + FormatInt(gameBoardHeight) +
                          " board; using " + FormatInt(std::max(0, count - 2)));
        keys = std::max(0, count - 2);
    }
    for (int i = 0; i < keys; ++i) randomGeneration.push_back(coinSquare);
    // Start and end take the two places held back here: a 5x5 board with 3 keys draws 20 squares,
    // and 20 + 3 + 2 fills all 25.
    for (int i = 0; i < count - 2 - keys; ++i) {
        randomGeneration.push_back(*pool[Random::Range(0, static_cast<int>(pool.size()))]);
    }
    randomGeneration.push_back(startSquare);
    randomGeneration.push_back(endSquare);
    RandomizeGeneration();
}

// Each place swaps with a random one from itself to the end, so every order is equally likely.
// Drawing from the whole list each time would favour some orders. Without the shuffle the keys
// would fill the first places and start and end the last two.
void AutoGenerate::RandomizeGeneration() {
    const int size = static_cast<int>(randomGeneration.size());
    for (int index = 0; index < size; ++index) {
        const int j = Random::Range(index, size);
        std::swap(randomGeneration[index], randomGeneration[j]);
    }
}

void AutoGenerate::CreateBoardFromRandomGeneration() {
    const int H = gameBoardHeight;
    for (int x = 0; x < gameBoardWidth; ++x) {
        for (int y = 0; y < H; ++y) {
            // Columns come first: on a board 5 high, the square at x 2, y 3 is entry 13. The
            // squares are appended in the same order, so gamePositionIndex is also the place in
            // activeGameBoard, which SquareAtIndex depends on.
            const size_t entry = static_cast<size_t>(x * H + y);
            // A list shorter than the board ends the building early and leaves the remaining
            // places empty.
            if (entry >= randomGeneration.size()) return;
            GameObject* o = Instantiate(randomGeneration[entry],
                                        Vector3{static_cast<float>(x), static_cast<float>(y), 0},
                                        Vector3{}, &transform());
            o->name = FormatInt(x) + "," + FormatInt(y);
            SquareMechanicsAuto* square = o->GetComponent<SquareMechanicsAuto>();
            if (!square) square = o->AddComponent<SquareMechanicsAuto>();
            square->gamePositionX = x;
            square->gamePositionY = y;
            square->gamePositionIndex = x * H + y;
            activeGameBoard.push_back(square);
        }
    }
}

void AutoGenerate::SetUpCamera() {
    Camera* camera = Camera::main();
    if (!camera) return;
    const float W = static_cast<float>(gameBoardWidth), H = static_cast<float>(gameBoardHeight);
    // Squares are centred on whole coordinates, so the middle of a board 8 wide is at 3.5, not 4.
    camera->transform().SetPosition({(W - 1) * 0.5f, (H - 1) * 0.5f, -10});
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    // The size is half the view's height, so the half width is divided by the aspect to compare
    // the two, and the larger shows the whole board. With a border of 1, a 10x5 board at aspect
    // 0.5 needs 3.5 for its height and 12 for its width, and gets 12.
    camera->orthographicSize = std::max(borderSize + H * 0.5f, (borderSize + W * 0.5f) / aspect);
}

void AutoGenerate::DestroyBoard() {
    for (auto& square : activeGameBoard) {
        if (SquareMechanicsAuto* s = square.get()) Destroy(s->gameObject());
    }
    // The handles go at once, so that the next board's squares are appended from index 0 again.
    activeGameBoard.clear();
}

bool AutoGenerate::InLayout(const Prefab& squareTemplate) const {
    for (const Prefab& entry : randomGeneration) {
        if (Same(entry, squareTemplate)) return true;
    }
    return false;
}

// Turns the squares' flags back into templates. Flags can be combined, so the order of the tests
// decides: on open ground a key wins over water, and start and end are tested before road. A
// square with none of these flags adds no entry.
void AutoGenerate::UpdateRandomGenerationList() {
    randomGeneration.clear();
    for (auto& handle : activeGameBoard) {
        const SquareMechanicsAuto* s = handle.get();
        if (!s) continue;
        if (s->blackSquare) {
            randomGeneration.push_back(s->coinSquare     ? coinSquare
                                       : s->orangeSquare ? orangeSquare
                                                         : blackSquare);
        } else if (s->greenSquare) {
            randomGeneration.push_back(greenSquare);
        } else if (s->redSquare) {
            randomGeneration.push_back(redSquare);
        } else if (s->start) {
            randomGeneration.push_back(startSquare);
        } else if (s->end) {
            randomGeneration.push_back(endSquare);
        } else if (s->blueSquare) {
            randomGeneration.push_back(s->orangeSquare ? blueOrangeSquare : blueSquare);
        }
    }
}

// Only open ground and plain road are touched; start, end, keys, rule squares and water stay as
// they are. Road is never removed: it draws from the same pool and turns into road over water when
// water comes up, so with weights of 3 black and 1 orange one road square in four does.
void AutoGenerate::ChangeRandomGeneration() {
    std::vector<const Prefab*> pool;
    for (int i = 0; i < randomFromBlackSquares; ++i) pool.push_back(&blackSquare);
    for (int i = 0; i < randomFromGreenSquares; ++i) pool.push_back(&greenSquare);
    for (int i = 0; i < randomFromRedSquares; ++i) pool.push_back(&redSquare);
    for (int i = 0; i < randomFromOrangeSquares; ++i) pool.push_back(&orangeSquare);
    if (pool.empty()) pool.push_back(&blackSquare);
    const int size = static_cast<int>(pool.size());
    for (Prefab& entry : randomGeneration) {
        if (Same(entry, blackSquare)) {
            entry = *pool[Random::Range(0, size)];
        } else if (Same(entry, blueSquare)) {
            if (Same(*pool[Random::Range(0, size)], orangeSquare)) entry = blueOrangeSquare;
        }
    }
}

// ---- forbidden squares and the road repair ----

// The board's shape as the rule book sees it: only its neighbours are asked of it, so it needs
// no kinds (the designer's squares carry their own flags, which editing may combine freely).
puzzle::Grid AutoGenerate::Shape() const {
    return puzzle::Grid{gameBoardWidth, gameBoardHeight, {}};
}

// Gives null for a missing neighbour, an index off the board and a square that no longer exists,
// so callers test the result before using it.
SquareMechanicsAuto* AutoGenerate::SquareAtIndex(std::optional<int> index) const {
    if (!index || *index < 0 || static_cast<size_t>(*index) >= activeGameBoard.size())
        return nullptr;
    return activeGameBoard[static_cast<size_t>(*index)].get();
}

// The four neighbour lookups accept null and pass it on; the grid gives no index beyond the
// board's edge, which also ends as null.
SquareMechanicsAuto* AutoGenerate::GetAbove(const SquareMechanicsAuto* s) const {
    return s ? SquareAtIndex(Shape().Above(s->gamePositionIndex)) : nullptr;
}

SquareMechanicsAuto* AutoGenerate::GetBelow(const SquareMechanicsAuto* s) const {
    return s ? SquareAtIndex(Shape().Below(s->gamePositionIndex)) : nullptr;
}

SquareMechanicsAuto* AutoGenerate::GetLeft(const SquareMechanicsAuto* s) const {
    return s ? SquareAtIndex(Shape().Left(s->gamePositionIndex)) : nullptr;
}

SquareMechanicsAuto* AutoGenerate::GetRight(const SquareMechanicsAuto* s) const {
    return s ? SquareAtIndex(Shape().Right(s->gamePositionIndex)) : nullptr;
}

// The rule squares' watched neighbours are the rule book's; which of them can be forbidden is
// read from the designer's flags: open ground, and a road square other than start and end.
void AutoGenerate::SetIsBadOnSquares() {
    const puzzle::Grid shape = Shape();
    auto markBad = [](SquareMechanicsAuto* s) {
        if (s && (s->blackSquare || (s->blueSquare && !s->start && !s->end))) s->isBad = true;
    };
    auto markRuledBy = [&](const SquareMechanicsAuto& rule, puzzle::Kind kind) {
        for (int n : puzzle::RuledNeighbours(shape, rule.gamePositionIndex, kind))
            markBad(SquareAtIndex(n));
    };
    for (auto& h : activeGameBoard) {
        if (SquareMechanicsAuto* s = h.get(); s && s->greenSquare)
            markRuledBy(*s, puzzle::Kind::Green);
    }
    for (auto& h : activeGameBoard) {
        if (SquareMechanicsAuto* s = h.get(); s && s->redSquare) markRuledBy(*s, puzzle::Kind::Red);
    }
    for (auto& h : activeGameBoard) {
        if (SquareMechanicsAuto* s = h.get(); s && s->orangeSquare)
            markRuledBy(*s, puzzle::Kind::Water);
    }
}

void AutoGenerate::ResetIsBadOnSquares() {
    for (auto& h : activeGameBoard) {
        if (SquareMechanicsAuto* s = h.get()) s->isBad = false;
    }
}

// Gathers what needs repair: road and keys on forbidden squares. Forbidden open ground without a
// key is left alone, since a path can go round it.
void AutoGenerate::CollectBadPath() {
    badPath.clear();
    for (auto& h : activeGameBoard) {
        const SquareMechanicsAuto* s = h.get();
        if (!s || !s->isBad) continue;
        const bool road = s->blueSquare && !s->start && !s->end;
        const bool key = s->blackSquare && s->coinSquare;
        if (road || key) badPath.push_back(h);
    }
}

// Each pass replaces the rule squares that forbid a road or key square, then marks the board
// afresh and looks again. The second look is needed because a replacement is drawn at random and
// may forbid another square. One pass runs per frame, and the finished board is tested.
Routine AutoGenerate::ChangeGameBoardAroundRedoVuro() {
    CollectBadPath();
    while (true) {
        if (badPath.empty()) {
            UpdateRandomGenerationList();
            StartAITesting();
            co_return;
        }
        for (auto& h : badPath) {
            if (SquareMechanicsAuto* p = h.get()) FindSuroundingSquaresAndChangeToGood(*p);
        }
        UpdateRandomGenerationList();
        // The old marks must go before the new ones are set, or a repaired square would be
        // collected again in the next pass.
        ResetIsBadOnSquares();
        SetIsBadOnSquares();
        CollectBadPath();
        co_await NextFrame();
    }
}

// The rules are symmetric: the squares that watch p are those p's kind would watch, so the rule
// book's neighbour lists name them, in its order (which the replacement draws follow).
void AutoGenerate::FindSuroundingSquaresAndChangeToGood(SquareMechanicsAuto& p) {
    const puzzle::Grid shape = Shape();
    auto watchers = [&](puzzle::Kind kind) {
        std::vector<SquareMechanicsAuto*> found;
        for (int n : puzzle::RuledNeighbours(shape, p.gamePositionIndex, kind))
            found.push_back(SquareAtIndex(n));
        return found;
    };
    // The flags are read as each list is walked, so a red square that has just become green or
    // water can be changed once more below if it is still among the squares watching p.
    for (SquareMechanicsAuto* s : watchers(puzzle::Kind::Red)) {
        if (s && s->redSquare) OnRedChange(*s);
    }
    for (SquareMechanicsAuto* s : watchers(puzzle::Kind::Green)) {
        if (s && s->greenSquare) OnGreenChange(*s);
    }
    for (SquareMechanicsAuto* s : watchers(puzzle::Kind::Water)) {
        if (!s || !s->orangeSquare) continue;
        // Water under a road loses only its water. A drawn replacement would cut the designer's
        // road.
        if (s->blueSquare) {
            ChangeActiveGameBoardSquareToBlue(*s);
        } else {
            OnOrangeChange(*s);
        }
    }
}

namespace {

// A name outside these four leaves the square as it is.
void ChangeByName(AutoGenerate& g, SquareMechanicsAuto& s, const std::string& name) {
    if (name == "black") g.ChangeActiveGameBoardSquareToBlack(s);
    if (name == "green") g.ChangeActiveGameBoardSquareToGreen(s);
    if (name == "red") g.ChangeActiveGameBoardSquareToRed(s);
    if (name == "orange") g.ChangeActiveGameBoardSquareToOrange(s);
}

// The list must not be empty, as there would be no entry to return.
std::string Pick(const std::vector<std::string>& names) {
    return names[Random::Range(0, static_cast<int>(names.size()))];
}

}  // namespace

void AutoGenerate::OnRedChange(SquareMechanicsAuto& s) {
    // Black is listed twice, so half the draws open the ground and green and water get a quarter
    // each. Red is left out, as it would leave the square unchanged.
    ChangeByName(*this, s, Pick({"black", "green", "orange", "black"}));
}

void AutoGenerate::OnGreenChange(SquareMechanicsAuto& s) {
    ChangeByName(*this, s, Pick({"black", "red", "orange", "black"}));
}

// Red and green are offered only when their weights allow them on the board. With both on, each of
// the three kinds has one chance in three; with neither, water always becomes open ground.
void AutoGenerate::OnOrangeChange(SquareMechanicsAuto& s) {
    std::vector<std::string> names = {"black"};
    if (randomFromRedSquares > 0) names.push_back("red");
    if (randomFromGreenSquares > 0) names.push_back("green");
    ChangeByName(*this, s, Pick(names));
}

void AutoGenerate::ChangeActiveGameBoardSquareToBlue(SquareMechanicsAuto& s) {
    s.SetKind(SquareMechanicsAuto::Kind::Road);
}
void AutoGenerate::ChangeActiveGameBoardSquareToBlack(SquareMechanicsAuto& s) {
    s.SetKind(SquareMechanicsAuto::Kind::Open);
}
void AutoGenerate::ChangeActiveGameBoardSquareToRed(SquareMechanicsAuto& s) {
    s.SetKind(SquareMechanicsAuto::Kind::Red);
}
void AutoGenerate::ChangeActiveGameBoardSquareToGreen(SquareMechanicsAuto& s) {
    s.SetKind(SquareMechanicsAuto::Kind::Green);
}
void AutoGenerate::ChangeActiveGameBoardSquareToOrange(SquareMechanicsAuto& s) {
    s.SetKind(SquareMechanicsAuto::Kind::Water);
}

// ---- the playability test ----

void AutoGenerate::FindAvailableMoves(SquareMechanicsAuto& t) {
    availableMoves.clear();
    // The list keeps the order above, below, left, right; neighbours beyond the edge are null and
    // drop out, as do forbidden squares and those marked unavailable.
    for (SquareMechanicsAuto* s : {GetAbove(&t), GetBelow(&t), GetLeft(&t), GetRight(&t)}) {
        if (s && (s->blackSquare || s->blueSquare || s->end) && !s->isBad && !s->unavailable) {
            availableMoves.push_back(s);
        }
    }
}

// Works from two sources: the layout list for the level code and the check for start and end, the
// live squares for the walks. The list must therefore be up to date when this is called. Without a
// start or end it returns early, and the counts and the posted result stay as they were.
void AutoGenerate::StartAITesting() {
    ShowLevelCode();
    if (!InLayout(endSquare) || !InLayout(startSquare)) return;
    winCount = 0;
    lossCount = 0;
    for (auto& h : activeGameBoard) {
        if (SquareMechanicsAuto* s = h.get()) s->unavailable = s->isBad = false;
    }
    coinVictory = 0;
    SetIsBadOnSquares();

    // Every walk starts from the same marks, so the board is laid out for the walker once.
    puzzle::WalkerSquares board;
    board.width = gameBoardWidth;
    board.height = gameBoardHeight;
    board.requiredKeys = numOfCoins;
    // The seed comes from the number of attempts and the squares' flags, so testing an unchanged
    // board again gives the same percentage.
    uint64_t seed = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(attempts);
    for (auto& h : activeGameBoard) {
        const SquareMechanicsAuto* s = h.get();
        // A square that is gone still adds an entry to every list, as not walkable, so that entry
        // n remains square n.
        const bool walkable = s && (s->blackSquare || s->blueSquare || s->end);
        board.walkable.push_back(walkable);
        board.forbidden.push_back(s && s->isBad);
        board.key.push_back(s && s->coinSquare);
        board.end.push_back(s && s->end);
        if (s && s->start) {
            board.start = s->gamePositionIndex;
            startingSquare = h;
        }
        // Each flag has a bit of its own: a key on open ground is 8 + 128 = 136. Multiplying after
        // every square makes the order count, not just which squares there are.
        const uint64_t flags = s ? (s->start | s->end << 1 | s->blueSquare << 2 |
                                    s->blackSquare << 3 | s->greenSquare << 4 | s->redSquare << 5 |
                                    s->orangeSquare << 6 | s->coinSquare << 7)
                                 : 0;
        seed = (seed ^ flags) * 0x100000001B3ull;
    }
    currentSquare = startingSquare;
    std::optional<puzzle::WalkerBoard> walker = puzzle::WalkerBoard::Prepare(board);
    if (walker) {
        puzzle::Rng rng(seed);
        for (int i = 0; i < attempts; ++i) {
            if (walker->Walk(rng)) {
                ++winCount;
            } else {
                ++lossCount;
            }
        }
    } else {
        // No start or no end on the board itself (the layout said otherwise): every walk is
        // lost before its first step.
        lossCount = std::max(0, attempts);
    }
    PostResults();
}

void AutoGenerate::PostResults() {
    // Multiplying first keeps whole percentages exact, so a board at exactly the target is
    // saved; with no walks at all the result is 0 rather than a division by zero.
    winPercentage =
        attempts > 0 ? 100.0f * static_cast<float>(winCount) / static_cast<float>(attempts) : 0.0f;
    // Here 0 means no winnable board so far, and a result of 0 never replaces a real one: results
    // of 12, 0 and 8 leave 12, 12 and 8.
    if (lowestWinPercentage == 0 || (lowestWinPercentage > winPercentage && winPercentage != 0)) {
        lowestWinPercentage = winPercentage;
    }
    if (multiMaps) {
        // A board nobody won is not kept, however low the target. Saving also destroys the board
        // and clears the list, so nothing after this may use them.
        if (winPercentage > 0 && winPercentage <= targetWinPercentage) {
            Debug::Log("Target Match: " + FormatFloat(winPercentage) + "%");
            SaveButtonOnClick();
        }
        return;
    }
    if (Text* text = resultsText.get()) {
        text->text = "Attempts: " + FormatInt(attempts) + "\nWins: " + FormatInt(winCount) +
                     "\nLosses: " + FormatInt(lossCount) +
                     "\nWin (%): " + FormatFloat(winPercentage) + "%";
    }
}

// ---- export ----

std::string AutoGenerate::MapName() const {
    const std::time_t t = std::chrono::system_clock::to_time_t(utcNow());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &utc);
    return std::string("map") + (numOfCoins > 0 ? "C" : "") + "_" + FormatInt(gameBoardWidth) +
           "x" + FormatInt(gameBoardHeight) + "_" +
           FormatInt(static_cast<long long>(std::trunc(winPercentage))) + "_" + stamp;
}

Image AutoGenerate::BoardImage() const {
    Image image(gameBoardWidth, gameBoardHeight);
    size_t entry = 0;
    for (int x = 0; x < gameBoardWidth; ++x) {
        // One pixel per square, with entry advancing in the column order of the list. A square
        // without a colour mapping, or beyond the end of the list, stays fully transparent; if
        // several mappings fit, the last one wins.
        for (int y = 0; y < gameBoardHeight; ++y, ++entry) {
            Color32 colour{0, 0, 0, 0};
            if (entry < randomGeneration.size()) {
                for (const ColorToTemplate& mapping : colorMappings) {
                    if (Same(mapping.squareTemplate, randomGeneration[entry])) {
                        colour = {Channel(mapping.color.r), Channel(mapping.color.g),
                                  Channel(mapping.color.b), Channel(mapping.color.a)};
                    }
                }
            }
            image.SetPixel(x, y, colour);
        }
    }
    return image;
}

// The code is read from the same image that is exported, so it describes the board as the palette
// decodes it. It is cleared first: without a palette, or when the image does not decode, the code
// and its text end up empty rather than showing the previous board's.
void AutoGenerate::ShowLevelCode() {
    levelCode.clear();
    if (palette) {
        const Image image = BoardImage();
        puzzle::DecodeResult board =
            puzzle::DecodeLevel({image.width(), image.height(), image.rgba()}, *palette);
        if (board.grid) levelCode = puzzle::EncodeLevelCode(*board.grid);
    }
    if (!levelCode.empty()) Debug::Log("Level code: " + levelCode);
    if (Text* text = codeText.get()) text->text = levelCode;
}

void AutoGenerate::SaveMapAsPNG() {
    const Image image = BoardImage();
    const std::string name = MapName();
    Debug::Log("saving " + name);
    const std::filesystem::path folder =
        std::filesystem::path(Application::persistentDataPath() + "/Levels/AutoGenerate/");
    std::error_code ec;
    // The error code is not looked at here; whether the export worked is judged by the write
    // below, and only a written file enters savedFiles.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / (name + ".png");
    std::string error;
    // The designer's images are exports, not saves: a replaced one keeps no backup copy.
    if (!WriteFileAtomic(file, EncodePng(image), &error, /*keepBackup=*/false)) {
        Debug::LogError("The board could not be saved: " + error);
        return;
    }
    savedFiles.push_back(file.string());
}

// ---- the batch ----

Routine AutoGenerate::MultiMapGeneration() {
    for (int i = 0; i < mapsCreated; ++i) {
        co_await NextFrame();
        DisplayPercentageCompleted(i);
        NewButtonOnClick();
        batchBoardsBuilt = i + 1;
    }
    batchFinished = true;
}

void AutoGenerate::DisplayPercentageCompleted(int i) {
    // Multiplying first makes every tenth of ten boards a whole number (30, not 30.000002).
    const float p = static_cast<float>(i + 1) * 100.0f / static_cast<float>(mapsCreated);
    // Only exact multiples of ten are logged: 40 maps log at every fourth board, 3 maps only at
    // the last. The line appears just before the board it counts is built.
    if (std::fmod(p, 10.0f) == 0) Debug::Log("Percentage Complete: " + FormatFloat(p) + "%");
}
