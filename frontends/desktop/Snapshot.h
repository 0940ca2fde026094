#pragma once
// A frame of the game as a picture, with no display at all: the game plays
// headless to a moment, then the same painter as the window draws that
// frame's list with SDL's software renderer into a surface.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/desktop/Painter.h"
#include "frontends/host/GameHost.h"
#include "frontends/host/RunScript.h"
#include "frontends/tools/moments/NamedMoment.h"

namespace mw::desktop {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The list drawn at `scale` × its screen size (at least one pixel each way).
Result<Surface> RenderDrawList(const DrawList& list, float scale, const PainterOptions& painter);

struct SnapshotRequest {
    GameOptions game;
    std::vector<RunStep> steps;  // played first, then the game runs on to `at`
    std::string scriptFile;      // where the steps came from, for messages
    float at = 0;                // game seconds
    std::optional<NamedMoment> moment;  // instead of `at`: the moment the writer named
    float scale = 1;
    std::string fontPath;        // empty: the default font
};

// On the screen `request.game` names (screenWidth/Height, safe insets), else
// on the 1080 × 1920 reference screen without insets.
Result<Surface> TakeSnapshot(const SnapshotRequest& request);

// Writes a PNG beside `path` and then moves it there (OutputFile.h), so a
// failed write never leaves half a picture under the name.
Status SavePng(SDL_Surface* surface, const std::string& path);

}  // namespace mw::desktop
