// Canvas scaling to the screen and the back-to-front order of canvases and their graphics.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The walk starts at the parent and asks only whether a canvas exists there, not whether it is
// enabled. Turning an outer canvas off therefore doesn't promote the inner one to a root.
bool Canvas::isRootCanvas() const {
    for (const Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Each canvas met on the way up replaces the last, so the outermost one wins. A canvas with none
// above it returns itself.
Canvas* Canvas::rootCanvas() {
    Canvas* top = this;
    for (const Transform* p = transform().parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>()) top = c;
    return top;
}

// The smaller ratio wins, so neither side overflows: 1080 x 1920 on a 2160 x 4800 screen gives
// ratios 2 and 2.5, hence 2. A reference side of zero or less gives 1 instead of a division by it.
float Canvas::ScaleFactorFor(Vector2 reference, Vector2 screen) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::scaleFactor() const {
    // Nested canvases take the root's reference resolution and ignore their own, so one tree has a
    // single scale.
    const Canvas* top = const_cast<Canvas*>(this)->rootCanvas();
    return ScaleFactorFor(top->referenceResolution, {static_cast<float>(Screen::width()),
                                                     static_cast<float>(Screen::height())});
}

Vector2 Canvas::letterboxOffset() const {
    const Canvas* top = const_cast<Canvas*>(this)->rootCanvas();
    float s = scaleFactor();
    // Half of what the scaled area leaves over. On a 2160 x 4800 screen at scale 2 that is (0,
    // 480), from 4800 - 1920 * 2 = 960.
    return {(Screen::width() - top->referenceResolution.x * s) / 2,
            (Screen::height() - top->referenceResolution.y * s) / 2};
}

// The inverse of CanvasToScreen: the margin comes off before the division, because it is in screen
// pixels. With scale 2 and offset (0, 480), screen point (1080, 2400) becomes (540, 960).
Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    float s = scaleFactor();
    Vector2 p = screen - letterboxOffset();
    return {p.x / s, p.y / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    return canvasPoint * scaleFactor() + letterboxOffset();
}

bool Canvas::visible() const {
    if (!isActiveAndEnabled()) return false;
    for (const Transform* p = transform().parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

std::vector<Canvas*> Canvas::CanvasesInDrawOrder() {
    std::vector<Canvas*> batches;
    for (const auto& [o, c] : detail::AllOfType<Canvas>()) {
        if (o->GetComponent<Canvas>() != c) continue;  // an object draws as its first canvas
        if (!o->activeInHierarchy() || !c->visible()) continue;
        if (c->isRootCanvas() || c->overrideSorting) batches.push_back(c);
    }
    // The sort must be stable: canvases equal in layer and order keep the order they were gathered
    // in, so orders 0, 5, 0 draw as first, third, second.
    std::stable_sort(batches.begin(), batches.end(), [](const Canvas* a, const Canvas* b) {
        int la = SortingLayer::ValueOf(a->sortingLayerName);
        int lb = SortingLayer::ValueOf(b->sortingLayerName);
        if (la != lb) return la < lb;
        return a->sortingOrder < b->sortingOrder;
    });
    return batches;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    if (!visible()) return out;
    // The tree is walked again only when the hierarchy generation has moved on. Anything that
    // alters what the walk reads, such as an object's active state, has to change that number or
    // the old list is used.
    if (drawGeneration_ != detail::generations.hierarchy) {
        drawEntries_.clear();
        std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
            if (!o.activeSelf()) return;
            // Kept as an index, since the vector may reallocate while children are added. A canvas
            // at 2 with two entries below it gets end 5 - 0 = 5, the index after its last one.
            std::size_t nested = drawEntries_.size();
            // The canvas being walked gets no entry for itself. With override sorting it would
            // otherwise skip its own batch in the loop below.
            Canvas* c = &o != gameObject() ? o.GetComponent<Canvas>() : nullptr;
            if (c) drawEntries_.push_back({nullptr, c, 0});
            for (Graphic* g : o.GetComponents<Graphic>()) drawEntries_.push_back({g, nullptr, 0});
            const Transform& t = o.transform();
            for (int i = 0; i < t.childCount(); ++i) walk(*t.GetChild(i)->gameObject());
            if (c) drawEntries_[nested].end = drawEntries_.size();
        };
        walk(*gameObject());
        drawGeneration_ = detail::generations.hierarchy;
    }
    for (std::size_t i = 0; i < drawEntries_.size();) {
        const DrawEntry& e = drawEntries_[i];
        if (e.nested) {
            // A nested canvas that is off hides all under it; one with its own sorting draws
            // as a batch of its own.
            i = !e.nested->enabled() || e.nested->overrideSorting ? e.end : i + 1;
            continue;
        }
        if (e.graphic->enabled()) out.push_back(e.graphic);
        ++i;
    }
    return out;
}

void Canvas::PlaceRoot() {
    // A root canvas at the top of its scene puts its pivot where its rectangle says, so that
    // transform positions of user-interface objects read in reference pixels too.
    if (transform().parent() || !isRootCanvas()) return;
    RectTransform* rt = RectTransform::Of(*gameObject());
    // A pivot of (0.5, 0.5) with a 1080 x 1920 reference puts the root at (540, 960).
    transform().localPosition = {rt->pivot().x * referenceResolution.x,
                                 rt->pivot().y * referenceResolution.y, 0};
    transform().localScale = Vector3::one();
}

void Canvas::Awake() {
    PlaceRoot();
}
// Repeated each frame, so a changed pivot or reference resolution takes effect and other writes to
// the root's position or scale don't last.
void Canvas::LateUpdate() {
    PlaceRoot();
}

}  // namespace engine
