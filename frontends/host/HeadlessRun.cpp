/*
 * Plays a script of steps against a running game and, while a RunTracer lives, turns what the game
 * reports into trace lines. The tracer points the global haptics, audio, log and event sinks at
 * its own, which emit trace records; one trace sink stamps these with the engine's frame and time
 * and writes them to the given stream. RunHeadless queues touches and keys on the host's input,
 * then advances the game through a shared frame step that also decides when the run is over. Aim
 * points are worked out when their step begins, so they follow what earlier steps moved.
 */
#include "frontends/host/HeadlessRun.h"

#include <cmath>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/canvas/RectTransform.h"
#include "platform/content/JsonReader.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputQueue.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/services/EventFile.h"
#include "platform/services/EventLog.h"
#include "platform/services/Accessibility.h"
#include "platform/services/Haptics.h"

namespace mw {
namespace {

// These words are written into the trace as the `type` field, so changing one changes what readers
// of a trace have to match. The return after the switch covers a value outside the enum.
const char* HapticName(HapticTypes t) {
    switch (t) {
        case HapticTypes::Selection: return "Selection";
        case HapticTypes::Success: return "Success";
        case HapticTypes::Warning: return "Warning";
        case HapticTypes::Failure: return "Failure";
        case HapticTypes::LightImpact: return "LightImpact";
        case HapticTypes::MediumImpact: return "MediumImpact";
        case HapticTypes::HeavyImpact: return "HeavyImpact";
        case HapticTypes::RigidImpact: return "RigidImpact";
        case HapticTypes::SoftImpact: return "SoftImpact";
        case HapticTypes::None: return "None";
    }
    return "None";
}

class TraceHaptics final : public Haptics {
protected:
    void DoPlay(HapticTypes type, HapticOptions) override {
        Trace::Emit("haptic", {{"type", std::string(HapticName(type))}});
    }
    void DoPlayTransient(float intensity, float sharpness) override {
        Trace::Emit("haptic", {{"type", std::string("Transient")},
                               {"intensity", static_cast<double>(intensity)},
                               {"sharpness", static_cast<double>(sharpness)}});
    }
};

// What the player would hear, by record id; the music stopping is "off".
class TraceAudio final : public Audio {
protected:
    void DoPlayEffect(const SoundEffect& effect) override {
        Trace::Emit("sound", {{"name", effect.id}, {"channel", std::string("effect")}});
    }
    void DoPlayMusic(const MusicPiece* piece) override {
        Trace::Emit("sound", {{"name", piece ? piece->id : std::string("off")}, {"channel", std::string("music")}});
    }
};

// Reads each analytics line back for the trace, then hands it on.
class TraceEvents final : public EventLog {
public:
    explicit TraceEvents(EventLog& next) : next_(next) {}

protected:
    // The line goes on unchanged whatever the parsing gives. One that is not a JSON object still
    // makes an `analytics` record, just without fields. As an example,
    // {"kind":"custom","name":"door","fields":{"level":3}} is traced with event custom, name door
    // and level 3.
    void WriteLine(const std::string& line) override {
        TraceFields f;
        auto doc = ParseJson(line, "event");
        if (doc && doc->IsObject()) {
            std::string kind;
            if (const Value* k = doc->Find("kind"); k && k->IsString()) kind = k->AsString();
            f.push_back({"event", kind});
            // A name is traced for these two kinds alone; in an event of another kind it is left
            // out of the trace but still reaches the next log.
            const bool named = kind == "custom" || kind == "design";
            if (const Value* n = doc->Find("name"); named && n && n->IsString()) f.push_back({"name", n->AsString()});
            if (const Value* fields = doc->Find("fields"); fields && fields->IsObject())
                for (const char* key : {"level", "attempt"})
                    if (const Value* v = fields->Find(key); v && v->IsNumber())
                        f.push_back({key, static_cast<int64_t>(v->AsNumber())});
        }
        Trace::Emit("analytics", f);
        next_.Append(line);
    }

private:
    EventLog& next_;
};

// An Info line appears in the trace as "message", not "info", so a filter on the trace has to look
// for that word.
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "message";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "message";
}

// Depth first, parent before children, so the first match in hierarchy order wins when several
// objects share a name. An inactive object ends the search of its whole subtree, since nothing
// below it can be active in the hierarchy.
GameObject* FindActive(GameObject* o, const std::string& name) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (GameObject* f = FindActive(o->child(i), name)) return f;
    return nullptr;
}

}  // namespace

// Scales both axes from the reference layout to the current screen size and flips y. A script y of
// 0 lands on the screen's full height (its top edge), and y equal to kReferenceHeight lands on 0.
// The axes scale separately, so a screen of another shape stretches the layout.
Vec2 ScriptPointToScreen(float x, float y) {
    float sx = static_cast<float>(Screen::width()) / Screen::kReferenceWidth;
    float sy = static_cast<float>(Screen::height()) / Screen::kReferenceHeight;
    return {x * sx, (Screen::kReferenceHeight - y) * sy};
}

