// The start scene (build index 0): the splash that leads into the first tutorial or the menu.
#pragma once

namespace start_scene {

inline constexpr const char* kSceneName = "Start";
inline constexpr int kBuildIndex = 0;
// The splash's whole length; the scene leaves half a second before its end.
inline constexpr float kSplashSeconds = 3;
inline constexpr float kLeafSeconds = 2.5f;

void BuildStartScene();

}  // namespace start_scene
