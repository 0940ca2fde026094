#pragma once
// The analytics module's settings record. The publisher package reads and
// replaces it whole; the game reads none of its fields.
#include <string>
#include <string_view>

#include "platform/services/AnalyticsModule.h"

namespace mw {

class TestSdkSettings : public ModuleSettings {
public:
    static constexpr std::string_view kKind = "TestSdkSettings";
    std::string_view Kind() const override { return kKind; }

    bool settingA = false;
    bool settingB = false;
    bool settingC = false;
    std::string settingD = "settingD Value";
    std::string settingE;  // empty: none
    std::string settingF;  // empty: none
};

}  // namespace mw
