/*
 * Runs the game in a real SDL window on a private X server and checks both directions: events
 * pushed into SDL's queue must reach the game's input, and what the game draws must reach the
 * window's pixels. SetUp starts the server, points DISPLAY at it and only then starts video. A
 * test then calls Open for a host and its window, RunTo to advance game time, and Frame to handle
 * what it pushed. TearDown undoes this in reverse, because each part relies on the one before it.
 * Without an X server the tests are skipped.
 */
#include <gtest/gtest.h>
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "frontends/desktop/SdlAudio.h"
#include "frontends/desktop/Snapshot.h"
#include "frontends/desktop/Window.h"
#include "platform/camera/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyNames.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/TempStore.h"
#include "ui/DialogueBoxUI.h"

// Handed to the server process as its environment. It must be declared outside the namespaces, or
// it would name a different variable from the C library's.
extern char** environ;

namespace mw::desktop {
namespace {

// An X server of the test's own on a display it picks itself, so parallel
// runs never meet.
class Xvfb {
public:
    // Empty, with the reason, when no X server can run here.
    static std::unique_ptr<Xvfb> Start(std::string& whyNot) {
        // The server writes its display number into fds[1] and this process reads it from fds[0].
        int fds[2];
        if (pipe(fds) != 0) {
            whyNot = "no pipe";
            return nullptr;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server needs only the writing end. It inherits that one under the same number, which
        // is why the number can be passed as an argument.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string fd = std::to_string(fds[1]);
        // With -displayfd the server looks for a free display itself and reports it. With -noreset
        // it does not start over when its last client leaves.
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
                              "-noreset", nullptr};
        pid_t pid = 0;
        // The result is the error number itself, not -1 with errno.
        int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // This copy of the writing end must go before the reading starts. While it is open, a
        // server that dies would not end the pipe, and the loop below would sit out its whole
        // timeout.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            whyNot = "Xvfb is not installed (scripts/test.sh installs the xvfb package)";
            return nullptr;
        }
        // From here the object owns the process, so the early return below also stops and reaps
        // it.
        auto x = std::unique_ptr<Xvfb>(new Xvfb(pid));
        // The server writes its display number once it accepts clients.
        std::string number;
        // The wait is up to 20 seconds for each byte. Reading stops at the line end, at a closed
        // pipe or at the timeout.
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            whyNot = "Xvfb did not start";
            return nullptr;
        }
        // A reported "99" becomes ":99", the form DISPLAY takes.
        x->display_ = ":" + number;
        return x;
    }
    ~Xvfb() {
        kill(pid_, SIGTERM);
        // Waits until the server is really gone and leaves no zombie behind.
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    explicit Xvfb(pid_t pid) : pid_(pid) {}
    pid_t pid_;
    std::string display_;
};

// Expects a 32-bit surface and a point inside it; neither is checked.
SDL_Color At(SDL_Surface* s, int x, int y) {
    Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Finds the first item with exactly this text. The result points into the list, so look it up
// again after a frame instead of keeping it.
const DrawItem* FindText(const DrawList& list, const std::string& text) {
    for (const DrawLayer& l : list.layers)
        for (const DrawItem& it : l.items)
            if (it.kind == DrawKind::Text && it.text == text) return &it;
    return nullptr;
}

// SDL copies the event, so the caller may change the same one and push it again. The result is 1
// only when it was queued: 0 means a filter dropped it.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// For button events only. The position is in window coordinates, bars included, not in the game's.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Run with the renderer SDL picks (OpenGL where there is one) and with its
// software renderer, which a machine without GL falls back to.
class WindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        DialogueBoxUI::isTyping = false;
        std::string whyNot;
        x_ = Xvfb::Start(whyNot);
        // The skip leaves SetUp here with no video started, yet TearDown still runs.
        if (!x_) GTEST_SKIP() << whyNot;
        ::setenv("DISPLAY", x_->display().c_str(), 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam());
        // A Status that holds something is an error, hence the check for false.
        Status started = StartVideo();
        ASSERT_FALSE(started) << started->ToString();
        video_ = true;
    }
    void TearDown() override {
        // The window was opened on the host, so it goes first. The server goes last, after SDL has
        // closed its connection to it.
        window.reset();
        host.reset();
        if (video_) StopVideo();
        x_.reset();
    }
    // May stop halfway on a failed check, which ends only this helper and not the test that called
    // it.
    void Open(int w, int h, SdlAudio* sound = nullptr) {
        // The fixture lets go of the store file, as the host opens the same path for itself.
        temp.Close();
        GameOptions game;
        game.contentDir = std::string(MW_SOURCE_DIR) + "/content";
        game.storePath = temp.path();
        auto started = GameHost::Start(game);
        ASSERT_TRUE(started.ok()) << started.error().ToString();
        host = std::move(*started);
        WindowOptions options;
        options.painter.contentDir = game.contentDir;
        options.width = w;
        options.height = h;
        // Time advances by the step given to Frame, so there is no need to wait for a display.
        options.vsync = false;
        options.sound = sound;
        auto opened = GameWindow::Open(*host, options);
        ASSERT_TRUE(opened.ok()) << opened.error().ToString();
        window = std::move(*opened);
        SDL_ShowWindow(window->window());
    }
    // The small margin absorbs rounding in the summed steps. 1.05 seconds is 63 steps of a
    // sixtieth, and a sum a hair below it would otherwise run a 64th.
    void RunTo(float seconds, SDL_Surface* capture = nullptr) {
        while (host->engine().clock().time + 1e-6 < seconds) ASSERT_TRUE(window->Frame(1.0f / 60.0f, capture));
    }
    const DrawList& list() { return host->engine().Get<RenderSystem>()->drawList(); }

