// Dressing the board (grass with its borders, water and ground debris), growing it in square by
// square with the houses after, and the exit at the win: buttons off the top, squares shrunk.
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/board/CreateBoard.h"
#include "game/board/SquareMechanics.h"
#include "game/content/GameSceneContent.h"
#include "game/themes/ThemeManager.h"

using namespace engine;

namespace {

// Gives one sorting order to the sprite renderers found under the part, so they sort as a single
// layer. A null part is skipped, which lets PlaceDebriLayout pass on child lookups unchecked.
void SetOrderUnder(Transform* part, int order) {
    if (!part) return;
    for (SpriteRenderer* r : part->gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
        r->sortingOrder = order;
}

// Looks at direct children only and matches them by exact name. The anchors are gathered before
// anything is placed, so copies later parented under them cannot disturb the walk. A square
// without anchors gives an empty list and receives no debris.
std::vector<Transform*> DebriAnchors(SquareMechanics& square) {
    std::vector<Transform*> anchors;
    Transform& t = square.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i)->gameObject()->name == game_scene::kDebriAnchor)
            anchors.push_back(t.GetChild(i));
    return anchors;
}

// Each call draws afresh, so squares started in the same frame still begin moving at different
// moments.
float HoldTime(const CreateBoard& board) {
    return Random::Range(board.shortestSquareHold, board.longestSquareHold);
}

}  // namespace

// ---- Grass ----

void CreateBoard::DisplayGrassOnTiles() {
    // Empty entries of the board list are skipped here and in the other passes over it.
    for (auto& h : activeGameBoard)
        if (h) SetRandomGrassTile(h.get());
}

// One of three grass tiles, with borders where the board ends or blank ground begins. The
// template has every piece off; the dressing only switches pieces on.
void CreateBoard::SetRandomGrassTile(SquareMechanics* square) {
    GameObject* o = square->gameObject();
    // The square's own sprite is switched off before the blank test below, so a blank square ends
    // up with neither its own picture nor a grass tile.
    if (auto* own = o->GetComponent<SpriteRenderer>()) own->SetEnabled(false);
    // The upper bound is exclusive: v is 1, 2 or 3, and child v - 1 is picked from 0, 1 or 2.
    // Drawing before the blank test spends one number on each square, so blank squares do not
    // shift the random sequence.
    const int v = Random::Range(1, 4);
    Transform* group = o->transform().GetChild(0);
    if (square->blankSquare || !group) return;
    Transform* tile = group->GetChild(v - 1);
    if (!tile) return;
    if (auto* r = tile->gameObject()->GetComponent<SpriteRenderer>()) r->SetEnabled(true);
    // A missing neighbour means the board ends there, and it counts the same as blank ground.
    auto border = [](SquareMechanics* neighbour) { return !neighbour || neighbour->blankSquare; };
    // Only ever switches a piece on. Passing false leaves the piece as it was, so this relies on
    // the template starting with its edges off.
    auto showEdge = [&](int child, bool show) {
        Transform* edge = tile->GetChild(child);
        if (edge && show) edge->gameObject()->SetActive(true);
    };
    // The child index fixes which side a piece belongs to: 3 above, 1 left, 2 right. Piece 0 is
    // shown whatever the neighbours are. Reordering the template's children would put borders on
    // the wrong sides.
    showEdge(3, border(GetAbove(square)));
    showEdge(1, border(GetLeft(square)));
    showEdge(2, border(GetRight(square)));
    showEdge(0, true);
}

// ---- Debris ----

void CreateBoard::PlaceDebriLayout(SquareMechanics* square, Transform& anchor,
                                   const Prefab& layout) {
    // No theme manager, or a theme without a layout, arrives here as an empty prefab, and the
    // anchor simply stays bare.
    if (!layout) return;
    GameObject* made = Instantiate(layout, square->transform().position(), {}, &anchor);
    // Squares with a higher y sort further back. At y = 3 the layout's first three children get
    // orders -3, -4 and -5, while at y = 4 they get -4, -5 and -6.
    const int y = square->gamePositionY;
    for (int k = 0; k < 3; ++k) SetOrderUnder(made->transform().GetChild(k), -y - k);
}

// Only orange squares get water debris. SetRandomDebriLayout turns the same squares away, so the
// two passes never dress one square twice.
void CreateBoard::DisplayWaterOnTiles() {
    for (auto& h : activeGameBoard)
        if (h && h->orangeSquare) AddWaterDebriLayout(h.get());
}

// One layout per square, copied under every anchor.
void CreateBoard::AddWaterDebriLayout(SquareMechanics* square) {
    const Prefab layout = ThemeManager::TM ? ThemeManager::TM->GetWaterDebriLayout() : Prefab{};
    for (Transform* anchor : DebriAnchors(*square)) PlaceDebriLayout(square, *anchor, layout);
}

void CreateBoard::InstantiateTileDebri() {
    for (auto& h : activeGameBoard)
        if (h) SetRandomDebriLayout(h.get());
}

// Every square draws its layout, so the sequence of draws does not depend on the board's kinds;
// only plain open ground keeps it, under three anchors in four.
void CreateBoard::SetRandomDebriLayout(SquareMechanics* square) {
    const Prefab layout = ThemeManager::TM ? ThemeManager::TM->GetGrassDebriLayout() : Prefab{};
    if (!square->blackSquare || square->orangeSquare || square->coinSquare || square->blankSquare)
        return;
    for (Transform* anchor : DebriAnchors(*square))
        if (Random::Range(0, 4) != 0) PlaceDebriLayout(square, *anchor, layout);
}

// ---- Reveal ----

