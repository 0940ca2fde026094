#pragma once
// The on-screen amount of one currency. The store is the only holder of the
// amount: every change is saved at once and the number on screen counts up
// or down to it. A payment is seen as it is made: a hidden counter comes in
// for the count and `peekSeconds` after it (unless the live level's story
// keeps the counter off screen), and a "+100" / "-20" popup shows beside the
// visible counter for `popupSeconds` (made here when the template has none).
#include "platform/canvas/Text.h"
#include "story/StoryEnums.h"
#include "ui/Window.h"

namespace mw {

class CurrencyCounter : public Window {
    MW_COMPONENT(CurrencyCounter, Window)
public:
    Currency myCurrrency = Currency::Regular;
    float stepsDuration = 1;  // seconds of one count; read at every step
    Ref<Text> txtCurrency;
    float peekSeconds = 1.5f;   // 0: a hidden counter stays hidden while it counts
    float popupSeconds = 1.2f;  // 0: no popup
    Ref<Text> popup;            // its object is switched on and off
    Color gainColor{0.55f, 1, 0.55f, 1};
    Color lossColor{1, 0.6f, 0.55f, 1};

    // Window: a caller that shows or hides the counter takes it over from a peek.
    void Show(bool _useRoutine) override;
    void Hide(bool _useRoutine) override;

    bool Peeking() const { return peeking_; }

    // Adds `_currency` (negative subtracts).
    void ChangeCurrency(int _currency);
    // Sets the amount.
    void ChangeTotalCurrency(int _totalCurrency);
    // As above; the delay is accepted but the count starts at once.
    void ChangeCurrency(int _currency, float _delay);
    void ChangeTotalCurrency(int _totalCurrency, float _delay);

    Routine IETextSteps(Ref<Text> _txt, int _from, int _to);
    Routine IETextSteps(Ref<Text> _txt, int _from, int _to, float _delay);

protected:
    void Start() override;

private:
    // A newer count replaces the running one, so an older count ending
    // early (after stepsDuration shrank) cannot leave its stale amount.
    void StartCount(Routine count);
    // What the player sees of a change of `_delta`: the counter and the popup.
    void ShowPayment(int _delta);
    static int Change(int from, int to);
    Routine IEPeek();
    Routine IEPopup();
    Text* Popup();

    RoutineHandle ieTextSteps;
    RoutineHandle iePeek;
    RoutineHandle iePopup;
    bool peeking_ = false;
    bool popupRestSet_ = false;
    Vec2 popupRest_;
};

}  // namespace mw
