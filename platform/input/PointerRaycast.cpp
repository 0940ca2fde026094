/*
 * Holds the registered raycasters and picks the single best hit among them for a screen point. The
 * list stores plain pointers and owns nothing, so a raycaster has to be removed before it is
 * destroyed.
 */
#include "platform/input/PointerRaycast.h"

#include <algorithm>
#include <vector>

namespace mw {
namespace {
std::vector<PointerRaycaster*>& Raycasters() {
    static std::vector<PointerRaycaster*> list;
    return list;
}
}  // namespace

void AddPointerRaycaster(PointerRaycaster* r) {
    auto& l = Raycasters();
    if (std::find(l.begin(), l.end(), r) == l.end()) l.push_back(r);
}

void RemovePointerRaycaster(PointerRaycaster* r) {
    auto& l = Raycasters();
    l.erase(std::remove(l.begin(), l.end(), r), l.end());
}

bool RaycastAll(Vec2 screen, PointerHit& best) {
    bool found = false;
    std::vector<PointerRaycaster*> list = Raycasters();  // a raycaster may remove itself
    for (PointerRaycaster* r : list) {
        PointerHit h;
        if (!r->Raycast(screen, h) || !h.object) continue;
        // Layer outranks order: layer 1, order 0 beats layer 0, order 9. On a full tie the
        // raycaster registered first wins.
        if (!found || h.layer > best.layer || (h.layer == best.layer && h.order > best.order)) {
            best = h;
            found = true;
        }
    }
    return found;
}

}  // namespace mw
