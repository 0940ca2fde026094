/*
 * Reports a write to the trace while tracing is on, then hands it to the wrapped store.
 */
#include "frontends/host/TracingStore.h"

#include "platform/log/Trace.h"

namespace mw {

void TracingStore::Write(std::string_view key, PrefValue value) {
    if (Trace::Enabled()) {
        TraceValue v;
        if (const int* i = std::get_if<int>(&value)) v = int64_t{*i};
        else if (const float* f = std::get_if<float>(&value)) v = static_cast<double>(*f);
        else v = std::get<std::string>(value);
        Trace::Emit("store", {{"key", std::string(key)}, {"value", v}});
    }
    // Moved only now, since the trace above still had to copy the value.
    inner_.Set(key, std::move(value));
}

}  // namespace mw
