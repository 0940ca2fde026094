/*
 * Helps a reload bring a new game to where the old one was. It names the current level and beat,
 * tells whether a level's timeline differs between two contents by writing both out as text and
 * comparing, and feeds a recording's frames back into the input queue while stepping the engine.
 * During the replay it notes at which frame the wanted beat began and which inputs are still held,
 * so that a replay stopped early can release them. It also puts a content error on a banner over
 * the running game.
 */
#include "frontends/host/LiveReplay.h"

#include <cstdio>
#include <map>

#include "feedback/VibrationManager.h"
#include "minigames/doorlock/LockMinigame.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/camera/Screen.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/input/InputQueue.h"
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
    // Six significant digits: 0.25 becomes "0.25 ", and two values that differ only beyond the
    // sixth digit count as equal.
    std::snprintf(buf, sizeof buf, "%.6g ", v);
    out += buf;
}

// The length in front keeps neighbouring strings apart whatever they contain: "ab", "c" gives
// "2:ab 1:c ", while "a", "bc" gives "1:a 2:bc ".
void Put(std::string& out, const std::string& s) {
    out += std::to_string(s.size());
    out += ':';
    out += s;
    out += ' ';
}

// Writes a clip's contents and not just its id, so a moved key or a changed event counts as a
// timeline change. An object used by an event is written by its id alone; edits inside that object
// go unnoticed here.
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

// Conditions are written in their stored order, so reordering them reads as a change. A field
// added to transitions or conditions must be written here too, or edits to it will not be seen.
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

// A missing controller gives an empty text, which differs from that of a controller with at least
// one parameter or layer. Parameters, layers and states are written in stored order, so swapping
// two of them also counts as a change.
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

// Null when no level is playing, or when the level has no animator or the animator no controller.
const AnimatorController* LevelTimeline() {
    Level* level = Level::instance.get();
    Animator* animator = level ? level->anmtr.get() : nullptr;
    return animator ? animator->controller : nullptr;
}

// What input holds down: (0 touch, 1 mouse button, 2 key; its id) → where.
using Held = std::map<std::pair<int, int>, Vec2>;

// Follows the recorded events to know what is down after the last one. Positions matter for mouse
// buttons alone, since their release needs one: a mouse move updates them, while a touch move is
// ignored because a touch is cancelled by id.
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

}  // namespace

// Both parts stay at their defaults when no level is playing, and the beat stays empty while a
// level has no current one.
StoryMoment CurrentMoment() {
    StoryMoment m;
    if (Level* level = Level::instance.get()) {
        m.level = Level::instance.id();
        if (level->currentScriptableLevel) m.beat = level->currentScriptableLevel->id;
    }
    return m;
}

// Compares by id with the new content, so a timeline that is gone from it is compared as empty
// text. Without a running timeline nothing counts as changed. It reads the live level, so it has
// to be called before the old game is torn down.
bool TimelineChanged(const Content& fresh) {
    const AnimatorController* timeline = LevelTimeline();
    return timeline && TimelineText(timeline) != TimelineText(fresh.Get<AnimatorController>(timeline->id));
}

// These are static and would carry over from the game just ended. Clearing both instances keeps
// the new game from finding the old level or manager before it has set its own.
void ResetSessionFlags(bool vibrations) {
    DialogueBoxUI::isTyping = false;
    DialogueBoxUI::txtSpeed = 0.01f;
    LockMinigame::canPressButtons = false;
    VibrationManager::vibrationsEnabled = vibrations;
    Level::instance = nullptr;
    LevelManager::instance = nullptr;
}

// `next` is a cursor that only moves forward, so recorded frames must be in ascending order and
// calls must not go back. With entries for frames 3 and 8, a call for frame 5 moves the cursor to
// 8, returns null and leaves it there for frame 8.
const RecordedFrame* ApplyRecordedFrame(InputQueue& input, const Recording& recording, uint64_t frame, size_t& next,
                                        float& seconds) {
    while (next < recording.frames.size() && recording.frames[next].frame < frame) ++next;
    if (next >= recording.frames.size() || recording.frames[next].frame != frame) return nullptr;
    const RecordedFrame& f = recording.frames[next];
    // Recorded only where it is given: `seconds` keeps its value across frames without one, so a
    // frame time holds until the next recorded change.
    if (f.frameTime) seconds = *f.frameTime;
    if (f.screen) Screen::SetSize(f.screen->first, f.screen->second);
    // An empty recorded queue still clears the input, which differs from a frame that does not set
    // the queue and leaves it alone.
    if (f.setsQueue) {
        input.Clear();
        for (const RawInputEvent& e : f.queue) input.Push(e);
    }
    // As the host asked between frames; an id the replay does not offer presses nothing.
    for (const Accessibility::Request& r : f.accessibility) Accessibility::Get().Perform(r);
    return &f;
}

