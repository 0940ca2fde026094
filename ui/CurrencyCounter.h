#pragma once
// The on-screen amount of one currency. The store is the only holder of the
// amount: every change is saved at once and the number on screen counts up
// or down to it.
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
    RoutineHandle ieTextSteps;
};

}  // namespace mw
