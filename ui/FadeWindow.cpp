#include "ui/FadeWindow.h"

#include <utility>

#include "platform/i18n/Strings.h"
#include "platform/log/Trace.h"

namespace mw {

MW_DEFINE_COMPONENT(FadeWindow) {
    t.Field("image", &FadeWindow::image);
    t.Field("fadeTime", &FadeWindow::fadeTime);
    t.Field("middleTime", &FadeWindow::middleTime);
    t.Field("fadeText", &FadeWindow::fadeText);
    t.Field("fadeSubText", &FadeWindow::fadeSubText);
    t.Op("ChangeText", static_cast<void (FadeWindow::*)(std::string)>(&FadeWindow::ChangeText));
    t.Op("ClearText", &FadeWindow::ClearText);
}

namespace {

// A zero hold must not cost a frame: callers time the uncovering from the
// mid action, which already waited its frame.
Routine WaitGameSeconds(float seconds) {
    if (seconds > 0) co_await WaitSeconds{seconds};
}

// Taken out before the call, so that an action which sets the next one (or
// replaces itself) neither runs a destroyed callable nor loses the new one.
void RunOnce(std::function<void()>& action) {
    std::function<void()> run = std::move(action);
    action = nullptr;
    run();
}

}  // namespace

Color FadeWindow::fadeColor() const {
    if (Image* i = image.get()) return i->color;
    return Color::Clear();
}

void FadeWindow::SetFadeColor(Color color) {
    if (Image* i = image.get()) i->color = color;
}

// Texts arrive in English; the player reads them in their language.
void FadeWindow::ChangeText(std::string newText) {
    if (Text* t = fadeText.get()) t->text = Tr(newText);
}

void FadeWindow::ChangeText(std::string newText, Color newColor) {
    if (Text* t = fadeText.get()) {
        t->color = newColor;
        t->text = Tr(newText);
    }
}

void FadeWindow::ShowTranslatedText(std::string shown, Color newColor) {
    if (Text* t = fadeText.get()) {
        t->color = newColor;
        t->text = std::move(shown);
    }
}

void FadeWindow::ChangeSubText(std::string newText) {
    if (Text* t = fadeSubText.get()) t->text = Tr(newText);
}

void FadeWindow::ClearText() {
    ChangeText("");
    ChangeSubText("");
}

Routine FadeWindow::IEShow() {
    if (Trace::Enabled()) {
        const Image* i = image.get();
        const Text* t = fadeText.get();
        Trace::Emit("fade", {{"color", i ? Trace::ColorHex(i->color) : std::string()}, {"text", t ? t->text : std::string()},
                             {"hold", static_cast<double>(middleTime)}});
    }
    co_await Window::IEShow();
    co_await WaitGameSeconds(fadeTime * 0.5f);
    if (midAction) {
        RunOnce(midAction);
        co_await WaitFrame{};
    }
    co_await WaitGameSeconds(middleTime);
    co_await Window::IEHide();
    co_await WaitGameSeconds(fadeTime * 0.5f);
    if (endAction) RunOnce(endAction);
    ClearText();
}

}  // namespace mw
