// A square's own effects: the glow fades of start, end and key, the end post, hint markers,
// the press bounce, the burst when the road reaches it and the secret-found effect.
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Particles.h"
#include "engine/ui/Animator.h"
#include "game/board/End_Theme.h"
#include "game/board/SquareMechanics.h"
#include "game/common/SoundManager.h"
#include "game/themes/ThemeManager.h"

using namespace engine;

// Drives what a square shows besides its road: glows, markers, bounces, bursts and the secret's
// effect. A glow is switched on by zeroing its material's alpha, handing the material to the
// particle renderers under a numbered child, activating that child and starting a fade that hands
// the material over again on each frame. Markers wait a random time before they are made, so their
// once-only flags are set at the request. The children are addressed by index, so the order of
// children in the square template matters to all of this.
void SquareMechanics::ApplyEffectMaterial(int childIndex, const Material& material,
                                          const Material* second) {
    Transform* part = transform().GetChild(childIndex);
    if (!part) return;
    for (auto* r : part->gameObject()->GetComponentsInChildren<ParticleSystemRenderer>(true)) {
        if (second && r->name() == "Dust_01")
            r->material = *second;
        else
            r->material = material;
    }
}

// ---- Glows ----

void SquareMechanics::TurnOnStartEffect() {
    Debug::Log("Turn on Start Effect");
    if (!start) return;
    // Alpha is zeroed and applied before the child is activated, so the glow does not appear for a
    // moment at the strength left by an earlier fade.
    startMaterial.color.a = 0;
    ApplyEffectMaterial(3, startMaterial);
    SetChildActive(3, true);
    StartCoroutine(FadeStart(fullGlowAlpha, glowFadeSeconds));
}

void SquareMechanics::TurnOffStartEffect() {
    if (!start) return;
    // The fade starts from the alpha the material has by then, so a glow that is half up goes down
    // from there without a jump.
    StartCoroutine(FadeStart(0, glowFadeSeconds));
}

void SquareMechanics::TurnOnEndEffect() {
    // A repeated call while the glow is on would otherwise reset the alpha to 0 and make the glow
    // flicker.
    if (!end || endEffectOn) return;
    Debug::Log("Turn on End Effect");
    endEffectOn = true;
    endMaterial.color.a = 0;
    ApplyEffectMaterial(3, endMaterial);
    SetChildActive(3, true);
    StartCoroutine(FadeEnd(fullGlowAlpha, glowFadeSeconds));
}

void SquareMechanics::TurnOffEndEffect() {
    if (!end || !endEffectOn) return;
    StartCoroutine(FadeEnd(0, glowFadeSeconds));
    Debug::Log("Turn off End Effect");
    // Cleared at once, while the fade is still running, so the glow can be switched on again in
    // the middle of it. The new fade then resets fadeOutEnd, and the older one leaves the child
    // active when it ends.
    endEffectOn = false;
}

void SquareMechanics::TurnOnKeyEffect() {
    if (!coinSquare || keyEffectOn) return;
    Debug::Log("Turn on Key Effect");
    keyEffectOn = true;
    keyMaterial1.color.a = 0;
    keyMaterial2.color.a = 0;
    // The key's glow lives under child 4, apart from child 3 of the start and end glows, and its
    // "Dust_01" renderers take the second material.
    ApplyEffectMaterial(4, keyMaterial1, &keyMaterial2);
    SetChildActive(4, true);
    StartCoroutine(FadeKey(fullGlowAlpha, glowFadeSeconds));
}

void SquareMechanics::TurnOffKeyEffect() {
    if (!coinSquare || !keyEffectOn) return;
    StartCoroutine(FadeKey(0, glowFadeSeconds));
    Debug::Log("Turn off Key Effect");
    keyEffectOn = false;
}

// Each fade writes the alpha every frame; a fade-out hides its part only if no fade-in has
// started since (the flag is read when the fade ends).
Routine SquareMechanics::FadeStart(float aValue, float aTime) {
    return FadeGlow(startMaterial, fadeOutStart, aValue, aTime);
}

