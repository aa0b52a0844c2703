// The advertising service's game identifier (a product setting), shared by the board scene's
// results pop-up and its help and hint buttons.
#pragma once

namespace game_scene {

inline constexpr const char* kAdvertsGameId = "tollgrove-desktop";

}  // namespace game_scene
