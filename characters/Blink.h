#pragma once
// The main character's eyelids: blinks by itself, once or twice, after a
// random pause. The shut eyes last real seconds so that a paused game (time
// scale 0) never leaves them shut; the pause between blinks is game time.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace mw {

class Blink : public Component {
    MW_COMPONENT(Blink, Component)
public:
    Ref<GameObject> L_Eyebrow;
    Ref<GameObject> R_Eyebrow;
    Ref<GameObject> L_Blink;  // closed eyelids, hidden while the eyes are open
    Ref<GameObject> R_Blink;
    Vec2 timerRangeBlink;  // shortest and longest pause between blinks, s
    float blinkTime = 0;   // seconds the eyes stay shut in one blink

    // Shut until ResumeBlink; automatic blinking stops.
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

    float timeForBlink = 0;
    float blinkTimer = 0;
    Vec3 L_EyebrowBlinkPos{-1.16f, 1.915f, 0};
    Vec3 R_EyebrowBlinkPos{0.211f, 1.913f, 0};
    bool b_blinking = false;
    bool b_blinkingActive = false;
    RoutineHandle blinkRoutine;
    // The eyebrows' pose from before the blink.
    Vec3 L_savedPos, R_savedPos;
    Quat L_savedRot, R_savedRot;
};

}  // namespace mw
