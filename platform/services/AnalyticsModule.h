#pragma once
// The publisher analytics package's module interface. A game module is
// registered with PublisherAnalytics::AddModule; at the package's start-up it
// is asked for its priority, settings and privacy links, then called through
// the three initialise steps (see PublisherAnalytics::Start).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class PublisherAnalytics;

// A module's settings record. The package reads and replaces it whole and
// never looks inside; Kind() lets a module recognise its own record without
// RTTI before casting it back.
class ModuleSettings {
public:
    virtual ~ModuleSettings() = default;
    virtual std::string_view Kind() const = 0;
};

// Handed to the initialise steps.
struct ModuleContext {
    PublisherAnalytics& package;
};

class AnalyticsModule {
public:
    virtual ~AnalyticsModule() = default;

    // Lower values start first.
    virtual int Priority() const = 0;
    virtual std::shared_ptr<ModuleSettings> GetSettings() const = 0;
    virtual void ApplySettings(std::shared_ptr<ModuleSettings> settings) = 0;
    virtual std::vector<std::string> GetPrivacyLinks() const = 0;

    virtual void OnPreInitialize(const ModuleContext& context) = 0;
    virtual void OnInitialize(const ModuleContext& context) = 0;
    virtual void OnPostInitialize(const ModuleContext& context) = 0;
    // Asked after the last step; false gets a warning line.
    virtual bool IsInitialized() const = 0;
};

}  // namespace mw
