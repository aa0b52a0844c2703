// The top-bar themes button: drops the themes panel down over the dimmed screen and back.
#pragma once

#include "engine/ui/Button.h"
#include "game/common/DropDownCommand.h"

class ThemesButtonCommand : public DropDownCommand {
public:
    engine::Handle<engine::GameObject> themesMenu;  // its animator has "ThemesDropDown"
    engine::Handle<engine::Button> themesButton;

    void ThemesOnClick() { Open(); }
    void Themes_Cancel() { Close(); }

protected:
    engine::GameObject* Panel() const override { return themesMenu.get(); }
    engine::Button* TopBarButton() const override { return themesButton.get(); }
    PopUpMarker* PanelMarker() const override { return nullptr; }
    const char* DropDownParameter() const override { return "ThemesDropDown"; }
};