Routine SquareMechanics::FadeEnd(float aValue, float aTime) {
    return FadeGlow(endMaterial, fadeOutEnd, aValue, aTime);
}

// The start and end squares' glow: the same effect child, each with its own material and flag
// (both members of this square, which owns the routine).
Routine SquareMechanics::FadeGlow(Material& material, bool& fadingOut, float aValue, float aTime) {
    // A target of exactly 0 is what marks a fade-out.
    fadingOut = aValue == 0;
    const float a0 = material.color.a;
    // t is the elapsed share of aTime. With aTime 2 and frames of 0.5 seconds it runs 0, 0.25,
    // 0.5, 0.75, so a fade from 0 to 0.8 writes 0, 0.2, 0.4 and 0.6.
    for (float t = 0; t < 1; t += Time::deltaTime() / aTime) {
        material.color.a = a0 + (aValue - a0) * std::clamp(t, 0.0f, 1.0f);
        ApplyEffectMaterial(3, material);
        co_await NextFrame{};
    }
    // The loop ends without having written the target, so the exact value is set here; in the
    // example above this is the step to 0.8.
    material.color.a = aValue;
    ApplyEffectMaterial(3, material);
    // fadingOut refers to the square's member, so this sees a change made by a fade started later.
    if (fadingOut) SetChildActive(3, false);
}

// The same course as FadeGlow, but for child 4 and with two materials that are kept at one alpha.
Routine SquareMechanics::FadeKey(float aValue, float aTime) {
    fadeOutKey = aValue == 0;
    const float a0 = keyMaterial1.color.a;
    for (float t = 0; t < 1; t += Time::deltaTime() / aTime) {
        float a = a0 + (aValue - a0) * std::clamp(t, 0.0f, 1.0f);
        keyMaterial1.color.a = keyMaterial2.color.a = a;
        ApplyEffectMaterial(4, keyMaterial1, &keyMaterial2);
        co_await NextFrame{};
    }
    keyMaterial1.color.a = keyMaterial2.color.a = aValue;
    ApplyEffectMaterial(4, keyMaterial1, &keyMaterial2);
    if (fadeOutKey) SetChildActive(4, false);
}

// ---- End post ----

// The end square's themed piece knows the theme's signs.
void SquareMechanics::ChangeEndpostToEmpty() {
    // A square without an End_Theme piece keeps its sign unchanged.
    if (auto* piece = GetComponent<End_Theme>()) piece->SetEmptySign(endGraphic.get());
}

void SquareMechanics::ChangeEndpostToFully() {
    if (auto* piece = GetComponent<End_Theme>()) piece->SetFullSign(endGraphic.get());
}

// ---- Hint markers ----

void SquareMechanics::ShowXIfBad() {
    if (!isBad || xShown) return;
    // Set before the routine's delay, so a second call during the wait starts no second cross.
    xShown = true;
    StartCoroutine(CreateMarker(hintX, -gamePositionY - 1, false));
}

void SquareMechanics::ShowXIfBadFade() {
    // There is no once-only flag here: the cross may come again after each mistake, and
    // CreateMarker replaces one that is still showing.
    if (!isBad) return;
    StartCoroutine(CreateMarker(hintX_fade, -gamePositionY - 1, true));
}

void SquareMechanics::ShowTreeIfBad() {
    if (!isBad || treeShown) return;
    treeShown = true;
    // Without a theme manager an empty prefab is passed, and the marker test in CreateMarker ends
    // the routine.
    StartCoroutine(CreateMarker(ThemeManager::TM ? ThemeManager::TM->GetTree() : Prefab{},
                                -gamePositionY, false));
}

