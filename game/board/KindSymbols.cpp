// Placing the kind symbols on the rule squares of a built board.
#include "game/board/KindSymbols.h"

#include "game/board/CreateBoard.h"
#include "game/board/SquareMechanics.h"
#include "game/common/Comforts.h"

using namespace engine;

// Polls each frame until the board reports itself built, then makes a single pass over its squares
// and hangs a child sprite object on each orange, green or red one. Later calls return at the
// first check.
void KindSymbols::Update() {
    CreateBoard* board = gameBoard.get();
    if (placed_ || !board || !board->boardBuilt) return;
    // Set before the setting is read, so the choice is made once per board: with the symbols off
    // at this moment, none are added later.
    placed_ = true;
    if (!comforts::On(comforts::kKindSymbols)) return;
    for (auto& h : board->activeGameBoard) {
        SquareMechanics* s = h.get();
        if (!s) continue;
        const Sprite* symbol = s->orangeSquare  ? &waterSymbol
                               : s->greenSquare ? &greenSymbol
                               : s->redSquare   ? &redSymbol
                                                : nullptr;
        if (!symbol) continue;
        GameObject* o = GameObject::Create("KindSymbol", &s->transform());
        o->transform().localPosition = offset;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = *symbol;
        r->sortingLayerName = sortingLayerName;
        r->sortingOrder = sortingOrder;
    }
}