    test::TempStore temp;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<GameWindow> window;

private:
    std::unique_ptr<Xvfb> x_;
    // True once StartVideo has succeeded, so that StopVideo is called only then.
    bool video_ = false;
};

TEST_P(WindowTest, AClickInTheWindowReachesTheGameAndTheWindowShowsTheFrame) {
    Open(600, 960);  // wider than the portrait screen: bars left and right
    int dw = 0, dh = 0;
    window->DrawableSize(dw, dh);
    ASSERT_EQ(dw, 600);
    // The 1080 by 1920 screen fitted to a height of 960 is 540 wide, which leaves (600 - 540) / 2
    // = 30 for each bar.
    SDL_Rect vp = window->viewport();
    EXPECT_EQ(vp.x, 30);
    EXPECT_EQ(vp.w, 540);
    EXPECT_EQ(vp.h, 960);

    const std::string line = "Day three without pizza.";
    RunTo(1.05f);
    const DrawItem* text = FindText(list(), line);
    ASSERT_NE(text, nullptr);
    ASSERT_LT(text->visibleLength, text->length) << "still typing";

    // A click in the middle of the game's area: the typing completes at once.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 300, 480));
    Push(Mouse(SDL_MOUSEBUTTONUP, 300, 480));
    Surface shown(SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(window->Frame(1.0f / 60.0f));
    // Taking off the bar and scaling up by two: (300 - 30) * 2 = 540 and 480 * 2 = 960.
    Vec2 mouse = host->engine().Get<InputSystem>()->mousePosition();
    EXPECT_NEAR(mouse.x, 540, 2);  // window point (300, 480) is the screen's centre
    EXPECT_NEAR(mouse.y, 960, 2);
    ASSERT_TRUE(window->Frame(1.0f / 60.0f));
    // This frame's list is also what the snapshot below draws, so no other frame may run between
    // the two.
    ASSERT_TRUE(window->Frame(1.0f / 60.0f, shown.get()));
    text = FindText(list(), line);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->visibleLength, text->length);

    // What the window shows is the frame's list, drawn: the same picture as
    // a snapshot of that list, but for edge smoothing.
    PainterOptions painter;
    painter.contentDir = std::string(MW_SOURCE_DIR) + "/content";
    // Half scale gives 540 by 960, the viewport's own size, so the pixels can be compared one to
    // one.
    auto expected = RenderDrawList(list(), 0.5f, painter);
    ASSERT_TRUE(expected.ok());
    int off = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            SDL_Color a = At(shown.get(), x + 30, y), b = At(expected->get(), x, y);
            if (std::abs(a.r - b.r) > 40 || std::abs(a.g - b.g) > 40 || std::abs(a.b - b.b) > 40) ++off;
        }
    // At most two percent, 10368 pixels, may be off by more than 40 in some channel.
    EXPECT_LT(off, 540 * 960 / 50) << "pixels unlike the snapshot";
    for (int y : {0, 480, 959}) {
        SDL_Color bar = At(shown.get(), 10, y);
        EXPECT_EQ(bar.r + bar.g + bar.b, 0) << "the bars are black";
    }
    // A press on a bar is no press in the game.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 480));
    ASSERT_TRUE(window->Frame(1.0f / 60.0f));
    EXPECT_FALSE(host->engine().Get<InputSystem>()->mouseButton(0).held);
    Push(Mouse(SDL_MOUSEBUTTONUP, 10, 480));

    // Closing the window ends the loop; what the game saved is in the file.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window->Frame(1.0f / 60.0f));
    // Asked again after the quit, the window still answers false.
    EXPECT_FALSE(window->Frame(1.0f / 60.0f));
    // The host must be gone before the file is opened again, so that everything it saved is read
    // back.
    window.reset();
    host.reset();
    temp.Reopen();
    // The fallback of -1 tells a level never saved from level 0.
    EXPECT_EQ(temp.store().GetInt("CurrentLevel", -1), 0);
}

