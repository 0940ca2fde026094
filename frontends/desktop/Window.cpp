/*
 * Runs the game in a desktop window: each frame turns SDL events into game input, steps the game,
 * tops up the sound, then draws and presents. StartVideo comes first and StopVideo last, with
 * PlayInWindow between them. GameWindow keeps the game's Screen in the shape of the window, and
 * both drawing and pointer positions go through the same viewport, so a touch lands on what is
 * seen there. It also remembers which buttons, fingers and keys it has reported as down, so that
 * the game gets a release only for a press it was told of.
 */
#include "frontends/desktop/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontends/desktop/SdlAudio.h"
#include "platform/camera/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyNames.h"
#include "platform/render/RenderSystem.h"

namespace mw::desktop {
namespace {

constexpr float kFirstFrame = 1.0f / 60.0f;  // no time has passed before the first frame

// SDL's key → our key name; "" for keys the game has no name for.
std::string KeyNameOf(SDL_Keycode k) {
    // SDL numbers the letters, the digits and F1 to F12 in unbroken runs, so an offset from the
    // first key gives the name. The keypad's 0 comes after its 9, not before its 1, which is why
    // it has a line of its own.
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(1 + (k - SDLK_F1));
    // The keypad's digits choose options and enter door codes like the top row.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (k - SDLK_KP_1)));
    if (k == SDLK_KP_0) return "0";
    switch (k) {
        case SDLK_SPACE: return "space";
        case SDLK_ESCAPE: return "escape";
        case SDLK_RETURN: case SDLK_KP_ENTER: return "return";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_LSHIFT: case SDLK_RSHIFT: return "shift";
        case SDLK_DELETE: return "delete";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        default: return "";
    }
}

// The result indexes `buttons_`; -1 marks an extra button, which the callers must drop before
// indexing.
int ButtonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Seconds from an arbitrary start, so only the difference between two calls means anything.
double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// Each failure returns with `self` half built, and the destructor then releases what exists so
// far. That is why it checks the renderer and the window for null.
Result<std::unique_ptr<GameWindow>> GameWindow::Open(GameHost& host, const WindowOptions& options) {
    auto self = std::unique_ptr<GameWindow>(new GameWindow(host));
    self->live_ = options.live;
    self->sound_ = options.sound;
    // Rendering the sounds takes a while, so it happens before a window is on show.
    if (self->sound_) self->sound_->Prepare(self->host().content());
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    Screen::SetSafeInsets({});  // a desktop window has no notch
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        // Nine tenths of the usable height, between 320 and 960: a display with 800 usable rows
        // gives 720, and the 1080 × 1920 reference shape then makes the width 405. If the display
        // cannot be asked, 960 is used.
        h = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? std::min(960, usable.h * 9 / 10) : 960;
        h = std::max(h, 320);
        w = h * Screen::kReferenceWidth / Screen::kReferenceHeight;
    }
    self->window_ = SDL_CreateWindow("Meanwhile", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!self->window_) return Fail(std::string("cannot open a window: ") + SDL_GetError());
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    self->renderer_ = SDL_CreateRenderer(self->window_, -1, flags);
    // Without a usable accelerated renderer the window falls back to software drawing, which does
    // not ask for vsync; Run paces the frames then.
    if (!self->renderer_) self->renderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!self->renderer_) return Fail(std::string("cannot draw in the window: ") + SDL_GetError());
    auto painter = Painter::Create(self->renderer_, options.painter);
    if (!painter) return painter.error();
    self->painter_ = std::move(*painter);
    SDL_RendererInfo info;
    // Repainting only the changes needs the last picture to be still in the target after
    // presenting. SDL promises that for no renderer in general, but the software one keeps drawing
    // into the same window pixels.
    self->repaintChanges_ =
        SDL_GetRendererInfo(self->renderer_, &info) == 0 && std::string_view(info.name) == "software";
    self->FitScreen();
    return self;
}

// The order matters: painter, then renderer, then window, each being made from the next.
GameWindow::~GameWindow() {
    // The window's shape goes with it: what runs next starts on the reference screen.
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    painter_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

// Size in real pixels, which on a high-density display is larger than the window's size in points.
// The size in points is only the fallback.
void GameWindow::DrawableSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
}

