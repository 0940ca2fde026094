#pragma once
// Walks the templates and the scene as they load (built off stage) to find
// each animated object: an Animator with a controller, the components on its
// object, and where the events of its clips are written.
#include <functional>
#include <string>
#include <vector>

#include "frontends/tools/lint/LintChecks.h"
#include "platform/animation/Animator.h"

namespace mw::tools {

struct AnimatedObject {
    const Template* owner = nullptr;
    std::string path;  // of the object inside its template ("level_01/Cast/Hero")
    GameObject* object = nullptr;
    const AnimatorController* controller = nullptr;

    std::string Name() const { return "object '" + path + "' of " + (owner ? owner->file : std::string("?")); }
};

// Calls `visit` for every animated object of every template and the scene;
// the objects live only during the call.
void ForEachAnimatedObject(const Content& content, const std::function<void(const AnimatedObject&)>& visit);

// The node at a JSON path of a parsed file, or null.
const Value* NodeAt(const LintInput& in, const std::string& file, const std::string& where);

}  // namespace mw::tools
