/*
 * Static calls go through the `instance` set in Awake to put sprites on its option images, leaving
 * the index warning, fill count and picture rules to GameplayWindow.
 */
#include "ui/UIManagerVersionZorv.h"

#include "ui/GameplayWindow.h"

namespace mw {

MW_DEFINE_COMPONENT(UIManagerVersionZorv) { t.Field("optionsButtons", &UIManagerVersionZorv::optionsButtons); }

void UIManagerVersionZorv::Awake() { instance = this; }

void UIManagerVersionZorv::SetOptionImage(int optionIndex, const Sprite* sprite) {
    UIManagerVersionZorv* self = instance.get();
    if (!self) return;
    // Signed, so a negative index compares as negative: with 4 buttons, 0 to 3 pass, while -1 and
    // 4 only warn.
    int length = static_cast<int>(self->optionsButtons.size());
    if (optionIndex < 0 || optionIndex >= length) {
        GameplayWindow::WarnIndexOutOfBounds(optionIndex, length);
        return;
    }
    GameplayWindow::ApplyPicture(self->optionsButtons[optionIndex].get(), sprite);
}

void UIManagerVersionZorv::SetOptionImage(const std::vector<const Sprite*>& sprites) {
    UIManagerVersionZorv* self = instance.get();
    if (!self) return;
    int n = GameplayWindow::CountToFill(static_cast<int>(sprites.size()), static_cast<int>(self->optionsButtons.size()));
    // `i` indexes both lists, so `n` must not exceed the shorter.
    for (int i = 0; i < n; ++i) GameplayWindow::ApplyPicture(self->optionsButtons[i].get(), sprites[i]);
}

}  // namespace mw
