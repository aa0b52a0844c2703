// Box tests for casts and the trigger-overlap bookkeeping.
#include "engine/input/Physics2D.h"

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
// Answers point and ray queries against axis-aligned boxes and tracks which trigger pairs overlap.
// Every query starts from LiveColliders, which filters by activity, layer and enabled state, and
// then works on each collider's WorldBounds. UpdateTriggers compares the current overlaps with the
// pairs remembered from the previous call and sends enter and exit events for the difference. The
// layer names and the remembered pairs are function-local statics shared by all callers.
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names = {"Default", "TransparentFX", "Ignore Raycast", "",
                                             "Water", "UI"};
    return names;
}

// Bit n of the mask stands for layer n, so a mask of 33 accepts layers 0 and 5. The range check
// keeps the shift within 32 bits.
bool InMask(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)); }

std::vector<Collider2D*> LiveColliders(int layerMask) {
    std::vector<Collider2D*> out;
    for (const auto& [o, c] : detail::AllOfType<Collider2D>())
        if (o->activeInHierarchy() && InMask(o->layer, layerMask) && c->enabled()) out.push_back(c);
    return out;
}

// Pairs are kept as ids, not pointers, because a collider may be destroyed between two steps.
std::set<std::pair<InstanceId, InstanceId>>& TriggerPairs() {
    static std::set<std::pair<InstanceId, InstanceId>> pairs;
    return pairs;
}

// The comparisons are inclusive, so boxes that merely touch overlap: x ranges 0 to 1 and 1 to 2
// count as a hit.
bool Overlap(const Collider2D& a, const Collider2D& b) {
    auto [amin, amax] = a.WorldBounds();
    auto [bmin, bmax] = b.WorldBounds();
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y;
}

void SendTrigger(Collider2D* self, Collider2D* other, bool enter) {
    for (Behaviour* b : self->gameObject()->GetComponents<Behaviour>()) {
        if (!b->isActiveAndEnabled()) continue;
        if (enter)
            b->OnTriggerEnter2D(other);
        else
            b->OnTriggerExit2D(other);
    }
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    auto& names = LayerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    // A layer needs its own bit in a 32-bit mask, so registration stops at 32 names and returns
    // -1.
    if (name.empty() || names.size() >= 32) return -1;
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}
std::string LayerMask::LayerToName(int layer) {
    auto& names = LayerNames();
    return layer >= 0 && layer < static_cast<int>(names.size()) ? names[layer] : std::string();
}
int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const auto& n : names) {
        int l = NameToLayer(n);
        // A name that could not be registered adds no bit. "Default" and "UI" together give 1 | 32
        // = 33.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    auto [mn, mx] = WorldBounds();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}

std::pair<Vector2, Vector2> BoxCollider2D::WorldBounds() const {
    const Transform& t = transform();
    Vector3 centre = t.TransformPoint(Vector3(offset));
    Vector3 scale = t.lossyScale();
    // Taking absolute values keeps min below max under a negative scale: size 2 with scale -3
    // gives a half width of 3.
    float hx = std::fabs(size.x * scale.x) * 0.5f, hy = std::fabs(size.y * scale.y) * 0.5f;
    return {{centre.x - hx, centre.y - hy}, {centre.x + hx, centre.y + hy}};
}

// Clips the ray against the x and y extents of each box and keeps the nearest entry point. From
// (0,0) along (2,0), the direction is normalised to (1,0); a box with x 3 to 5 and y -1 to 1 is
// entered at t0 = 3, so the hit is at (3,0) with distance 3.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 dir, float distance, int layerMask) {
    RaycastHit2D best;
    float bestT = std::numeric_limits<float>::infinity();
    bool pointCast = dir.x == 0 && dir.y == 0;
    float len = dir.Magnitude();
    for (Collider2D* c : LiveColliders(layerMask)) {
        auto [mn, mx] = c->WorldBounds();
        if (mx.x - mn.x <= 0 || mx.y - mn.y <= 0) continue;  // a box grown from zero is not there
        if (pointCast) {
            // A point has no distance to rank by, so the first collider in list order that
            // contains it wins.
            if (c->OverlapPoint(origin)) return {c, origin, 0};
            continue;
        }
        Vector2 d{dir.x / len, dir.y / len};
        // Starting t0 at 0 rejects boxes behind the origin and reports distance 0 when the origin
        // is inside one; t1 caps the reach.
        float t0 = 0, t1 = distance;
        const float o[2] = {origin.x, origin.y}, dd[2] = {d.x, d.y}, lo[2] = {mn.x, mn.y},
                    hi[2] = {mx.x, mx.y};
        bool hit = true;
        for (int k = 0; k < 2 && hit; ++k) {
            // The ray runs parallel to this pair of sides, so dividing would fail; it can hit only
            // if the origin already lies between them.
            if (dd[k] == 0) {
                hit = o[k] >= lo[k] && o[k] <= hi[k];
            } else {
                float a = (lo[k] - o[k]) / dd[k], b = (hi[k] - o[k]) / dd[k];
                if (a > b) std::swap(a, b);
                t0 = std::max(t0, a);
                t1 = std::min(t1, b);
                hit = t0 <= t1;
            }
        }
        if (hit && t0 < bestT) {
            bestT = t0;
            best = {c, origin + d * t0, t0};
        }
    }
    return best;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    return Raycast(point, {}, 0, layerMask).collider;
}

