/*
 * Builds a running game from its options and takes it down again in the reverse spirit: content,
 * screen, recorder, store, strings, services and engine come up in that order, because scene
 * components use the earlier ones through process-wide current objects. Reads and writes of
 * progress pass through a chain of store wrappers whose outermost link is active_. Step then
 * drives the engine, with the recorder bracketing each frame when a session is recorded.
 */
#include "frontends/host/GameHost.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>     // getenv, strtol, strtod
#include <filesystem>  // the folders beside the content and the program (error_code calls only)

#include "frontends/host/SessionRecorder.h"
#include "frontends/host/TracingStore.h"
#include "platform/camera/Screen.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/engine/Template.h"
#include "platform/i18n/Strings.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/services/EventFile.h"
#include "platform/services/PublisherAnalytics.h"
#include "platform/services/ServicesConfig.h"
#include "platform/store/MemoryStore.h"

namespace mw {

namespace {

// The first character must be a digit because strtol would also take leading spaces and signs.
// Text after the number fails too, and out keeps its old value on failure.
bool WholeNumber(const std::string& s, long lo, long hi, int& out) {
    if (s.empty() || !(s[0] >= '0' && s[0] <= '9')) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// Before anything reads the screen: the recording's header, the layout of the scene.
void SetScreen(const GameOptions& o) {
    if (o.screenWidth > 0 && o.screenHeight > 0) Screen::SetSize(o.screenWidth, o.screenHeight);
    if (o.screenWidth > 0 || o.safeTop > 0 || o.safeBottom > 0) {
        // The scale is read after SetSize, so the insets follow the new screen. A given width with
        // no insets sets them to zero.
        const float s = Screen::FitScale();
        Screen::SetSafeInsets({o.safeTop * s, o.safeBottom * s, 0, 0});
    }
}

}  // namespace

// True means the flag was recognised, even when its value was refused: callers must check problem
// as well. A refused value leaves game unchanged.
bool ParseScreenOption(const std::string& flag, const std::string& value, GameOptions& game, std::string& problem) {
    problem.clear();
    if (flag == "--screen") {
        const size_t x = value.find('x');
        int w = 0, h = 0;
        // The split is at the first x: 1080x2340 gives 1080 and 2340, while 1080x2340x1 fails
        // because the second part is not a whole number.
        if (x == std::string::npos || !WholeNumber(value.substr(0, x), 100, 4096, w) ||
            !WholeNumber(value.substr(x + 1), 100, 4096, h))
            problem = "--screen takes WIDTHxHEIGHT in pixels, each 100 to 4096 (1080x2340: a long phone), not '" +
                      value + "'";
        else
            game.screenWidth = w, game.screenHeight = h;
        return true;
    }
    if (flag == "--safe-top" || flag == "--safe-bottom") {
        errno = 0;
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        // strtod accepts "nan", which would slip past both range comparisons, hence the isfinite
        // test.
        if (value.empty() || errno || *end || !std::isfinite(v) || v < 0 || v > 600)
            problem = flag + " takes reference pixels from 0 to 600, not '" + value + "'";
        else
            (flag == "--safe-top" ? game.safeTop : game.safeBottom) = static_cast<float>(v);
        return true;
    }
    return false;
}

// An early return destroys the partly built host, so the destructor has to cope with a missing
// engine or store.
Result<std::unique_ptr<GameHost>> GameHost::Start(const GameOptions& options) {
    auto host = std::unique_ptr<GameHost>(new GameHost());
    DiskFiles disk;
    auto content = Content::Load(disk, options.contentDir, TemplateChecks::Scene);
    if (!content) return content.error();
    host->content_ = std::move(*content);
    if (!host->content_->scene())
        return Fail("the content has no scene file", "", options.contentDir);

    SetScreen(options);
    // Progress first: components read it as soon as they are created.
    const std::string storePath = options.storePath.empty() ? DefaultStorePath() : options.storePath;
    // Worked out before the store is opened, since opening can create the file. Values from
    // setValues make the store count as not fresh, even when nothing was saved before.
    bool fresh = (options.memoryStore ? options.memoryValues.empty() : !disk.Exists(storePath)) && options.setValues.empty();
    // The recording first: a session that cannot be recorded opens no save.
    if (!options.recordPath.empty()) {
        Recording header;
        auto hash = ContentHash(disk, options.contentDir);
        if (!hash) return hash.error();
        header.contentHash = *hash;
        header.seed = options.seed;
        header.frameTime = options.frameTime;
        header.screenWidth = Screen::width();
        header.screenHeight = Screen::height();
        header.freshStore = fresh;
        auto recorder = SessionRecorder::Open(options.recordPath, header);
        if (!recorder) return recorder.error();
        host->recorder_ = std::move(*recorder);
    }
    if (options.memoryStore) {
        host->store_ = std::make_unique<MemoryStore>();
        for (const auto& [key, value] : options.memoryValues) host->store_->Set(key, value);
    } else {
        host->store_ = SqliteStore::OpenOrRecover(storePath);
    }
    // Written to the bare store before it is wrapped, so these writes pass through neither the
    // recorder's watcher nor the tracer.
    for (const auto& [key, value] : options.setValues) host->store_->Set(key, value);
    host->active_ = host->store_.get();
    if (host->recorder_) {
        host->watching_ = host->recorder_->Watch(*host->store_);
        host->active_ = host->watching_.get();
    }
    if (options.traceStore) {
        // With both wrappers, a write goes through tracing_, then watching_, then store_. Each
        // wraps the one before, so active_ must end at the outermost.
        host->tracing_ = std::make_unique<TracingStore>(*host->active_);
        host->active_ = host->tracing_.get();
    }
    PreferenceStore::SetCurrent(host->active_);
    Strings::Get().AttachDisk(options.contentDir);
    // A language that fails to start is logged, and the game still starts.
    if (Status s = Strings::Get().Start(options.language)) Log::Error(s->ToString());

    {
        // Named, else the setting, else config/ beside the content, else
        // config/ in the program's own folder (where an installed game keeps
        // it); with none of them the services are simply off (one plain line).
        std::string path = options.servicesConfig;
        // With the environment variable set and no path named, path stays empty and no
        // configuration is installed here.
        if (path.empty() && !std::getenv("MEANWHILE_SERVICES_CONFIG")) {
            std::filesystem::path content(options.contentDir);
            // For "content" this gives config/services.json; for "/opt/game/content" it gives
            // /opt/game/config/services.json.
            const std::string beside = content.parent_path().empty()
                                           ? std::string("config/services.json")
                                           : (content.parent_path() / "config" / "services.json").generic_string();
            std::error_code ec;
            // This link exists on Linux; where it cannot be read, ec is set and the program's
            // folder drops out of the search.
            const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
            const std::string withProgram = ec || program.empty() ? std::string() : (program / "config" / "services.json").generic_string();
            if (disk.Exists(beside)) {
                path = beside;
            } else if (!withProgram.empty() && disk.Exists(withProgram)) {
                path = withProgram;
            } else {
                Log::Info("services: off (no " + beside + (withProgram.empty() ? "" : " or " + withProgram) +
                          "; MEANWHILE_SERVICES_CONFIG names a settings file)");
                ServicesConfig::SetCurrent(ServicesConfig{});
            }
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
    // Each frame's progress is saved in one commit as the frame ends; what
    // start-up wrote counts as a frame of its own.
    host->engine_->SetFrameEndHook([store = host->store_.get()] { store->Flush(); });
    host->store_->Flush();
    return host;
}

GameHost::~GameHost() {
    // The last frame number comes from the engine's clock, so the recording ends before the engine
    // is destroyed.
    if (recorder_ && engine_) recorder_->End(engine_->clock().frame);
    engine_.reset();  // components may still write progress while they go
    if (store_) store_->Flush();
    // The process-wide pointers are cleared while the objects behind them still exist; the members
    // are destroyed after this body.
    PreferenceStore::SetCurrent(nullptr);
    EventLog::Set(nullptr);
    Strings::Get().Detach();
}

void GameHost::Step() { Step(engine_->config().frameTime); }

// Without a recorder the time goes to the engine as it came. With one, it is limited first, so the
// recorded time and the stepped time are the same number.
void GameHost::Step(float realSeconds) {
    if (!recorder_) {
        engine_->Step(realSeconds);
        return;
    }
    // What the engine will advance by, after its own limits.
    float s = realSeconds > engine_->config().maxFrameTime ? engine_->config().maxFrameTime : realSeconds;
    // Written as a negated comparison so that NaN becomes zero along with negative times.
    if (!(s >= 0)) s = 0;
    // The clock still shows the previous frame here, so the frame about to run is one higher: at
    // 41, the input is recorded for 42.
    recorder_->BeforeFrame(input(), engine_->clock().frame + 1, s);
    engine_->Step(s);
    recorder_->AfterFrame(input());
}

InputQueue& GameHost::input() { return engine_->Get<InputSystem>()->queue(); }

}  // namespace mw
