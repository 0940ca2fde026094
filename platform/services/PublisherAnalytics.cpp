/*
 * Keeps the registered modules and takes them through start-up in rounds, ordered by priority.
 * Modules added before Start wait for it; later ones are started by AddModule itself, or by the
 * running loop when a step adds them. In each round a module first receives the stored settings of
 * its kind and gives its privacy links, then goes through the initialise steps. Settings must be
 * stored before a module's round, because StoreSettings does not pass them to modules already
 * started.
 */
#include "platform/services/PublisherAnalytics.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/services/LocalPublisherAnalytics.h"

namespace mw {
namespace {
PublisherAnalytics* g_backend = nullptr;
}  // namespace

void PublisherAnalytics::AddModule(AnalyticsModule* module) {
    // Null and repeated modules are ignored, so a module has at most one entry and is not started
    // twice by being added again.
    if (!module || Registered(module)) return;
    modules_.push_back(Entry{module, false, {}});
    // While starting, the start-up loop picks it up.
    if (started_ && !starting_) StartPending();
}

void PublisherAnalytics::RemoveModule(AnalyticsModule* module) {
    std::erase_if(modules_, [&](const Entry& e) { return e.module == module; });
}

bool PublisherAnalytics::Registered(AnalyticsModule* module) const {
    return std::any_of(modules_.begin(), modules_.end(), [&](const Entry& e) { return e.module == module; });
}

void PublisherAnalytics::Start() {
    if (started_) return;
    // Set before the steps run, so that a step calling Start again returns at once.
    started_ = true;
    StartPending();
    Log::Info("publisher analytics: started with " + std::to_string(modules_.size()) + " module(s)");
}

void PublisherAnalytics::StoreSettings(std::shared_ptr<ModuleSettings> settings) {
    if (!settings) return;
    // The newest record replaces an older one of the same kind, so at most one can match a module.
    std::erase_if(stored_, [&](const auto& s) { return s->Kind() == settings->Kind(); });
    stored_.push_back(std::move(settings));
}

void PublisherAnalytics::StartPending() {
    starting_ = true;
    // Modules added by a step are started in a further round.
    for (;;) {
        // Stable, so modules of equal priority keep their order. Started entries are sorted too,
        // which also gives PrivacyLinks its order.
        std::stable_sort(modules_.begin(), modules_.end(), [](const Entry& a, const Entry& b) {
            return a.module->Priority() < b.module->Priority();
        });
        // Holds module pointers, not references to entries, because a step may add or remove
        // modules and so move the entries.
        std::vector<AnalyticsModule*> batch;
        for (Entry& e : modules_) {
            if (e.started) continue;
            // Marked before its steps are called, so the next round passes over it. If a module of
            // priority 5 adds one of priority 3 during a step, the new one starts in the next
            // round, after the first has finished.
            e.started = true;
            batch.push_back(e.module);
        }
        if (batch.empty()) break;

        ModuleContext context{*this};
        // A step may remove a module (or destroy its owner): only call the registered.
        auto each = [&](auto step) {
            // One step runs through the whole batch before the next begins, so every module still
            // registered has had OnPreInitialize before the first OnInitialize of the round.
            for (AnalyticsModule* m : batch)
                if (Registered(m)) step(m);
        };
        each([&](AnalyticsModule* m) {
            std::shared_ptr<ModuleSettings> own = m->GetSettings();
            if (own)
                for (const auto& s : stored_)
                    if (s->Kind() == own->Kind()) {
                        m->ApplySettings(s);
                        break;
                    }
            std::vector<std::string> links = m->GetPrivacyLinks();
            // The entry is looked up afresh, as the calls above may have moved or removed it.
            for (Entry& e : modules_)
                if (e.module == m) e.links = std::move(links);
        });
        each([&](AnalyticsModule* m) { m->OnPreInitialize(context); });
        each([&](AnalyticsModule* m) { m->OnInitialize(context); });
        each([&](AnalyticsModule* m) { m->OnPostInitialize(context); });
        each([&](AnalyticsModule* m) {
            if (!m->IsInitialized())
                Log::Warning("publisher analytics: the module of priority " + std::to_string(m->Priority()) +
                             " did not initialise");
        });
    }
    starting_ = false;
}

std::vector<std::string> PublisherAnalytics::PrivacyLinks() const {
    // Links follow the order of the modules; empty ones are left out and duplicates are kept.
    std::vector<std::string> out;
    for (const Entry& e : modules_)
        for (const std::string& link : e.links)
            if (!link.empty()) out.push_back(link);
    return out;
}

PublisherAnalytics& PublisherAnalytics::Get() {
    static LocalPublisherAnalytics fallback;
    return g_backend ? *g_backend : fallback;
}

void PublisherAnalytics::Set(PublisherAnalytics* backend) { g_backend = backend; }

}  // namespace mw
