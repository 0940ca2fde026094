/*
 * Turns taps into damage on one piece: OnPointerDown spends a tap, starts the shake and calls
 * Feedback, which picks haptic, sound, flash and chips from the count just lowered. The piece's
 * clips drive the rest: OnShakeEnd decides whether it still takes taps, and OnDisappearEnd
 * switches it off and reports to BoneKeyMinigame. LateUpdate offers the same OnPointerDown to
 * assistive input, so both ways of tapping share one set of checks.
 */
#include "minigames/bonekey/BonePart.h"

#include <cmath>
#include <string>

#include "feedback/RewardParticle.h"
#include "feedback/VibrationManager.h"
#include "items/InteractableObject.h"
#include "minigames/bonekey/BoneKeyMinigame.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/input/PointerEventData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "story/Level.h"
#include "ui/AccessibleButton.h"
#include "ui/ComfortSettings.h"

namespace mw {

MW_DEFINE_COMPONENT(BonePart) {
    t.Field("hp", &BonePart::hp);
    t.Field("flashColor", &BonePart::flashColor);
    t.Field("crackedColor", &BonePart::crackedColor);
    t.Field("feedbackSeconds", &BonePart::feedbackSeconds);
    t.Field("joltScale", &BonePart::joltScale);
    t.Field("chips", &BonePart::chips);
    t.Field("tapHaptic", &BonePart::tapHaptic);
    t.Field("breakHaptic", &BonePart::breakHaptic);
    t.Field("tapSound", &BonePart::tapSound);
    t.Field("breakSound", &BonePart::breakSound);
    t.Op("OnShakeEnd", &BonePart::OnShakeEnd);
    t.Op("OnDisappearEnd", &BonePart::OnDisappearEnd);
}

void BonePart::OnEnable() {
    anmtr = GetComponent<Animator>();
    canInteract = true;
    // Taken once: a piece enabled again with taps already used keeps its first count, so its tint
    // still matches the damage.
    if (fullHp_ == 0) fullHp_ = hp;
}

void BonePart::OnPointerDown(const PointerEventData&) {
    // Extra taps while the piece is vanishing stop here, so hp does not go below zero and the
    // breaking effects are not repeated.
    if (hp <= 0 || !canInteract) return;
    hp -= 1;
    Animator* a = anmtr.get();
    if (a) a->SetTrigger("Shake");
    // Still the state the trigger will leave: the shake follows its length.
    const float length = a ? a->GetCurrentStateLength(0) : 0.0f;
    if (Level* l = InteractableObject::CurrentLevel()) l->CameraShake(length / 2, kShakeMagnitude);
    // Set along with the trigger, so the flag is ready when OnShakeEnd reads it back.
    if (a) a->SetBool("ToDisappear", hp == 0);
    Feedback();
}

Color BonePart::DamageColor() const {
    // White when whole, `crackedColor` with one tap left; a vanishing piece keeps that.
    if (fullHp_ <= 1) return Color::White();
    // With three taps, 2 left gives 1/2 and 1 left gives 2/2. At 0 left the count is held at 1, so
    // the result stays 2/2.
    const float used = static_cast<float>(fullHp_ - (hp > 1 ? hp : 1)) / static_cast<float>(fullHp_ - 1);
    return Lerp(Color::White(), crackedColor, Clamp01(used));
}

void BonePart::Feedback() {
    if (VibrationManager* v = VibrationManager::Instance.get())
        v->StartCoroutine(v->TriggerVibration(0, 1, hp == 0 ? breakHaptic : tapHaptic));
    Audio::Get().PlayEffect(hp == 0 ? breakSound : tapSound);
    // Taken before the first jolt touches the scale; a later reading could catch the piece
    // squashed and make that its size.
    if (!hasBaseScale_) {
        baseScale_ = transform().localScale;
        hasBaseScale_ = true;
    }
    // Only one flash may write the colour and scale. The scale is put back here because under
    // reduced motion the new routine leaves it alone, and a jolt cut short would stay.
    StopCoroutine(feedback_);
    transform().localScale = baseScale_;
    feedback_ = StartCoroutine(IEFeedback());
    if (!ComfortSettings::ReducedMotion()) ThrowChips();
}

Routine BonePart::IEFeedback() {
    SpriteRenderer* r = GetComponent<SpriteRenderer>();
    const bool still = ComfortSettings::ReducedMotion();
    const Color settled = DamageColor();
    float t = 0;
    // With feedbackSeconds at 0 or less the loop is skipped, so nothing divides by zero and the
    // piece goes straight to its settled tint.
    while (t < feedbackSeconds) {
        const float k = Clamp01(t / feedbackSeconds);
        if (r) r->color = Lerp(flashColor, settled, k);
        // Squashed at the tap, springing back to its size.
        if (!still) transform().localScale = baseScale_ * Lerp(joltScale, 1.0f, k);
        co_await WaitFrame{};
        t += Time::deltaTime();
    }
    if (r) r->color = settled;
    // Back to its size before the shake ends and a vanishing clip takes the scale.
    if (!still) transform().localScale = baseScale_;
}

void BonePart::ThrowChips() {
    const SpriteRenderer* look = GetComponent<SpriteRenderer>();
    if (!look || !look->sprite || chips <= 0) return;
    // Chips hang beside the piece, not under it, so they are not switched off with it in
    // OnDisappearEnd.
    GameObject* holder = gameObject().parent();
    const Vec3 at = transform().position();
    for (int i = 0; i < chips; ++i) {
        // Fixed directions fanning upwards, turned a little with each tap: no
        // draw from the story's random source.
        const float degrees = 30 + 120 * (static_cast<float>(i) + 0.5f) / static_cast<float>(chips) + 17.0f * hp;
        // Three chips fly at 84, 124 and 164 degrees with 2 taps left, and at 50, 90 and 130 with
        // none left.
        const float a = degrees * 3.14159265f / 180;
        GameObject* chip = gameObject().scene().CreateObject(gameObject().name + "Chip", holder);
        chip->transform().SetPosition(at);
        auto* sprite = chip->AddComponent<SpriteRenderer>();
        sprite->sprite = look->sprite;
        sprite->sortingOrder = look->sortingOrder + 1;
        auto* p = chip->AddComponent<RewardParticle>();
        p->spriteRenderer = sprite;
        p->speedCutter = 1;
        p->startSpeed = 4;
        p->direction = {std::cos(a), std::sin(a)};
        p->lifetime = 0.4f;
        p->rotationSpeed = i % 2 == 0 ? 540.0f : -540.0f;
        p->sizeOverLifetime.keys = {{0, 0.32f}, {1, 0.08f}};
        p->colorOverLifetime.keys = {{0, DamageColor()}, {1, Color{1, 1, 1, 0}}};
    }
}

void BonePart::LateUpdate() {
    if (hp <= 0 || !canInteract) return;
    Collider2D* c = GetComponent<Collider2D>();
    Shape2D shape;
    if (!c || !c->isActiveAndEnabled() || !c->WorldShape(shape)) return;
    Ref<BonePart> self(this);
    AccessibleButton::OfferAction(*this, 0, "Bone piece " + std::to_string(gameObject().GetSiblingIndex() + 1),
                                  AccessibleButton::LayoutRectAt({shape.centre.x, shape.centre.y, 0}, 160), [self] {
                                      if (BonePart* p = self.get()) p->OnPointerDown(PointerEventData{});
                                  });
}

void BonePart::OnShakeEnd() {
    // ToDisappear is true only after the tap that reached 0, so earlier shakes leave the piece
    // tappable.
    if (Animator* a = anmtr.get()) canInteract = !a->GetBool("ToDisappear");
}

void BonePart::OnDisappearEnd() {
    gameObject().SetActive(false);
    BoneKeyMinigame::RemoveAPart();
}

}  // namespace mw
