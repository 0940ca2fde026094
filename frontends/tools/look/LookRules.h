#pragma once
// The rules of what a player must be able to see in one frame: texts and
// balloons on the screen and inside the phone's safe area, no balloon, name
// tag or hint over the HUD, another text or a face, readable contrast, one
// hint at a time, nothing over a modal layer that should cover it, balloon
// tails that point at their speaker, and every text inside what it is
// written on.
#include <string>
#include <vector>

#include "frontends/tools/look/PixelProbe.h"
#include "frontends/tools/look/SceneParts.h"

namespace mw::look {

struct ScreenArea {
    float width = 1080, height = 1920;
    float top = 0, bottom = 0, left = 0, right = 0;  // safe-area insets, pixels
};

struct Problem {
    std::string kind;     // "off-screen", "safe-area", "overlap", "contrast", "two-hints", "stale-hint", "over-modal", "tail", "half-built", "text-fit"
    std::string message;
    Ref<GameObject> object;  // what to move or change
};

constexpr float kMinContrast = 4.5f;

// `inks` holds one entry per `parts.texts` (empty: texts by their boxes, no contrast).
std::vector<Problem> CheckFrame(const SceneParts& parts, const DrawList& list, const std::vector<TextInk>& inks,
                                const ScreenArea& screen);

}  // namespace mw::look
