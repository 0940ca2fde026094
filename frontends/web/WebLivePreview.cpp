/*
 * Swaps new content into the running game by replaying its recorded session. Start puts a
 * recording game in the caller's slot. Reload loads and checks the new content before it touches
 * that game, then ends the recording, drops the game and has Replay build another in the same
 * slot. When the timeline changed, a first replay finds the beat's frame and a second one stops
 * there. The last error is kept until a reload succeeds.
 */
#include "frontends/web/WebLivePreview.h"

#include <vector>

#include "feedback/VibrationManager.h"
#include "frontends/host/LiveReplay.h"
#include "frontends/host/SavingStore.h"
#include "frontends/host/SessionRecorder.h"
#include "platform/backends/web/LocalStorageStore.h"
#include "platform/camera/Screen.h"
#include "platform/content/Content.h"
#include "platform/log/Log.h"

namespace mw::web {

Result<std::unique_ptr<WebLivePreview>> WebLivePreview::Start(std::unique_ptr<WebGame>& game, const FileSource& files,
                                                              uint64_t seed, const std::string& phoneLanguage) {
    auto live = std::unique_ptr<WebLivePreview>(new WebLivePreview(game));
    live->phoneLanguage_ = phoneLanguage;
    // Read before the game can run, so that each replay begins from the value the session began
    // with.
    live->vibrations_ = VibrationManager::vibrationsEnabled;
    WebGameOptions options;
    options.seed = seed;
    options.phoneLanguage = phoneLanguage;
    options.record = true;
    auto started = WebGame::Start(files, options);
    if (!started) return started.error();
    game = std::move(*started);
    return live;
}

WebLivePreview::~WebLivePreview() {
    // The game goes first: its components may still write progress as they go, and after a reload
    // the current store is tee_ until ~WebGame clears it.
    game_.reset();
    tee_.reset();
}

Status WebLivePreview::Failed(Error error) {
    // An error that repeats the last one is not logged again, but it is still shown over the game.
    const bool same = error_ && error_->ToString() == error.ToString();
    error_ = std::move(error);
    if (!same) Log::Error("live preview: " + error_->ToString() + " (the previous content keeps running)");
    if (game_) ShowContentError(game_->engine().scene(), *error_);
    return *error_;
}

void WebLivePreview::ShowError(const Error& error) { Failed(error); }

Status WebLivePreview::Reload(const FileSource& files) {
    if (!game_ || !game_->recorder()) return Failed(Error{"", "", "no game to reload"});
    // Every template is built, not only the scene: a broken level should
    // show now, over the game still running, not when it is reached.
    auto fresh = Content::Load(files, "content", TemplateChecks::All);
    if (fresh && !(*fresh)->scene()) fresh = Fail("the content has no scene file", "", "content");
    if (!fresh) return Failed(fresh.error());
    // Both are asked while the old game is still there. The checked content is then let go, as
    // WebGame::Start loads its own from `files`.
    const StoryMoment was = CurrentMoment();
    const bool changed = TimelineChanged(**fresh);
    (*fresh).reset();

    const uint64_t lastFrame = game_->engine().clock().frame;
    game_->recorder()->End(lastFrame);
    // The recorder belongs to the game, so its text is parsed before the game is dropped.
    auto recording = ParseRecording(game_->recorder()->text(), "the session");
    if (!recording) return Failed(recording.error());  // the game plays on, no longer recorded
    game_.reset();
    tee_.reset();
    ++reloads_;
    uint64_t beatFrame = 0;
    if (Status s = Replay(files, *recording, lastFrame, beatFrame, changed ? was.beat : std::string()))
        return Failed(*s);
    const char* kind = "same moment";
    if (changed) {
        // With a last frame of 900 and a beat begun at 640, the first replay ran to 900 and
        // reported 640, so a new game replays to 640. If the two are equal, the first replay
        // already stands at the right frame.
        if (beatFrame < lastFrame) {
            game_.reset();
            uint64_t unused = 0;
            if (Status s = Replay(files, *recording, beatFrame, unused, std::string())) return Failed(*s);
        }
        kind = !was.beat.empty() && CurrentMoment().beat == was.beat ? "beat start" : "level start";
    }
    // Live from here: the frames still to come are saved as they always are.
    if (!saved_) saved_ = std::make_unique<LocalStorageStore>();
    // store() goes through the new game's recorder, so live writes are recorded too, and the next
    // reload can replay them.
    tee_ = std::make_unique<SavingStore>(game_->store(), *saved_);
    PreferenceStore::SetCurrent(tee_.get());
    game_->Connect();
    error_.reset();
    Log::Info("live preview: content reloaded, " + std::string(kind) + " (frame " + std::to_string(lastFrame) +
              " to " + std::to_string(game_->engine().clock().frame) + ")");
    return Ok();
}

Status WebLivePreview::Replay(const FileSource& files, const Recording& recording, uint64_t lastFrame,
                              uint64_t& beatFrame, const std::string& beat) {
    WebGameOptions options;
    options.seed = recording.seed;
    options.phoneLanguage = phoneLanguage_;
    options.memoryStore = true;
    options.memoryValues = recording.startValues;
    // Recorded again from the first frame, so the next reload has the whole session and not just
    // what follows this one.
    options.record = true;
    options.replay = true;
    ResetSessionFlags(vibrations_);
    // Before the game starts: the canvas lays itself out for the screen.
    Screen::SetSize(recording.screenWidth, recording.screenHeight);
    // What the session logged was shown as it played; of the replay only
    // warnings and errors are told again (the new content may bring them).
    std::vector<LogLine> told;
    Status status;
    {
        // The capture ends with this block; the kept lines are written after it, or they would be
        // caught again.
        LogCapture capture;
        auto game = WebGame::Start(files, options);
        if (!game) {
            status = game.error();
        } else {
            game_ = std::move(*game);
            WebGame& g = *game_;
            // Step and not Frame: replayed frames are recorded, but not encoded for drawing.
            beatFrame = ReplayRecordedFrames(recording, lastFrame, beat, g.engine(), g.input(),
                                             [&g](float seconds) { g.Step(seconds); });
        }
        for (const LogLine& l : capture.lines())
            if (l.level != LogLevel::Info) told.push_back(l);
    }
    for (const LogLine& l : told) Log::Write(l.level, l.text);
    return status;
}

}  // namespace mw::web
