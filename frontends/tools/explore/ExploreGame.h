#pragma once
// One headless run of the game for the explorer: a fresh engine and scene
// over content loaded once, saved values held in memory (never a file), the
// log and the analytics events kept for the report, and the input helpers
// the actions use. Each replay of a path is one ExploreGame.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

namespace mw {

class GameObject;
class Level;
class ScriptableLevel;

namespace explore {

using StoreValues = std::map<std::string, PrefValue, std::less<>>;

// Saved values the explorer can list (the game's stores cannot).
class ValuesStore final : public PreferenceStore {
public:
    explicit ValuesStore(StoreValues values) : values_(std::move(values)) {}
    const StoreValues& values() const { return values_; }

protected:
    std::optional<PrefValue> Read(std::string_view key) override;
    void Write(std::string_view key, PrefValue value) override;

private:
    StoreValues values_;
};

struct LoggedLine {
    LogLevel level;
    std::string text;
    const ScriptableLevel* beat = nullptr;  // current when it was written
};

class ExploreGame {
public:
    // Starts the game from `values` (the level to play is their "CurrentLevel").
    ExploreGame(const Content& content, const StoreValues& values, uint64_t seed);
    ~ExploreGame();
    ExploreGame(const ExploreGame&) = delete;
    ExploreGame& operator=(const ExploreGame&) = delete;

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    const StoreValues& values() const { return store_.values(); }
    double time() const { return engine_->clock().time; }
    float frameTime() const { return engine_->config().frameTime; }

    // One frame, then what the explorer watches is brought up to date.
    void Frame();
    void Frames(float seconds);

    // Screen pixels, origin bottom left.
    void Tap(Vec2 at);
    void Press(Vec2 at);
    void Move(Vec2 to);
    void Release(Vec2 at);

    // The level the loader made for this run (the first one loaded).
    Level* level() const;
    bool levelReplaced() const;

    // What the run has seen so far.
    const std::vector<LoggedLine>& logged() const { return logged_; }
    const std::vector<std::string>& events() const;
    const std::set<const ScriptableLevel*>& beatsReached() const { return beats_; }
    const std::set<std::pair<const ScriptableLevel*, int>>& linesReached() const { return lines_; }

private:
    void Observe();

    ValuesStore store_;
    std::unique_ptr<Engine> engine_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<LoggedLine> logged_;
    std::set<const ScriptableLevel*> beats_;
    std::set<std::pair<const ScriptableLevel*, int>> lines_;
    int cursor_ = 0;
};

}  // namespace explore
}  // namespace mw
