#include "ui/AccessibleButton.h"

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/engine/GameObject.h"
#include "ui/StoryPause.h"

namespace mw {

MW_DEFINE_COMPONENT(AccessibleButton) {
    t.Field("label", &AccessibleButton::label);
    t.Field("labelPrefix", &AccessibleButton::labelPrefix);
    t.Field("labelText", &AccessibleButton::labelText);
    t.Field("button", &AccessibleButton::button);
    t.Field("overlay", &AccessibleButton::overlay);
}

namespace {

// The same mapping as a script's tap, backwards: the screen stretched onto 1080 × 1920.
AccessibleRect FromScreen(Rect r) {
    const float sx = static_cast<float>(Screen::kReferenceWidth) / static_cast<float>(Screen::width());
    const float sy = static_cast<float>(Screen::kReferenceHeight) / static_cast<float>(Screen::height());
    return {r.x * sx, (static_cast<float>(Screen::height()) - (r.y + r.height)) * sy, r.width * sx, r.height * sy};
}

}  // namespace

AccessibleRect AccessibleButton::LayoutRect(const RectTransform& rt) { return FromScreen(rt.ScreenRect()); }

AccessibleRect AccessibleButton::LayoutRectAt(Vec3 world, float size) {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vec3 p = cam->WorldToScreenPoint(world);
    AccessibleRect centre = FromScreen({p.x, p.y, 0, 0});
    return {centre.x - size / 2, centre.y - size / 2, size, size};
}

void AccessibleButton::OfferAction(const Component& owner, int part, std::string label, AccessibleRect rect,
                                   std::function<void()> action, bool overlay) {
    if (!overlay && StoryPause::Held()) return;
    Accessibility::Get().Offer(Key(owner), part, std::move(label), rect, std::move(action));
}

void AccessibleButton::OfferContinue(const Component& owner, const RectTransform* over) {
    AccessibleRect rect{0, 0, static_cast<float>(Screen::kReferenceWidth), static_cast<float>(Screen::kReferenceHeight)};
    if (over && over->gameObject().activeInHierarchy()) {
        AccessibleRect r = LayoutRect(*over);
        if (r.w > 0 && r.h > 0) rect = r;
    }
    OfferAction(owner, 0, "Continue", rect, [] { StoryPause::PressAdvance(); });
}

void AccessibleButton::OfferButton(const Component& owner, int part, std::string label, Button& button,
                                   bool overlay) {
    if (!button.gameObject().activeInHierarchy() || !button.IsInteractable()) return;
    AccessibleRect rect;
    if (auto* rt = button.GetComponent<RectTransform>()) rect = LayoutRect(*rt);
    Ref<Button> target(&button);
    OfferAction(owner, part, std::move(label), rect, [target] {
        if (Button* b = target.get()) b->Press();
    }, overlay);
}

std::string AccessibleButton::CurrentLabel() const {
    if (const Text* t = labelText.get()) return labelPrefix + t->text;
    return labelPrefix + label;
}

void AccessibleButton::LateUpdate() {
    Button* b = button ? button.get() : GetComponent<Button>();
    if (b) OfferButton(*this, 0, CurrentLabel(), *b, overlay);
}

void AccessibleButton::OnDisable() { Accessibility::Get().Withdraw(Key(*this), 0); }

}  // namespace mw
