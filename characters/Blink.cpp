#include "characters/Blink.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace mw {

namespace {
bool AtShutPose(const Transform& t, Vec3 shutPos) {
    Quat q = t.localRotation;
    return t.localPosition == shutPos && q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1;
}
}  // namespace

MW_DEFINE_COMPONENT(Blink) {
    t.Field("L_Eyebrow", &Blink::L_Eyebrow);
    t.Field("R_Eyebrow", &Blink::R_Eyebrow);
    t.Field("L_Blink", &Blink::L_Blink);
    t.Field("R_Blink", &Blink::R_Blink);
    t.Field("timerRangeBlink", &Blink::timerRangeBlink);
    t.Field("blinkTime", &Blink::blinkTime);
    t.Op("CloseEyes", &Blink::CloseEyes);
    t.Op("ResumeBlink", &Blink::ResumeBlink);
}

void Blink::Start() {
    b_blinkingActive = true;
    timeForBlink = timerRangeBlink.y;  // the first blink after the longest pause
}

void Blink::Update() {
    // No count while a blink is under way: a second one started over it would
    // take the shut pose for the eyebrows' own and leave them there.
    if (!b_blinkingActive || IsRunning(blinkRoutine)) return;
    blinkTimer += Time::deltaTime();
    if (blinkTimer <= timeForBlink) return;
    blinkTimer = 0;
    timeForBlink = Random::Range(timerRangeBlink.x, timerRangeBlink.y);
    if (Random::Range(0, 2) == 1)
        blinkRoutine = StartCoroutine(IEDoubleBlink(blinkTime * 2));
    else
        blinkRoutine = StartCoroutine(IEBlink(blinkTime));
}

void Blink::OnDisable() {
    // The routine has ended with the component; finish its blink so the face
    // comes back whole when shown again.
    if (b_blinking) EndBlink();
}

Routine Blink::IEBlink(float _time) {
    if (GameObject* brow = L_Eyebrow.get()) {
        L_savedPos = brow->transform().localPosition;
        L_savedRot = brow->transform().localRotation;
        brow->transform().localPosition = L_EyebrowBlinkPos;
        brow->transform().localRotation = Quat::Identity();
    }
    if (GameObject* brow = R_Eyebrow.get()) {
        R_savedPos = brow->transform().localPosition;
        R_savedRot = brow->transform().localRotation;
        brow->transform().localPosition = R_EyebrowBlinkPos;
        brow->transform().localRotation = Quat::Identity();
    }
    b_blinking = true;
    ShowEyelids(true);
    co_await WaitRealSeconds{_time};
    EndBlink();
}

Routine Blink::IEDoubleBlink(float _pause) {
    co_await IEBlink(blinkTime);
    co_await WaitRealSeconds{_pause};
    if (!b_blinkingActive) co_return;  // eyes held shut meanwhile
    co_await IEBlink(blinkTime);
}

void Blink::EndBlink() {
    // An eyebrow moved during the blink (a new expression) keeps that pose.
    if (GameObject* brow = L_Eyebrow.get()) {
        Transform& t = brow->transform();
        if (AtShutPose(t, L_EyebrowBlinkPos)) {
            t.localPosition = L_savedPos;
            t.localRotation = L_savedRot;
        }
    }
    if (GameObject* brow = R_Eyebrow.get()) {
        Transform& t = brow->transform();
        if (AtShutPose(t, R_EyebrowBlinkPos)) {
            t.localPosition = R_savedPos;
            t.localRotation = R_savedRot;
        }
    }
    if (b_blinkingActive) ShowEyelids(false);  // CloseEyes holds them shut
    b_blinking = false;
    blinkTimer = 0;
}

void Blink::CloseEyes() {
    b_blinkingActive = false;
    ShowEyelids(true);
}

void Blink::ResumeBlink() {
    ShowEyelids(false);
    b_blinkingActive = true;
    blinkTimer = 0;
}

void Blink::ShowEyelids(bool _shown) {
    if (GameObject* lid = L_Blink.get()) lid->SetActive(_shown);
    if (GameObject* lid = R_Blink.get()) lid->SetActive(_shown);
}

}  // namespace mw