uint64_t ReplayRecordedFrames(const Recording& recording, uint64_t lastFrame, const std::string& beat, Engine& engine,
                              InputQueue& input, const std::function<void(float)>& step) {
    // The beats each frame of the new run is in, to find where the current one began.
    StoryMoment last = CurrentMoment();
    uint64_t levelFrame = 0, found = 0;
    // The beat may be current before the first step; `found` is then 0 until the beat begins
    // again.
    bool haveBeat = !beat.empty() && last.beat == beat;
    float seconds = recording.frameTime;
    size_t next = 0;
    Held held;
    // Only the last frame shows, so only it is drawn: drawing was a quarter of a replay's time.
    struct Drawing {
        Engine& e;
        bool was;
        ~Drawing() { e.SetDrawing(was); }
    } drawing{engine, engine.drawing()};
    // Starts after the frames the engine has already played. With lastFrame at or below the
    // clock's frame, nothing is stepped.
    for (uint64_t frame = engine.clock().frame + 1; frame <= lastFrame; ++frame) {
        // Drawing is never switched on for an engine that had it off. The guard above restores the
        // setting on leaving the function, even by an exception.
        engine.SetDrawing(drawing.was && frame == lastFrame);
        if (const RecordedFrame* f = ApplyRecordedFrame(input, recording, frame, next, seconds); f && f->setsQueue)
            for (const RawInputEvent& e : f->queue) Hold(held, e);
        step(seconds);
        if (beat.empty()) continue;
        const StoryMoment now = CurrentMoment();
        if (now == last) continue;
        // A new level forgets a beat found in the one before, and this has to precede the beat
        // test, since both can change in one frame. Suppose the wanted beat begins at 100, a new
        // level at 300, and the beat again at 350: `found` ends at 350. Had it not come again, the
        // result would be 300.
        if (!(now.level == last.level)) levelFrame = frame, haveBeat = false;
        if (now.beat == beat) found = frame, haveBeat = true;
        last = now;
    }
    // Stopped before the session's end: a finger, button or key pressed
    // before here was let go after it, and is let go now.
    if (lastFrame < recording.endFrame)
        for (const auto& [what, at] : held) {
            const auto [device, id] = what;
            // These releases wait in the queue for the next frame stepped after the replay. At the
            // session's very end none are sent, so a finger still down there stays down as play
            // goes on.
            if (device == 0) input.TouchCancel(id);
            else if (device == 1) input.MouseUp(id, at);
            else input.Push({RawInputKind::KeyUp, id, {}, false});
        }
    return haveBeat ? found : levelFrame;
}

// The banner is built at the first error and found again by name for later ones, which then
// replace its text.
void ShowContentError(Scene& scene, const Error& error) {
    GameObject* root = scene.Find(kContentErrorObject);
    Text* text = nullptr;
    if (root) {
        GameObject* line = root->Find("Banner/Text");
        text = line ? line->GetComponent<Text>() : nullptr;
    } else {
        root = scene.CreateObject(kContentErrorObject);
        root->AddComponent<Canvas>()->sortingOrder = 30000;  // over every canvas of the game
        GameObject* banner = scene.CreateObject("Banner", root);
        auto* box = banner->AddComponent<RectTransform>();
        // Both anchors lie on the top edge and span its width, and the pivot is at the top, so the
        // banner hangs down 360 units from there. The text area fills it with a margin of 30 on
        // each side, which is the -60 halved.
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
    const std::string message = "Content error (the previous content keeps running):\n" + error.ToString();
    // Comparing first keeps repeated reloads with the same error from announcing it again.
    if (text && !(text->text == message)) {
        text->text = message;
        Accessibility::Get().Announce(message);  // a writer with a screen reader hears it too
    }
}

}  // namespace mw
