#pragma once
// The page's live preview (served by `serve --watch`), as the desktop's
// frontends/host/LivePreview does it: the game records its session in
// memory; a new content bundle is loaded, every template checked, and the
// session replayed with it to the same frame — or, when the current level's
// timeline changed, to the frame its current beat began (the level's start
// when the beat is gone). The replay plays on a memory store holding the
// values the session began with, quietly (no trace, sound, vibration or
// events reach the page); only frames played live write localStorage.
// Content that does not load leaves the running game alone and shows the
// error over it, with file, line and reason, until a reload succeeds.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frontends/host/Recording.h"
#include "frontends/web/WebGame.h"
#include "platform/content/FileSource.h"
#include "platform/engine/Error.h"
#include "platform/store/PreferenceStore.h"

namespace mw::web {

class WebLivePreview {
public:
    // `game` is the page's slot for the game: the preview fills it and
    // replaces what it holds on each reload.
    static Result<std::unique_ptr<WebLivePreview>> Start(std::unique_ptr<WebGame>& game, const FileSource& files,
                                                         uint64_t seed, const std::string& phoneLanguage);
    ~WebLivePreview();
    WebLivePreview(const WebLivePreview&) = delete;
    WebLivePreview& operator=(const WebLivePreview&) = delete;

    // Loads `files` (a new bundle) and comes back to the moment with it. The
    // content's error, also shown over the game, when it does not load.
    Status Reload(const FileSource& files);
    // A problem met before the game could see the content (the server could
    // not bundle the folder): shown over the game until a reload succeeds.
    void ShowError(const Error& error);
    const std::optional<Error>& error() const { return error_; }
    uint64_t reloads() const { return reloads_; }

private:
    explicit WebLivePreview(std::unique_ptr<WebGame>& game) : game_(game) {}
    // A new game on `files` replaying `recording` up to `lastFrame`; `beatFrame`
    // is the frame `beat` last became current (see ReplayRecordedFrames).
    Status Replay(const FileSource& files, const Recording& recording, uint64_t lastFrame, uint64_t& beatFrame,
                  const std::string& beat);
    Status Failed(Error error);

    std::unique_ptr<WebGame>& game_;
    std::string phoneLanguage_;
    bool vibrations_ = true;  // the player's setting as the session began
    uint64_t reloads_ = 0;
    std::optional<Error> error_;
    std::unique_ptr<PreferenceStore> saved_;  // localStorage, once the first game is gone
    std::unique_ptr<PreferenceStore> tee_;
};

}  // namespace mw::web
