// Markers on drop-down panels, and the behaviours that hide a panel once it has retreated.
#pragma once

#include <string>

#include "engine/core/Engine.h"

// Whether a panel is meant to be on screen; the drop-down buttons set it.
class PopUpMarker : public engine::Behaviour {
public:
    bool visible = false;
};
class SettingsPopUp : public PopUpMarker {};
class StorePopUp : public PopUpMarker {};
class ReturnPopUp : public PopUpMarker {};

// Runs when the panel's animator leaves an animation state, that is when the tween on `layer`
// ends: a panel no longer visible is then deactivated, so it hides only after its retreat.
class RetreatBehavior : public engine::Behaviour {
public:
    std::string layer;  // the animator layer the panel's drop-down runs on

    void LateUpdate() override;
    void OnStateExit();

protected:
    virtual PopUpMarker* Marker() const = 0;

private:
    bool wasPlaying_ = false;
};

class SettingsRetreatBehaviors : public RetreatBehavior {
protected:
    PopUpMarker* Marker() const override { return GetComponent<SettingsPopUp>(); }
};

class ReturnRetreatBehavior : public RetreatBehavior {
protected:
    PopUpMarker* Marker() const override { return GetComponent<ReturnPopUp>(); }
};
