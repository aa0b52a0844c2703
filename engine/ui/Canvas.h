// The user-interface root: reference resolution, screen scaling and drawing order of canvases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

// Layout happens in reference pixels (1080 x 1920 unless set otherwise), origin bottom-left,
// y up. The reference area is scaled to the screen by matching the width or the height,
// whichever keeps all of it visible, and centred: a screen of another aspect ratio gets a
// letterbox margin on two sides.
//
// A canvas nested in another canvas is laid out as part of its parent; with `overrideSorting`
// it is drawn (and hit-tested) as a batch of its own, by its own sorting layer and order.
class Canvas : public Behaviour {
public:
    Vector2 referenceResolution{1080, 1920};
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;

    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Screen pixels per reference pixel, and where the reference area's bottom-left corner
    // lies on the screen (both from Screen::width() and height()).
    float scaleFactor() const;
    Vector2 letterboxOffset() const;
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    static float ScaleFactorFor(Vector2 reference, Vector2 screen);

    // The canvases that draw as batches (root canvases and nested ones with override sorting),
    // back to front: by sorting layer, then sorting order, then scene order.
    static std::vector<Canvas*> CanvasesInDrawOrder();
    // This batch's enabled graphics, back to front: parents before children, earlier siblings
    // before later ones. Batches of nested override-sorting canvases are left out.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // Whether this canvas and every canvas above it are enabled: a disabled canvas hides all
    // that is under it.
    bool visible() const;

    void Awake() override;
    void LateUpdate() override;

private:
    void PlaceRoot();

    // The batch's graphics and nested canvases in draw order, as the tree had them at
    // `drawGeneration_`: walking the whole tree under a canvas every frame costs more than
    // drawing it. What may change without the tree changing (whether a graphic or a nested
    // canvas is enabled, a nested canvas's override) is asked each time. A nested canvas's entry
    // says where the entries under it end, so that a hidden one is skipped whole.
    struct DrawEntry {
        Graphic* graphic = nullptr;
        Canvas* nested = nullptr;
        std::size_t end = 0;
    };
    mutable std::uint64_t drawGeneration_ = 0;
    mutable std::vector<DrawEntry> drawEntries_;
};

}  // namespace engine
