#pragma once
// The game's module for the publisher analytics package: the package starts
// the analytics service through it. Before its first frame it also starts
// the attribution SDK with the configured app token.
#include <memory>
#include <string>
#include <vector>

#include "feedback/TestSdkSettings.h"
#include "platform/engine/Component.h"
#include "platform/services/AnalyticsModule.h"
#include "platform/services/AttributionConfig.h"

namespace mw {

class PublisherAnalytics;

class AnalyticsManager : public Component, public AnalyticsModule {
    MW_COMPONENT(AnalyticsManager, Component)
public:
    using TestSdkSettings = ::mw::TestSdkSettings;

    ~AnalyticsManager() override { Leave(); }

    // Class-wide, as the package keeps one record per module kind.
    static inline std::shared_ptr<TestSdkSettings> _settings = std::make_shared<TestSdkSettings>();

    int Priority() const override { return 0; }
    std::shared_ptr<ModuleSettings> GetSettings() const override { return _settings; }
    // Records of another kind (or none) are ignored.
    void ApplySettings(std::shared_ptr<ModuleSettings> settings) override;
    // The three links of the services configuration.
    std::vector<std::string> GetPrivacyLinks() const override;

    void OnPreInitialize(const ModuleContext&) override {}
    void OnInitialize(const ModuleContext&) override;
    void OnPostInitialize(const ModuleContext&) override {}
    bool IsInitialized() const override { return true; }

    // What the attribution SDK is started with: the configured token,
    // production, suppressible info logging, background sending on.
    static AttributionConfig AttributionSettings();

protected:
    // Joins the package (a package already started starts it at once).
    void Awake() override;
    void Start() override;
    void OnDestroy() override { Leave(); }

private:
    // Scene teardown skips OnDestroy, and the package must not keep a
    // module that is gone.
    void Leave();
    PublisherAnalytics* joined_ = nullptr;
};

}  // namespace mw
