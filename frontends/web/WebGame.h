#pragma once
// The game in a web page, started the way frontends/host/GameHost starts it
// on desktop: content (from the bundle the page fetched), then the saved
// progress (localStorage), then the engine and the scene, then the
// publisher package's start-up. The browser has no files: everything comes
// in through the page's JavaScript host.
#include <memory>
#include <string>

#include "frontends/web/DrawEncoder.h"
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
}

namespace mw::web {

class WebGame {
public:
    // The bundle's files, keyed "content/..." and "config/services.json".
    // `phoneLanguage` ("de"): shown when the player has chosen none and the
    // content has it; else the saved choice or English.
    static Result<std::unique_ptr<WebGame>> Start(const FileSource& files, uint64_t seed,
                                                  const std::string& phoneLanguage = {});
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
    const DrawEncoder& drawing() const { return drawing_; }

private:
    WebGame() = default;

    std::unique_ptr<Content> content_;
    std::unique_ptr<PreferenceStore> store_;
    MemoryFiles strings_;  // the translations, kept for a change of language in play
    ConsoleEvents events_;
    WebHaptics haptics_;
    std::unique_ptr<Engine> engine_;
    DrawEncoder drawing_;
};

}  // namespace mw::web