RaycastHit2D Physics2D::RaycastFromScreen(const Camera& camera, Vector2 screenPoint,
                                          int layerMask) {
    Vector3 world = camera.ScreenToWorldPoint(Vector3(screenPoint));
    return Raycast(world.xy(), {}, 0, layerMask);
}

// Rebuilds the overlap set from scratch. A collider that was disabled or deactivated is missing
// from the new set, so its old pairs count as ended.
void Physics2D::UpdateTriggers() {
    auto all = LiveColliders(LayerMask::kAllLayers);
    std::vector<Collider2D*> triggers;
    for (Collider2D* c : all)
        if (c->isTrigger) triggers.push_back(c);
    std::set<std::pair<InstanceId, InstanceId>> now;
    std::vector<std::pair<Collider2D*, Collider2D*>> entered;
    // Only pairs with a trigger in them can send events; each pair is keyed by (lower, higher) id.
    for (Collider2D* t : triggers) {
        for (Collider2D* other : all) {
            // Two triggers would meet twice in these loops; only the visit from the lower id is
            // kept.
            if (other == t || (other->isTrigger && other->GetInstanceID() < t->GetInstanceID()))
                continue;
            if (other->gameObject() == t->gameObject() || !Overlap(*t, *other)) continue;
            Collider2D* a = t->GetInstanceID() < other->GetInstanceID() ? t : other;
            Collider2D* b = a == t ? other : t;
            auto key = std::make_pair(a->GetInstanceID(), b->GetInstanceID());
            if (!now.insert(key).second) continue;
            if (!TriggerPairs().count(key)) entered.emplace_back(a, b);
        }
    }
    std::vector<std::pair<InstanceId, InstanceId>> exited;
    for (const auto& key : TriggerPairs())
        if (!now.count(key)) exited.push_back(key);
    // Stored before any handler runs, so a handler that calls ResetTriggers does not have its
    // reset overwritten here.
    TriggerPairs() = now;
    for (auto [a, b] : entered) {
        Handle<Collider2D> ha(a), hb(b);
        if (ha && hb) SendTrigger(ha.get(), hb.get(), true);
        // Checked again because the first handler may have destroyed either collider.
        if (ha && hb) SendTrigger(hb.get(), ha.get(), true);
    }
    for (auto [ia, ib] : exited) {
        auto* a = static_cast<Collider2D*>(detail::FindLiveObject(ia));
        auto* b = static_cast<Collider2D*>(detail::FindLiveObject(ib));
        // When either collider no longer exists, neither side gets an exit event.
        if (a && b) {
            SendTrigger(a, b, false);
            SendTrigger(b, a, false);
        }
    }
}

// Sends no exit events; pairs that still overlap are reported as entered again by the next
// UpdateTriggers.
void Physics2D::ResetTriggers() { TriggerPairs().clear(); }

}  // namespace engine
