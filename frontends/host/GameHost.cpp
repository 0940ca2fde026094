#include "frontends/host/GameHost.h"

#include <cstdlib>     // getenv
#include <filesystem>  // the folder beside the content (error_code free calls only)

#include "frontends/host/TracingStore.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/services/EventFile.h"
#include "platform/services/PublisherAnalytics.h"
#include "platform/services/ServicesConfig.h"
#include "platform/store/MemoryStore.h"

namespace mw {

Result<std::unique_ptr<GameHost>> GameHost::Start(const GameOptions& options) {
    auto host = std::unique_ptr<GameHost>(new GameHost());
    DiskFiles disk;
    auto content = Content::Load(disk, options.contentDir);
    if (!content) return content.error();
    host->content_ = std::move(*content);
    if (!host->content_->scene())
        return Fail("the content has no scene file", "", options.contentDir);

    // Progress first: components read it as soon as they are created.
    if (options.memoryStore) host->store_ = std::make_unique<MemoryStore>();
    else host->store_ = SqliteStore::OpenOrRecover(options.storePath.empty() ? DefaultStorePath() : options.storePath);
    host->active_ = host->store_.get();
    if (options.traceStore) {
        host->tracing_ = std::make_unique<TracingStore>(*host->store_);
        host->active_ = host->tracing_.get();
    }
    PreferenceStore::SetCurrent(host->active_);

    {
        std::string path = options.servicesConfig;
        if (path.empty() && !std::getenv("MEANWHILE_SERVICES_CONFIG")) {
            std::filesystem::path content(options.contentDir);
            path = (content.parent_path() / "config" / "services.json").generic_string();
            if (content.parent_path().empty()) path = "config/services.json";
        }
        if (!path.empty()) ServicesConfig::SetCurrent(ServicesConfig::Load(disk, path));
    }

    if (!options.eventsPath.empty()) {
        host->events_ = std::make_unique<EventFile>(options.eventsPath);
        EventLog::Set(host->events_.get());
    }

    EngineConfig config;
    config.seed = options.seed;
    config.frameTime = options.frameTime;
    host->engine_ = std::make_unique<Engine>(config);
    InstantiateAll(*host->content_->scene(), host->engine_->scene());
    // Modules registered themselves when created; the package starts them now.
    PublisherAnalytics::Get().Start();
    return host;
}

GameHost::~GameHost() {
    engine_.reset();  // components may still write progress while they go
    PreferenceStore::SetCurrent(nullptr);
    EventLog::Set(nullptr);
}

InputQueue& GameHost::input() { return engine_->Get<InputSystem>()->queue(); }

}  // namespace mw
