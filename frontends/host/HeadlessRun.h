#pragma once
// Plays the game without a window: runs the steps of a script at 60 frames
// per second and writes a trace, one JSON object a line, of everything the
// game did (analytics, log lines, saved values, lines, options, haptics, loads).
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontends/host/GameHost.h"
#include "frontends/host/RunScript.h"

namespace mw {

class EventLog;

struct HeadlessRunOptions {
    std::vector<RunStep> steps;
    std::optional<float> seconds;  // end of the run in game time; else the script's end
    // Asked after every frame: the run ends at the first frame after which it holds.
    std::function<bool()> until;
};

// Installs the trace sinks for the life of the object (before the game
// starts, so start-up is traced too).
class RunTracer {
public:
    // `eventsPath`: where analytics lines go on (empty: the configured file).
    RunTracer(std::FILE* out, const std::string& eventsPath);
    // Analytics lines go on to `events` (not owned; must outlive the tracer).
    RunTracer(std::FILE* out, EventLog& events);
    ~RunTracer();
    RunTracer(const RunTracer&) = delete;
    RunTracer& operator=(const RunTracer&) = delete;

private:
    void InstallSinks();
    void SendEventsTo(EventLog& events);

    std::FILE* out_;
    struct Impl;
    Impl* impl_;
};

// Reference layout pixels (origin top left) as screen pixels from the bottom left.
Vec2 ScriptPointToScreen(float x, float y);
// Where a step aims at the named active object: its collider's centre, else
// its UI rectangle's centre, else its position; false when there is none.
bool ObjectScreenCentre(Scene& scene, const std::string& name, Vec2& screen);

// 0 when the run played to its end; 1 when a step could not be carried out
// (an object named by a step is not there, nothing offered has a pressed
// label), with an error line naming it.
int RunHeadless(GameHost& host, const HeadlessRunOptions& options);

}  // namespace mw
