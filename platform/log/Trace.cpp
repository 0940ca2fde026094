/*
 * Hands structured records to one optional sink and formats their values as JSON text. Emit does
 * nothing without a sink; callers can test Enabled first to avoid building the fields.
 */
#include "platform/log/Trace.h"

#include <cmath>
#include <cstdio>

namespace mw {
namespace {
Trace::Sink& TheSink() {
    static Trace::Sink sink;
    return sink;
}
}  // namespace

bool Trace::Enabled() { return static_cast<bool>(TheSink()); }

void Trace::Emit(std::string_view kind, const TraceFields& fields) {
    if (TheSink()) TheSink()(kind, fields);
}

void Trace::SetSink(Sink sink) { TheSink() = std::move(sink); }

std::string Trace::ColorHex(Color c) {
    // Clamping keeps each channel to two hex digits. For example, 0.5 gives 127.5, which rounds to
    // 128 and prints as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

std::string Trace::EscapeJson(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

std::string Trace::ToJson(const TraceValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&v)) {
        // JSON has no form for NaN or infinity.
        if (!std::isfinite(*d)) return "null";
        char buf[32];
        // Six significant digits are kept, so 1234567.0 is written as 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%.6g", *d);
        return buf;
    }
    if (auto s = std::get_if<std::string>(&v)) return EscapeJson(*s);
    const auto& list = std::get<std::vector<std::string>>(v);
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + EscapeJson(list[i]);
    return out + "]";
}

}  // namespace mw
