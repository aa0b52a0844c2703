// Animator parameters, rule matching and the per-frame advance of tweens.
#include "engine/ui/Animator.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// ---- ready-made tweens ----

namespace {

// A tween of one value read and written through a handle, linear from where it begins.
template <class T, class Value, class Get, class Set, class Mix>
AnimatorTween Towards(T& target, Value to, float duration, Get get, Set set, Mix mix) {
    // The tween can outlive its target, so it keeps a handle; a target that is gone makes `begin`
    // return nothing and later steps do nothing.
    Handle<T> handle(&target);
    AnimatorTween tween;
    tween.duration = duration;
    tween.begin = [handle, to, get, set, mix]() -> std::function<void(float)> {
        T* t = handle.get();
        if (!t) return nullptr;
        // The start value is read when the tween begins, not when it is defined, so a tween stored
        // in a rule sets off each time from wherever the target is then.
        Value from = get(*t);
        return [handle, from, to, set, mix](float s) {
            // The end value is assigned directly at 1, so the target lands on it exactly, without
            // the rounding of the mix.
            if (T* t = handle.get()) set(*t, s == 1.0f ? to : mix(from, to, s));
        };
    };
    return tween;
}

// At 0 this gives `a` and at 1 `b`; from 2 to 4, a share of 0.25 gives 2.5. Shares outside that
// range, which an ease may return, carry on past the ends.
Vector3 MixVector3(Vector3 a, Vector3 b, float s) {
    return a + (b - a) * s;
}
Vector2 MixVector2(Vector2 a, Vector2 b, float s) {
    return a + (b - a) * s;
}
Color MixColor(Color a, Color b, float s) {
    return {a.r + (b.r - a.r) * s, a.g + (b.g - a.g) * s, a.b + (b.b - a.b) * s,
            a.a + (b.a - a.a) * s};
}

}  // namespace

AnimatorTween AnimatorTween::LocalScale(Transform& target, Vector3 to, float duration) {
    return Towards(
        target, to, duration, [](Transform& t) -> Vector3 { return t.localScale; },
        [](Transform& t, Vector3 v) { t.localScale = v; }, MixVector3);
}

AnimatorTween AnimatorTween::LocalPosition(Transform& target, Vector3 to, float duration) {
    return Towards(
        target, to, duration, [](Transform& t) -> Vector3 { return t.localPosition; },
        [](Transform& t, Vector3 v) { t.localPosition = v; }, MixVector3);
}

AnimatorTween AnimatorTween::AnchoredPosition(RectTransform& target, Vector2 to, float duration) {
    return Towards(
        target, to, duration, [](RectTransform& t) { return t.anchoredPosition(); },
        [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); }, MixVector2);
}

AnimatorTween AnimatorTween::GraphicColor(Graphic& target, Color to, float duration) {
    return Towards(
        target, to, duration, [](Graphic& g) { return g.color; },
        [](Graphic& g, Color c) { g.color = c; }, MixColor);
}

AnimatorTween AnimatorTween::SpriteColor(SpriteRenderer& target, Color to, float duration) {
    return Towards(
        target, to, duration, [](SpriteRenderer& r) { return r.color; },
        [](SpriteRenderer& r, Color c) { r.color = c; }, MixColor);
}

// Nothing is read from a target here: each play gets its own copy of `step` and passes it the
// eased progress.
AnimatorTween AnimatorTween::Custom(float duration, std::function<void(float)> step) {
    AnimatorTween tween;
    tween.duration = duration;
    tween.begin = [step = std::move(step)]() { return step; };
    return tween;
}

// ---- parameters ----

