/*
 * Keeps a recorded game running and swaps it for a replayed one when its content changes. Step
 * polls the content folder and calls Reload before playing the frame; Reload first loads the new
 * content beside the running game, and gives that game up only once the load succeeds. It then
 * reads the session's recording, replays it in a new host, and replays a second time to an earlier
 * frame if the level's timeline changed. GoLive comes last and connects the player's save, so that
 * replayed frames do not write to it.
 */
#include "frontends/host/LivePreview.h"

#include <chrono>
#include <cstdlib>     // mkdtemp
#include <filesystem>  // the session's temporary folder (error_code calls only)
#include <vector>

#include "feedback/VibrationManager.h"
#include "frontends/host/LiveReplay.h"
#include "frontends/host/Replay.h"
#include "frontends/host/SavingStore.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/content/Content.h"
#include "platform/log/Log.h"

namespace mw {
namespace {

// Uses the steady clock, so a change of the system's time during a reload does not distort the
// figure.
double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

const char* ReloadKindName(ReloadKind kind) {
    switch (kind) {
        case ReloadKind::Unchanged: return "unchanged";
        case ReloadKind::SameMoment: return "same moment";
        case ReloadKind::BeatStart: return "beat start";
        case ReloadKind::LevelStart: return "level start";
        case ReloadKind::Failed: return "failed";
    }
    return "?";
}

// A failure on the way returns the error and destroys the half-built object, whose destructor also
// removes a temporary folder made here.
Result<std::unique_ptr<LivePreview>> LivePreview::Start(LivePreviewOptions options) {
    auto live = std::unique_ptr<LivePreview>(new LivePreview());
    live->options_ = std::move(options);
    // A reference into the stored options, not a copy: the recordPath filled in below has to be
    // there for later reloads too.
    GameOptions& game = live->options_.game;
    if (!game.recordPath.empty()) {
        live->sessionPath_ = game.recordPath;
    } else {
        std::string dir = live->options_.sessionDir;
        if (dir.empty()) {
            std::error_code ec;
            std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
            std::string pattern = ((ec ? std::filesystem::path("/tmp") : tmp) / "meanwhile-live-XXXXXX").string();
            // mkdtemp replaces the X's in `pattern` in place, so afterwards it holds the real
            // folder name. ownDir_ is set for this case alone, which keeps the destructor from
            // deleting a folder the caller named.
            if (!mkdtemp(pattern.data())) return Fail("cannot make a folder for the session", "", pattern);
            dir = live->ownDir_ = pattern;
        }
        live->sessionPath_ = (std::filesystem::path(dir) / "session.mwrec").generic_string();
        game.recordPath = live->sessionPath_;
    }
    // Read before the game starts, since the game may change the flag as it plays and each replay
    // has to begin with the value from here.
    live->vibrations_ = VibrationManager::vibrationsEnabled;
    auto host = GameHost::Start(game);
    if (!host) return host.error();
    live->host_ = std::move(*host);
    live->watcher_ = std::make_unique<ContentWatcher>(game.contentDir);
    return live;
}

LivePreview::~LivePreview() {
    // The host goes first, because its last writes pass through the tee and the tee refers to the
    // saved store. Ending the host also ends the recording, which may lie in the folder removed
    // below.
    host_.reset();
    tee_.reset();
    saved_.reset();
    if (!ownDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownDir_, ec);
    }
}

void LivePreview::Step() { Step(host_ ? host_->engine().config().frameTime : 0); }

// With pollSeconds at 0.25 and frames of 1/60 second, the folder is looked at about every 15
// frames.
void LivePreview::Step(float seconds) {
    sincePoll_ += seconds;
    if (sincePoll_ >= options_.pollSeconds) {
        sincePoll_ = 0;
        if (watcher_->Changed()) Reload();
    }
    // Checked after the reload, not before, because a reload whose replay cannot start leaves no
    // host to step.
    if (!host_) return;
    host_->Step(seconds);
    if (tee_) tee_->Flush();
}

ReloadResult LivePreview::Reload() {
    const auto start = std::chrono::steady_clock::now();
    ReloadResult result;
    if (!host_) return result;
    result.fromFrame = result.toFrame = host_->engine().clock().frame;
    watcher_->Changed();  // this load sees the folder as it is now: no second one for the same change
    DiskFiles disk;
    // Every template is built, not only the scene: a broken level should
    // show now, over the game still running, not when it is reached.
    auto fresh = Content::Load(disk, options_.game.contentDir, TemplateChecks::All);
    if (fresh && !(*fresh)->scene()) fresh = Fail("the content has no scene file", "", options_.game.contentDir);
    if (!fresh) {
        // Saving a file again with the same mistake gives the same text, which is logged once; a
        // different error is logged anew.
        const bool same = error_ && error_->ToString() == fresh.error().ToString();
        error_ = fresh.error();
        if (!same) Log::Error("live preview: " + error_->ToString() + " (the previous content keeps running)");
        ShowError();
        result.kind = ReloadKind::Failed;
        result.seconds = Since(start);
        return result;
    }
    // Both look at the level of the game still running, so they have to come before the host is
    // reset.
    const StoryMoment was = CurrentMoment();
    const bool changed = TimelineChanged(**fresh);
    (*fresh).reset();

    host_.reset();  // ends the recording: the file now holds the whole session
    tee_.reset();
    ++reloads_;
    auto recording = ReadRecording(disk, sessionPath_);
    if (!recording) {
        error_ = recording.error();
        Log::Error("live preview: " + error_->ToString());
        result.kind = ReloadKind::Failed;
        return result;
    }
    uint64_t beatFrame = 0;
    // A Status that tests true holds an error. This first pass goes to the old frame and, when the
    // timeline changed, also finds where the old beat begins in the new run.
    if (Status s = Replay(*recording, result.fromFrame, beatFrame, changed ? was.beat : std::string())) {
        error_ = *s;
        Log::Error("live preview: " + error_->ToString());
        result.kind = ReloadKind::Failed;
        return result;
    }
    result.kind = ReloadKind::SameMoment;
    if (changed) {
        // For a game that was at frame 900 in a beat that now begins at 840, the first pass ends
        // at 900 and this one starts afresh and ends at 840. It uses the recording held in memory,
        // as the new game records to the same path.
        if (beatFrame < result.fromFrame) {
            host_.reset();
            uint64_t unused = 0;
            if (Status s = Replay(*recording, beatFrame, unused, std::string())) {
                error_ = *s;
                Log::Error("live preview: " + error_->ToString());
                result.kind = ReloadKind::Failed;
                return result;
            }
        }
        result.kind = !was.beat.empty() && CurrentMoment().beat == was.beat ? ReloadKind::BeatStart : ReloadKind::LevelStart;
    }
    GoLive();
    error_.reset();
    result.toFrame = host_->engine().clock().frame;
    result.seconds = Since(start);
    Log::Info("live preview: content reloaded, " + std::string(ReloadKindName(result.kind)) + " (frame " +
              std::to_string(result.fromFrame) + " to " + std::to_string(result.toFrame) + ")");
    return result;
}

Status LivePreview::Replay(const Recording& recording, uint64_t lastFrame, uint64_t& beatFrame,
                           const std::string& beat) {
    // What the session logged was shown as it played; of the replay only
    // warnings and errors are told again (the new content may bring them).
    std::vector<LogLine> told;
    Status status;
    {
        // The capture ends with this block, before the kept lines are written; written inside it,
        // they would be captured again. The lines are copied because they belong to the capture.
        LogCapture capture;
        status = ReplayFrames(recording, lastFrame, beatFrame, beat);
        for (const LogLine& l : capture.lines())
            if (l.level != LogLevel::Info) told.push_back(l);
    }
    for (const LogLine& l : told) Log::Write(l.level, l.text);
    return status;
}

Status LivePreview::ReplayFrames(const Recording& recording, uint64_t lastFrame, uint64_t& beatFrame,
                                 const std::string& beat) {
    // A copy, so that the fields cleared for the replay stay set in options_.
    GameOptions base = options_.game;
    // Played before: its events are in the events file already.
    base.eventsPath.clear();
    base.setValues.clear();
    base.recordPath = sessionPath_;
    // Class-wide flags outlive a game: the replay starts them as the session did.
    ResetSessionFlags(vibrations_);
    auto host = mw::StartReplay(recording, base);
    if (!host) return host.error();
    host_ = std::move(*host);
    GameHost& game = *host_;
    beatFrame = ReplayRecordedFrames(recording, lastFrame, beat, game.engine(), game.input(),
                                     [&game](float seconds) { game.Step(seconds); });
    return Ok();
}

void LivePreview::GoLive() {
    if (options_.game.memoryStore) return;  // nothing to save: the game's own store is all there is
    // The save is opened at the first reload and then kept, while the tee is made anew each time
    // because it wraps the store of the new host.
    if (!saved_) {
        const std::string path = options_.game.storePath.empty() ? DefaultStorePath() : options_.game.storePath;
        saved_ = SqliteStore::OpenOrRecover(path);
    }
    tee_ = std::make_unique<SavingStore>(host_->store(), *saved_);
    PreferenceStore::SetCurrent(tee_.get());
}

// Nothing takes the banner down again: it belongs to the scene of the old game and goes with it at
// the next reload that works.
void LivePreview::ShowError() {
    if (host_ && error_) ShowContentError(host_->engine().scene(), *error_);
}

}  // namespace mw
