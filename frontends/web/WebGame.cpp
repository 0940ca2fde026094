#include "frontends/web/WebGame.h"

#include <algorithm>
#include <cmath>

#include "frontends/host/SessionRecorder.h"
#include "platform/backends/web/LocalStorageStore.h"
#include "platform/camera/Screen.h"
#include "platform/content/JsonReader.h"
#include "platform/engine/Template.h"
#include "platform/i18n/Strings.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/PublisherAnalytics.h"
#include "platform/services/ServicesConfig.h"
#include "platform/store/MemoryStore.h"

namespace mw::web {
namespace {

constexpr const char* kServicesFile = "config/services.json";

// Only the privacy links reach the page: the attribution token stays out of
// the served folder, so attribution does not start in the browser.
ServicesConfig BrowserServices(const FileSource& files) {
    ServicesConfig config;
    if (!files.Exists(kServicesFile)) return config;
    auto text = files.Read(kServicesFile);
    auto doc = text ? ParseJson(*text, kServicesFile) : Result<Value>(text.error());
    if (!doc) {
        Log::Error(doc.error().ToString());
        return config;
    }
    if (const Value* links = doc->IsObject() ? doc->Find("privacyLinks") : nullptr; links && links->IsArray())
        for (size_t i = 0; i < links->items().size() && i < config.privacyLinks.size(); ++i)
            if (links->items()[i].IsString()) config.privacyLinks[i] = links->items()[i].AsString();
    return config;
}

// A replay's events were told as the session played.
class UntoldEvents final : public EventLog {
protected:
    void WriteLine(const std::string&) override {}
};

}  // namespace

Result<std::unique_ptr<WebGame>> WebGame::Start(const FileSource& files, uint64_t seed, const std::string& phoneLanguage) {
    WebGameOptions options;
    options.seed = seed;
    options.phoneLanguage = phoneLanguage;
    return Start(files, options);
}

Result<std::unique_ptr<WebGame>> WebGame::Start(const FileSource& files, const WebGameOptions& options) {
    const std::string& phoneLanguage = options.phoneLanguage;
    auto game = std::unique_ptr<WebGame>(new WebGame());
    auto content = Content::Load(files, "content", TemplateChecks::Scene);
    if (!content) return content.error();
    game->content_ = std::move(*content);
    if (!game->content_->scene()) return Fail("the content has no scene file", "", "content");

    // The reference screen until the page says what its canvas is (SetWindow).
    if (!options.replay) {
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        Screen::SetSafeInsets({});
    }
    // Progress first: components read it as soon as they are created.
    if (options.memoryStore) {
        game->store_ = std::make_unique<MemoryStore>();
        for (const auto& [key, value] : options.memoryValues) game->store_->Set(key, value);
    } else {
        game->store_ = std::make_unique<LocalStorageStore>();
    }
    game->active_ = game->store_.get();
    if (options.record) {
        Recording header;
        header.seed = options.seed;
        header.screenWidth = Screen::width();
        header.screenHeight = Screen::height();
        header.freshStore = options.memoryStore && options.memoryValues.empty();
        game->recorder_ = SessionRecorder::InMemory(header);
        game->watching_ = game->recorder_->Watch(*game->store_);
        game->active_ = game->watching_.get();
    }
    PreferenceStore::SetCurrent(game->active_);
    ServicesConfig::SetCurrent(BrowserServices(files));
    // The bundle goes once the game runs; the translations stay.
    if (auto po = files.List("content/strings", ".po"))
        for (const std::string& path : *po)
            if (auto text = files.Read(path)) game->strings_.Add(path, std::move(*text));
    Strings::Get().Attach(&game->strings_, "content");
    {
        std::string phone = phoneLanguage.substr(0, 2);
        for (char& c : phone) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const bool chosen = PreferenceStore::Current().Get(Strings::kSavedKey).has_value();
        const bool known = !phone.empty() && !Strings::CheckChoice(game->strings_, "content", phone);
        if (Status s = Strings::Get().Start(!chosen && known ? phone : std::string())) Log::Error(s->ToString());
    }
    static UntoldEvents untold;
    if (options.replay) {
        EventLog::Set(&untold);
        // The replay is heard by the silent backend, from silence (its music may be the old content's).
        Audio::Set(nullptr);
        Audio::Get().StopMusic();
    } else {
        game->Connect();
    }

    EngineConfig config;
    config.seed = options.seed;
    game->engine_ = std::make_unique<Engine>(config);
    InstantiateAll(*game->content_->scene(), game->engine_->scene());
    PublisherAnalytics::Get().Start();
    return game;
}

void WebGame::Connect() {
    EventLog::Set(&events_);
    // What the game did (lines, options, loads), kept by the page for tests and tools.
    Trace::SetSink([](std::string_view kind, const TraceFields& fields) {
        Engine* e = Engine::Current();
        std::string line = "{\"frame\":" + std::to_string(e ? e->clock().frame : 0);
        line += ",\"kind\":" + Trace::EscapeJson(kind);
        for (const auto& [k, v] : fields) line += "," + Trace::EscapeJson(k) + ":" + Trace::ToJson(v);
        ConsoleWrite(4, line + "}");
    });
    Haptics::Set(&haptics_);
    // After a replay the page takes up its volumes and music where it got to.
    if (const Audio& replayed = Audio::Get(); &replayed != &audio_) {
        audio_.SetVolumes(replayed.effectsVolume(), replayed.musicVolume());
        audio_.PlayMusic(replayed.music());
    }
    Audio::Set(&audio_);
}

WebGame::~WebGame() {
    if (recorder_ && engine_) recorder_->End(engine_->clock().frame);
    engine_.reset();  // components may still write progress while they go
    PreferenceStore::SetCurrent(nullptr);
    EventLog::Set(nullptr);
    Haptics::Set(nullptr);
    Audio::Set(nullptr);
    Strings::Get().Detach();
    Trace::SetSink(nullptr);
}

void WebGame::SetWindow(int width, int height, Screen::Insets insets) {
    const Screen::Size screen = Screen::SizeFor(width, height);
    Screen::SetSize(screen.width, screen.height);
    if (width <= 0 || height <= 0) return Screen::SetSafeInsets({});
    // Where the page's painter puts the game screen in the canvas (painter.js `fit`).
    const double s = std::min(static_cast<double>(width) / screen.width, static_cast<double>(height) / screen.height);
    const double w = std::round(screen.width * s), h = std::round(screen.height * s);
    const double x = std::floor((width - w) / 2), y = std::floor((height - h) / 2);
    // Insets from the canvas's edges, less the bars between them and the game, in game pixels.
    auto inside = [s](double inset, double bar) { return static_cast<float>(std::max(0.0, inset - bar) / s); };
    Screen::SetSafeInsets({inside(insets.top, y), inside(insets.bottom, height - y - h), inside(insets.left, x),
                           inside(insets.right, width - x - w)});
}

InputQueue& WebGame::input() { return engine_->Get<InputSystem>()->queue(); }

void WebGame::Step(float seconds) {
    if (!recorder_) return engine_->Step(seconds);
    // What the engine will advance by, after its own limits.
    float s = seconds > engine_->config().maxFrameTime ? engine_->config().maxFrameTime : seconds;
    if (!(s >= 0)) s = 0;
    recorder_->BeforeFrame(input(), engine_->clock().frame + 1, s);
    engine_->Step(s);
    recorder_->AfterFrame(input());
}

void WebGame::Frame(float seconds) {
    Step(seconds);
    // localStorage takes each write at once; a store that gathers them saves them here.
    store_->Flush();
    if (const RenderSystem* render = engine_->Get<RenderSystem>()) drawing_.Encode(render->drawList());
}

}  // namespace mw::web
