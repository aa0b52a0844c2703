// The pointer's clicks.
#include "game/rewards/PrizeWheelArrowMechanics.h"

#include "engine/input/Physics2D.h"
#include "game/common/SoundManager.h"

using namespace engine;

// Plays both click sounds together when the entering object's name contains "SoundTrigger"; a null
// or differently named collider stays silent.
void PrizeWheelArrowMechanics::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->gameObject()->name.find("SoundTrigger") == std::string::npos) return;
    PlayNamedOneShot("WheelClick1");
    PlayNamedOneShot("WheelClick2");
}