// Must run before viewport() is used in a frame, since that reads the Screen's size. The Screen is
// set only when the size differs, so an unchanged window causes no resize.
void GameWindow::FitScreen() {
    int w = 0, h = 0;
    DrawableSize(w, h);
    const Screen::Size s = Screen::SizeFor(w, h);
    if (s.width != Screen::width() || s.height != Screen::height()) Screen::SetSize(s.width, s.height);
}

// The largest rectangle of the Screen's shape that fits the drawable area, centred. If the Screen
// were 1080 × 1920 in a 1920 × 1080 window, the scale would be 0.5625 and the picture 608 × 1080,
// starting at x = 656. The sides are at least 1, so ToScreen can divide by them.
SDL_Rect GameWindow::viewport() const {
    int w = 0, h = 0;
    DrawableSize(w, h);
    const double scale = std::min(static_cast<double>(w) / Screen::width(), static_cast<double>(h) / Screen::height());
    int vw = std::max(1, static_cast<int>(std::lround(Screen::width() * scale)));
    int vh = std::max(1, static_cast<int>(std::lround(Screen::height() * scale)));
    // The screen has the window's shape up to a pixel of rounding: fill it, no stray bar.
    if (std::abs(w - vw) <= 2 && std::abs(h - vh) <= 2) vw = w, vh = h;
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

// Turns a window position into Screen units with y up. The result says whether the point is on the
// picture; when it is not, `out` still gets the nearest point on the edge, which drags and
// releases use. Only a window without a size leaves `out` untouched.
bool GameWindow::ToScreen(float x, float y, Vec2& out) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    DrawableSize(dw, dh);
    if (ww <= 0 || wh <= 0) return false;
    // Events speak window points; a high-density display has more pixels.
    const SDL_Rect vp = viewport();
    // For a 540 × 960 point window with 1080 × 1920 pixels and a Screen of that size, the event
    // (270, 240) becomes pixel (540, 480), then u = 0.5 and v = 0.25, and so Screen (540, 1440).
    const float px = x * static_cast<float>(dw) / static_cast<float>(ww);
    const float py = y * static_cast<float>(dh) / static_cast<float>(wh);
    const float u = (px - static_cast<float>(vp.x)) / static_cast<float>(vp.w);
    const float v = (py - static_cast<float>(vp.y)) / static_cast<float>(vp.h);
    const bool inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
    out = {Clamp01(u) * static_cast<float>(Screen::width()), (1 - Clamp01(v)) * static_cast<float>(Screen::height())};
    return inside;
}

// Sends a release for each button and key and a cancel for each finger still down, then forgets
// them. Their real releases may arrive later; Handle finds nothing held and ignores them. Buttons
// are released at the last known mouse position, since no event supplies one.
void GameWindow::ReleaseAll() {
    InputQueue& q = host().input();
    const Vec2 at = host().engine().Get<InputSystem>()->mousePosition();
    for (int b = 0; b < 3; ++b)
        if (buttons_[b]) q.MouseUp(b, at);
    std::fill(std::begin(buttons_), std::end(buttons_), false);
    for (const auto& [sdl, id] : fingers_) q.TouchCancel(id);
    fingers_.clear();
    for (const auto& [index, held] : keys_)
        if (held) q.KeyUp(KeyName(index));
    keys_.clear();
}

