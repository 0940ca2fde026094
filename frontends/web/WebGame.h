#pragma once
// The game in a web page, started the way frontends/host/GameHost starts it
// on desktop: content (from the bundle the page fetched), then the saved
// progress (localStorage), then the engine and the scene, then the
// publisher package's start-up. The browser has no files: everything comes
// in through the page's JavaScript host.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontends/web/DrawEncoder.h"
#include "frontends/web/WebAudio.h"
#include "frontends/web/WebConsole.h"
#include "frontends/web/WebHaptics.h"
#include "platform/content/Content.h"
#include "platform/camera/Screen.h"
#include "platform/content/FileSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Error.h"
#include "platform/store/PreferenceStore.h"

namespace mw {
class InputQueue;
class SessionRecorder;
}

namespace mw::web {

// How the browser's live preview starts the game (WebLivePreview).
struct WebGameOptions {
    uint64_t seed = 1;
    std::string phoneLanguage;
    // Set: an in-memory store holding `memoryValues` in place of localStorage.
    bool memoryStore = false;
    std::vector<std::pair<std::string, PrefValue>> memoryValues;
    // The session recorded in memory as it plays (recorder()).
    bool record = false;
    // A replay: nothing reaches the page (trace, sound, vibration, events)
    // until Connect(), and the screen stays as the replay set it.
    bool replay = false;
};

class WebGame {
public:
    // The bundle's files, keyed "content/..." and "config/services.json".
    // `phoneLanguage` ("de"): shown when the player has chosen none and the
    // content has it; else the saved choice or English.
    static Result<std::unique_ptr<WebGame>> Start(const FileSource& files, uint64_t seed,
                                                  const std::string& phoneLanguage = {});
    static Result<std::unique_ptr<WebGame>> Start(const FileSource& files, const WebGameOptions& options);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    Engine& engine() { return *engine_; }
    InputQueue& input();
    // The page's canvas, in device pixels, and its safe-area insets (also
    // device pixels): the game screen takes the canvas's shape (a phone's
    // whole screen), the insets become the game's safe area.
    static void SetWindow(int width, int height, Screen::Insets insets);
    // One frame of `seconds` real time, then its draw list encoded.
    void Frame(float seconds);
    // One frame, not drawn (a replay's).
    void Step(float seconds);
    // After a replay: the page hears the game again.
    void Connect();
    // The store the game reads and writes (through the recorder, if any).
    PreferenceStore& store() { return *active_; }
    // The session being recorded, if any.
    SessionRecorder* recorder() { return recorder_.get(); }
    const DrawEncoder& drawing() const { return drawing_; }

private:
    WebGame() = default;

    std::unique_ptr<Content> content_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<PreferenceStore> watching_;
    PreferenceStore* active_ = nullptr;
    MemoryFiles strings_;  // the translations, kept for a change of language in play
    ConsoleEvents events_;
    WebHaptics haptics_;
    WebAudio audio_;
    std::unique_ptr<Engine> engine_;
    DrawEncoder drawing_;
};

}  // namespace mw::web
