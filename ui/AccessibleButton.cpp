/*
 * Turns buttons, texts and the story's tap into entries of the accessibility registry, with their
 * places converted to the reference layout. An AccessibleButton offers its button in each
 * LateUpdate and withdraws it when disabled. Its offer goes through OfferButton, which checks the
 * button, and then OfferAction, which checks the owner, the place and the story hold. Other
 * components call the static helpers directly, and entries are told apart by the owner's key and a
 * part number.
 */
#include "ui/AccessibleButton.h"

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include <algorithm>
#include <cmath>

#include "platform/canvas/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/i18n/Strings.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/ShownTexts.h"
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
    // Screen y counts from the bottom and layout y from the top, so the rectangle's top edge is
    // what gets flipped. On a 540 × 960 screen, x 100, y 200, 50 wide and 60 high becomes x 200, y
    // (960 - 260) * 2 = 1400, 100 wide and 120 high.
    return {r.x * sx, (static_cast<float>(Screen::height()) - (r.y + r.height)) * sy, r.width * sx, r.height * sy};
}

bool OnScreen(const AccessibleRect& r) {
    if (r.w <= 0 || r.h <= 0) return true;  // no place given: judged by its owner
    // Any overlap is enough, but touching an edge is not: a rectangle starting at x = 1080 is off
    // the screen.
    return r.x < Screen::kReferenceWidth && r.x + r.w > 0 && r.y < Screen::kReferenceHeight && r.y + r.h > 0;
}

constexpr float kClear = 0.02f;  // an alpha below this is not seen

bool Readable(const Text& t) {
    if (!t.isActiveAndEnabled() || t.text.empty()) return false;
    // The three alphas multiply, so a text can vanish though none of them is near zero alone: 0.1
    // * 0.5 * 0.3 is 0.015, below the limit.
    return t.color.a * t.tint.a * CanvasGroup::StateOf(t.gameObject()).alpha >= kClear;
}

}  // namespace

bool AccessibleButton::IsSeen(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    // Switched-off pictures are asked for too and rejected in the loop. Without them, an object
    // whose pictures are all off would look like a bare hit area and count as seen.
    const auto pictures = object.GetComponentsInChildren<SpriteRenderer>(true);
    if (pictures.empty()) return true;
    for (const SpriteRenderer* r : pictures) {
        if (!r->isActiveAndEnabled() || !r->sprite || r->color.a < kClear) continue;
        const Vec3 s = r->transform().lossyScale();
        // Compares absolute values because a mirrored picture has a negative scale and is still
        // visible. Flat in either direction means nothing is drawn.
        if (std::fabs(s.x) > 1e-4f && std::fabs(s.y) > 1e-4f) return true;
    }
    return false;
}

std::string AccessibleButton::ReadableText(const GameObject& object) {
    std::string out;
    if (!object.activeInHierarchy()) return out;
    for (const Text* t : object.GetComponentsInChildren<Text>()) {
        if (!Readable(*t)) continue;
        if (!out.empty()) out += ' ';
        out += t->text;
    }
    return out;
}

AccessibleRect AccessibleButton::ReadableRect(const GameObject& object) {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!object.activeInHierarchy()) return {};
    for (const Text* t : object.GetComponentsInChildren<Text>()) {
        const RectTransform* rt = t->GetComponent<RectTransform>();
        if (!rt || !Readable(*t)) continue;
        const AccessibleRect r = LayoutRect(*rt);
        // The first rectangle replaces the zeros instead of being merged with them; otherwise the
        // bounds would always stretch to the top left corner.
        x0 = any ? std::min(x0, r.x) : r.x;
        y0 = any ? std::min(y0, r.y) : r.y;
        x1 = any ? std::max(x1, r.x + r.w) : r.x + r.w;
        y1 = any ? std::max(y1, r.y + r.h) : r.y + r.h;
        any = true;
    }
    return any ? AccessibleRect{x0, y0, x1 - x0, y1 - y0} : AccessibleRect{};
}

AccessibleRect AccessibleButton::LayoutRect(const RectTransform& rt) { return FromScreen(rt.ScreenRect()); }

