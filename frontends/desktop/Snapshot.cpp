/*
 * Plays the game headless to a time or a named moment, then turns the draw list of that frame into
 * a picture. TakeSnapshot runs the script and picks the list, RenderDrawList paints it three times
 * too large with the software renderer, and Downsample averages it to the final size. SavePng is
 * separate and takes the finished surface. Failures come back as results with a message, and each
 * SDL object has to outlive what draws with it or into it.
 */
#include "frontends/desktop/Snapshot.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontends/host/HeadlessRun.h"
#include "frontends/host/OutputFile.h"
#include "platform/camera/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/MemoryEventLog.h"

namespace mw::desktop {

namespace {

// SDL's software renderer puts triangle corners on whole pixels, which
// leaves edges jagged and thin lines uneven: draw larger, then average.
constexpr int kSupersample = 3;

// Each output pixel is the mean of a factor × factor block of `big`, whose sides are multiples of
// the factor here. Pixels are read as 32-bit words, so `big` must have the same 32-bit format as
// the output. A null result means the surface could not be made; the caller reports it.
Surface Downsample(SDL_Surface* big, int factor) {
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, big->w / factor, big->h / factor, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return out;
    const Uint32 n = static_cast<Uint32>(factor * factor);
    for (int y = 0; y < out->h; ++y) {
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            Uint32 sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < factor; ++j) {
                // The pitch counts bytes and may include padding, so the row is found on a byte
                // pointer before the cast to pixels.
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(big->pixels) +
                                                                  (y * factor + j) * big->pitch);
                for (int i = 0; i < factor; ++i) {
                    Uint32 p = row[x * factor + i];
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
                }
            }
            Uint32 p = 0;
            // Adding n / 2 rounds to the nearest value instead of down: with factor 3, a channel
            // sum of 1148 gives (1148 + 4) / 9 = 128, where plain division would give 127.
            for (int c = 0; c < 4; ++c) p |= ((sum[c] + n / 2) / n) << (8 * c);
            dst[x] = p;
        }
    }
    return out;
}

}  // namespace

// A 1080 × 1920 list at scale 0.5 is painted at 1620 × 2880 and averaged down to 540 × 960. A tiny
// or zero scale still gives one pixel each way.
Result<Surface> RenderDrawList(const DrawList& list, float scale, const PainterOptions& painterOptions) {
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(list.screenWidth) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(list.screenHeight) * scale)));
    Surface big(SDL_CreateRGBSurfaceWithFormat(0, w * kSupersample, h * kSupersample, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!big) return Fail(std::string("cannot make a picture of that size: ") + SDL_GetError());
    // The renderer draws straight into the pixels of `big`, so it is destroyed before they are
    // read, and `big` must outlive it.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(big.get());
    if (!renderer) return Fail(std::string("cannot start the software renderer: ") + SDL_GetError());
    {
        // The inner block ends the painter's life before the renderer is destroyed, because its
        // textures belong to that renderer.
        auto painter = Painter::Create(renderer, painterOptions);
        if (!painter) {
            SDL_DestroyRenderer(renderer);
            return painter.error();
        }
        (*painter)->Draw(list, SDL_Rect{0, 0, big->w, big->h});
        // SDL may hold draw calls back in a batch; this puts them into `big` while the painter's
        // textures still exist.
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    Surface out = Downsample(big.get(), kSupersample);
    if (!out) return Fail(std::string("cannot make a picture of that size: ") + SDL_GetError());
    return out;
}

namespace {

// How long a run goes on after its script looking for a named moment.
constexpr float kMomentRunOn = 120;

}  // namespace

// Needs no window or display. With a moment, the run stops as soon as the watch sees it; otherwise
// it runs to `at`.
Result<Surface> TakeSnapshot(const SnapshotRequest& request) {
    GameOptions game = request.game;
    // The reference phone unless another screen is asked for, whatever ran before in this process.
    if (game.screenWidth <= 0 || game.screenHeight <= 0)
        game.screenWidth = Screen::kReferenceWidth, game.screenHeight = Screen::kReferenceHeight;
    // A picture adds nothing to the player's events file (the host unsets it when it goes).
    MemoryEventLog events;
    // `events` is declared before the host so that it is destroyed after it: the log stays valid
    // for the host's whole life.
    if (game.eventsPath.empty()) EventLog::Set(&events);
    auto host = GameHost::Start(game);
    if (!host) return host.error();
    HeadlessRunOptions run;
    run.steps = request.steps;
    std::optional<MomentWatch> watch;
    if (request.moment) {
        // The watch is made before the run starts, so a moment that comes while the script is
        // still playing is caught too.
        watch.emplace(**host, *request.moment);
        run.until = [&] { return watch->Reached(); };
    } else {
        run.seconds = request.at;
    }
    if (RunHeadless(**host, run) != 0)
        return Fail("the script stopped at a step it could not carry out (the line above says which)", "",
                    request.scriptFile);
    if (watch && !watch->Reached()) {
        // Past the script, the story plays on by itself for a while (a timeline that needs no tap).
        HeadlessRunOptions more;
        // The limit is a point on the game's clock, not a length: a script that ended at 30 s may
        // run on to 150 s. The steps are left out, so they are not played twice, and the same
        // `until` ends the run early.
        more.seconds = static_cast<float>((*host)->engine().clock().unscaledTime) + kMomentRunOn;
        more.until = run.until;
        RunHeadless(**host, more);
        if (!watch->Reached()) {
            char when[64];
            std::snprintf(when, sizeof when, "%.1f", (*host)->engine().clock().unscaledTime);
            return Fail("the moment '" + request.moment->written + "' never came: the run played the script and " +
                            std::to_string(static_cast<int>(kMomentRunOn)) + " s after it, to " + when + " s",
                        "", request.scriptFile);
        }
    }
    DrawList list;
    const RenderSystem* render = (*host)->engine().Get<RenderSystem>();
    // The list the render system keeps is used only once a frame has run; at frame 0 it is
    // collected from the scene instead.
    if (render && (*host)->engine().clock().frame > 0) list = render->drawList();
    else CollectDrawList((*host)->engine().scene(), list);  // no frame has run: the scene as it starts
    PainterOptions painter;
    painter.contentDir = request.game.contentDir;
    painter.fontPath = request.fontPath;
    return RenderDrawList(list, request.scale, painter);
}

// The picture gets its final name only through Commit, which is reached after the whole PNG has
// been written. Each earlier return leaves without committing.
Status SavePng(SDL_Surface* surface, const std::string& path) {
    auto out = OutputFile::Open(path, "the picture");
    if (!out) return out.error();
    // SDL_FALSE leaves the file handle with `out`, which still needs it for Commit. The 1 passed
    // to the PNG writer below makes it free `rw`, also when saving fails.
    SDL_RWops* rw = SDL_RWFromFP((*out)->file(), SDL_FALSE);
    if (!rw) return Fail(std::string("cannot write the picture: ") + SDL_GetError(), "", path);
    const bool saved = IMG_SavePNG_RW(surface, rw, 1) == 0;
    if (!saved) return Fail(std::string("cannot write the picture: ") + IMG_GetError(), "", path);
    return (*out)->Commit();
}

}  // namespace mw::desktop
