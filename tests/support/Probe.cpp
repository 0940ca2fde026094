/*
 * Holds the single journal all probes write to, and binds Probe's fields and its two operations to
 * the names that content uses for them.
 */
#include "tests/support/Probe.h"

namespace mw::test {

std::vector<std::string>& Journal() {
    // Built on the first call, so it is ready however early a probe is made.
    static std::vector<std::string> journal;
    return journal;
}

MW_DEFINE_COMPONENT(Probe) {
    t.Field("value", &Probe::value);
    t.Field("speed", &Probe::speed);
    t.Field("label", &Probe::label);
    t.Field("target", &Probe::target);
    t.Field("buddy", &Probe::buddy);
    t.Field("targets", &Probe::targets);
    t.Op("Say", &Probe::Say);
    t.Op("Ping", &Probe::Ping);
}

}  // namespace mw::test
