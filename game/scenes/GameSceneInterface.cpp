// The board scene's canvas: an event system and an empty canvas until the results screen lands.
#include "game/scenes/GameSceneInterface.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/board/CreateBoard.h"

using namespace engine;

namespace game_scene {

void BuildGameInterface(CreateBoard&) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform::Of(*canvas);
}

}  // namespace game_scene