void CreateBoard::RevealGameBoard() {
    Transform& board = transform();
    // Each child gets its own routine, so the holds run side by side rather than one after
    // another. Children with "Starting" in their name are left out and keep the scale they already
    // have.
    for (int i = 0; i < board.childCount(); ++i) {
        GameObject* child = board.GetChild(i)->gameObject();
        if (child->name.find("Starting") != std::string::npos) continue;
        StartCoroutine(HoldReveal(child));
    }
}

// The handle is carried through the wait untested, because ScaleSquareTo and RevealSquare both
// test it before use.
Routine CreateBoard::HoldReveal(Handle<GameObject> child) {
    co_await WaitForSeconds(HoldTime(*this));
    co_await RevealSquare(child);
}

// Shared by the reveal (target one) and the exit (target zero). It starts from whatever scale the
// square has now, so it need not begin at an extreme.
Routine CreateBoard::ScaleSquareTo(Handle<GameObject> child, Vector3 target) {
    if (!child) co_return;
    const Vector3 from = child->transform().localScale;
    float elapsed = 0;
    while (elapsed <= squareGrowSeconds) {
        co_await NextFrame{};
        // The square may be destroyed while the routine is suspended, so the handle is tested
        // again after each frame before it is touched.
        if (!child) co_return;
        elapsed += Time::deltaTime();
        child->transform().localScale = Vector3::Lerp(from, target, elapsed / squareGrowSeconds);
    }
    // The last step usually overshoots: with 0.5 seconds and frames of 0.2, elapsed goes 0.2, 0.4,
    // 0.6. Assigning the target makes the final scale exact whatever the frame times were.
    child->transform().localScale = target;
}

// The house waits for the square: its own hold starts only once the square has reached full size.
// Child 1 is the house, while child 0 is the grass group used by SetRandomGrassTile. Only red and
// green squares switch one on.
Routine CreateBoard::RevealSquare(Handle<GameObject> child) {
    co_await ScaleSquareTo(child, Vector3::one());
    if (!child) co_return;
    auto* square = child->GetComponent<SquareMechanics>();
    Transform* house = child->transform().GetChild(1);
    if (square && (square->redSquare || square->greenSquare) && house)
        StartCoroutine(HoldHouseReveal(house->gameObject()));
}

Routine CreateBoard::HoldHouseReveal(Handle<GameObject> house) {
    co_await WaitForSeconds(HoldTime(*this));
    if (house) house->SetActive(true);
}

// ---- Exit at the win ----

void CreateBoard::HideGameBoard() {
    Transform& board = transform();
    // Unlike the reveal, this takes every child, the "Starting" ones included. Each routine waits
    // before it destroys its square, so the child indices stay valid throughout this loop.
    for (int i = 0; i < board.childCount(); ++i)
        StartCoroutine(HoldHide(board.GetChild(i)->gameObject()));
}

Routine CreateBoard::HoldHide(Handle<GameObject> child) {
    co_await WaitForSeconds(HoldTime(*this));
    co_await HideSquare(child);
}

Routine CreateBoard::HideSquare(Handle<GameObject> child) {
    co_await ScaleSquareTo(child, Vector3::zero());
    // Destroyed only after shrinking to zero, so the square does not vanish at a visible size. The
    // handle is tested because the scaling also returns early when the square is already gone.
    if (child) Destroy(child.get());
}

void CreateBoard::HideButtonsAndMenus() {
    // A won board is done with its buttons: a tap on one on its way off would open the help or
    // pay a hint over the results.
    for (const Handle<GameObject>& b : {levelsButton, settingsButton, hintButton, helpButton})
        if (b)
            if (auto* button = b->GetComponent<Button>()) button->SetInteractable(false);
    // The buttons leave in two pairs: levels and settings share one wait and one target, hint and
    // help share another. All four were disabled above, so none reacts during its wait or slide.
    StartCoroutine(HoldHideLevelsButton());
    StartCoroutine(HoldHideSettingsButton());
    StartCoroutine(HoldHideHintButton());
    StartCoroutine(HoldHideHelpButton());
}

Routine CreateBoard::HoldHideLevelsButton() {
    co_await WaitForSeconds(firstButtonsWait);
    co_await HideLevelsButton();
}
Routine CreateBoard::HoldHideSettingsButton() {
    co_await WaitForSeconds(firstButtonsWait);
    co_await HideSettingsButton();
}
Routine CreateBoard::HoldHideHintButton() {
    co_await WaitForSeconds(secondButtonsWait);
    co_await HideHintButton();
}
Routine CreateBoard::HoldHideHelpButton() {
    co_await WaitForSeconds(secondButtonsWait);
    co_await HideHelpButton();
}

Routine CreateBoard::HideLevelsButton() {
    co_await SlideButtonOff(levelsButton, levelsAndSettingsOff);
}
Routine CreateBoard::HideSettingsButton() {
    co_await SlideButtonOff(settingsButton, levelsAndSettingsOff);
}
Routine CreateBoard::HideHintButton() {
    co_await SlideButtonOff(hintButton, hintAndHelpOff);
}
Routine CreateBoard::HideHelpButton() {
    co_await SlideButtonOff(helpButton, hintAndHelpOff);
}

// The target is a local position, relative to the button's parent. The button is switched off at
// the end rather than destroyed, so its handle stays usable. That matters for hintButton, whose
// Hint_AdManager is still read when the results screen opens.
Routine CreateBoard::SlideButtonOff(Handle<GameObject> button, Vector3 target) {
    if (!button) co_return;
    const Vector3 from = button->transform().localPosition;
    float elapsed = 0;
    while (elapsed <= buttonSlideSeconds) {
        co_await NextFrame{};
        if (!button) co_return;
        elapsed += Time::deltaTime();
        button->transform().localPosition =
            Vector3::Lerp(from, target, elapsed / buttonSlideSeconds);
    }
    button->SetActive(false);
}