AccessibleRect AccessibleButton::LayoutRectAt(Vec3 world, float size) {
    Camera* cam = Camera::main();
    // The empty rectangle counts as "no place given" in OnScreen, so without a main camera the
    // element is still offered.
    if (!cam) return {};
    Vec3 p = cam->WorldToScreenPoint(world);
    // Only the point is converted, as a rectangle without size, because `size` is already in
    // reference pixels. A centre of 540, 960 with size 100 gives a corner at 490, 910.
    AccessibleRect centre = FromScreen({p.x, p.y, 0, 0});
    return {centre.x - size / 2, centre.y - size / 2, size, size};
}

void AccessibleButton::OfferAction(const Component& owner, int part, std::string label, AccessibleRect rect,
                                   std::function<void()> action, bool overlay) {
    // Overlay elements pass here because they belong to what is holding the story; everything
    // behind them must not be pressed meanwhile.
    if (!overlay && StoryPause::Held()) return;
    // A thing on its way out still runs for the rest of its last frame.
    const GameObject& o = owner.gameObject();
    if (o.IsDestroyPending() || !OnScreen(rect)) return;
    // A scene thing (not on a canvas) nobody can see is not there to press.
    if (!o.GetComponent<RectTransform>() && !IsSeen(o)) return;
    Accessibility::Get().Offer(Key(owner), part, std::move(label), rect, std::move(action));
}

void AccessibleButton::OfferText(const Component& owner, int part, std::string text, AccessibleRect rect) {
    if (text.empty() || StoryPause::Held() || owner.gameObject().IsDestroyPending() || !OnScreen(rect)) return;
    // The null action makes this an entry to read only. Unlike OfferAction there is no overlay
    // exception and no IsSeen check, so a caller with a scene object has to judge its visibility
    // itself.
    Accessibility::Get().Offer(Key(owner), part, std::move(text), rect, nullptr, "hint");
}

void AccessibleButton::OfferContinue(const Component& owner, const RectTransform* over) {
    AccessibleRect rect{0, 0, static_cast<float>(Screen::kReferenceWidth), static_cast<float>(Screen::kReferenceHeight)};
    if (over && over->gameObject().activeInHierarchy()) {
        AccessibleRect r = LayoutRect(*over);
        // A balloon without a size would give no usable place, so the whole screen stays in that
        // case.
        if (r.w > 0 && r.h > 0) rect = r;
    }
    // The story's own tap: there whatever the scene shows.
    if (StoryPause::Held() || owner.gameObject().IsDestroyPending()) return;
    Accessibility::Get().Offer(Key(owner), 0, Tr(Shown("Continue")), rect, [] { StoryPause::PressAdvance(); });
}

void AccessibleButton::OfferButton(const Component& owner, int part, std::string label, Button& button,
                                   bool overlay) {
    // Checked at the time of the offer, so a caller has to offer again as the button's state
    // changes.
    if (!button.gameObject().activeInHierarchy() || !button.IsInteractable()) return;
    AccessibleRect rect;
    if (auto* rt = button.GetComponent<RectTransform>()) rect = LayoutRect(*rt);
    // The action may be run later, when the button is already destroyed. The Ref then yields null
    // and the press does nothing, where a captured reference would dangle.
    Ref<Button> target(&button);
    OfferAction(owner, part, std::move(label), rect, [target] {
        if (Button* b = target.get()) b->Press();
    }, overlay);
}

// Built anew on each call, so a changed value is picked up by the next offer. With "Text speed: "
// and a Text showing "Fast" the result is "Text speed: Fast", and `label` is ignored.
std::string AccessibleButton::CurrentLabel() const {
    // The Text shows in the player's language already; the fields are English.
    if (const Text* t = labelText.get()) return Tr(labelPrefix) + t->text;
    return Tr(labelPrefix) + Tr(label);
}

void AccessibleButton::LateUpdate() {
    // An explicitly set button wins over the one on this object; with neither, nothing is offered.
    Button* b = button ? button.get() : GetComponent<Button>();
    if (b) OfferButton(*this, 0, CurrentLabel(), *b, overlay);
}

// Must use the same key and part 0 as the offer in LateUpdate, or the entry would not be the one
// withdrawn.
void AccessibleButton::OnDisable() { Accessibility::Get().Withdraw(Key(*this), 0); }

}  // namespace mw
