/*
 * Plays one run of the game in memory. The constructor resets the game's class-wide state,
 * installs its own services and saved values and then builds the scene; the destructor takes it
 * all down again. Each input helper queues one touch event and steps a frame, and after each step
 * Observe() reads the level in play and adds to the sets of beats and lines reached. The services,
 * the current store and the game's statics belong to the whole process, so one run must be gone
 * before the next is made.
 */
#include "frontends/tools/explore/ExploreGame.h"

#include "feedback/VibrationManager.h"
#include "minigames/doorlock/LockMinigame.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/services/EventLog.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/Haptics.h"
#include "platform/services/MemoryEventLog.h"
#include "platform/services/PublisherAnalytics.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "ui/DialogueBoxUI.h"

namespace mw::explore {

std::optional<PrefValue> ValuesStore::Read(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void ValuesStore::Write(std::string_view key, PrefValue value) {
    // The map's std::less<> comparator lets find() take the view as it is; a std::string is made
    // only for a key that is new.
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

namespace {

// Thousands of replays: nothing of the haptics needs keeping.
class SilentHaptics final : public Haptics {
protected:
    void DoPlay(HapticTypes, HapticOptions) override {}
    void DoPlayTransient(float, float) override {}
};

// Class-wide flags outlive an engine; every run starts as a fresh game does.
void ResetGameStatics() {
    DialogueBoxUI::isTyping = false;
    DialogueBoxUI::txtSpeed = 0.01f;
    LockMinigame::canPressButtons = false;
    VibrationManager::vibrationsEnabled = true;
    // Observe() finds the level through LevelManager::instance, so a leftover from an earlier run
    // must not reach a new one.
    Level::instance = nullptr;
    LevelManager::instance = nullptr;
}

}  // namespace

struct ExploreGame::Impl {
    LogCapture capture;  // restores the sink that was there before
    SilentHaptics haptics;
    MemoryEventLog events;
    LocalAttribution attribution;  // each run starts it as a fresh game does
    Ref<Level> level;
    // Stays true once a level was seen, even if that level is destroyed, so a later one counts as
    // a replacement and not as the first.
    bool had = false;
    bool replaced = false;
};

ExploreGame::ExploreGame(const Content& content, const StoreValues& values, uint64_t seed)
    : store_(values), impl_(std::make_unique<Impl>()) {
    ResetGameStatics();
    // A line gets the beat of the level Observe() last knew, so lines written before the first
    // level is noticed carry a null beat.
    Log::SetSink([this](const LogLine& l) {
        Level* lv = impl_->level.get();
        logged_.push_back({l.level, l.text, lv ? lv->currentScriptableLevel : nullptr});
    });
    Haptics::Set(&impl_->haptics);
    EventLog::Set(&impl_->events);
    Attribution::Set(&impl_->attribution);
    PreferenceStore::SetCurrent(&store_);
    EngineConfig config;
    config.seed = seed;
    // Built after the sink, the services and the store are set, since components may use them as
    // soon as they are created.
    engine_ = std::make_unique<Engine>(config);
    if (const Template* scene = content.scene()) InstantiateAll(*scene, engine_->scene());
    PublisherAnalytics::Get().Start();
}

ExploreGame::~ExploreGame() {
    // engine_ is declared before impl_, so left to member order impl_ would die first, with the
    // services still in use by the engine.
    engine_.reset();  // components may still write progress while they go
    PreferenceStore::SetCurrent(nullptr);
    EventLog::Set(nullptr);
    Haptics::Set(nullptr);
    Attribution::Set(nullptr);
    ResetGameStatics();
}

const std::vector<std::string>& ExploreGame::events() const { return impl_->events.lines(); }

Level* ExploreGame::level() const { return impl_->level.get(); }
bool ExploreGame::levelReplaced() const { return impl_->replaced; }

void ExploreGame::Frame() {
    engine_->Step();
    Observe();
}

void ExploreGame::Frames(float seconds) {
    // The small margin below absorbs rounding: with frames of 0.02 s, 0.1 s is five frames even if
    // the clock then reads 0.0999999. Zero or less runs no frame.
    const double end = time() + seconds;
    while (time() + 1e-6 < end) Frame();
}

void ExploreGame::Observe() {
    LevelManager* manager = LevelManager::instance.get();
    Level* now = manager ? manager->currentLevel.get() : nullptr;
    if (!impl_->had) {
        if (now) {
            impl_->level = now;
            impl_->had = true;
            cursor_ = 0;
        }
    } else if (now && now != impl_->level.get()) {
        impl_->replaced = true;  // also after the hub, which destroyed ours
    }
    Level* l = impl_->level.get();
    if (!l) return;
    const ScriptableLevel* beat = l->currentScriptableLevel;
    if (beat) beats_.insert(beat);
    // The cursor moved on: those lines of the beat in play were shown.
    const int c = l->currentDialogue();
    const int from = c < cursor_ ? 0 : cursor_;
    if (beat)
        for (int i = from; i < c; ++i)
            if (i < static_cast<int>(beat->dialogues.size())) lines_.insert({beat, i});
    cursor_ = c;
}

// Takes two frames, so the game sees the touch go down in one and up in the next.
void ExploreGame::Tap(Vec2 at) {
    Press(at);
    Release(at);
}

// Press, Move and Release all use touch number 0, so called in that order they make one gesture.
void ExploreGame::Press(Vec2 at) {
    engine_->Get<InputSystem>()->queue().TouchDown(0, at);
    Frame();
}

void ExploreGame::Move(Vec2 to) {
    engine_->Get<InputSystem>()->queue().TouchMove(0, to);
    Frame();
}

void ExploreGame::Release(Vec2 at) {
    engine_->Get<InputSystem>()->queue().TouchUp(0, at);
    Frame();
}

}  // namespace mw::explore