// Each way of aiming falls through to the next when it cannot give a point: a disabled collider,
// one without a world shape, or no main camera leads on to the rectangle, which needs no camera
// here. `screen` is left untouched when the result is false.
bool ObjectScreenCentre(Scene& scene, const std::string& name, Vec2& screen) {
    GameObject* o = nullptr;
    for (size_t i = 0; i < scene.rootCount() && !o; ++i) o = FindActive(scene.root(i), name);
    if (!o) return false;
    if (auto* col = o->GetComponent<Collider2D>(); col && col->isActiveAndEnabled()) {
        Shape2D shape;
        if (col->WorldShape(shape))
            if (Camera* cam = Camera::main()) {
                Vec3 p = cam->WorldToScreenPoint({shape.centre.x, shape.centre.y, 0});
                screen = {p.x, p.y};
                return true;
            }
    }
    if (auto* rt = o->GetComponent<RectTransform>()) {
        screen = rt->ScreenRect().center();
        return true;
    }
    if (Camera* cam = Camera::main()) {
        Vec3 p = cam->WorldToScreenPoint(o->transform().position());
        screen = {p.x, p.y};
        return true;
    }
    return false;
}

// Holds the sinks that the global services point at while tracing. `file` stays null unless an
// events path was given; `events` refers to the log it passes lines on to, so it is declared after
// `file` and destroyed before it.
struct RunTracer::Impl {
    TraceHaptics haptics;
    TraceAudio audio;
    std::unique_ptr<EventFile> file;
    std::unique_ptr<TraceEvents> events;
};

// The sinks go in first, so anything logged while the events file is opened is traced already.
// With an empty path the log to pass lines on to is fetched before SendEventsTo installs the
// tracer's own log; fetched afterwards, it could be that log itself, forwarding to itself.
RunTracer::RunTracer(std::FILE* out, const std::string& eventsPath) : out_(out), impl_(new Impl()) {
    InstallSinks();
    if (!eventsPath.empty()) impl_->file = std::make_unique<EventFile>(eventsPath);
    SendEventsTo(impl_->file ? *impl_->file : EventLog::Get());
}

// The configured events file (and the settings naming it) stays unread here.
RunTracer::RunTracer(std::FILE* out, EventLog& events) : out_(out), impl_(new Impl()) {
    InstallSinks();
    SendEventsTo(events);
}

void RunTracer::InstallSinks() {
    // Captures `this` to reach out_, so the sink must be unset before the tracer goes; the
    // destructor does that.
    Trace::SetSink([this](std::string_view kind, const TraceFields& fields) {
        // Records can arrive while no engine exists, such as during start-up; those carry frame 0
        // and time 0. With an engine at frame 12 and 0.2 seconds a line begins
        // {"frame":12,"time":0.2000.
        Engine* e = Engine::Current();
        std::string line = "{\"frame\":" + std::to_string(e ? e->clock().frame : 0);
        char t[32];
        std::snprintf(t, sizeof t, "%.4f", e ? e->clock().time : 0.0);
        line += ",\"time\":" + std::string(t) + ",\"kind\":" + Trace::EscapeJson(kind);
        for (const auto& [k, v] : fields) line += "," + Trace::EscapeJson(k) + ":" + Trace::ToJson(v);
        line += "}\n";
        std::fputs(line.c_str(), out_);
    });
    // Log lines take the way through Trace::Emit instead of writing to out_ themselves, so they
    // get the same frame and time stamp and keep their order among the other records.
    Log::SetSink([](const LogLine& l) {
        Trace::Emit("log", {{"level", std::string(LevelName(l.level))}, {"text", l.text}});
    });
    Haptics::Set(&impl_->haptics);
    Audio::Set(&impl_->audio);
}

void RunTracer::SendEventsTo(EventLog& events) {
    impl_->events = std::make_unique<TraceEvents>(events);
    EventLog::Set(impl_->events.get());
}

// The globals are cleared before impl_ is deleted, because they point at objects inside it. The
// trace sink goes last of them, after the sinks that emit into it. The stream is flushed but not
// closed: it belongs to the caller.
RunTracer::~RunTracer() {
    EventLog::Set(nullptr);
    Haptics::Set(nullptr);
    Audio::Set(nullptr);
    Log::SetSink(nullptr);
    Trace::SetSink(nullptr);
    std::fflush(out_);
    delete impl_;
}

