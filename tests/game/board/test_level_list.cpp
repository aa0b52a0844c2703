// The test level list: one button per anchor, each loading its level into the board scene.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/LevelManager.h"
#include "game/board/TempraryLevelPopulate.h"

using namespace engine;

// Runs one frame so that the list fills its three anchors with buttons numbered from 1, then
// clicks the second. The click writes its number into the shared LevelManager and asks for the
// board scene, which is active after the next frame. The manager has to outlive that load, since
// it carries the selection across.
TEST(TempraryLevelPopulate, MakesNumberedButtonsThatLoadTheirLevel) {
    Engine engine;
    Debug::ClearCaptured();
    engine.RegisterScene("Game", 2, [] { GameObject::Create("board"); });
    auto* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // Values other than zero, so that a reset shows: filling the list clears only the level.
    lm->scroll = 1;
    lm->block = 3;
    lm->level = 9;
    GameObject* list = GameObject::Create("List");
    auto* populate = list->AddComponent<TempraryLevelPopulate>();
    for (int i = 0; i < 3; ++i)
        populate->anchors.emplace_back(GameObject::Create("Anchor", &list->transform()));
    // The label's Text sits on a child of the button, where the search through the children finds
    // it.
    populate->buttonTemplate = Prefab{"LevelButton", [](GameObject& root) {
                                          root.AddComponent<Button>();
                                          GameObject::Create("Label", &root.transform())
                                              ->AddComponent<Text>();
                                      }};
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(lm->level, 0);
    GameObject* second = FindGameObject("Level_2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform().parent(), &populate->anchors[1]->transform());
    EXPECT_EQ(second->GetComponentInChildren<Text>()->text, "2");
    ASSERT_TRUE(Button::ClickByName("Level_2"));
    EXPECT_TRUE(Debug::Contains("Loading level 2"));
    EXPECT_EQ(lm->level, 2);
    EXPECT_EQ(lm->scroll, 1) << "scroll and block are left as they are";
    EXPECT_EQ(lm->block, 3);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(engine.activeScene().name(), "Game");
    EXPECT_EQ(LevelManager::levelManager, lm) << "the selection survives the load";
}
