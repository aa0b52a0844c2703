// The animator: named bool, int and trigger parameters, and rules that run tweens when they change.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;
class RectTransform;
class SpriteRenderer;

// Something that changes over `duration` seconds of game time.
struct AnimatorTween {
    float duration = 0;
    // Called when the tween begins; returns the step to apply at each normalised time (0 at
    // the start, exactly 1 at the end), so that a tween towards a target starts from wherever
    // the target is at that moment.
    std::function<std::function<void(float)>()> begin;
    // Shapes the normalised time between the start and the end; none is linear. The end is
    // always applied at exactly 1.
    std::function<float(float)> ease;

    // Ready-made tweens towards a value. A target that is destroyed meanwhile is left alone.
    static AnimatorTween LocalScale(Transform& target, Vector3 to, float duration);
    static AnimatorTween LocalPosition(Transform& target, Vector3 to, float duration);
    static AnimatorTween AnchoredPosition(RectTransform& target, Vector2 to, float duration);
    static AnimatorTween GraphicColor(Graphic& target, Color to, float duration);
    static AnimatorTween SpriteColor(SpriteRenderer& target, Color to, float duration);
    // A step of its own, given the normalised time.
    static AnimatorTween Custom(float duration, std::function<void(float)> step);
};

// A tiny controller. Rules say what runs when a trigger fires or a bool or int parameter
// changes to a value. Tweens run on layers (by name, "" by default); a layer runs one tween at a
// time, and a tween started on a busy layer replaces the one running there, which stops where
// it is. Tweens advance in Update by the frame time, starting with the frame after they began,
// and end by applying their end exactly.
//
// Parameters can be set at any time. While the animator is disabled or its object inactive,
// nothing runs and running tweens wait; a trigger set meanwhile stays set and fires once the
// animator runs again. A trigger no rule takes stays set until ResetTrigger.
class Animator : public Behaviour {
public:
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    void OnTrigger(const std::string& trigger, AnimatorTween tween, const std::string& layer = "");
    void OnBool(const std::string& name, bool value, AnimatorTween tween,
                const std::string& layer = "");
    void OnInteger(const std::string& name, int value, AnimatorTween tween,
                   const std::string& layer = "");

    // Runs a tween now, as a rule would.
    void Play(AnimatorTween tween, const std::string& layer = "");
    bool IsPlaying(const std::string& layer) const;
    int playingCount() const { return static_cast<int>(running_.size()); }

    void Update() final;

private:
    enum class Kind { Trigger, Bool, Integer };
    struct Rule {
        Kind kind;
        std::string name;
        int value;
        AnimatorTween tween;
        std::string layer;
    };
    struct Running {
        unsigned long long id;
        std::string layer;
        float duration;
        std::function<void(float)> step;
        std::function<float(float)> ease;
        float elapsed;
        long long startFrame;
    };
    void RunRules(Kind kind, const std::string& name, int value);
    void FireTriggers();

    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::set<std::string> triggers_;
    std::vector<Rule> rules_;
    std::vector<Running> running_;
    unsigned long long nextId_ = 1;
};

}  // namespace engine