TEST_P(WindowTest, FingersAndKeysReachTheInputQueueByTheirNames) {
    Open(540, 1200);  // a long phone's shape: the screen takes it whole, no bars
    SDL_Rect vp = window->viewport();
    EXPECT_EQ(vp.y, 0);
    // The width stays 1080 and the height follows the window: 1080 * 1200 / 540 = 2400.
    EXPECT_EQ(Screen::height(), 2400);
    RunTo(0.1f);
    InputSystem* input = host->engine().Get<InputSystem>();

    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 987654321;  // SDL's ids are large; the game counts from 0
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    Push(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    Push(e);
    ASSERT_TRUE(window->Frame(1.0f / 60.0f));
    ASSERT_EQ(input->touches().size(), 1u);
    EXPECT_EQ(input->touches()[0].fingerId, 0);
    // SDL gives finger positions as fractions of the window: 0.25 * 1080 = 270 and 0.5 * 2400 =
    // 1200.
    EXPECT_NEAR(input->touches()[0].position.x, 270, 2);
    EXPECT_NEAR(input->touches()[0].position.y, 1200, 2);
    EXPECT_TRUE(input->key(KeyIndex("space")).held);
    EXPECT_FALSE(input->mouseButton(0).held) << "a finger is no mouse";

    // Events share their memory in a union, so it is cleared before being filled as another kind.
    e = {};
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 987654321;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    Push(e);
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_SPACE;
    Push(e);
    ASSERT_TRUE(window->Frame(1.0f / 60.0f));
    ASSERT_TRUE(window->Frame(1.0f / 60.0f));
    EXPECT_TRUE(input->touches().empty());
    EXPECT_FALSE(input->key(KeyIndex("space")).held);
}

TEST_P(WindowTest, TheStoryPlaysItsSoundAndAMinimisedWindowIsSilentUntilRestored) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy driver needs no sound card. The variable is set only around the opening, so that
    // later tests do not inherit it.
    auto sound = SdlAudio::Open();
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(sound) << SDL_GetError();
    Open(540, 960, sound.get());
    RunTo(2.0f);
    EXPECT_NE(sound->audio().music(), nullptr) << "the first level has its music";
    EXPECT_GT(sound->queuedFrames(), 0);

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The event names the window it is meant for, as one from the window system would.
    e.window.windowID = SDL_GetWindowID(window->window());
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(e);
    ASSERT_TRUE(window->Frame(1.0f / 60.0f));
    EXPECT_TRUE(sound->audio().paused());
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(e);
    ASSERT_TRUE(window->Frame(1.0f / 60.0f));
    EXPECT_FALSE(sound->audio().paused());
    // The sound is a local and dies before TearDown runs, so the window that uses it must be
    // closed here.
    window.reset();
}

// A test's name cannot be empty, so the renderer left to SDL gets a word of its own.
INSTANTIATE_TEST_SUITE_P(Renderers, WindowTest, ::testing::Values("", "software"), [](const auto& info) {
    return std::string(*info.param ? info.param : "chosen");
});

}  // namespace
}  // namespace mw::desktop
