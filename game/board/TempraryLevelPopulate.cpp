// Building the test level list's buttons.
#include "game/board/TempraryLevelPopulate.h"

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/LevelManager.h"

using namespace engine;

// Makes a level button at each anchor and has it store its number in the shared selection before
// loading the board scene.
void TempraryLevelPopulate::Start() {
    if (LevelManager::levelManager) LevelManager::levelManager->level = 0;
    for (size_t i = 0; i < anchors.size(); ++i) {
        if (!anchors[i]) continue;
        // The number comes from the anchor's place in the list, so an empty anchor leaves a gap:
        // if the second of three is empty, the buttons are 1 and 3.
        const int k = static_cast<int>(i) + 1;
        GameObject* made = Instantiate(buttonTemplate, anchors[i]->transform().position(), {},
                                       &anchors[i]->transform());
        made->name = "Level_" + std::to_string(k);
        if (auto* label = made->GetComponentInChildren<Text>(true)) label->text = std::to_string(k);
        if (auto* button = made->GetComponentInChildren<Button>(true)) {
            button->onClick.AddListener([k] {
                Debug::Log("Loading level " + std::to_string(k));
                if (LevelManager::levelManager) LevelManager::levelManager->level = k;
                SceneManager::LoadScene("Game");
            });
        }
    }
}
