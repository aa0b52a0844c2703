// Small operations on menu widgets that several menus share.
#pragma once

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class ScrollClickPrevention;

// A button the player can tap or not: interactable, and its picture a touch target or not.
void SetTappable(engine::Button* button, bool tappable);
// The same for the button on an object, if it has one.
void SetTappable(engine::GameObject* object, bool tappable);

// A level button's click: ignored while the list scrolls or swipes, else the level is selected
// and the board scene loads.
void OpenLevelFromMenu(const ScrollClickPrevention* guard, int scroll, int block, int level);
