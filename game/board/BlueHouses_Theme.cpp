// The blue house piece and the placement and drawing order both house pieces use.
#include "game/board/BlueHouses_Theme.h"

#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "game/board/SquareMechanics.h"
#include "game/themes/ThemeManager.h"

using namespace engine;

namespace house_piece {

// The copy goes under the holder rather than beside it, so that it pops up with the holder
// after the square has grown in and the square's children keep their places.
void Place(Behaviour& square, const Prefab& house, Vector3 offset) {
    Transform* holder = square.transform().GetChild(1);
    if (!house || !holder) return;
    GameObject* made = Instantiate(house, square.transform().position(), {}, holder);
    made->transform().localPosition = offset;
}

namespace {
// The holder stays hidden until the reveal, so parts are judged by their own switch.
void OrderParts(Transform& parent, int order) {
    for (int i = 0; i < parent.childCount(); ++i) {
        GameObject* part = parent.GetChild(i)->gameObject();
        if (!part->activeSelf()) continue;
        if (part->name.find("Effect") == std::string::npos) {
            for (auto* r : part->GetComponents<ParticleSystemRenderer>()) r->sortingOrder = order;
            for (auto* r : part->GetComponents<SpriteRenderer>()) r->sortingOrder = order;
        }
        OrderParts(part->transform(), order);
    }
}
}  // namespace

void OrderInLayer(Behaviour& square) {
    Transform* holder = square.transform().GetChild(1);
    auto* s = square.GetComponent<SquareMechanics>();
    if (holder && s) OrderParts(*holder, -s->gamePositionY);
}

}  // namespace house_piece

void BlueHouses_Theme::Start() {
    SetBlueHouse();
    SetBlueHouse_OrderInLayer();
}

void BlueHouses_Theme::SetBlueHouse() {
    if (ThemeManager::TM)
        house_piece::Place(*this, ThemeManager::TM->GetBlueHouseTemplate(), houseOffset);
}

void BlueHouses_Theme::SetBlueHouse_OrderInLayer() {
    house_piece::OrderInLayer(*this);
}
