// The options of the running game.
#include "game/common/GameOptions.h"

namespace {
GameOptions* installed = nullptr;
}  // namespace

const GameOptions& GameOptions::Running() {
    static const GameOptions defaults;
    return installed ? *installed : defaults;
}

GameOptions* GameOptions::Current() {
    return installed;
}

void GameOptions::Use(GameOptions* options) {
    installed = options;
}
