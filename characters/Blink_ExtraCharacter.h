#pragma once
// A secondary character's eyelids: the main character's blinking without
// eyebrows. Without both eyelid objects the character never blinks.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace mw {

class Blink_ExtraCharacter : public Component {
    MW_COMPONENT(Blink_ExtraCharacter, Component)
public:
    Ref<GameObject> L_Blink;
    Ref<GameObject> R_Blink;
    Vec2 timerRangeBlink;  // shortest and longest pause between blinks, s
    float blinkTime = 0;   // seconds the eyes stay shut in one blink

    void CloseEyes();
    void ResumeBlink();

    bool blinking() const { return b_blinking; }
    bool blinkingActive() const { return b_blinkingActive; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Routine IEBlink(float _time);
    Routine IEDoubleBlink(float _pause);
    void EndBlink();
    void ShowEyelids(bool _shown);
    bool HasEyelids() const { return L_Blink && R_Blink; }

    float timeForBlink = 0;
    float blinkTimer = 0;
    bool b_blinking = false;
    bool b_blinkingActive = false;
    RoutineHandle blinkRoutine;
};

}  // namespace mw
