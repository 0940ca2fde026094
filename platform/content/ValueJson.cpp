/*
 * Turns a Value tree into JSON text by walking it depth first, appending to one string that the
 * whole recursion shares. Each nested array or object goes one call deeper, and that depth sets
 * its indentation. Object keys and string values take the same path through the escaping.
 */
#include "platform/content/ValueJson.h"

#include "platform/log/Trace.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mw {
namespace {

// Adds no quotation marks of its own, so they have to come from EscapeJson.
void Quote(const std::string& s, std::string& out) { out += Trace::EscapeJson(s); }

void Number(double d, bool integer, std::string& out) {
    char buf[32];
    // Whole numbers are written out in full, since %g at low precision turns 100000 into 1e+05.
    // Below 9e15 a double holds every integer exactly.
    if (integer && std::fabs(d) < 9e15) std::snprintf(buf, sizeof buf, "%.0f", d);
    else {
        // The shortest text that reads back as the same double.
        for (int precision = 1; precision <= 17; ++precision) {
            // 0.75 gives 0.8 at precision 1, which reads back differently, then 0.75 at precision
            // 2, where the loop stops; 17 digits are enough for any finite double.
            std::snprintf(buf, sizeof buf, "%.*g", precision, d);
            if (std::strtod(buf, nullptr) == d) break;
        }
    }
    out += buf;
}

void Write(const Value& v, int indent, int depth, std::string& out) {
    auto newline = [&](int d) {
        // With no indent nothing is added, which is why the separators below carry a space in that
        // case: [1, 2].
        if (indent <= 0) return;
        out += '\n';
        out.append(static_cast<size_t>(indent * d), ' ');
    };
    switch (v.kind()) {
        case Value::Kind::Null: out += "null"; break;
        case Value::Kind::Bool: out += v.AsBool() ? "true" : "false"; break;
        case Value::Kind::Number: Number(v.AsNumber(), v.IsInteger(), out); break;
        case Value::Kind::String: Quote(v.AsString(), out); break;
        case Value::Kind::Array:
            // Leaves before any newline is written, so an empty array stays [] even when
            // indenting.
            if (v.items().empty()) {
                out += "[]";
                break;
            }
            out += '[';
            for (size_t i = 0; i < v.items().size(); ++i) {
                if (i) out += indent > 0 ? "," : ", ";
                newline(depth + 1);
                Write(v.items()[i], indent, depth + 1, out);
            }
            newline(depth);
            out += ']';
            break;
        case Value::Kind::Object:
            if (v.members().empty()) {
                out += "{}";
                break;
            }
            out += '{';
            for (size_t i = 0; i < v.members().size(); ++i) {
                if (i) out += indent > 0 ? "," : ", ";
                newline(depth + 1);
                Quote(v.members()[i].first, out);
                out += ": ";
                Write(v.members()[i].second, indent, depth + 1, out);
            }
            newline(depth);
            out += '}';
            break;
    }
}

}  // namespace

std::string ToJson(const Value& v, int indent) {
    std::string out;
    Write(v, indent, 0, out);
    return out;
}

}  // namespace mw
