// The drag minigames of the story (wallet, trousers, taser) played by
// presses of what they offer a screen reader, from the walkthrough cut at
// the minigame: the same lines, decisions, money and saved values follow as
// when a finger plays them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "feedback/VibrationManager.h"
#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "platform/services/LocalAttribution.h"
#include "tests/support/TempStore.h"
#include "ui/DialogueBoxUI.h"

namespace mw {
namespace {

std::string Walkthrough(const std::string& name) {
    std::ifstream in(std::string(MW_SOURCE_DIR) + "/scripts/story/walkthrough/" + name + ".txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PlayedRun {
    int status = -1;
    std::vector<std::string> lines;  // the trace without frame, time and haptics

    bool Has(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

struct Saved {
    int level;
    std::vector<std::string> items;
};

// Plays `script` from the progress a player has when `saved.level` loads.
PlayedRun Play(const Saved& saved, const std::string& script) {
    VibrationManager::vibrationsEnabled = true;
    DialogueBoxUI::isTyping = false;
    test::TempStore temp;
    temp.store().SetInt("CurrentLevel", saved.level);
    temp.store().SetInt("ALLIANCE", 1);
    for (const std::string& item : saved.items) temp.store().SetInt("ITEM_" + item, 1);
    temp.Close();
    PlayedRun run;
    std::FILE* out = std::tmpfile();
    // Our own: the process's attribution starts once, and a later test may need its start.
    LocalAttribution attribution;
    Attribution::Set(&attribution);
    {
        RunTracer tracer(out, "");
        GameOptions game;
        game.contentDir = std::string(MW_SOURCE_DIR) + "/content";
        game.storePath = temp.path();
        game.traceStore = true;
        auto host = GameHost::Start(game);
        EXPECT_TRUE(host.ok()) << (host.ok() ? "" : host.error().ToString());
        auto steps = ParseRunScript(script, "script");
        EXPECT_TRUE(steps.ok()) << (steps.ok() ? "" : steps.error().ToString());
        if (host.ok() && steps.ok()) {
            HeadlessRunOptions options;
            options.steps = *steps;
            run.status = RunHeadless(**host, options);
        }
    }
    Attribution::Set(nullptr);
    std::rewind(out);
    char buf[8192];
    while (std::fgets(buf, sizeof buf, out)) {
        std::string line(buf);
        // A press takes its own time: when things happen may differ, not what.
        const size_t kind = line.find("\"kind\":");
        if (kind != std::string::npos) line = line.substr(kind);
        if (line.rfind("\"kind\":\"haptic\"", 0) == 0) continue;
        // The counter's shown amount settles only when nothing interrupts its count: a matter of when.
        if (line.rfind("\"kind\":\"money\"", 0) == 0) continue;
        // The services read their settings and start once a process: only the first game says so.
        bool service = false;
        for (const char* s : {"\"text\":\"services config: ", "\"text\":\"analytics service: ", "\"text\":\"publisher analytics: "})
            service = service || line.find(s) != std::string::npos;
        if (service) continue;
        run.lines.push_back(line);
    }
    std::fclose(out);
    return run;
}

struct Case {
    const char* name;
    Saved saved;
    const char* script;
    const char* firstDrag;  // the minigame's drags, from the first to the last
    const char* lastDrag;
    const char* presses;    // what a screen reader does instead
    const char* decision;
};

class AccessibleMinigamesTest : public ::testing::TestWithParam<Case> {};

TEST_P(AccessibleMinigamesTest, PressesWinItAsTheFingerDoes) {
    const Case& c = GetParam();
    const std::string walkthrough = Walkthrough(c.script);
    const size_t from = walkthrough.find(c.firstDrag);
    const size_t to = walkthrough.rfind(c.lastDrag);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const std::string before = walkthrough.substr(0, from);
    // On to the line the level says once it has resumed.
    const std::string after = "wait 4\n";

    const PlayedRun finger = Play(c.saved, walkthrough.substr(0, to + std::string(c.lastDrag).size()) + after);
    const PlayedRun pressed = Play(c.saved, before + c.presses + after);
    ASSERT_EQ(finger.status, 0);
    ASSERT_EQ(pressed.status, 0);
    EXPECT_TRUE(finger.Has(c.decision)) << "the walkthrough wins the minigame";
    EXPECT_EQ(pressed.lines, finger.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Story, AccessibleMinigamesTest,
    ::testing::Values(
        Case{"Wallet", {1, {"Wallet"}}, "level_02", "drag 540 1100", "drag 540 1100 540 560 0.5\n",
             "press Pull out a bill\nwait 0.5\npress Pull out a bill\nwait 0.5\npress Pull out a bill\nwait 0.5\n",
             "001_1_WalletMinigame"},
        Case{"Trousers", {4, {"Chips", "Dove"}}, "level_05", "drag-object Pants", "drag-object Pants 540 1500 0.8\n",
             "press Pull the trousers down\nwait 1\n", "004_1_PantsMinigame"},
        // The lid first, as a finger may try: it glides back and counts nothing.
        Case{"Taser", {7, {"Battery", "Dove"}}, "level_08", "drag-object Battery1", "drag-object Lid 460 760 0.5\n",
             "press Put on the lid\nwait 0.5\npress Put in battery 1\nwait 0.5\npress Put in battery 2\nwait 0.5\n"
             "press Put on the lid\nwait 0.5\n",
             "007_2_TaserMinigame"}),
    [](const auto& info) { return std::string(info.param.name); });

// Until the minigame is open nothing of it is offered, and a press of a
// label nobody offers stops the run with the script line named.
TEST(AccessibleMinigamesPressTest, APressOfNothingOfferedNamesTheLine) {
    const PlayedRun run = Play({1, {"Wallet"}}, "wait 0.5\npress Pull out a bill\nwait 1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.Has("script line 2: nothing offered labelled 'Pull out a bill'"));
}

}  // namespace
}  // namespace mw
