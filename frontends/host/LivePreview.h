#pragma once
// A game that follows its content folder while a writer edits it. The
// session is recorded as it plays (SessionRecorder); when a file changes the
// content is loaded again and the session replayed with it, so the player is
// back at the same frame with the new text. When the current level's
// timeline changed, the replay stops at the frame its current beat began in
// the new run (the level's start when that beat is gone): the frames after
// it may no longer mean what they did.
//
// The replay plays on a memory store holding the values the session began
// with; only frames played live write the saved progress. Content that does
// not load leaves the running game alone and shows the error over it, with
// file, line and reason, until a reload succeeds.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frontends/host/ContentWatcher.h"
#include "frontends/host/GameHost.h"
#include "frontends/host/LiveReplay.h"
#include "frontends/host/Recording.h"

namespace mw {

struct LivePreviewOptions {
    GameOptions game;
    // Where the session is kept between reloads (game.recordPath, when set,
    // names the file instead). Empty: a new temporary folder, removed at the end.
    std::string sessionDir;
    // How often Step looks at the content folder, in the seconds it is given.
    float pollSeconds = 0.25f;
};

enum class ReloadKind { Unchanged, SameMoment, BeatStart, LevelStart, Failed };

struct ReloadResult {
    ReloadKind kind = ReloadKind::Unchanged;
    uint64_t fromFrame = 0;  // the frame the game was at
    uint64_t toFrame = 0;    // the frame it is at now
    double seconds = 0;      // wall time the reload took
};

class LivePreview {
public:
    static Result<std::unique_ptr<LivePreview>> Start(LivePreviewOptions options);
    ~LivePreview();
    LivePreview(const LivePreview&) = delete;
    LivePreview& operator=(const LivePreview&) = delete;

    // The game playing now; a reload replaces it. Null only when a replay
    // could not start after its content loaded (error() says why).
    GameHost* host() { return host_.get(); }

    // One live frame; every pollSeconds of them the folder is looked at and
    // a change reloads before the frame.
    void Step();
    void Step(float seconds);
    // Loads the content and replays the session now.
    ReloadResult Reload();

    // How many times the game was replaced by a reload: a front end that
    // keeps anything of the old content's (drawn sprites) lets it go.
    uint64_t reloads() const { return reloads_; }

    // The content's error while it does not load; shown over the game.
    const std::optional<Error>& error() const { return error_; }
    static constexpr const char* kBannerObject = kContentErrorObject;

private:
    LivePreview() = default;
    // A new game replaying `recording` up to `lastFrame`; `beatFrame` is the frame
    // `beat` last became current in the level playing at the end (its start without one).
    Status Replay(const Recording& recording, uint64_t lastFrame, uint64_t& beatFrame,
                const std::string& beat);
    Status ReplayFrames(const Recording& recording, uint64_t lastFrame, uint64_t& beatFrame,
                        const std::string& beat);
    void ShowError();
    void GoLive();

    LivePreviewOptions options_;
    std::string sessionPath_;
    std::string ownDir_;  // the temporary folder made for the session, if any
    std::unique_ptr<ContentWatcher> watcher_;
    float sincePoll_ = 0;
    uint64_t reloads_ = 0;
    bool vibrations_ = true;  // the player's setting as the session began
    std::optional<Error> error_;
    // Declared before the host: the host's last writes go through them.
    std::unique_ptr<PreferenceStore> saved_;  // the player's save, once the first game is gone
    std::unique_ptr<PreferenceStore> tee_;
    std::unique_ptr<GameHost> host_;
};

// Readable names for reports and the trace.
const char* ReloadKindName(ReloadKind kind);

}  // namespace mw
