// The options of the running game.
#include "game/common/GameOptions.h"

#include "engine/core/InstanceSlot.h"

namespace {
using OptionsSlot = engine::InstanceSlot<GameOptions>;
}  // namespace

// Reads and installs the options through one shared slot. Running falls back to a default set
// built on first use, while Current may return nullptr.
const GameOptions& GameOptions::Running() {
    static const GameOptions defaults;
    GameOptions* installed = OptionsSlot::Current();
    return installed ? *installed : defaults;
}

GameOptions* GameOptions::Current() {
    return OptionsSlot::Current();
}

void GameOptions::Use(GameOptions* options) {
    OptionsSlot::Use(options);
}
