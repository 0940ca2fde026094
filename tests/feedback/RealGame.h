#pragma once
// The real game over content/, on an in-memory store holding the progress a
// player would have, played frame by frame at 60 frames a second: the
// walkthrough scripts of scripts/story/walkthrough/ (or a part of one), then
// taps, object taps and waits, with the scene at hand between frames.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "feedback/VibrationManager.h"
#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "tests/support/HostTouches.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputQueue.h"
#include "platform/services/Accessibility.h"
#include "platform/services/HapticsRecorder.h"
#include "tests/support/FreshServices.h"
#include "ui/DialogueBoxUI.h"
#include "ui/LineHistory.h"

namespace mw::test {

inline std::string Walkthrough(const std::string& name) {
    std::ifstream in(std::string(MW_SOURCE_DIR) + "/scripts/story/walkthrough/" + name + ".txt");
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_FALSE(s.str().empty()) << name;
    return s.str();
}

// `script` up to (not including) the `n`-th (from 1) line that is exactly `line`.
inline std::string Before(const std::string& script, const std::string& line, int n = 1) {
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = script.find(line + "\n", i == 0 ? 0 : at + 1);
        EXPECT_NE(at, std::string::npos) << "no " << line;
        if (at == std::string::npos) return script;
    }
    return script.substr(0, at);
}

using SavedValues = std::vector<std::pair<std::string, PrefValue>>;

// The progress a player has when level `level` (from 0) loads after winning
// the levels before it.
inline SavedValues SavedAt(int level, const std::vector<std::string>& items = {}, int alliance = -1) {
    auto number = [](int v) { return PrefValue(std::in_place_index<0>, v); };
    SavedValues out{{"CurrentLevel", number(level)}};
    for (const std::string& item : items) out.push_back({"ITEM_" + item, number(1)});
    if (alliance >= 0) out.push_back({"ALLIANCE", number(alliance)});
    return out;
}

class RealGame {
public:
    explicit RealGame(SavedValues saved = {}) {
        DialogueBoxUI::isTyping = false;
        VibrationManager::vibrationsEnabled = true;
        Accessibility::Get().Reset();
        LineHistory::Clear();
        Haptics::Set(&haptics);
        GameOptions options;
        options.contentDir = std::string(MW_SOURCE_DIR) + "/content";
        options.memoryStore = true;
        options.memoryValues = std::move(saved);
        auto started = GameHost::Start(options);
        EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error().ToString());
        if (started.ok()) host_ = std::move(*started);
    }

    ~RealGame() {
        host_.reset();
        Haptics::Set(nullptr);
    }

    bool ok() const { return host_ != nullptr; }
    GameHost& host() { return *host_; }
    Engine& engine() { return host_->engine(); }
    Scene& scene() { return host_->engine().scene(); }

    // Plays the steps of a run script to their end; false when a step failed.
    bool Play(const std::string& script) {
        auto steps = ParseRunScript(script, "script");
        EXPECT_TRUE(steps.ok()) << (steps.ok() ? "" : steps.error().ToString());
        if (!steps.ok()) return false;
        HeadlessRunOptions options;
        options.steps = *steps;
        return RunHeadless(*host_, options) == 0;
    }
    void Frames(int n) { test::Frames(*host_, n); }
    void Wait(float seconds) { test::Wait(*host_, seconds); }
    void TapAt(Vec2 screen) { test::TapAt(*host_, screen); }
    // Reference layout pixels, origin top left.
    void Tap(float x, float y) { TapAt(ScriptPointToScreen(x, y)); }
    // False when no such object is active.
    bool TapObject(const std::string& name) { return test::TapObject(*host_, name); }
    // The first active object of that name, depth first.
    GameObject* Find(const std::string& name) {
        for (size_t i = 0; i < scene().rootCount(); ++i)
            if (GameObject* o = FindIn(scene().root(i), name)) return o;
        return nullptr;
    }

    // Haptic types played since the last call.
    std::vector<HapticTypes> TakeHaptics() {
        std::vector<HapticTypes> out;
        for (const HapticPlay& p : haptics.played())
            if (!p.transient) out.push_back(p.type);
        haptics.Clear();
        return out;
    }
    // Announcements since the last call.
    std::vector<std::string> TakeAnnouncements() {
        std::vector<std::string> out = Accessibility::Get().pendingAnnouncements();
        Accessibility::Get().TakeSnapshotJson();
        return out;
    }

    HapticsRecorder haptics;

private:
    static GameObject* FindIn(GameObject* o, const std::string& name) {
        if (!o->activeInHierarchy()) return nullptr;
        if (o->name == name) return o;
        for (size_t i = 0; i < o->childCount(); ++i)
            if (GameObject* f = FindIn(o->child(i), name)) return f;
        return nullptr;
    }

    FreshServices services_;
    std::unique_ptr<GameHost> host_;
};

}  // namespace mw::test