void Animator::SetBool(const std::string& name, bool value) {
    // A parameter never set reads as false, so setting it to false the first time is no change and
    // runs no rule. A change made while the animator is inactive is stored, but Update does not
    // run its rules later.
    bool old = GetBool(name);
    bools_[name] = value;
    if (old != value && isActiveAndEnabled()) RunRules(Kind::Bool, name, value ? 1 : 0);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetInteger(const std::string& name, int value) {
    int old = GetInteger(name);
    ints_[name] = value;
    if (old != value && isActiveAndEnabled()) RunRules(Kind::Integer, name, value);
}

int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

// Rules match only triggers, bools and integers, so a float is just stored for GetFloat.
void Animator::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

// An active animator fires at once. Otherwise the trigger waits in the set for Update, and setting
// it several times before then counts once.
void Animator::SetTrigger(const std::string& name) {
    triggers_.insert(name);
    if (isActiveAndEnabled()) FireTriggers();
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return triggers_.count(name) > 0;
}

// ---- rules and tweens ----

void Animator::OnTrigger(const std::string& trigger, AnimatorTween tween,
                         const std::string& layer) {
    rules_.push_back({Kind::Trigger, trigger, 0, std::move(tween), layer});
}

void Animator::OnBool(const std::string& name, bool value, AnimatorTween tween,
                      const std::string& layer) {
    rules_.push_back({Kind::Bool, name, value ? 1 : 0, std::move(tween), layer});
}

void Animator::OnInteger(const std::string& name, int value, AnimatorTween tween,
                         const std::string& layer) {
    rules_.push_back({Kind::Integer, name, value, std::move(tween), layer});
}

void Animator::RunRules(Kind kind, const std::string& name, int value) {
    // Rules are copied out first: a tween's start may add rules.
    std::vector<Rule> matching;
    // For a trigger the name alone decides, while bools and integers must also match the rule's
    // value. If several matching rules share a layer, each replaces the one before, so the last
    // added keeps running.
    for (const Rule& r : rules_)
        if (r.kind == kind && r.name == name && (kind == Kind::Trigger || r.value == value))
            matching.push_back(r);
    for (const Rule& r : matching) Play(r.tween, r.layer);
}

// A trigger that no rule takes stays set and is looked at again on the next call, so a rule added
// later can still consume it. The names are collected first because running the rules may change
// the set.
void Animator::FireTriggers() {
    std::vector<std::string> firing;
    for (const std::string& t : triggers_) {
        bool taken = std::any_of(rules_.begin(), rules_.end(), [&](const Rule& r) {
            return r.kind == Kind::Trigger && r.name == t;
        });
        if (taken) firing.push_back(t);
    }
    for (const std::string& t : firing) {
        // Erasing before the rules run matters: if a tween's start sets the same trigger again,
        // that new request is not wiped out.
        triggers_.erase(t);  // consumed by the rules that take it
        RunRules(Kind::Trigger, t, 0);
    }
}

void Animator::Play(AnimatorTween tween, const std::string& layer) {
    // One tween runs per layer. The old one is dropped where it stands, without its final step,
    // and this happens even if the new tween then has nothing to run.
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [&](const Running& r) { return r.layer == layer; }),
                   running_.end());
    std::function<void(float)> step = tween.begin ? tween.begin() : nullptr;
    if (!step) return;
    // Without a duration the tween jumps straight to its end and is never listed as running, so
    // IsPlaying does not see it.
    if (tween.duration <= 0) {
        step(1);
        return;
    }
    // The first step is applied at once, so the starting pose is in place in this frame.
    step(tween.ease ? tween.ease(0) : 0);
    running_.push_back({nextId_++, layer, tween.duration, std::move(step), std::move(tween.ease), 0,
                        Time::frameCount()});
}

bool Animator::IsPlaying(const std::string& layer) const {
    return std::any_of(running_.begin(), running_.end(),
                       [&](const Running& r) { return r.layer == layer; });
}

void Animator::Update() {
    FireTriggers();
    // A step may start or replace tweens; each running tween is found again by its id.
    std::vector<unsigned long long> ids;
    for (const Running& r : running_) ids.push_back(r.id);
    for (unsigned long long id : ids) {
        auto it = std::find_if(running_.begin(), running_.end(),
                               [&](const Running& r) { return r.id == id; });
        // Skips a tween that an earlier step has removed or replaced, and one started in this same
        // frame, whose time begins to count in the next.
        if (it == running_.end() || it->startFrame == Time::frameCount()) continue;
        it->elapsed += Time::deltaTime();
        if (it->elapsed >= it->duration) {
            // The step is moved out and the entry erased before the call, because the step may
            // play another tween and change `running_`. The last step is 1 whatever the ease would
            // give.
            auto step = std::move(it->step);
            running_.erase(it);
            step(1);
        } else {
            // The share of the duration that has passed: 0.2 of 0.5 seconds gives 0.4. Step and
            // ease are copied since `it` may not survive the call.
            float t = it->elapsed / it->duration;
            auto step = it->step;
            auto ease = it->ease;
            step(ease ? ease(t) : t);
        }
    }
}

}  // namespace engine
