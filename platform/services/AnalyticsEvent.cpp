/*
 * Writes an analytics event as one line of JSON and gives the current UTC time as text. ToJsonLine
 * puts the line together from the event and the time and frame its caller passes in. Keys and text
 * go through JsonQuote, which escapes line breaks and replaces broken UTF-8, so event text can't
 * split the line.
 */
#include "platform/services/AnalyticsEvent.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/services/ShortestNumber.h"

namespace mw {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 if it is not one.
size_t Utf8Length(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // Checks the bound before it reads, so a sequence cut off by the end of the text counts as
    // invalid. `byte` has no such check: call cont(k) first.
    auto cont = [&](size_t k) { return k < s.size() && (byte(k) & 0xC0) == 0x80; };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        unsigned char c1 = byte(i + 1);
        if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
        if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        unsigned char c1 = byte(i + 1);
        if (c == 0xF0 && c1 < 0x90) return 0;  // overlong
        if (c == 0xF4 && c1 > 0x8F) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

void AppendNumber(std::string& out, double d) {
    if (!std::isfinite(d)) {  // JSON has no NaN or infinity
        out += "null";
        return;
    }
    out += ShortestNumber(d);
}

void AppendValue(std::string& out, const EventValue& value) {
    const auto& v = value.get();
    if (const bool* b = std::get_if<bool>(&v)) out += *b ? "true" : "false";
    else if (const int64_t* i = std::get_if<int64_t>(&v)) out += std::to_string(*i);
    else if (const double* d = std::get_if<double>(&v)) AppendNumber(out, *d);
    else out += JsonQuote(std::get<std::string>(v));
}

// Leaves the braces to the caller, which lets ToJsonLine add "data" to the same object after the
// fields.
void AppendObjectBody(std::string& out, const EventFields& fields) {
    bool first = true;
    for (const auto& [key, value] : fields) {
        if (!first) out += ',';
        first = false;
        out += JsonQuote(key);
        out += ':';
        AppendValue(out, value);
    }
}

}  // namespace

std::string JsonQuote(std::string_view s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            default: break;
        }
        if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            ++i;
            continue;
        }
        size_t n = Utf8Length(s, i);
        // Skips just one byte, so valid text right after a bad byte is kept. The cut-off pair E2
        // 82 gives two replacement characters, one for each byte.
        if (n == 0) {
            out += "\\ufffd";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    out += '"';
    return out;
}

std::string ToJsonLine(const AnalyticsEvent& event, std::string_view time, uint64_t frame) {
    std::string out = "{\"time\":" + JsonQuote(time) + ",\"frame\":" + std::to_string(frame) +
                      ",\"kind\":" + JsonQuote(event.kind) + ",\"name\":" + JsonQuote(event.name) + ",\"fields\":{";
    AppendObjectBody(out, event.fields);
    // "data" is nested inside "fields": a field a=1 with data b=2 gives
    // "fields":{"a":1,"data":{"b":2}}. Without fields there is nothing to separate, hence no
    // comma.
    if (!event.data.empty()) {
        if (!event.fields.empty()) out += ',';
        out += "\"data\":{";
        AppendObjectBody(out, event.data);
        out += '}';
    }
    out += "}}";
    return out;
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    // Seconds and milliseconds come from one clock reading; two readings could fall on either side
    // of a second.
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    long millis = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];  // room for any int the format could meet
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buf;
}

}  // namespace mw
