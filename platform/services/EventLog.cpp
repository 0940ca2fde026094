#include "platform/services/EventLog.h"

#include <cstdlib>  // getenv
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/services/EventFile.h"
#include "platform/services/ServicesConfig.h"

namespace mw {
namespace {
EventLog* g_log = nullptr;
}  // namespace

void EventLog::Write(const AnalyticsEvent& event) { WriteLine(ToJsonLine(event, UtcTimestamp(), Time::frameCount())); }

EventLog& EventLog::Get() {
    if (g_log) return *g_log;
    // Follows the configuration, so a configuration set later still counts.
    static std::unique_ptr<EventFile> fallback;
    std::string path = ServicesConfig::Current().EventsPath();
    if (!fallback || fallback->path() != path) fallback = std::make_unique<EventFile>(path);
    return *fallback;
}

void EventLog::Set(EventLog* log) { g_log = log; }

std::string DefaultEventsPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG base directories must be absolute; a relative one is ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/meanwhile/events.jsonl";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') {
        std::string h = home;
        if (h.size() > 1 && h.back() == '/') h.pop_back();
        return h + "/.local/share/meanwhile/events.jsonl";
    }
    return "./meanwhile-events.jsonl";
}

}  // namespace mw
