#pragma once
// Offers a button to the accessibility registry while it can be pressed, so
// a screen reader or the keyboard can press it; the label is fixed or read
// from a text (a settings value that changes). The static helpers serve the
// components that offer their own elements (option buttons, the result
// button, inventory slots, keypad keys).
//
//   {"type": "AccessibleButton", "label": "History"}
//   {"type": "AccessibleButton", "labelPrefix": "Text speed: ", "labelText": "./Value"}
#include <functional>
#include <string>

#include "platform/canvas/Button.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Component.h"
#include "platform/services/Accessibility.h"

namespace mw {

class AccessibleButton : public Component {
    MW_COMPONENT(AccessibleButton, Component)
public:
    std::string label;
    std::string labelPrefix;
    Ref<Text> labelText;  // when set, the label is labelPrefix + its text
    Ref<Button> button;   // empty: the button on this object
    bool overlay = false;  // part of an overlay: offered while the story is held

    std::string CurrentLabel() const;

    // --- Helpers ---
    static uint64_t Key(const Object& owner) { return Accessibility::OwnerKey(owner.id().index, owner.id().generation); }
    // A canvas element's rectangle in the reference layout (origin top left).
    static AccessibleRect LayoutRect(const RectTransform& rt);
    // A square around a world point, `size` reference pixels wide.
    static AccessibleRect LayoutRectAt(Vec3 world, float size);
    // Offers `button` under (owner, part) when it can be pressed now: active,
    // interactable, and, unless `overlay`, no comfort overlay open.
    static void OfferButton(const Component& owner, int part, std::string label, Button& button, bool overlay = false);
    // Offers any action under (owner, part) unless an overlay holds the story,
    // the owner is going, `rect` (when it has a size) lies off the screen, or
    // the owner is a scene object (not on a canvas) that is not seen.
    static void OfferAction(const Component& owner, int part, std::string label, AccessibleRect rect,
                            std::function<void()> action, bool overlay = false);
    // Offers a text to be read, not pressed (a hint), on the same terms.
    static void OfferText(const Component& owner, int part, std::string text, AccessibleRect rect);

    // Whether a scene object shows: false when it has pictures (sprite
    // renderers at or below it) and none of them is drawn, seen through a
    // zero scale or a clear colour. An object without pictures (a bare hit
    // area) counts as seen.
    static bool IsSeen(const GameObject& object);
    // The texts at and below `object` a player can read now, joined by
    // spaces; empty when the object is hidden or says nothing.
    static std::string ReadableText(const GameObject& object);
    // The bounds of those texts in the reference layout; empty when none.
    static AccessibleRect ReadableRect(const GameObject& object);
    // "Continue" while the story waits for a tap to move on: pressing it is
    // that tap. Placed over `over` (the balloon) when shown, else the screen.
    static void OfferContinue(const Component& owner, const RectTransform* over);

protected:
    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace mw
