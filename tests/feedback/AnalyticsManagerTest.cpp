// The analytics module as the publisher package drives it, and the
// attribution start-up before the first frame.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feedback/AnalyticsManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Attribution.h"
#include "platform/services/AttributionHost.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalPublisherAnalytics.h"
#include "platform/services/ServicesConfig.h"

namespace mw {
namespace {

// One list shared by both spies, so the order of calls between the two services can be checked. It
// outlives each test, which is why SetUp empties it.
std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}
// Adds the frame in which the call came, as in "initialise@0" for one made before the first step.
std::string AtFrame(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

// Stands in for the analytics service and notes when it is started. Design events are dropped
// without a note.
class AnalyticsManagerServiceSpy final : public AnalyticsService {
public:
    void Initialise() override {
        Steps().push_back(AtFrame("initialise"));
        initialised = true;
    }
    bool IsInitialised() const override { return initialised; }
    void DesignEvent(std::string_view, std::optional<double>) override {}
    bool initialised = false;
};

// Notes whether the SDK's own object exists when it is started, then lets
// the local backend log as it would.
class AnalyticsManagerAttributionSpy final : public Attribution {
public:
    void Start(const AttributionConfig& config) override {
        // The host object is looked for at the moment of the call, since its presence afterwards
        // would not show that it was made first. Without a current engine the answer is no.
        bool host = Engine::Current() && Engine::Current()->scene().FindObjectOfType<AttributionHost>();
        Steps().push_back(AtFrame(host ? "attribution with host" : "attribution without host"));
        // Passed on only after the note. The local backend keeps the configuration, which the
        // tests read back.
        local.Start(config);
    }
    bool IsStarted() const override { return local.IsStarted(); }
    LocalAttribution local;
};

class AnalyticsManagerTest : public ::testing::Test {
protected:
    // The same token goes into the configuration, is expected at the attribution and is searched
    // for in the log.
    static constexpr const char* kToken = "abcdefgh1234";

    void SetUp() override {
        Steps().clear();
        // The settings are static, so fresh ones replace whatever an earlier test applied.
        AnalyticsManager::_settings = std::make_shared<TestSdkSettings>();
        ServicesConfig config;
        config.attributionAppToken = kToken;
        config.privacyLinks = {"https://a.example/privacy", "https://a.example/terms", "https://a.example/partners"};
        ServicesConfig::SetCurrent(config);
        // The three services are registered as plain pointers to members of this fixture, so
        // TearDown has to take them back before the members are destroyed.
        PublisherAnalytics::Set(&package);
        AnalyticsService::Set(&service);
        Attribution::Set(&attribution);
    }
    void TearDown() override {
        PublisherAnalytics::Set(nullptr);
        AnalyticsService::Set(nullptr);
        Attribution::Set(nullptr);
        ServicesConfig::ResetCurrent();
    }

    // The services outlive the engine, whose teardown lets the module go.
    LogCapture log;
    // Members are destroyed in reverse order, so the engine must stay below everything its module
    // may still call while it goes.
    LocalPublisherAnalytics package;
    AnalyticsManagerServiceSpy service;
    AnalyticsManagerAttributionSpy attribution;
    Engine engine;
};

TEST_F(AnalyticsManagerTest, AnswersThePackageWithItsPriorityLinksAndSettings) {
    auto* module = engine.scene().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    EXPECT_EQ(module->Priority(), 0);
    EXPECT_EQ(module->GetPrivacyLinks(), (std::vector<std::string>{"https://a.example/privacy", "https://a.example/terms",
                                                                    "https://a.example/partners"}));
    // Already true although the package has not been started.
    EXPECT_TRUE(module->IsInitialized());

    // The cast itself checks nothing; the Kind compared below confirms the type.
    auto defaults = std::static_pointer_cast<TestSdkSettings>(module->GetSettings());
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->Kind(), "TestSdkSettings");
    EXPECT_FALSE(defaults->settingA || defaults->settingB || defaults->settingC);
    EXPECT_EQ(defaults->settingD, "settingD Value");
    EXPECT_TRUE(defaults->settingE.empty() && defaults->settingF.empty());

    auto mine = std::make_shared<TestSdkSettings>();
    mine->settingB = true;
    module->ApplySettings(mine);
    // The very same object comes back, not a copy with equal values.
    EXPECT_EQ(module->GetSettings(), mine);

    // A kind of settings the module does not know, to be turned away just like null.
    struct Other : ModuleSettings {
        std::string_view Kind() const override { return "Other"; }
    };
    module->ApplySettings(std::make_shared<Other>());
    module->ApplySettings(nullptr);
    EXPECT_EQ(module->GetSettings(), mine);  // not its kind: kept
}

TEST_F(AnalyticsManagerTest, ThePackageStartsTheServiceAndTheFirstFrameStartsAttribution) {
    // Stored before the package starts, because starting it is what hands the settings to the
    // module.
    auto stored = std::make_shared<TestSdkSettings>();
    stored->settingA = true;
    package.StoreSettings(stored);
    GameObject* object = engine.scene().CreateObject("Analytics");
    object->AddComponent<AnalyticsManager>();
    EXPECT_TRUE(Steps().empty());  // created: joins the package, starts nothing

    package.Start();
    EXPECT_EQ(AnalyticsManager::_settings, stored);
    EXPECT_EQ(package.PrivacyLinks().size(), 3u);
    engine.Step();
    // The service starts inside the package's Start, while the frame count is still 0. Attribution
    // waits for the first step, and by then its host object is in the scene.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"initialise@0", "attribution with host@1"}));

    const std::optional<AttributionConfig>& config = attribution.local.config();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->appToken, kToken);
    EXPECT_EQ(config->environment, AttributionEnvironment::Production);
    EXPECT_TRUE(config->allowSuppressLogLevel);
    EXPECT_EQ(config->logLevel, AttributionLogLevel::Info);
    EXPECT_TRUE(config->sendInBackground);
    EXPECT_EQ(engine.scene().FindObjectsOfType<AttributionHost>().size(), 1u);

    engine.RunFrames(3);
    EXPECT_EQ(Steps().size(), 2u);  // once only
    // Two checks work together: no line may show the token, and at least one must show its masked
    // form. Without the second, a log that said nothing of the token at all would pass.
    bool masked = false;
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
        masked = masked || line.text.find(MaskSecret(kToken)) != std::string::npos;
    }
    EXPECT_TRUE(masked);

    // Gone from the scene: the package no longer calls it.
    engine.scene().Destroy(object);
    engine.Step();
    // Three links were answered before, so an empty list shows that the module has left the
    // package.
    EXPECT_TRUE(package.PrivacyLinks().empty());
}

TEST_F(AnalyticsManagerTest, APackageThatStartedFirstStartsTheModuleWhenItIsCreated) {
    package.Start();
    engine.scene().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    // No step has run yet: adding the component is enough to start the service when the package is
    // already running. Attribution still waits for the first frame.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"initialise@0"}));
    engine.Step();
    EXPECT_EQ(Steps().back(), "attribution with host@1");
}

}  // namespace
}  // namespace mw