// A fading cross fades and removes itself (its template says how); a newer one takes the place
// of one still fading, so repeated mistakes never pile crosses up on a square.
Routine SquareMechanics::CreateMarker(Prefab marker, int order, bool fading) {
    // The wait comes before the checks below, so they see the square as it is when the marker
    // appears, including a cross made by another routine in the meantime.
    co_await WaitForSeconds(Random::Range(shortestHintDelay, longestHintDelay));
    if (!marker) co_return;
    if (fading && fadingCross) {
        // Hides the old cross at once, whatever moment Destroy removes it, so two are not seen
        // together.
        fadingCross->SetActive(false);
        Destroy(fadingCross.get());
    }
    // Falls back to the square itself when the template has no such child.
    Transform* holder = transform().GetChild(orangeSquare ? 3 : 2);
    GameObject* made =
        Instantiate(marker, transform().position(), {}, holder ? holder : &transform());
    if (fading) fadingCross = made;
    made->VisitTree(
        [&](const GameObject& o) {
            // A part with "Effect" in its name keeps the sorting order from its template.
            if (o.name.find("Effect") != std::string::npos) return true;
            for (auto* r : o.GetComponents<ParticleSystemRenderer>()) r->sortingOrder = order;
            for (auto* r : o.GetComponents<SpriteRenderer>()) r->sortingOrder = order;
            return true;
        },
        false);
}

// ---- Bounce ----

GameObject* SquareMechanics::FirstAnimatedPart() {
    Animator* animator = gameObject()->GetComponentInChildren<Animator>(false);
    return animator ? animator->gameObject() : nullptr;
}

// Decides which parts of the square react. Start, end, green and red squares move their first
// animated part; an orange square moves all its animators if it is bad and otherwise the first.
// Other squares react only if they are bad and a cross or tree has been requested.
void SquareMechanics::TriggerBounce(const std::string& trigger, bool enablePart) {
    auto fire = [&](Animator* a) {
        // An animator may have been switched off after its last animation, so the press enables it
        // before firing the trigger; the release relies on the press having done so.
        if (enablePart) a->SetEnabled(true);
        a->SetTrigger(trigger);
    };
    if (start || end || greenSquare || redSquare) {
        if (GameObject* part = FirstAnimatedPart()) fire(part->GetComponent<Animator>());
        return;
    }
    if (orangeSquare) {
        if (isBad) {
            for (Animator* a : gameObject()->GetComponentsInChildren<Animator>(true)) fire(a);
        } else if (GameObject* part = FirstAnimatedPart()) {
            fire(part->GetComponent<Animator>());
        }
        return;
    }
    if (isBad && (xShown || treeShown)) {
        // The marker flags are set before the marker exists, so during the delay there may be no
        // animated part yet.
        if (GameObject* part = FirstAnimatedPart()) fire(part->GetComponent<Animator>());
    }
}

void SquareMechanics::BounceDown() {
    TriggerBounce("BounceDown", true);
}
void SquareMechanics::BounceUp() {
    TriggerBounce("BounceUp", false);
}

// Unlike the press and release, this ignores the kind flags and leaves the animator's enabled
// state alone.
void SquareMechanics::BounceObect() {
    if (GameObject* part = FirstAnimatedPart())
        part->GetComponent<Animator>()->SetTrigger("Bounce");
}

// ---- Burst and secrets ----

void SquareMechanics::PlayBurstEffect() {
    const ThemeManager* tm = ThemeManager::TM;
    if (blankSquare || !tm) return;
    Prefab burst = orangeSquare ? tm->GetWaterBurstEffect() : tm->GetGrassBurstEffect();
    if (!burst) return;
    // The burst gets no parent, so it is not tied to the square's children and needs its own timed
    // removal.
    GameObject* made = Instantiate(burst, transform().position(), {}, nullptr);
    StartCoroutine(DestroyAfter(made, burstLifetime));
}

Routine SquareMechanics::DestroyAfter(Handle<GameObject> object, float seconds) {
    co_await WaitForSeconds(seconds);
    // The object may have gone during the wait, so the handle is tested again.
    if (object) Destroy(object.get());
}

void SquareMechanics::PlaySecretFoundFX() {
    // Child 3 is also the glow part of start and end squares and the marker holder of orange ones.
    SetChildActive(3, true);
    SetChildActive(5, true);
    PlayNamedSound("SecretFound");
}
