/*
 * Drives a character's blinking from a per-frame timer. Update counts game time and starts a
 * single or double blink routine, which shows the lids, waits in real seconds and finishes in
 * EndBlink. b_blinkingActive gates both ends: while CloseEyes has it cleared, no new blink starts
 * and a finishing one leaves the lids shut, until ResumeBlink.
 */
#include "characters/Blink_ExtraCharacter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace mw {

MW_DEFINE_COMPONENT(Blink_ExtraCharacter) {
    t.Field("L_Blink", &Blink_ExtraCharacter::L_Blink);
    t.Field("R_Blink", &Blink_ExtraCharacter::R_Blink);
    t.Field("timerRangeBlink", &Blink_ExtraCharacter::timerRangeBlink);
    t.Field("blinkTime", &Blink_ExtraCharacter::blinkTime);
    t.Op("CloseEyes", &Blink_ExtraCharacter::CloseEyes);
    t.Op("ResumeBlink", &Blink_ExtraCharacter::ResumeBlink);
}

void Blink_ExtraCharacter::Start() {
    // With a lid missing the flag is false, and Update returns before it counts.
    b_blinkingActive = HasEyelids();
    timeForBlink = timerRangeBlink.y;  // the first blink after the longest pause
}

void Blink_ExtraCharacter::Update() {
    // No count while a blink is under way, so blinks never overlap.
    if (!b_blinkingActive || IsRunning(blinkRoutine)) return;
    blinkTimer += Time::deltaTime();
    if (blinkTimer <= timeForBlink) return;
    blinkTimer = 0;
    timeForBlink = Random::Range(timerRangeBlink.x, timerRangeBlink.y);
    // A double blink opens the eyes for twice blinkTime in between: with 0.1 the lids are shut 0.1
    // s, open 0.2 s, shut 0.1 s.
    if (Random::Range(0, 2) == 1)
        blinkRoutine = StartCoroutine(IEDoubleBlink(blinkTime * 2));
    else
        blinkRoutine = StartCoroutine(IEBlink(blinkTime));
}

void Blink_ExtraCharacter::OnDisable() {
    if (b_blinking) EndBlink();  // its routine ended with the component
}

Routine Blink_ExtraCharacter::IEBlink(float _time) {
    b_blinking = true;
    ShowEyelids(true);
    co_await WaitRealSeconds{_time};
    EndBlink();
}

Routine Blink_ExtraCharacter::IEDoubleBlink(float _pause) {
    // EndBlink has run once this returns, so b_blinking is false during the gap.
    co_await IEBlink(blinkTime);
    co_await WaitRealSeconds{_pause};
    if (!b_blinkingActive) co_return;  // eyes held shut meanwhile
    co_await IEBlink(blinkTime);
}

void Blink_ExtraCharacter::EndBlink() {
    if (b_blinkingActive) ShowEyelids(false);  // CloseEyes holds them shut
    b_blinking = false;
    blinkTimer = 0;
}

void Blink_ExtraCharacter::CloseEyes() {
    // A blink under way is not stopped; its EndBlink sees the cleared flag and leaves the lids on.
    b_blinkingActive = false;
    ShowEyelids(true);
}

void Blink_ExtraCharacter::ResumeBlink() {
    ShowEyelids(false);
    b_blinkingActive = HasEyelids();  // a face without eyelids never blinks
    blinkTimer = 0;
}

void Blink_ExtraCharacter::ShowEyelids(bool _shown) {
    if (GameObject* lid = L_Blink.get()) lid->SetActive(_shown);
    if (GameObject* lid = R_Blink.get()) lid->SetActive(_shown);
}

}  // namespace mw
