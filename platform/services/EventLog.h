#pragma once
// Where both analytics backends record their events: one JSON line per event
// (format in AnalyticsEvent.h). Desktop appends to a local file; tests keep
// the lines in memory.
#include <string>

#include "platform/services/AnalyticsEvent.h"

namespace mw {

class EventLog {
public:
    EventLog() = default;
    virtual ~EventLog() = default;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Stamps the event with the wall clock and the frame, then stores it.
    void Write(const AnalyticsEvent& event);
    // Stores a line that is already formatted (a log that passes lines on).
    void Append(const std::string& line) { WriteLine(line); }

    // The log in use: until Set gives another, an EventFile at the events
    // path of the current services configuration.
    static EventLog& Get();
    // Not owned; must outlive its use. nullptr goes back to the default.
    static void Set(EventLog* log);

protected:
    virtual void WriteLine(const std::string& line) = 0;
};

// Where the events file goes when the configuration names none:
// $XDG_DATA_HOME/meanwhile/events.jsonl, else
// $HOME/.local/share/meanwhile/events.jsonl, else ./meanwhile-events.jsonl.
std::string DefaultEventsPath();

}  // namespace mw