// Presses are passed on only when not already held, and releases only when held. A press that was
// ignored, on a bar for example, therefore has its release ignored as well.
void GameWindow::Handle(const SDL_Event& e) {
    InputQueue& q = host().input();
    Vec2 p;
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            // Whatever is held when the window loses the keyboard would never be let go.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                repaintAll_ = true;
            // Sound pauses while the window is out of sight and resumes on whichever event brings
            // it back. Losing the focus alone does not pause it.
            if (sound_ && (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN))
                sound_->audio().SetPaused(true);
            if (sound_ && (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_MAXIMIZED))
                sound_->audio().SetPaused(false);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The old textures are no use after a reset, so they go before the next frame draws;
            // the full repaint then makes them anew.
            painter_->DropTextures();
            repaintAll_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const int b = ButtonOf(e.button.button);
            // Mouse events that SDL makes from touches are skipped, because the finger events
            // below already report the same touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || b < 0 || buttons_[b]) break;
            if (!ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), p)) break;  // on a bar
            buttons_[b] = true;
            q.MouseDown(b, p);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const int b = ButtonOf(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || b < 0 || !buttons_[b]) break;
            // The answer is ignored on purpose: a button let go over a bar or outside the window
            // must still be released, at the nearest edge.
            ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), p);
            buttons_[b] = false;
            q.MouseUp(b, p);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const bool inside = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), p);
            // A held button keeps the pointer moving along the edge when a drag leaves the
            // picture; without one, positions off the picture are not reported.
            if (inside || buttons_[0] || buttons_[1] || buttons_[2]) q.MouseMove(p);
            break;
        }
        case SDL_FINGERDOWN: {
            // SDL gives finger positions as fractions of the window, so they are multiplied up to
            // the points ToScreen expects.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            if (fingers_.count(e.tfinger.fingerId)) break;
            if (!ToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), p)) break;
            // With fingers 0 and 1 down, lifting 0 makes the next finger 0 again.
            int id = 0;  // the lowest free number, as phones count fingers
            while (id < InputSystem::kMaxTouches &&
                   std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; }))
                ++id;
            // All numbers are taken: this finger is not recorded, so its later moves and its
            // release find no entry and are dropped too.
            if (id == InputSystem::kMaxTouches) break;
            fingers_[e.tfinger.fingerId] = id;
            q.TouchDown(id, p);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            ToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), p);
            if (e.type == SDL_FINGERMOTION) {
                q.TouchMove(it->second, p);
            } else {
                q.TouchUp(it->second, p);
                fingers_.erase(it);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system's auto-repeat is dropped, so holding a key counts as one press.
            if (e.key.repeat) break;
            const std::string name = KeyNameOf(e.key.keysym.sym);
            const int index = name.empty() ? -1 : KeyIndex(name);
            if (index < 0) break;
            if (e.type == SDL_KEYDOWN) {
                // Two keys can share a name, such as the left and right shift. The second press is
                // ignored while the first is held, and the first release of either one lets the
                // name go.
                if (keys_[index]) break;
                keys_[index] = true;
                q.KeyDown(name);
            } else if (keys_[index]) {
                keys_[index] = false;
                q.KeyUp(name);
            }
            break;
        }
        default: break;
    }
}

// One full pass, in a fixed order: input before the step so the game sees it at once, drawing
// after the step so the new state shows. False ends the loop: the window was closed or the live
// host is gone. A `capture` surface must be at least as large as the renderer's output, since the
// whole target is copied into it.
bool GameWindow::Frame(float seconds, SDL_Surface* capture) {
    if (closed_) return false;
    const double start = Now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    if (closed_) return false;
    FitScreen();  // the window may have been resized
    if (live_) {
        // Step does not tell whether it reloaded, so the counter is compared before and after.
        const uint64_t reloads = live_->reloads();
        live_->Step(seconds);
        if (!live_->host()) return false;  // a replay that could not start, said on stderr
        if (live_->reloads() != reloads) {
            repaintAll_ = true;  // the old content's sprites are gone
            if (sound_) sound_->ContentReloaded(live_->host()->content());
        }
    } else {
        host_.Step(seconds);
    }
    // Comes after the step, so the mix follows the game's new state.
    if (sound_) sound_->Pump(seconds);

    const SDL_Rect vp = viewport();
    const RenderSystem* render = host().engine().Get<RenderSystem>();
    bool changed = true;
    // A partial repaint needs a renderer that keeps its pixels, no pending full repaint and the
    // same viewport as the last painted one. Otherwise the picture in the target cannot be built
    // upon.
    if (repaintChanges_ && !repaintAll_ && render && SDL_RectEquals(&vp, &painted_)) {
        changed = painter_->DrawChanges(render->drawList(), vp);
    } else {
        // Clearing the whole target to black also paints the bars around the viewport, which the
        // painter does not touch.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (render) painter_->Draw(render->drawList(), vp);
        // With no render system nothing but black was drawn, so the request for a full repaint
        // stays until a list has really been painted.
        repaintAll_ = !render;
        painted_ = vp;
    }
    // Read before presenting, because the target's content is not dependable afterwards.
    if (capture)
        SDL_RenderReadPixels(renderer_, nullptr, capture->format->format, capture->pixels, capture->pitch);
    const double drawn = Now();
    // When nothing differs, the window already shows this picture and presenting is skipped.
    if (changed) SDL_RenderPresent(renderer_);
    const double shown = Now();

    if (stats_.frames == 0) firstFrame_ = start;
    ++stats_.frames;
    // Work covers events, step, sound, drawing and any capture; the wait for the display is
    // counted under present. The total in `seconds` runs from the start of the first frame, so it
    // includes the pauses between frames.
    stats_.lastWork = drawn - start;
    stats_.lastPresent = shown - drawn;
    stats_.workSeconds += stats_.lastWork;
    stats_.seconds = shown - firstFrame_;
    return true;
}

