#pragma once
// Scene objects by name, for tests and tools in the page: where an object is
// on the screen and what its text says. The first active object of that name
// in tree order counts, as in the headless runner's scripts.
#include <optional>
#include <string>

#include "platform/engine/Scene.h"
#include "platform/render/Affine2.h"

namespace mw::web {

GameObject* FindActiveObject(Scene& scene, const std::string& name);
// Screen pixels (y up): the collider's bounds, else the UI rectangle, else a
// point at the object's position.
std::optional<Rect> ObjectScreenRect(Scene& scene, const std::string& name);
// The shown part of the object's own text, else of its first child with one;
// active objects first, then hidden ones (a hidden counter keeps its amount).
std::optional<std::string> ObjectText(Scene& scene, const std::string& name);

// Every active object with an enabled 2D collider (what a tap on the scene
// can reach), in tree order, with its screen rectangle: {"name", x, y, w, h}
// as a JSON array, for tests that look for something to tap.
std::string TappableObjectsJson(Scene& scene);

// The first active text whose whole text is `text` (a line, a caption): its
// object's screen rectangle, and how much of it shows.
std::optional<Rect> TextScreenRect(Scene& scene, const std::string& text);
std::optional<std::string> TextShown(Scene& scene, const std::string& text);

}  // namespace mw::web
