#pragma once
// The full-screen cover of every transition: fades to a colour, may show a
// line of text, runs the one-shot `midAction` while covered and fades back.
#include <functional>
#include <string>

#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Math.h"
#include "ui/Window.h"

namespace mw {

class FadeWindow : public Window {
    MW_COMPONENT(FadeWindow, Window)
public:
    Ref<Image> image;  // its colour is the fade colour
    float fadeTime = 0;    // seconds; half for fading in, half for fading out
    float middleTime = 0;  // seconds the screen stays covered
    std::function<void()> midAction;  // one-shot, run while covered
    std::function<void()> endAction;  // one-shot, run at the very end
    Ref<Text> fadeText;
    Ref<Text> fadeSubText;  // optional smaller line under the text (an epilogue)

    Color fadeColor() const;
    void SetFadeColor(Color color);

    void ChangeText(std::string newText);
    void ChangeText(std::string newText, Color newColor);
    void ChangeSubText(std::string newText);
    // A text already in the player's language (joined from translated parts).
    void ShowTranslatedText(std::string shown, Color newColor);
    // Both texts.
    void ClearText();

    // The transition sequence; Show(false) and Hide stay the plain ones.
    Routine IEShow() override;
};

}  // namespace mw
