/*
 * Moves a hand image from an origin to a target again and again to show a drag. Each pass places
 * the hand at the origin, fades it in, moves it, fades it out and starts the next pass; the fades
 * run as coroutines of their own and report their end through `fading`.
 */
#include "ui/TutorialElement.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace mw {

MW_DEFINE_COMPONENT(TutorialElement) {
    t.Field("image", &TutorialElement::image);
    t.Field("elementTransform", &TutorialElement::elementTransform);
    t.Field("origin", &TutorialElement::origin);
    t.Field("target", &TutorialElement::target);
}

namespace {

// Seconds for one move, and below for one fade.
constexpr float kMoveTime = 1;
constexpr float kFadeTime = 0.25f;

}  // namespace

void TutorialElement::SetUpAndGo(RectTransform* _origin, RectTransform* _target) {
    // Both ends are set first, because StartPasses checks them.
    origin = _origin;
    target = _target;
    StartPasses();
}

void TutorialElement::StartPasses() {
    // Names the first missing reference, in the order the checks stand; no pass starts without all
    // three.
    const char* missing = !elementTransform ? "elementTransform" : !origin ? "origin" : !target ? "target" : nullptr;
    if (missing) {
        Log::Error("TutorialElement " + gameObject().name + ": no " + missing + " to move the hand with");
        return;
    }
    StartCoroutine(BackAndForth(kMoveTime));
}

void TutorialElement::HideHand() { SetOpacity(0); }

void TutorialElement::SetOpacity(float alpha) {
    // Sets the whole colour, so any tint on the image turns white.
    if (Image* i = image.get()) i->color = Color{1, 1, 1, alpha};
}

Routine TutorialElement::BackAndForth(float _timeToMove) {
    // Each step reads the rectangles afresh: slots may move or go while the hand runs.
    auto at = [this](float t) {
        RectTransform* hand = elementTransform.get();
        RectTransform* from = origin.get();
        if (!hand || !from) return;
        RectTransform* to = target.get();
        Vec2 a = from->ScreenPosition();
        // With the target gone the hand stays at the origin; with the origin gone it isn't moved
        // at all.
        Vec2 b = to ? to->ScreenPosition() : a;
        // The last step lands on the target itself, not a rounding off it.
        hand->SetScreenPosition(t >= 1 ? b : Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    };

    at(0);
    StartCoroutine(FadeIn(kFadeTime));
    // Holds the move back until the hand is fully visible, which needs Fade to have set `fading`
    // before the first check.
    co_await WaitUntil{[this] { return !fading; }};

    float elapsed = 0;
    while (elapsed < _timeToMove) {
        elapsed += Time::deltaTime();
        // The clamp makes the last step exactly 1: frames of 0.4 s give 0.4, 0.8, then 1.2 cut to
        // 1.
        at(std::clamp(elapsed / _timeToMove, 0.0f, 1.0f));
        co_await WaitFrame{};
    }

    StartCoroutine(FadeOut(kFadeTime));
    co_await WaitUntil{[this] { return !fading; }};

    // The jump back happens after the fade out, so it isn't seen.
    at(0);
    StartCoroutine(BackAndForth(_timeToMove));
}

Routine TutorialElement::FadeIn(float _timeToFade) { return Fade(_timeToFade, true); }

Routine TutorialElement::FadeOut(float _timeToFade) { return Fade(_timeToFade, false); }

Routine TutorialElement::Fade(float _timeToFade, bool _in) {
    fading = true;
    float elapsed = 0;
    while (elapsed < _timeToFade) {
        elapsed += Time::deltaTime();
        float t = std::clamp(elapsed / _timeToFade, 0.0f, 1.0f);
        // After 0.1 of 0.25 s, t is 0.4: opacity 0.4 fading in, 0.6 fading out.
        SetOpacity(_in ? t : 1 - t);
        co_await WaitFrame{};
    }
    fading = false;
}

}  // namespace mw
