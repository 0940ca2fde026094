#pragma once
// Starts the game the same way for every front end and for tests: loads the
// content, opens the saved progress, makes the engine and the scene.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Error.h"
#include "platform/store/PreferenceStore.h"

namespace mw {

class InputQueue;
class SessionRecorder;

struct GameOptions {
    std::string contentDir = "content";
    std::string storePath;      // empty: the user's data folder
    bool memoryStore = false;   // tests and throwaway runs
    std::string eventsPath;     // empty: as the services configuration says
    // Service settings (attribution token, privacy links). Empty: the
    // MEANWHILE_SERVICES_CONFIG setting, else config/services.json beside
    // the content folder.
    std::string servicesConfig;
    uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    // Wraps the store (the headless runner traces writes through it).
    bool traceStore = false;
    // With memoryStore: the values the store holds when the game starts.
    std::vector<std::pair<std::string, PrefValue>> memoryValues;
    // `--set`: written over the saved values as the game starts (in memory
    // or into the named store).
    std::vector<std::pair<std::string, PrefValue>> setValues;
    // Non-empty: the session is recorded to this file (Recording.h); frames
    // count only when stepped through GameHost::Step.
    std::string recordPath;
    // Set (--screen): the game screen's size in pixels, for a long phone
    // (1080x2340) or any other shape; unset: the screen as it is.
    int screenWidth = 0, screenHeight = 0;
    // Safe-area insets from the top and bottom (--safe-top, --safe-bottom),
    // in reference pixels (scaled with the screen like the layout).
    float safeTop = 0, safeBottom = 0;
    // Set (--lang): the language for this run, the saved choice untouched;
    // empty: the saved choice, else English.
    std::string language;
};

// The screen options of the headless commands: "--screen" (WxH),
// "--safe-top" and "--safe-bottom" (reference pixels). True when `flag` is
// one of them (`problem` says what is wrong with `value`, else it is taken).
bool ParseScreenOption(const std::string& flag, const std::string& value, GameOptions& game, std::string& problem);

class GameHost {
public:
    // Fails, losing nothing, when the content does not load.
    static Result<std::unique_ptr<GameHost>> Start(const GameOptions& options);
    ~GameHost();

    Engine& engine() { return *engine_; }
    const Content& content() const { return *content_; }
    PreferenceStore& store() { return *active_; }
    InputQueue& input();

    void Step();
    void Step(float realSeconds);
    // The recording being written, if any.
    SessionRecorder* recorder() { return recorder_.get(); }

private:
    GameHost() = default;

    std::unique_ptr<Content> content_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<PreferenceStore> watching_;
    std::unique_ptr<PreferenceStore> tracing_;
    PreferenceStore* active_ = nullptr;
    std::unique_ptr<class EventLog> events_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace mw
