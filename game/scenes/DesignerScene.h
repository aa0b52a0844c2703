// The designer's generator scene: its board settings, square templates, tool buttons and label.
#pragma once

namespace designer_scene {

inline constexpr const char* kSceneName = "Generator";
inline constexpr int kBuildIndex = 3;

// What a designer sets before the scene opens; the designer program fills it from its flags.
struct DesignerSettings {
    int width = 7;
    int height = 10;
    int attempts = 1000;
    int numOfCoins = 1;
    bool allBlackBoard = false;
    bool multiMaps = false;
    int mapsCreated = 10;
    float targetWinPercentage = 10;
    int randomFromBlackSquares = 8;
    int randomFromGreenSquares = 1;
    int randomFromRedSquares = 1;
    int randomFromOrangeSquares = 1;
};

DesignerSettings& Settings();

// Builds the scene: camera, the generator with its templates and export colours, and the
// canvas with the New, Test, Save and Fill buttons and the results label.
void BuildDesignerScene();

}  // namespace designer_scene
