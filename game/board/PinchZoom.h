// Two-finger zoom and pan of the board camera on wide boards, with a gliding ease-out when the
// fingers lift and a glide back to the full view when the level is won.
#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/board/BoardInput.h"

namespace engine {
class Camera;
}

class PinchZoom : public engine::Behaviour {
public:
    // Orthographic half-heights allowed: fully zoomed in and the full view.
    float minZoom = 0, maxZoom = 0;
    float zoomSpeed = 1;
    engine::Vector3 newClampedCameraPosition;
    engine::Vector2 pan_startingMidPoint;
    engine::Vector3 camStart;
    bool isZooming = false;
    BoardLink gameBoard;
    // Decay time constants of the glides, in seconds.
    float zoomEaseOut = 0.05f;
    float panXEaseOut = 0.2f, panYEaseOut = 0.2f;
    engine::Handle<engine::GameObject> cameraHolder;
    float cameraHolderOffset = 0;
    float boardWidth = 0, borderSize = 0;
    float gamezone = 0;
    float newOrtho = 0, oldOrtho = 0, olderOrtho = 0;
    float easeZoomDifference = 0;
    float newPanX = 0, oldPanX = 0, olderPanX = 0;
    float newPanY = 0, oldPanY = 0, olderPanY = 0;
    float easePanXDifference = 0, easePanYDifference = 0;
    float deltaMag = 0, oldDeltaMag = 0;
    float pinchAmount = 0;
    bool zoomEnabled = true;
    // An overlay that grows with the zoom (none in a scene without one).
    engine::Handle<engine::GameObject> canvas;
    float canvasMaxScale = 2.5f, canvaMinScale = 1;
    // Shape of the win glide over 0..1; none is linear.
    std::function<float(float)> easeCurve;
    // Boards this narrow (in squares) fit the screen well enough not to need zooming.
    int widestUnzoomedBoard = 0;
    float maxMagnification = 0;  // fully zoomed in, against the full view
    float glideStop = 0;         // a glide smaller than this stops
    float winGlideSeconds = 0;   // the glide back to the full view when the level is won

    // Runs after the board has placed the camera (the board object comes first in the scene).
    void Start() override;
    void Update() override;

    // The board calls this when the level is won: the zoom is off for the rest of the board.
    void AfterWinCheckZoom();
    void CanvasScaleToMatch();
    engine::Routine WinZoomOut(float seconds);

    // Where the camera centre may go at half-height `h`.
    struct Limits {
        float minX, maxX, minY, maxY;
    };
    Limits LimitsAt(float h) const;

private:
    engine::Camera* Cam() const;
    void ZoomStep();
    void ZoomGlide();
    void PanGlide();
    void ResetHistories();

    // Frames in which the pinch under way moved its fingers.
    int pinchMoves_ = 0;
};
