#include "ui/CurrencyCounter.h"

#include <climits>
#include <string>
#include <utility>

#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/log/Trace.h"
#include "platform/store/SavedValue.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "ui/ComfortSettings.h"

namespace mw {

MW_DEFINE_COMPONENT(CurrencyCounter) {
    t.Field("myCurrrency", &CurrencyCounter::myCurrrency);
    t.Field("stepsDuration", &CurrencyCounter::stepsDuration);
    t.Field("txtCurrency", &CurrencyCounter::txtCurrency);
    t.Field("peekSeconds", &CurrencyCounter::peekSeconds);
    t.Field("popupSeconds", &CurrencyCounter::popupSeconds);
    t.Field("popup", &CurrencyCounter::popup);
    t.Field("gainColor", &CurrencyCounter::gainColor);
    t.Field("lossColor", &CurrencyCounter::lossColor);
}

namespace {
constexpr float kPopupRise = 30;  // reference pixels over the popup's time, up towards the counter
}  // namespace

void CurrencyCounter::Start() { ChangeTotalCurrency(SaveManager::LoadCurrency(myCurrrency)); }

// The amount counts to what the store will hold: a sum past the int range
// stops at its edge there (SaveCurrency says so) and here alike.
void CurrencyCounter::ChangeCurrency(int _currency) {
    int from = SaveManager::LoadCurrency(myCurrrency);
    const int to = saved::SaturatingAdd(from, _currency);
    StartCount(IETextSteps(txtCurrency, from, to));
    SaveManager::SaveCurrency(myCurrrency, _currency);
    ShowPayment(Change(from, to));
}

void CurrencyCounter::ChangeTotalCurrency(int _totalCurrency) {
    int from = SaveManager::LoadCurrency(myCurrrency);
    StartCount(IETextSteps(txtCurrency, from, _totalCurrency));
    SaveManager::SaveTotalCurrency(myCurrrency, _totalCurrency);
    ShowPayment(Change(from, _totalCurrency));
}

void CurrencyCounter::ChangeCurrency(int _currency, float _delay) {
    int from = SaveManager::LoadCurrency(myCurrrency);
    const int to = saved::SaturatingAdd(from, _currency);
    StartCount(IETextSteps(txtCurrency, from, to, _delay));
    SaveManager::SaveCurrency(myCurrrency, _currency);
    ShowPayment(Change(from, to));
}

void CurrencyCounter::ChangeTotalCurrency(int _totalCurrency, float _delay) {
    int from = SaveManager::LoadCurrency(myCurrrency);
    StartCount(IETextSteps(txtCurrency, from, _totalCurrency, _delay));
    SaveManager::SaveTotalCurrency(myCurrrency, _totalCurrency);
    ShowPayment(Change(from, _totalCurrency));
}

// to - from for the popup; amounts at opposite ends of the range show the
// largest figure an int holds.
int CurrencyCounter::Change(int from, int to) {
    const long long d = static_cast<long long>(to) - from;
    return d > INT_MAX ? INT_MAX : d < INT_MIN ? INT_MIN : static_cast<int>(d);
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
    if (Trace::Enabled()) Trace::Emit("money", {{"shown", static_cast<int64_t>(_to)}});
}

// The delay is accepted for callers' sake; the count itself is the same.
Routine CurrencyCounter::IETextSteps(Ref<Text> _txt, int _from, int _to, float /*_delay*/) {
    co_await IETextSteps(_txt, _from, _to);
}


void CurrencyCounter::Show(bool _useRoutine) {
    StopCoroutine(iePeek);
    peeking_ = false;
    Window::Show(_useRoutine);
}

void CurrencyCounter::Hide(bool _useRoutine) {
    StopCoroutine(iePeek);
    peeking_ = false;
    Window::Hide(_useRoutine);
}

void CurrencyCounter::ShowPayment(int _delta) {
    if (_delta == 0) return;
    Animator* a = anmtrWindow.get();
    const bool shown = !a || a->GetBool("isShown");
    // A level whose story keeps the counter off screen keeps it off for payments too.
    const Level* level = LevelManager::LiveLevel();
    const bool levelHidesIt = level && level->rootScriptableLevel && !level->rootScriptableLevel->showCurrencyCounter;
    if (a && (!shown || peeking_) && peekSeconds > 0 && !levelHidesIt) {
        SetShown(true);
        peeking_ = true;
        StopCoroutine(iePeek);
        iePeek = StartCoroutine(IEPeek());
    }
    if (!shown && !peeking_) return;  // no figure floating beside a counter that is not there
    if (Text* p = Popup()) {
        p->text = (_delta > 0 ? "+" : "") + std::to_string(_delta);
        p->color = _delta > 0 ? gainColor : lossColor;
        StopCoroutine(iePopup);
        iePopup = StartCoroutine(IEPopup());
    }
}

Routine CurrencyCounter::IEPeek() {
    co_await WaitSeconds{stepsDuration + peekSeconds};
    peeking_ = false;
    SetShown(false);
}

Text* CurrencyCounter::Popup() {
    if (popupSeconds <= 0) return nullptr;
    if (Text* p = popup.get()) return p;
    // A pill just under the counter, opaque and dark so that its figure reads
    // on any scene; it never fades, a half-seen figure would not read.
    GameObject* pill = gameObject().scene().CreateObject("Popup", &gameObject());
    auto* rt = pill->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, -44};
    rt->sizeDelta = {220, 72};
    auto* back = pill->AddComponent<Image>();
    back->color = {0.08f, 0.08f, 0.1f, 1};
    back->raycastTarget = false;
    GameObject* label = gameObject().scene().CreateObject("Amount", pill);
    auto* lrt = label->AddComponent<RectTransform>();
    lrt->anchorMin = {0, 0};
    lrt->anchorMax = {1, 1};
    lrt->sizeDelta = {0, 0};
    auto* text = label->AddComponent<Text>();
    text->fontSize = 48;
    text->alignment = TextAlignment::Center;
    text->wordWrap = false;
    pill->SetActive(false);
    popup = text;
    return text;
}

Routine CurrencyCounter::IEPopup() {
    Text* text = popup.get();
    if (!text) co_return;
    // The popup's holder: the pill the text sits on, or the text itself.
    GameObject* holder = text->gameObject().parent() && text->gameObject().parent() != &gameObject()
                             ? text->gameObject().parent()
                             : &text->gameObject();
    Ref<GameObject> held(holder);
    RectTransform* rt = holder->GetComponent<RectTransform>();
    // Where it rests, taken once: a popup cut short by the next one starts again from there.
    if (!popupRestSet_) {
        popupRest_ = rt ? rt->anchoredPosition : Vec2{};
        popupRestSet_ = true;
    }
    const Vec2 start = popupRest_;
    const bool still = ComfortSettings::ReducedMotion();
    holder->SetActive(true);
    float elapsed = 0;
    while (elapsed < popupSeconds) {
        GameObject* h = held.get();
        if (!h) co_return;
        const float k = Clamp01(elapsed / popupSeconds);
        if (RectTransform* r = h->GetComponent<RectTransform>(); r && !still)
            r->anchoredPosition = start + Vec2{0, kPopupRise * k};
        co_await WaitFrame{};
        elapsed += Time::deltaTime();
    }
    if (GameObject* h = held.get()) {
        if (RectTransform* r = h->GetComponent<RectTransform>()) r->anchoredPosition = start;
        h->SetActive(false);
    }
}

}  // namespace mw