// A run cut short by `seconds` or `until` also counts as played to its end and returns 0. A step
// whose target is missing returns 1 at once, without playing the remaining steps or the remaining
// time.
int RunHeadless(GameHost& host, const HeadlessRunOptions& options) {
    Engine& engine = host.engine();
    const float dt = engine.config().frameTime;
    bool stopped = false;
    // The small slack absorbs rounding in the summed frame times: a clock at 9.9999999 counts as
    // 10 seconds, where an exact comparison would play one frame too many.
    auto over = [&] { return stopped || (options.seconds && engine.clock().unscaledTime + 1e-6 >= *options.seconds); };
    // False means that no frame was played, so callers stop. The frame after which `until` holds
    // still returns true; it is the next call that returns false.
    auto frame = [&] {
        if (over()) return false;
        host.Step();
        if (options.until && options.until()) stopped = true;
        return true;
    };
    auto runFor = [&](float seconds) {
        // Real time: a paused story (an open overlay) must not stall the script.
        double target = engine.clock().unscaledTime + seconds;
        while (engine.clock().unscaledTime + 1e-6 < target)
            if (!frame()) return;
    };
    // Press, moves and release each get frames of their own. At a frame time of 1/60, 0.5 seconds
    // makes 30 moves, the tenth a third of the way along, and 32 frames in all. A duration of 0
    // still makes one move, straight to the end point.
    auto drag = [&](Vec2 from, Vec2 to, float seconds) {
        host.input().TouchDown(0, from);
        if (!frame()) return;
        int frames = std::max(1, static_cast<int>(std::lround(seconds / dt)));
        for (int i = 1; i <= frames; ++i) {
            float t = static_cast<float>(i) / frames;
            host.input().TouchMove(0, from + (to - from) * t);
            if (!frame()) return;
        }
        host.input().TouchUp(0, to);
        frame();
    };
    for (const RunStep& s : options.steps) {
        if (over()) break;
        Vec2 at;
        switch (s.kind) {
            case RunStep::Kind::Wait: runFor(s.seconds); break;
            case RunStep::Kind::Frames:
                for (int i = 0; i < s.frames && frame(); ++i) {}
                break;
            // The finger stays down for the given number of frames and its release takes one more,
            // so 10 frames of holding advance the game by 11. When the run ends during the hold,
            // no release is queued.
            case RunStep::Kind::Hold: {
                at = ScriptPointToScreen(s.x1, s.y1);
                host.input().TouchDown(0, at);
                bool on = true;
                for (int i = 0; i < s.frames && on; ++i) on = frame();
                if (!on) break;
                host.input().TouchUp(0, at);
                frame();
                break;
            }
            case RunStep::Kind::Tap:
            case RunStep::Kind::TapObject:
                if (s.kind == RunStep::Kind::Tap) at = ScriptPointToScreen(s.x1, s.y1);
                else if (!ObjectScreenCentre(engine.scene(), s.name, at)) {
                    Log::Error("script line " + std::to_string(s.line) + ": no active object named '" + s.name + "'");
                    return 1;
                }
                // Press and release are queued before separate frames, so the game gets one whole
                // frame with the finger down.
                host.input().TouchDown(0, at);
                if (!frame()) break;
                host.input().TouchUp(0, at);
                frame();
                break;
            case RunStep::Kind::Drag: drag(ScriptPointToScreen(s.x1, s.y1), ScriptPointToScreen(s.x2, s.y2), s.seconds); break;
            case RunStep::Kind::DragObject:
                // The object's place is read once, before the press; the path does not follow it
                // if it moves during the drag.
                if (!ObjectScreenCentre(engine.scene(), s.name, at)) {
                    Log::Error("script line " + std::to_string(s.line) + ": no active object named '" + s.name + "'");
                    return 1;
                }
                drag(at, ScriptPointToScreen(s.x2, s.y2), s.seconds);
                break;
            case RunStep::Kind::Press: {
                // Goes by the labels offered to accessibility rather than by object names or
                // screen positions. An id of 0 is taken as no match.
                const int id = Accessibility::Get().FindByLabel(s.name);
                if (id == 0) {
                    Log::Error("script line " + std::to_string(s.line) + ": nothing offered labelled '" + s.name + "'");
                    return 1;
                }
                // The action runs at the start of the next frame, where a tap would be handled.
                Accessibility::Get().Activate(id);
                frame();
                break;
            }
            case RunStep::Kind::Key:
                host.input().KeyDown(s.name);
                if (!frame()) break;
                host.input().KeyUp(s.name);
                frame();
                break;
        }
    }
    // The limit counts from the start of the engine's clock, not from the end of the script: with
    // a limit of 10 seconds and 4 used by the steps, 6 more are played. A run already past its
    // limit gets a negative span and plays nothing.
    if (options.seconds) runFor(static_cast<float>(*options.seconds - engine.clock().unscaledTime));
    return 0;
}

}  // namespace mw
