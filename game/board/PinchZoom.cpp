// The zoom step every frame (pinch, pan, glides, limits), the overlay scale and the win glide.
#include "game/board/PinchZoom.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Limits may meet (fully zoomed out they do); rounding must not turn them round.
float Clamp(float v, float lo, float hi) {
    if (lo > hi) return (lo + hi) * 0.5f;
    return std::min(std::max(v, lo), hi);
}

// Exponential decay of a glide, stopped once it is too small to see.
float Decay(float e, float timeConstant, float dt, float stop) {
    e -= e / timeConstant * dt;
    if ((e > 0 && e < stop) || (e < 0 && e > -stop)) e = 0;
    return e;
}

bool Began(const Touch& t) {
    return t.phase == TouchPhase::Began;
}
bool Moved(const Touch& t) {
    return t.phase == TouchPhase::Moved;
}

}  // namespace

Camera* PinchZoom::Cam() const {
    return GetComponent<Camera>();
}

void PinchZoom::Start() {
    if (cameraHolder) cameraHolder->transform().localPosition += Vector3(0, cameraHolderOffset, 0);
    Camera* cam = Cam();
    if (!cam) {
        zoomEnabled = false;
        return;
    }
    minZoom = cam->orthographicSize / maxMagnification;
    maxZoom = cam->orthographicSize;
    canvasMaxScale = maxMagnification;
    canvaMinScale = 1;
    camStart = newClampedCameraPosition = transform().position();
    BoardInput* board = gameBoard.get();
    boardWidth = board ? static_cast<float>(board->BoardWidth()) : 0;
    borderSize = board ? board->BorderSize() : 0;
    gamezone = 2 * borderSize + boardWidth;
    newOrtho = oldOrtho = olderOrtho = cam->orthographicSize;
    ResetHistories();
    if (!board || board->BoardWidth() <= widestUnzoomedBoard) zoomEnabled = false;
}

// A glide is worked out from the last frames of the pinch; starting each pinch from where the
// camera is now keeps a one-frame pinch from gliding off the memory of an older one.
void PinchZoom::ResetHistories() {
    if (Camera* cam = Cam()) newOrtho = oldOrtho = olderOrtho = cam->orthographicSize;
    const Vector3 p = transform().position();
    newPanX = oldPanX = olderPanX = p.x;
    newPanY = oldPanY = olderPanY = p.y;
}

void PinchZoom::Update() {
    if (!zoomEnabled) return;
    ZoomStep();
    CanvasScaleToMatch();
}

PinchZoom::Limits PinchZoom::LimitsAt(float h) const {
    const float g = gamezone * 0.5f / (maxZoom / h);
    return {-0.5f - borderSize + g, borderSize + (boardWidth - 0.5f) - g,
            camStart.y - (maxZoom - h), camStart.y + (maxZoom - h)};
}

