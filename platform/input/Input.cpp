/*
 * Answers game code's questions about touches, mouse and keys from the current InputSystem. Each
 * call fetches that system anew and, when there is none, answers as if nothing were touched,
 * pressed or held. Key reads first turn the name into an index through KnownKey.
 */
#include "platform/input/Input.h"

#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"

namespace mw {
namespace {

// Warns once per name, so a misspelt key read every frame logs one line.
int KnownKey(std::string_view name) {
    int k = KeyIndex(name);
    if (k >= 0) return k;
    static std::vector<std::string> warned;
    for (const std::string& w : warned)
        if (w == name) return -1;
    // Names past the first 64 are not remembered, which bounds the list.
    if (warned.size() < 64) warned.emplace_back(name);
    Log::Warning("Input: there is no key named '" + std::string(name) + "'");
    return -1;
}

}  // namespace

int Input::touchCount() {
    InputSystem* in = InputSystem::Current();
    return in ? static_cast<int>(in->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* in = InputSystem::Current();
    // Tested against the same list touchCount counts, so a loop from 0 to touchCount() - 1 within
    // one frame stays in range.
    if (!in || index < 0 || index >= static_cast<int>(in->touches().size())) return {};
    return in->touches()[index];
}

bool Input::GetMouseButtonDown(int button) {
    InputSystem* in = InputSystem::Current();
    return in && in->mouseButton(button).down;
}

bool Input::GetMouseButton(int button) {
    InputSystem* in = InputSystem::Current();
    return in && in->mouseButton(button).held;
}

bool Input::GetMouseButtonUp(int button) {
    InputSystem* in = InputSystem::Current();
    return in && in->mouseButton(button).up;
}

Vec3 Input::mousePosition() {
    InputSystem* in = InputSystem::Current();
    Vec2 p = in ? in->mousePosition() : Vec2{};
    return {p.x, p.y, 0};
}

bool Input::GetKeyDown(std::string_view key) {
    InputSystem* in = InputSystem::Current();
    // Without an InputSystem the && stops before KnownKey, so a wrong name is not warned about
    // then. With one, the -1 goes on to key().
    return in && in->key(KnownKey(key)).down;
}

bool Input::GetKey(std::string_view key) {
    InputSystem* in = InputSystem::Current();
    return in && in->key(KnownKey(key)).held;
}

bool Input::GetKeyUp(std::string_view key) {
    InputSystem* in = InputSystem::Current();
    return in && in->key(KnownKey(key)).up;
}

}  // namespace mw
