/*
 * Sends each log line to the one current sink, or to stderr when no sink is set and output is not
 * quiet. LogCapture installs itself as that sink and puts the previous one back when destroyed, so
 * nested captures must end in reverse order of creation.
 */
#include "platform/log/Log.h"

#include <cstdio>  // fprintf

namespace mw {
namespace {

// A function-local static is built on first use, so logging works even during static
// initialisation.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

bool& Quiet() {
    static bool quiet = false;
    return quiet;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    // The copy also gives fprintf a terminated string, which a string_view does not promise.
    LogLine line{level, std::string(text)};
    if (CurrentSink()) {
        CurrentSink()(line);
        return;
    }
    if (!Quiet()) std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
}

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void Log::SetQuiet(bool quiet) { Quiet() = quiet; }

LogCapture::LogCapture() : previous_(CurrentSink()) {
    // The sink holds this object's address, so a capture must stay where it was built. Lines are
    // not passed on to the previous sink.
    Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(previous_); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text == text) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace mw