void PinchZoom::ZoomStep() {
    Camera* cam = Cam();
    if (!cam) return;
    const int touches = Input::touchCount();
    const float dt = Time::deltaTime();
    if (touches == 0 && isZooming) {
        isZooming = false;
        if (gameBoard) gameBoard->EnableTouch();
        easeZoomDifference = olderOrtho - newOrtho;
        easePanXDifference = oldPanX == newPanX ? olderPanX - newPanX : oldPanX - newPanX;
        easePanYDifference = oldPanY == newPanY ? olderPanY - newPanY : oldPanY - newPanY;
        // A pinch of a single step (the desktop's wheel makes one a notch) is a step, not a
        // fling: its glide would be cut short by the next notch when notches come quickly and
        // not when they come slowly, so as many notches out as in would not bring the same view
        // back. Such a pinch ends where it zoomed.
        if (pinchMoves_ <= 1) easeZoomDifference = easePanXDifference = easePanYDifference = 0;
    } else if (touches == 2 && (Began(Input::GetTouch(0)) || Began(Input::GetTouch(1)))) {
        const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        isZooming = true;
        pinchMoves_ = 0;
        if (gameBoard) gameBoard->DisableTouch();
        easeZoomDifference = easePanXDifference = easePanYDifference = 0;
        ResetHistories();
        const Vector3 wa = cam->ScreenToWorldPoint(Vector3(a.position));
        const Vector3 wb = cam->ScreenToWorldPoint(Vector3(b.position));
        pan_startingMidPoint = ((wa + wb) * 0.5f).xy();
        oldDeltaMag = (a.position - b.position).Magnitude();
    } else if (touches == 2 && (Moved(Input::GetTouch(0)) || Moved(Input::GetTouch(1)))) {
        const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        ++pinchMoves_;
        // Fingers apart: the half-height shrinks and the view zooms in.
        deltaMag = (a.position - b.position).Magnitude();
        pinchAmount = (oldDeltaMag - deltaMag) * zoomSpeed * dt;
        oldDeltaMag = deltaMag;

        olderOrtho = oldOrtho;
        oldOrtho = cam->orthographicSize;
        cam->orthographicSize = Clamp(cam->orthographicSize + pinchAmount, minZoom, maxZoom);
        newOrtho = cam->orthographicSize;
        const float h = cam->orthographicSize;
        const Limits lim = LimitsAt(h);

        const Vector3 camPos = transform().position();
        newClampedCameraPosition = camPos;
        const Vector3 wa = cam->ScreenToWorldPoint(Vector3(a.position));
        const Vector3 wb = cam->ScreenToWorldPoint(Vector3(b.position));
        const Vector3 mid = (wa + wb) * 0.5f;
        if (h != minZoom) {
            // Zooming in pulls the camera towards the point under the fingers.
            const Vector3 pull = (mid - camPos) * (-pinchAmount / h);
            newClampedCameraPosition = {Clamp(camPos.x + pull.x, lim.minX, lim.maxX),
                                        Clamp(camPos.y + pull.y, lim.minY, lim.maxY), camPos.z};
        }

        olderPanX = oldPanX;
        oldPanX = newPanX;
        olderPanY = oldPanY;
        oldPanY = newPanY;

        // The world point that was between the fingers when the pinch began stays under them.
        const Vector2 drift = mid.xy() - pan_startingMidPoint;
        newClampedCameraPosition = {Clamp(newClampedCameraPosition.x - drift.x, lim.minX, lim.maxX),
                                    Clamp(newClampedCameraPosition.y - drift.y, lim.minY, lim.maxY),
                                    newClampedCameraPosition.z};
        newPanX = newClampedCameraPosition.x;
        newPanY = newClampedCameraPosition.y;
    }
    if (easeZoomDifference != 0) ZoomGlide();
    if (easePanXDifference != 0 || easePanYDifference != 0) PanGlide();
    if (newClampedCameraPosition != transform().position())
        transform().SetPosition(newClampedCameraPosition);
}

void PinchZoom::ZoomGlide() {
    Camera* cam = Cam();
    easeZoomDifference = Decay(easeZoomDifference, zoomEaseOut, Time::deltaTime(), glideStop);
    cam->orthographicSize = Clamp(cam->orthographicSize - easeZoomDifference, minZoom, maxZoom);
    // Zooming out narrows the limits: keep the camera inside them.
    const Limits lim = LimitsAt(cam->orthographicSize);
    newClampedCameraPosition.x = Clamp(newClampedCameraPosition.x, lim.minX, lim.maxX);
    newClampedCameraPosition.y = Clamp(newClampedCameraPosition.y, lim.minY, lim.maxY);
}

void PinchZoom::PanGlide() {
    const float dt = Time::deltaTime();
    easePanXDifference = Decay(easePanXDifference, panXEaseOut, dt, glideStop);
    easePanYDifference = Decay(easePanYDifference, panYEaseOut, dt, glideStop);
    const Vector3 p = transform().position();
    const Limits lim = LimitsAt(Cam()->orthographicSize);
    newClampedCameraPosition = {Clamp(p.x - easePanXDifference, lim.minX, lim.maxX),
                                Clamp(p.y - easePanYDifference, lim.minY, lim.maxY), p.z};
}

void PinchZoom::CanvasScaleToMatch() {
    Camera* cam = Cam();
    if (!canvas || !cam) return;
    const float range = maxZoom - minZoom;
    const float u =
        range > 0 ? std::clamp((cam->orthographicSize - minZoom) / range, 0.0f, 1.0f) : 1.0f;
    const float s = canvaMinScale + (canvasMaxScale - canvaMinScale) * (1 - u);
    canvas->transform().localScale = {s, s, s};
}

void PinchZoom::AfterWinCheckZoom() {
    if (!zoomEnabled) return;
    zoomEnabled = false;
    Camera* cam = Cam();
    if (cam && cam->orthographicSize != maxZoom)
        StartCoroutine("WinZoomOut", WinZoomOut(winGlideSeconds));
}

Routine PinchZoom::WinZoomOut(float seconds) {
    Camera* cam = Cam();
    if (!cam) co_return;
    const float h0 = cam->orthographicSize;
    const Vector3 p0 = transform().localPosition;
    for (float t = 0; t < 1; t += Time::deltaTime() / seconds) {
        const float k = easeCurve ? easeCurve(t) : t;
        cam->orthographicSize = h0 + (maxZoom - h0) * k;
        transform().localPosition = p0 + (Vector3::zero() - p0) * k;
        CanvasScaleToMatch();
        co_await NextFrame{};
        if (!(cam = Cam())) co_return;
    }
    cam->orthographicSize = maxZoom;
    transform().localPosition = Vector3::zero();
    CanvasScaleToMatch();
}
