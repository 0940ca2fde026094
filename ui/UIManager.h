#pragma once
// The UI root of the scene: holds the windows other parts address and
// brings up the HUD before the first frame.
#include "platform/canvas/Canvas.h"
#include "platform/engine/Component.h"
#include "ui/CurrencyCounter.h"
#include "ui/FadeWindow.h"
#include "ui/GameplayWindow.h"
#include "ui/Window.h"

namespace mw {

class UIManager : public Component {
    MW_COMPONENT(UIManager, Component)
public:
    static inline Ref<UIManager> instance;  // the last one created

    Ref<GameplayWindow> gameplayWindow;
    Ref<FadeWindow> fadeWindow;
    Ref<Window> scoreWindow;  // the level result window
    Ref<CurrencyCounter> normalCurrencyCounter;

    // The in-level HUD of the UI root, or null without one.
    static GameplayWindow* Hud() { return instance ? instance->gameplayWindow.get() : nullptr; }

    // The UI canvas on this object (the hub switches its world camera).
    Canvas* canvas() const;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace mw
