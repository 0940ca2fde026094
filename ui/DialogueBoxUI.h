#pragma once
// A speech balloon over a character. A new line either types itself out
// (useAutoText) or shows at once with a haptic tap; either way with a soft
// sound as it appears. `isTyping` is one flag
// for all balloons: the level director reads it to turn a tap into
// "complete the line" instead of "move on".
#include <string>

#include "platform/animation/Animator.h"
#include "platform/audio/SoundEffect.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "ui/BalloonTextFit.h"

namespace mw {

class DialogueBoxUI : public Component {
    MW_COMPONENT(DialogueBoxUI, Component)
public:
    Ref<Image> sprBalloon;         // its rectangle places the name plate
    Ref<RectTransform> nameTag;
    Ref<Text> txtNameTag;          // callers write the speaker's name and colour
    Ref<Text> txtBalloon;
    Ref<GameObject> balloonSpike;  // not moved by code
    Ref<Animator> anim;            // bools "isShown", "isThought"
    Ref<GameObject> continueArrow;
    bool useAutoText = false;
    bool canInteract = true;
    bool firstText = true;
    const SoundEffect* lineSound = nullptr;      // once as a line appears, not per character
    const SoundEffect* continueSound = nullptr;  // the tap that moves on from this balloon's line

    static inline float txtSpeed = 0.01f;  // seconds between two typed characters
    std::string currentDialogue;
    static inline bool isTyping = false;

    const std::string& CurrentDialogue() const { return currentDialogue; }
    // Shows a line. The routine of an earlier line is left running.
    void SetCurrentDialogue(const std::string& value);

    // Ends typing at once: whole line, arrow on.
    void CompleteAutoText();
    void SetContinueArrowState(bool _value);

    Routine IEAutoText();
    Routine IEText();

    ~DialogueBoxUI() override;

protected:
    void Awake() override;
    // A balloon that goes while it types (its level left mid-line, its
    // scene torn down) ends its typing too, or the next wait for an event
    // would never go on.
    void OnDisable() override;

private:
    void StartAutoText();
    void TraceShown() const;  // "line_shown": the whole line is on screen
    void PlaceNameTag();
    void SetShown(bool shown);

    BalloonTextFit fit_;  // the larger text comfort; untouched at the normal size
    bool typing_ = false;  // this balloon set isTyping and has not ended it
};

}  // namespace mw
