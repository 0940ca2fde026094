#pragma once
// Where a UI element sits: a rectangle placed against its parent's rectangle
// by anchors, in reference pixels of the 1080 × 1920 portrait layout.
//
//   {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
//    "anchoredPosition": [0, -40], "sizeDelta": [600, 120]}
//   stretched over the parent with a 20 px margin:
//   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]}
//
// Anchors are fractions of the parent rectangle (0,0 its bottom left, 1,1 its
// top right). Equal anchors pin the pivot to that point and `sizeDelta` is the
// size; apart, the rectangle stretches with the parent and `sizeDelta` is
// added to the span between them. `anchoredPosition` moves the pivot from the
// anchor point. The object's Transform adds its local scale and rotation
// about the pivot; its local position is not used on a canvas. An object
// without a RectTransform fills its parent's rectangle.
#include "platform/engine/Component.h"
#include "platform/render/Affine2.h"

namespace mw {

class Canvas;

// An element's frame: its own coordinates have the pivot at the origin, in
// reference pixels before its own scale.
struct UiFrame {
    Canvas* root = nullptr;  // the root canvas; null when not on a canvas
    Affine2 toCanvas;        // element coordinates → root canvas pixels (0,0 bottom left)
    Rect rect;               // the element's rectangle in its own coordinates
};

class RectTransform : public Component {
    MW_COMPONENT(RectTransform, Component)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};   // 0..1 inside the rectangle
    Vec2 anchoredPosition;    // reference pixels
    Vec2 sizeDelta{100, 100}; // reference pixels

    // The rectangle around the pivot, in reference pixels (before scale).
    Rect rect() const { return FrameOf(gameObject()).rect; }
    Vec2 size() const { return rect().size(); }
    // Resizes by changing sizeDelta, whatever the anchors.
    void SetSize(Vec2 size);
    // The root canvas above, or null.
    Canvas* canvas() const { return FrameOf(gameObject()).root; }

    // Element coordinates → screen pixels (from the bottom left).
    Affine2 LocalToScreen() const;
    // The bounds of the rectangle on the screen, in pixels.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // The pivot on the screen; setting it moves anchoredPosition.
    Vec2 ScreenPosition() const;
    void SetScreenPosition(Vec2 screen);
    // The world point under the pivot (z = 0) through the canvas's camera, or
    // the main camera; for world effects that fly to a UI element.
    Vec3 WorldPosition() const;

    // The frame of any object: a canvas element, the root canvas itself, or
    // (root null) an object on no canvas.
    static UiFrame FrameOf(const GameObject& object);
    // The frame of an object that is not a canvas, from its parent's frame
    // (what FrameOf does at each step; walks down a canvas use it directly).
    static UiFrame ChildFrame(const UiFrame& parentFrame, const GameObject& object);
};

}  // namespace mw
