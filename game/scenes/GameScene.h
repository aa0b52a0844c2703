// The board scene's builder and the parts of it that tools and tests reuse.
#pragma once

#include <filesystem>

class CreateBoard;

namespace game_scene {

void BuildGameScene();
void AddSharedInstances();
// Lists the shipped level files under `levelsDir` (only those that exist).
void FillLevelCatalogue(CreateBoard& board, const std::filesystem::path& levelsDir);
// The colour table from the palette file, with one square template per colour.
void FillColorMappings(CreateBoard& board, const std::filesystem::path& paletteFile);

}  // namespace game_scene