void GameWindow::Run() {
    // Presenting waits for the display where vsync works; where it does not
    // (or is only claimed), hold each frame to the display's refresh period
    // rather than spin.
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
    // Odd refresh rates are held between 30 and 360, so a display reporting 24 Hz is paced as 30.
    const double period = 1.0 / std::clamp(hz, 30, 360);
    double last = Now();
    float dt = kFirstFrame;
    while (Frame(dt)) {
        const double spent = Now() - last;
        // At 60 Hz the period is 16.7 ms: a frame that took 5 ms sleeps for 11 ms, while one of
        // 15.5 ms is past nine tenths and goes straight on. This leaves a frame that vsync has
        // already held back without a second wait.
        if (spent < period * 0.9) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
        const double now = Now();
        // Measured from one frame's start to the next, sleep included, so game time keeps up with
        // real time even when the delay overshoots.
        dt = static_cast<float>(now - last);  // the engine caps a long stall
        last = now;
    }
}

// The hints are set before video starts so that they are in place when SDL sets up its drivers. On
// success the caller owes one StopVideo; on failure nothing is left running.
Status StartVideo() {
    // A finger is a touch and the mouse is the mouse: no made-up events either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The software renderer draws into the window's own pixels; by default
    // SDL may show those through an OpenGL texture, which with a software GL
    // (no GPU: the case that falls back to this renderer) costs more than
    // the drawing. The system's own picture copy instead (decided when video
    // starts); SDL's setting in the environment wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(std::string("cannot open a window: ") + SDL_GetError());
    // Without a display SDL may fall back to drivers that show nothing; only
    // someone who asked for one by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A hidden driver passes only if the environment names exactly that one; with "dummy" asked
    // for, ending up on "offscreen" is still an error.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Fail("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                    "`meanwhile snapshot` draws frames without one");
    }
    return Ok();
}

void StopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

// StartVideo must have succeeded before this. The window is destroyed on return, so StopVideo can
// follow. The result is an exit code: 1 when the window could not be opened, else 0.
int PlayInWindow(GameHost& host, const WindowOptions& options) {
    auto window = GameWindow::Open(host, options);
    if (!window) {
        std::fprintf(stderr, "meanwhile: %s\n", window.error().ToString().c_str());
        return 1;
    }
    (*window)->Run();
    const FrameStats& s = (*window)->stats();
    // The frame count is checked because the averages divide by it: 600 frames in 10 s print as
    // 16.67 ms a frame.
    if (std::getenv("MEANWHILE_FRAME_STATS") && s.frames > 0)
        std::fprintf(stderr, "meanwhile: %llu frames, %.2f ms a frame, %.2f ms of work a frame\n",
                     static_cast<unsigned long long>(s.frames), 1000.0 * s.seconds / static_cast<double>(s.frames),
                     1000.0 * s.workSeconds / static_cast<double>(s.frames));
    return 0;
}

}  // namespace mw::desktop
