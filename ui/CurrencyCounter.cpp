#include "ui/CurrencyCounter.h"

#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "story/SaveManager.h"

namespace mw {

MW_DEFINE_COMPONENT(CurrencyCounter) {
    t.Field("myCurrrency", &CurrencyCounter::myCurrrency);
    t.Field("stepsDuration", &CurrencyCounter::stepsDuration);
    t.Field("txtCurrency", &CurrencyCounter::txtCurrency);
}

void CurrencyCounter::Start() { ChangeTotalCurrency(SaveManager::LoadCurrency(myCurrrency)); }

void CurrencyCounter::ChangeCurrency(int _currency) {
    int from = SaveManager::LoadCurrency(myCurrrency);
    StartCount(IETextSteps(txtCurrency, from, from + _currency));
    SaveManager::SaveCurrency(myCurrrency, _currency);
}

void CurrencyCounter::ChangeTotalCurrency(int _totalCurrency) {
    int from = SaveManager::LoadCurrency(myCurrrency);
    StartCount(IETextSteps(txtCurrency, from, _totalCurrency));
    SaveManager::SaveTotalCurrency(myCurrrency, _totalCurrency);
}

void CurrencyCounter::ChangeCurrency(int _currency, float _delay) {
    int from = SaveManager::LoadCurrency(myCurrrency);
    StartCount(IETextSteps(txtCurrency, from, from + _currency, _delay));
    SaveManager::SaveCurrency(myCurrrency, _currency);
}

void CurrencyCounter::ChangeTotalCurrency(int _totalCurrency, float _delay) {
    int from = SaveManager::LoadCurrency(myCurrrency);
    StartCount(IETextSteps(txtCurrency, from, _totalCurrency, _delay));
    SaveManager::SaveTotalCurrency(myCurrrency, _totalCurrency);
}

void CurrencyCounter::StartCount(Routine count) {
    StopCoroutine(ieTextSteps);
    ieTextSteps = StartCoroutine(std::move(count));
}

Routine CurrencyCounter::IETextSteps(Ref<Text> _txt, int _from, int _to) {
    float elapsed = 0;
    // stepsDuration is read every step so a change reaches a running count.
    while (elapsed < stepsDuration) {
        float k = elapsed / stepsDuration;
        k = k < 0 ? 0 : (k > 1 ? 1 : k);
        double value = _from + (static_cast<double>(_to) - _from) * k;
        if (Text* t = _txt.get()) t->text = std::to_string(static_cast<long long>(value));
        elapsed += Time::deltaTime();
        co_await WaitFrame{};
    }
    if (Text* t = _txt.get()) t->text = std::to_string(_to);
}

// The delay is accepted for callers' sake; the count itself is the same.
Routine CurrencyCounter::IETextSteps(Ref<Text> _txt, int _from, int _to, float /*_delay*/) {
    co_await IETextSteps(_txt, _from, _to);
}

}  // namespace mw
