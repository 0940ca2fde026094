/*
 * Publishes this UI root through the static `instance` in Awake; Start then shows the gameplay
 * window and hides the score window through their routines, skipping either one if unset.
 */
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(UIManager) {
    t.Field("gameplayWindow", &UIManager::gameplayWindow);
    t.Field("fadeWindow", &UIManager::fadeWindow);
    t.Field("scoreWindow", &UIManager::scoreWindow);
    t.Field("normalCurrencyCounter", &UIManager::normalCurrencyCounter);
}

Canvas* UIManager::canvas() const { return GetComponent<Canvas>(); }

void UIManager::Awake() { instance = this; }

void UIManager::Start() {
    if (GameplayWindow* w = gameplayWindow.get()) w->Show(true);
    if (Window* w = scoreWindow.get()) w->Hide(true);
}

}  // namespace mw
