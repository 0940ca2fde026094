#pragma once
// The publisher's analytics package: level progress and named custom events,
// and the module system through which it starts the game's own module.
// Game code reaches it through PublisherAnalytics::Get(); the default backend
// (LocalPublisherAnalytics) writes the events to the EventLog.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AnalyticsModule.h"

namespace mw {

class PublisherAnalytics {
public:
    PublisherAnalytics() = default;
    virtual ~PublisherAnalytics() = default;
    PublisherAnalytics(const PublisherAnalytics&) = delete;
    PublisherAnalytics& operator=(const PublisherAnalytics&) = delete;

    virtual void LevelStart(int level, int attempt) = 0;
    virtual void LevelComplete(int level, int attempt) = 0;
    virtual void LevelFail(int level, int attempt) = 0;
    // `data` is the caller's own fields, if any.
    virtual void CustomEvent(std::string_view name, bool isUserAcquisition, bool isCustom,
                             const EventFields& data = {}) = 0;

    // Modules are not owned; remove one before it goes. Adding one twice
    // does nothing. A module added after Start is started at once.
    void AddModule(AnalyticsModule* module);
    void RemoveModule(AnalyticsModule* module);

    // The package's start-up; only the first call does anything. Modules are
    // sorted by Priority(), lowest first (equal priorities keep the order they
    // were added in). Each, in that order, is asked for its settings (the
    // record stored with StoreSettings for its kind, if any, is applied to it)
    // and its privacy links. Then the steps run phase by phase, so every
    // module is pre-initialised before any is initialised:
    // OnPreInitialize of all, OnInitialize of all, OnPostInitialize of all;
    // last, IsInitialized of each.
    void Start();
    bool started() const { return started_; }

    // A settings record the package applies at start-up to the module whose
    // own record has the same Kind() (as a publisher's settings asset would).
    void StoreSettings(std::shared_ptr<ModuleSettings> settings);

    // The privacy links read from the started modules, in module order,
    // empty links left out.
    std::vector<std::string> PrivacyLinks() const;

    // The backend game code uses: LocalPublisherAnalytics until Set gives another.
    static PublisherAnalytics& Get();
    // Not owned; must outlive its use. nullptr goes back to the default.
    static void Set(PublisherAnalytics* backend);

private:
    struct Entry {
        AnalyticsModule* module;
        bool started = false;
        std::vector<std::string> links;
    };

    void StartPending();
    bool Registered(AnalyticsModule* module) const;

    std::vector<Entry> modules_;
    std::vector<std::shared_ptr<ModuleSettings>> stored_;
    bool started_ = false;
    bool starting_ = false;
};

}  // namespace mw
