#pragma once
// The small story with the comfort overlays hung in its scene, played
// through GameHost frame by frame with taps, object taps and keys, for the
// history, keyboard and screen-reader tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "feedback/VibrationManager.h"
#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "tests/support/HostTouches.h"
#include "platform/input/InputQueue.h"
#include "platform/services/Accessibility.h"
#include "story/Level.h"
#include "ui/DialogueBoxUI.h"
#include "ui/LineHistory.h"

namespace mw::test {

class ComfortsGame {
public:
    // In memory, or in the SQLite file at `storePath`.
    explicit ComfortsGame(const std::string& storePath = {}) {
        namespace fs = std::filesystem;
        DialogueBoxUI::isTyping = false;
        VibrationManager::vibrationsEnabled = true;
        Accessibility::Get().Reset();
        LineHistory::Clear();
        dir_ = fs::temp_directory_path() / ("mw-comforts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(dir_);
        fs::copy(fs::path(MW_SOURCE_DIR) / "tests/fixtures/small-story", dir_, fs::copy_options::recursive);
        fs::create_directories(dir_ / "ui/comforts");
        for (const char* f : {"history.json", "settings.json"})
            fs::copy_file(fs::path(MW_SOURCE_DIR) / "content/ui/comforts" / f, dir_ / "ui/comforts" / f);
        std::ifstream in(dir_ / "scene.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string scene = text.str();
        const size_t end = scene.rfind(']');
        scene.insert(end, R"(,{"name": "Comforts", "components": [{"type": "Canvas", "sortingOrder": 40},
            {"type": "ComfortsHud", "historyTemplate": "comforts/history", "settingsTemplate": "comforts/settings"}]})");
        std::ofstream(dir_ / "scene.json") << scene;

        GameOptions options;
        options.contentDir = dir_.string();
        options.memoryStore = storePath.empty();
        options.storePath = storePath;
        auto started = GameHost::Start(options);
        EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error().ToString());
        if (started.ok()) host_ = std::move(*started);
    }
    ~ComfortsGame() {
        host_.reset();
        std::filesystem::remove_all(dir_);
    }

    bool ok() const { return host_ != nullptr; }
    GameHost& host() { return *host_; }
    Engine& engine() { return host_->engine(); }

    void Frames(int n) { test::Frames(*host_, n); }
    void Wait(float seconds) { test::Wait(*host_, seconds); }
    void TapAt(Vec2 screen) { test::TapAt(*host_, screen); }
    // Reference layout pixels, origin top left.
    void Tap(float x, float y) { TapAt(ScriptPointToScreen(x, y)); }
    // False when no such object is active.
    bool TapObject(const std::string& name) { return test::TapObject(*host_, name); }
    void Key(const std::string& key) {
        host_->input().KeyDown(key);
        host_->Step();
        host_->input().KeyUp(key);
        host_->Step();
    }
    Level* level() { return Level::instance.get(); }

    // The first level's three lines, tapped through to its decision.
    void PlayToTheDecision() {
        for (int i = 0; i < 3; ++i) {
            Wait(i == 0 ? 0.5f : 0.3f);
            Tap(540, 960);  // completes the typing
            Wait(1.0f);
            Tap(540, 960);  // moves on
        }
        Wait(1.0f);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<GameHost> host_;
};

}  // namespace mw::test
