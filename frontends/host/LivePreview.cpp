#include "frontends/host/LivePreview.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>     // mkdtemp
#include <filesystem>  // the session's temporary folder (error_code calls only)
#include <map>
#include <vector>

#include "feedback/VibrationManager.h"
#include "frontends/host/Replay.h"
#include "minigames/doorlock/LockMinigame.h"
#include "platform/animation/AnimatorController.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/content/Content.h"
#include "platform/input/InputQueue.h"
#include "platform/log/Log.h"
#include "platform/services/Accessibility.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/StoryRecords.h"
#include "ui/DialogueBoxUI.h"

namespace mw {
namespace {

// A timeline as plain text without the places it was written at, so that
// moving it in its file (or editing a line's text elsewhere) changes nothing.
void Put(std::string& out, float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g ", v);
    out += buf;
}

void Put(std::string& out, const std::string& s) {
    out += std::to_string(s.size());
    out += ':';
    out += s;
    out += ' ';
}

void ClipText(std::string& out, const AnimationClip* clip) {
    if (!clip) return Put(out, std::string("-"));
    Put(out, clip->id);
    Put(out, clip->length);
    out += clip->loop ? "loop " : "once ";
    for (const AnimationCurve& c : clip->curves) {
        Put(out, c.path);
        Put(out, c.property);
        out += std::to_string(static_cast<int>(c.interpolation)) + ' ';
        for (const Keyframe& k : c.keys) Put(out, k.time), Put(out, k.value);
        out += "; ";
    }
    for (const ClipEvent& e : clip->events) {
        Put(out, e.time);
        Put(out, e.function);
        out += std::to_string(e.intValue) + ' ';
        Put(out, e.floatValue);
        Put(out, e.stringValue);
        Put(out, e.object ? e.object->id : std::string());
        out += "; ";
    }
}

void TransitionText(std::string& out, const AnimatorTransition& t) {
    Put(out, t.to);
    Put(out, t.exitTime);
    out += t.toSelf ? "self " : "other ";
    for (const AnimatorCondition& c : t.conditions) {
        Put(out, c.parameter);
        out += std::to_string(static_cast<int>(c.is)) + ' ';
        Put(out, c.value);
    }
    out += "; ";
}

std::string TimelineText(const AnimatorController* c) {
    std::string out;
    if (!c) return out;
    for (const AnimatorParameter& p : c->parameters) {
        Put(out, p.name);
        out += std::to_string(static_cast<int>(p.kind)) + (p.defaultValue.given ? " given " : " none ");
        out += p.defaultValue.isBool ? (p.defaultValue.flag ? "true " : "false ") : std::to_string(p.defaultValue.number) + ' ';
    }
    for (const AnimatorLayer& l : c->layers) {
        out += "\nlayer ";
        Put(out, l.name);
        Put(out, l.defaultState);
        for (const AnimatorTransition& t : l.anyState) TransitionText(out, t);
        for (const AnimatorState& s : l.states) {
            out += "\nstate ";
            Put(out, s.name);
            Put(out, s.speed);
            for (const AnimatorTransition& t : s.transitions) TransitionText(out, t);
            ClipText(out, s.clip);
        }
    }
    return out;
}

// Where the story is: the level playing (its object) and its current beat.
struct Moment {
    ObjectId level;
    std::string beat;
    bool operator==(const Moment&) const = default;
};

Moment Now() {
    Moment m;
    if (Level* level = Level::instance.get()) {
        m.level = Level::instance.id();
        if (level->currentScriptableLevel) m.beat = level->currentScriptableLevel->id;
    }
    return m;
}

const AnimatorController* LevelTimeline() {
    Level* level = Level::instance.get();
    Animator* animator = level ? level->anmtr.get() : nullptr;
    return animator ? animator->controller : nullptr;
}

// Writes go to the game's own store (a memory one after a replay) and to the
// player's save, so that live frames are saved as they always are.
class SavingStore final : public PreferenceStore {
public:
    SavingStore(PreferenceStore& game, PreferenceStore& saved) : game_(game), saved_(saved) {}
    void Flush() override { saved_.Flush(); }

protected:
    std::optional<PrefValue> Read(std::string_view key) override { return game_.Get(key); }
    void Write(std::string_view key, PrefValue value) override {
        saved_.Set(key, value);
        game_.Set(key, std::move(value));
    }

private:
    PreferenceStore& game_;
    PreferenceStore& saved_;
};

// What input holds down: (0 touch, 1 mouse button, 2 key; its id) → where.
using Held = std::map<std::pair<int, int>, Vec2>;

void Hold(Held& held, const RawInputEvent& e) {
    switch (e.kind) {
        case RawInputKind::TouchDown: held[{0, e.id}] = e.position; break;
        case RawInputKind::TouchUp:
        case RawInputKind::TouchCancel: held.erase({0, e.id}); break;
        case RawInputKind::MouseDown: held[{1, e.id}] = e.position; break;
        case RawInputKind::MouseMove:
            for (auto& [what, at] : held)
                if (what.first == 1) at = e.position;
            break;
        case RawInputKind::MouseUp: held.erase({1, e.id}); break;
        case RawInputKind::KeyDown: held[{2, e.id}] = {}; break;
        case RawInputKind::KeyUp: held.erase({2, e.id}); break;
        case RawInputKind::TouchMove: break;
    }
}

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

Result<std::unique_ptr<LivePreview>> LivePreview::Start(LivePreviewOptions options) {
    auto live = std::unique_ptr<LivePreview>(new LivePreview());
    live->options_ = std::move(options);
    GameOptions& game = live->options_.game;
    if (!game.recordPath.empty()) {
        live->sessionPath_ = game.recordPath;
    } else {
        std::string dir = live->options_.sessionDir;
        if (dir.empty()) {
            std::error_code ec;
            std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
            std::string pattern = ((ec ? std::filesystem::path("/tmp") : tmp) / "meanwhile-live-XXXXXX").string();
            if (!mkdtemp(pattern.data())) return Fail("cannot make a folder for the session", "", pattern);
            dir = live->ownDir_ = pattern;
        }
        live->sessionPath_ = (std::filesystem::path(dir) / "session.mwrec").generic_string();
        game.recordPath = live->sessionPath_;
    }
    live->vibrations_ = VibrationManager::vibrationsEnabled;
    auto host = GameHost::Start(game);
    if (!host) return host.error();
    live->host_ = std::move(*host);
    live->watcher_ = std::make_unique<ContentWatcher>(game.contentDir);
    return live;
}

LivePreview::~LivePreview() {
    host_.reset();
    tee_.reset();
    saved_.reset();
    if (!ownDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownDir_, ec);
    }
}

void LivePreview::Step() { Step(host_ ? host_->engine().config().frameTime : 0); }

void LivePreview::Step(float seconds) {
    sincePoll_ += seconds;
    if (sincePoll_ >= options_.pollSeconds) {
        sincePoll_ = 0;
        if (watcher_->Changed()) Reload();
    }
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
        const bool same = error_ && error_->ToString() == fresh.error().ToString();
        error_ = fresh.error();
        if (!same) Log::Error("live preview: " + error_->ToString() + " (the previous content keeps running)");
        ShowError();
        result.kind = ReloadKind::Failed;
        result.seconds = Since(start);
        return result;
    }
    const Moment was = Now();
    const AnimatorController* timeline = LevelTimeline();
    const bool changed =
        timeline && TimelineText(timeline) != TimelineText((*fresh)->Get<AnimatorController>(timeline->id));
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
    if (Status s = Replay(*recording, result.fromFrame, beatFrame, changed ? was.beat : std::string())) {
        error_ = *s;
        Log::Error("live preview: " + error_->ToString());
        result.kind = ReloadKind::Failed;
        return result;
    }
    result.kind = ReloadKind::SameMoment;
    if (changed) {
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
        result.kind = !was.beat.empty() && Now().beat == was.beat ? ReloadKind::BeatStart : ReloadKind::LevelStart;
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
    GameOptions base = options_.game;
    // Played before: its events are in the events file already.
    base.eventsPath.clear();
    base.setValues.clear();
    base.recordPath = sessionPath_;
    // Class-wide flags outlive a game: the replay starts them as the session did.
    DialogueBoxUI::isTyping = false;
    DialogueBoxUI::txtSpeed = 0.01f;
    LockMinigame::canPressButtons = false;
    VibrationManager::vibrationsEnabled = vibrations_;
    Level::instance = nullptr;
    LevelManager::instance = nullptr;
    auto host = mw::StartReplay(recording, base);
    if (!host) return host.error();
    host_ = std::move(*host);

    // The beats each frame of the new run is in, to find where the current one began.
    Moment last = Now();
    uint64_t levelFrame = 0, found = 0;
    bool haveBeat = !beat.empty() && last.beat == beat;
    float seconds = recording.frameTime;
    size_t next = 0;
    Held held;
    for (uint64_t frame = host_->engine().clock().frame + 1; frame <= lastFrame; ++frame) {
        if (const RecordedFrame* f = ApplyRecordedFrame(*host_, recording, frame, next, seconds); f && f->setsQueue)
            for (const RawInputEvent& e : f->queue) Hold(held, e);
        host_->Step(seconds);
        if (beat.empty()) continue;
        const Moment now = Now();
        if (now == last) continue;
        if (!(now.level == last.level)) levelFrame = frame, haveBeat = false;
        if (now.beat == beat) found = frame, haveBeat = true;
        last = now;
    }
    beatFrame = haveBeat ? found : levelFrame;
    // Stopped before the session's end: a finger, button or key pressed
    // before here was let go after it, and is let go now.
    if (lastFrame < recording.endFrame)
        for (const auto& [what, at] : held) {
            const auto [device, id] = what;
            if (device == 0) host_->input().TouchCancel(id);
            else if (device == 1) host_->input().MouseUp(id, at);
            else host_->input().Push({RawInputKind::KeyUp, id, {}, false});
        }
    return Ok();
}

void LivePreview::GoLive() {
    if (options_.game.memoryStore) return;  // nothing to save: the game's own store is all there is
    if (!saved_) {
        const std::string path = options_.game.storePath.empty() ? DefaultStorePath() : options_.game.storePath;
        saved_ = SqliteStore::OpenOrRecover(path);
    }
    tee_ = std::make_unique<SavingStore>(host_->store(), *saved_);
    PreferenceStore::SetCurrent(tee_.get());
}

void LivePreview::ShowError() {
    if (!host_ || !error_) return;
    Scene& scene = host_->engine().scene();
    GameObject* root = scene.Find(kBannerObject);
    Text* text = nullptr;
    if (root) {
        GameObject* line = root->Find("Banner/Text");
        text = line ? line->GetComponent<Text>() : nullptr;
    } else {
        root = scene.CreateObject(kBannerObject);
        root->AddComponent<Canvas>()->sortingOrder = 30000;  // over every canvas of the game
        GameObject* banner = scene.CreateObject("Banner", root);
        auto* box = banner->AddComponent<RectTransform>();
        box->anchorMin = {0, 1};
        box->anchorMax = {1, 1};
        box->pivot = {0.5f, 1};
        box->sizeDelta = {0, 360};
        auto* back = banner->AddComponent<Image>();
        back->color = {0.55f, 0.05f, 0.05f, 0.92f};
        back->raycastTarget = false;  // the game under it still plays
        GameObject* line = scene.CreateObject("Text", banner);
        auto* area = line->AddComponent<RectTransform>();
        area->anchorMin = {0, 0};
        area->anchorMax = {1, 1};
        area->sizeDelta = {-60, -60};
        text = line->AddComponent<Text>();
        text->color = Color::White();
        text->fontSize = 34;
    }
    const std::string message = "Content error (the previous content keeps running):\n" + error_->ToString();
    if (text && !(text->text == message)) {
        text->text = message;
        Accessibility::Get().Announce(message);  // a writer with a screen reader hears it too
    }
}

}  // namespace mw
