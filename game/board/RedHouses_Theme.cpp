// The red house piece.
#include "game/board/RedHouses_Theme.h"

#include "game/board/BlueHouses_Theme.h"
#include "game/themes/ThemeManager.h"

// Leaves both the placing and the drawing order of the piece to the shared house_piece helpers;
// without a ThemeManager the placing is skipped.
void RedHouses_Theme::Start() {
    SetRedHouse();
    SetRedHouse_OrderInLayer();
}

void RedHouses_Theme::SetRedHouse() {
    if (ThemeManager::TM)
        house_piece::Place(*this, ThemeManager::TM->GetRedHouseTemplate(), houseOffset);
}

void RedHouses_Theme::SetRedHouse_OrderInLayer() {
    house_piece::OrderInLayer(*this);
}
