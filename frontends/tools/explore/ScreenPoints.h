#pragma once
// Where on the screen a touch reaches an object, for finding and carrying
// out the explorer's actions. Screen pixels, origin bottom left.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace mw::explore {

Vec2 WorldToScreen(Vec3 world);
// The centre of the object's first enabled collider.
bool ColliderPoint(const GameObject& o, Vec2& at);
// The centre of the object's UI rectangle.
bool UiPoint(const GameObject& o, Vec2& at);
bool Inside(const GameObject* o, const GameObject& within);
// A tap there reaches `o` (or something inside it), not whatever covers it.
bool Reaches(Vec2 at, const GameObject& o);
// A point of the object that a tap reaches.
bool TapPoint(const GameObject& o, Vec2& at);

}  // namespace mw::explore
