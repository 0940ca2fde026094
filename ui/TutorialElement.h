#pragma once
// A hand hint: the hand fades in at `origin`, glides to `target`, fades out
// there and starts again, until its object is deactivated (which ends its
// routines). Positions are the rectangles' pivots on the screen.
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace mw {

class TutorialElement : public Component {
    MW_COMPONENT(TutorialElement, Component)
public:
    Ref<Image> image;  // the hand; white with a varying opacity
    Ref<RectTransform> elementTransform;  // what moves
    Ref<RectTransform> origin;  // where each pass starts
    Ref<RectTransform> target;  // where each pass ends

    // Stores the rectangles and starts passes of a 1 s glide.
    void SetUpAndGo(RectTransform* _origin, RectTransform* _target);

    // One pass; it starts the next one as it ends.
    Routine BackAndForth(float _timeToMove);
    Routine FadeIn(float _timeToFade);
    Routine FadeOut(float _timeToFade);

protected:
    // Starts passes of a 1 s glide from `origin`; says why when it cannot.
    void StartPasses();
    // Hides the hand, for a hint with nowhere to start from.
    void HideHand();

private:
    Routine Fade(float _timeToFade, bool _in);
    void SetOpacity(float alpha);

    bool fading = false;  // set while a fade runs
};

}  // namespace mw
