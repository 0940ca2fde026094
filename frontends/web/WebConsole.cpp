/*
 * Passes text to the page with a number for its kind: 0 to 2 for log lines by level, 3 for
 * analytics events.
 */
#include "frontends/web/WebConsole.h"

#include "frontends/web/HostImports.h"

namespace mw::web {

void ConsoleWrite(int level, std::string_view text) {
    mw_console_write(level, text.data(), static_cast<int32_t>(text.size()));
}

void ConsoleLog(const LogLine& line) {
    const int level = line.level == LogLevel::Info ? 0 : line.level == LogLevel::Warning ? 1 : 2;
    ConsoleWrite(level, line.text);
}

void ConsoleEvents::WriteLine(const std::string& line) {
    // Only the view is shortened: "a\n\n" goes out as "a", without a copy.
    std::string_view text = line;
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    ConsoleWrite(3, text);
}

}  // namespace mw::web
