/*
 * Builds an AnalyticsEvent from each level or custom call and writes it to the EventLog in use at
 * that moment.
 */
#include "platform/services/LocalPublisherAnalytics.h"

#include <string>

#include "platform/services/EventLog.h"

namespace mw {
namespace {

// Shared by the three level calls, which differ only in kind. The level goes in twice, as the name
// and as a number: level 5, attempt 2 gives the name "5" with the fields level 5 and attempt 2.
void Level(const char* kind, int level, int attempt) {
    AnalyticsEvent e;
    e.kind = kind;
    e.name = std::to_string(level);
    e.fields = {{"level", level}, {"attempt", attempt}};
    EventLog::Get().Write(e);
}

}  // namespace

void LocalPublisherAnalytics::LevelStart(int level, int attempt) { Level("level_start", level, attempt); }
void LocalPublisherAnalytics::LevelComplete(int level, int attempt) { Level("level_complete", level, attempt); }
void LocalPublisherAnalytics::LevelFail(int level, int attempt) { Level("level_fail", level, attempt); }

void LocalPublisherAnalytics::CustomEvent(std::string_view name, bool isUserAcquisition, bool isCustom,
                                          const EventFields& data) {
    AnalyticsEvent e;
    e.kind = "custom";
    e.name = std::string(name);
    e.fields = {{"isUserAcquisition", isUserAcquisition}, {"isCustom", isCustom}};
    e.data = data;
    EventLog::Get().Write(e);
}

}  // namespace mw
