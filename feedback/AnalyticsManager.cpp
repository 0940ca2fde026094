/*
 * Joins the game to the publisher analytics package and starts attribution. Awake registers this
 * component as a module, and the package calls back into OnInitialize, which starts the analytics
 * service. Start launches the attribution SDK separately, and Leave takes the module out again.
 */
#include "feedback/AnalyticsManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Attribution.h"
#include "platform/services/AttributionHost.h"
#include "platform/services/PublisherAnalytics.h"
#include "platform/services/ServicesConfig.h"

namespace mw {

MW_DEFINE_COMPONENT(AnalyticsManager) {}

void AnalyticsManager::Awake() {
    joined_ = &PublisherAnalytics::Get();
    joined_->AddModule(this);
}

void AnalyticsManager::Leave() {
    // Runs from both OnDestroy and the destructor; the null left by the first call makes the
    // second do nothing.
    if (joined_) joined_->RemoveModule(this);
    joined_ = nullptr;
}

void AnalyticsManager::ApplySettings(std::shared_ptr<ModuleSettings> settings) {
    // Null is ruled out before Kind is read, and the kind match is what makes the static cast
    // below valid.
    if (!settings || settings->Kind() != TestSdkSettings::kKind) return;
    _settings = std::static_pointer_cast<TestSdkSettings>(std::move(settings));
}

std::vector<std::string> AnalyticsManager::GetPrivacyLinks() const {
    const auto& links = ServicesConfig::Current().privacyLinks;
    return {links.begin(), links.end()};
}

void AnalyticsManager::OnInitialize(const ModuleContext&) { AnalyticsService::Get().Initialise(); }

AttributionConfig AnalyticsManager::AttributionSettings() {
    AttributionConfig config(ServicesConfig::Current().attributionAppToken, AttributionEnvironment::Production,
                             /*allowSuppress=*/true);
    config.logLevel = AttributionLogLevel::Info;
    config.sendInBackground = true;
    return config;
}

void AnalyticsManager::Start() {
    AttributionConfig config = AttributionSettings();
    GameObject* host = gameObject().scene().CreateObject("Attribution");
    host->AddComponent<AttributionHost>();
    Attribution::Get().Start(config);
}

}  // namespace mw
