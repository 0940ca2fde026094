// A session played in the real window, recorded, then replayed headless:
// the same game, frame for frame.
#include <gtest/gtest.h>
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "frontends/desktop/Window.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/Replay.h"
#include "platform/content/FileSource.h"
#include "tests/support/FreshServices.h"
#include "tests/support/TempStore.h"
#include "ui/DialogueBoxUI.h"

// POSIX leaves this declaration to the program. It is handed on so that the server inherits the
// test's environment.
extern char** environ;

namespace mw::desktop {
namespace {

// An X server of the test's own, on a display it picks itself.
class VirtualDisplay {
public:
    // Starts Xvfb with the write end of a pipe. The server picks a free display and writes its
    // number there once it is ready, so reading up to the newline also waits for the start. Any
    // failure gives null, on which the test is skipped.
    static std::unique_ptr<VirtualDisplay> Start() {
        int fds[2];
        if (pipe(fds) != 0) return nullptr;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
                              "-noreset", nullptr};
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end has to go, or a server that dies early would never
        // show up as end of file and the read would sit out its timeout.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            return nullptr;
        }
        // Owned from here on, so the early return below still stops and reaps the server.
        auto x = std::unique_ptr<VirtualDisplay>(new VirtualDisplay(pid));
        std::string number;
        // The 20 second limit applies to each byte, not to the whole number.
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return nullptr;
        x->display_ = ":" + number;
        return x;
    }
    ~VirtualDisplay() {
        // The wait after the signal reaps the child, so no zombie is left behind.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    explicit VirtualDisplay(pid_t pid) : pid_(pid) {}
    pid_t pid_;
    std::string display_;
};

using test::Traced;

// Queues press and release together, so both are waiting when the next frame reads its events. A
// failed assertion returns from this function only, though the test is still marked as failed.
void Click(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
}

TEST(DesktopRecordingTest, APlayedSessionReplaysHeadlessToTheSameTrace) {
    auto x = VirtualDisplay::Start();
    if (!x) GTEST_SKIP() << "no Xvfb to open a window on (scripts/test.sh installs the xvfb package)";
    ::setenv("DISPLAY", x->display().c_str(), 1);
    // The hints are read when video starts, so they come before StartVideo.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Status started = StartVideo();
    ASSERT_FALSE(started) << started->ToString();
    DialogueBoxUI::isTyping = false;

    test::TempStore temp;
    temp.Close();
    const std::string content = std::string(MW_SOURCE_DIR) + "/content";
    const std::string recording = temp.dir() + "/play.mwrec";
    // The window is declared after the host and so closes before it, and both are gone when the
    // lambda ends, ahead of StopVideo. A failed assertion in here leaves only the lambda.
    const std::string played = Traced([&] {
        GameOptions game;
        game.contentDir = content;
        game.storePath = temp.path();
        game.traceStore = true;
        game.recordPath = recording;
        auto host = GameHost::Start(game);
        ASSERT_TRUE(host.ok()) << host.error().ToString();
        WindowOptions options;
        options.painter.contentDir = content;
        options.width = 270;
        options.height = 480;
        options.vsync = false;
        auto window = GameWindow::Open(**host, options);
        ASSERT_TRUE(window.ok()) << window.error().ToString();
        for (int i = 0; i < 600; ++i) {
            // Clicks land within one frame, as quick ones do.
            if (i % 45 == 20) Click(135, 240);
            // Frame times step through nine values from 0.011 to about 0.033 seconds, so a replay
            // that assumed a fixed step would drift from the recording.
            ASSERT_TRUE((*window)->Frame(0.011f + 0.0027f * static_cast<float>((i * 5) % 9)));
        }
    });
    StopVideo();
    // Two empty traces would also be equal, so the played one must first show that lines ran and
    // clicks arrived.
    ASSERT_NE(played.find("\"kind\":\"line\""), std::string::npos) << played;
    ASSERT_NE(played.find("\"kind\":\"haptic\""), std::string::npos) << "the clicks reached the game: " << played;

    DiskFiles disk;
    auto r = ReadRecording(disk, recording);
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    EXPECT_TRUE(r->ended);
    EXPECT_EQ(r->endFrame, 600u);
    const std::string replayed = Traced([&] {
        // Only the content directory and the tracing are set here, as in the played session; the
        // session itself comes from the recording.
        GameOptions base;
        base.contentDir = content;
        base.traceStore = true;
        auto host = StartReplay(*r, base);
        ASSERT_TRUE(host.ok()) << host.error().ToString();
        RunReplay(**host, *r);
    });
    EXPECT_EQ(replayed, played);
}

}  // namespace
}  // namespace mw::desktop
