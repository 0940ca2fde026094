#pragma once
// The game in a desktop window: the game screen takes the window's shape
// (Screen::SizeFor: taller than 9:16 shows more of the scene above and
// below; wider keeps the portrait screen between side bars), scaled to fit. Mouse, fingers
// and keys go into the game's input queue; closing the window ends the loop.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "frontends/desktop/Painter.h"
#include "frontends/host/GameHost.h"
#include "frontends/host/LivePreview.h"

namespace mw::desktop {

class SdlAudio;

struct WindowOptions {
    PainterOptions painter;
    int width = 0, height = 0;  // 0: fitted to the display
    bool vsync = true;
    LivePreview* live = nullptr;  // play --watch: frames step it, and its game changes on a reload
    SdlAudio* sound = nullptr;    // fed after each game step; paused while the window is hidden
};

struct FrameStats {
    uint64_t frames = 0;
    double seconds = 0;      // wall time from the first frame to the last
    double workSeconds = 0;  // events, game step and drawing, without waiting for the display
    double lastWork = 0;     // the same, of the latest frame
    double lastPresent = 0;  // showing the latest frame (a copy to the window with the software renderer)
};

class GameWindow {
public:
    // Needs StartVideo(). Fails with a reason when no window can open.
    static Result<std::unique_ptr<GameWindow>> Open(GameHost& host, const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // One frame: pending events into the input queue, a game step of
    // `seconds`, drawing; `capture` (when given, of the drawable's size)
    // receives the frame's pixels before it is shown. False once the window
    // has been closed: nothing is stepped or drawn then.
    bool Frame(float seconds, SDL_Surface* capture = nullptr);

    // Frames until the window closes, at the display's refresh, the game
    // advancing by the real time each one took.
    void Run();

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The game's area in drawable pixels.
    SDL_Rect viewport() const;
    void DrawableSize(int& w, int& h) const;
    const FrameStats& stats() const { return stats_; }

private:
    GameWindow(GameHost& host) : host_(host) {}
    void Handle(const SDL_Event& e);
    // Window point → game screen pixel; false when outside the game's area.
    bool ToScreen(float x, float y, Vec2& out) const;
    void ReleaseAll();
    // The game screen for the window's current drawable size.
    void FitScreen();

    GameHost& host_;
    LivePreview* live_ = nullptr;
    SdlAudio* sound_ = nullptr;
    GameHost& host() { return live_ && live_->host() ? *live_->host() : host_; }
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    bool closed_ = false;
    // The software renderer keeps its picture between frames: only what
    // changed is repainted, and an unchanged frame is not shown again.
    bool repaintChanges_ = false;
    bool repaintAll_ = true;
    SDL_Rect painted_{0, 0, 0, 0};  // the viewport of the last frame drawn
    bool buttons_[3] = {false, false, false};
    std::map<SDL_FingerID, int> fingers_;
    std::map<int, bool> keys_;  // key index → held
    FrameStats stats_;
    double firstFrame_ = 0;
};

// SDL's video, with the input settings the window relies on. Fails when
// there is no display to show a window on.
Status StartVideo();
void StopVideo();

// `meanwhile play` once video has started: the window until it is closed
// (MEANWHILE_FRAME_STATS set: frame times on leaving). Returns the exit status.
int PlayInWindow(GameHost& host, const WindowOptions& options);

}  // namespace mw::desktop
