#pragma once
// The browser's console as the game's log and as the analytics events log.
#include <string>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/services/EventLog.h"

namespace mw::web {

void ConsoleWrite(int level, std::string_view text);
// Log lines go to console.info, .warn and .error.
void ConsoleLog(const LogLine& line);

// One console line per analytics event, as the events file on desktop holds them.
class ConsoleEvents final : public EventLog {
protected:
    void WriteLine(const std::string& line) override;
};

}  // namespace mw::web
