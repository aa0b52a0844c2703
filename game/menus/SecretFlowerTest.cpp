// Finding the first unfound secret over every flower record, in order.
#include "game/menus/SecretFlowerTest.h"

#include "game/common/SoundManager.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

// Fills the first empty slot found across the secret records, then saves and reloads the menu,
// even when no slot was left to fill.
void SecretFlowerTest::SecretFlowerOnClick() {
    PlayNamedSound("selectSFX1");
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return;
    bool marked = false;
    for (auto& record : gd->blockSecretsUnlocked) {
        if (record.size() < 8) continue;
        for (int s = 1; s <= 4 && !marked; ++s) {
            if (record[static_cast<size_t>(s - 1)] != 0) continue;
            record[static_cast<size_t>(s - 1)] = 1;
            // Flags sit in 0 to 3 and levels in 4 to 7: s = 2 sets record[1] to 1 and record[5] to
            // 2.
            record[static_cast<size_t>(s + 3)] = s;
            marked = true;
        }
        if (marked) break;
    }
    gd->SavePlayerData();
    SceneManager::LoadScene("Menu_Level");
}
