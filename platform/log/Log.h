#pragma once
// The engine's log: ordinary, warning and error lines. The game writes a few
// exact texts here; tests capture them through a sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Replaces where lines go; an empty sink restores the default (stderr).
    static void SetSink(Sink sink);
    // Silences the default stderr output (tests, benchmarks).
    static void SetQuiet(bool quiet);
};

// Collects every line written while it lives; restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::Sink previous_;
};

}  // namespace mw
