// Confetti over a canvas at 20 frames a second: a burst that flies up,
// falls spinning and is gone in a few seconds, still pieces with the reduced
// motion comfort, and the real result window throwing it on a win only.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "feedback/ConfettiBurst.h"
#include "feedback/ConfettiPiece.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Engine.h"
#include "story/ScoreWindow.h"
#include "tests/feedback/RealGame.h"
#include "tests/support/TempStore.h"
#include "ui/ComfortSettings.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// The burst test finds a piece's colour here by exact equality and counts the distinct indices, so
// the entries must differ: std::find stops at the first match and a duplicate would not be
// counted.
const std::vector<Color> kColors{{1, 1, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.2f, 0.4f, 0.85f, 1}};

// Make builds a burst in code on a 1080 by 1920 canvas and leaves it running; the tests then step
// the engine and read the pieces back through Places and MeanY.
class ConfettiBurstTest : public ::testing::Test {
protected:
    ConfettiBurstTest() : engine(EngineConfig{.frameTime = 0.05f}) {}

    // A burst over the whole canvas, switched on.
    ConfettiBurst* Make() {
        GameObject* ui = engine.scene().CreateObject("UI");
        ui->AddComponent<Canvas>();
        holder = engine.scene().CreateObject("Confetti", ui);
        // Kept inactive while it is built: the tests count pieces as soon as Make returns, without
        // a frame in between, so colours, quantity and lifetime must be set before the object
        // comes on.
        holder->SetActive(false);
        auto* rt = holder->AddComponent<RectTransform>();
        // Anchors in opposite corners with no size delta stretch the rectangle over the whole
        // canvas, which lets the tests turn the origin's fractions into pixels.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        auto* burst = holder->AddComponent<ConfettiBurst>();
        burst->colors = kColors;
        burst->quantity = {20, 30};
        burst->lifetime = {1.5f, 2.5f};
        // Opaque for three quarters of a life, then a fade to nothing: a piece that lives 2
        // seconds starts to fade at 1.5.
        burst->alphaOverLifetime.keys = {{0, 1}, {0.75f, 1}, {1, 0}};
        holder->SetActive(true);
        return burst;
    }
    // Skips references that have gone null and objects already marked for destruction, so the
    // positions are those of pieces still in play.
    std::vector<Vec2> Places(const ConfettiBurst& b) const {
        std::vector<Vec2> out;
        for (const Ref<GameObject>& p : b.pieces)
            if (GameObject* o = p.get(); o && !o->IsDestroyPending())
                out.push_back(o->GetComponent<RectTransform>()->anchoredPosition);
        return out;
    }
    static float MeanY(const std::vector<Vec2>& v) {
        float y = 0;
        for (Vec2 p : v) y += p.y;
        // No pieces give 0 instead of a division by zero.
        return v.empty() ? 0 : y / static_cast<float>(v.size());
    }

    // Declared before the engine, so it is built first and destroyed last.
    TempStore temp;
    Engine engine;
    GameObject* holder = nullptr;
};

TEST_F(ConfettiBurstTest, ABurstFliesUpFallsSpinningAndIsGoneInAFewSeconds) {
    ConfettiBurst* b = Make();
    const int n = b->LivePieces();
    EXPECT_GE(n, 20);
    EXPECT_LE(n, 30);
    // The origin is a fraction of the canvas, with y growing upwards.
    const Vec2 origin{1080 * b->origin.x, 1920 * b->origin.y};
    std::set<int> colours;
    for (const Ref<GameObject>& p : b->pieces) {
        auto* image = p->GetComponent<Image>();
        EXPECT_FALSE(image->raycastTarget);  // never in the way of the result's button
        EXPECT_EQ(p->GetComponent<RectTransform>()->anchoredPosition, origin);
        const auto at = std::find(kColors.begin(), kColors.end(), image->color);
        // Stops here on an unknown colour, which would otherwise be counted as index 3.
        ASSERT_NE(at, kColors.end());
        colours.insert(static_cast<int>(at - kColors.begin()));
    }
    EXPECT_EQ(colours.size(), kColors.size());

    engine.RunSeconds(0.4f);
    const float high = MeanY(Places(*b));
    EXPECT_GT(high, origin.y + 100);  // thrown up
    const float turned = b->pieces.front()->transform().localRotation.ZDegrees();
    engine.RunSeconds(1.0f);
    EXPECT_LT(MeanY(Places(*b)), high - 100);  // and falling
    EXPECT_NE(b->pieces.front()->transform().localRotation.ZDegrees(), turned);
    // The run has lasted 1.4 seconds and the shortest life is 1.5, so no piece may be missing.
    // This also backs the falling check above, since MeanY of no pieces would be a low 0.
    EXPECT_EQ(b->LivePieces(), n);

    // 0.4 + 1.0 + 1.2 makes 2.6 seconds, against a longest life of 2.5.
    engine.RunSeconds(1.2f);  // past the longest lifetime
    EXPECT_EQ(b->LivePieces(), 0);
}

TEST_F(ConfettiBurstTest, ReducedMotionLaysThePiecesStillUntilSwitchedOff) {
    // Saved before Make, because the pieces are already laid when it returns.
    ComfortSettings::SaveReducedMotion(true);
    ConfettiBurst* b = Make();
    const std::vector<Vec2> laid = Places(*b);
    ASSERT_GE(laid.size(), 20u);
    // High on the screen, above the result's words and below the top buttons.
    for (Vec2 p : laid) {
        EXPECT_GT(p.y, 1920 * 0.7f);
        EXPECT_LT(p.y, 1920 * 0.85f);
    }
    // Twice the longest lifetime, so pieces that aged as in a normal burst would be gone.
    engine.RunSeconds(5);
    EXPECT_EQ(Places(*b), laid);
    holder->SetActive(false);
    engine.Step();
    EXPECT_EQ(b->LivePieces(), 0);
    EXPECT_TRUE(b->pieces.empty());
}

TEST_F(ConfettiBurstTest, TheRealResultThrowsItOnAWinOnly) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win);
        RealGame game(SavedAt(0));
        ASSERT_TRUE(game.ok());
        const std::string script = Walkthrough("level_01");
        std::string played = Before(script, "tap-object Next");
        // Drops the script from its last wait on, so that the loop below watches for the window
        // frame by frame.
        played = played.substr(0, played.rfind("wait 3\n"));
        // The losing run follows the same script up to the choice, then takes the other option.
        if (!win) played = Before(script, "tap-object Option0") + "tap-object Option1\n";
        ASSERT_TRUE(game.Play(played));
        auto shown = [] { return UIManager::instance->scoreWindow->anmtrWindow->GetBool("isShown"); };
        // Up to eight lines of text, each given 96 frames (1.6 seconds) before a tap moves it on.
        // The window is checked again before the tap, so that no tap lands on an open result.
        for (int line = 0; line < 8 && !shown(); ++line) {
            for (int f = 0; f < 96 && !shown(); ++f) game.Frames(1);
            if (!shown()) game.Tap(100, 700);
        }
        ASSERT_TRUE(shown());
        // The search has to include inactive objects: after a loss the burst is expected to exist
        // but stay switched off.
        auto* burst = game.scene().FindObjectOfType<ConfettiBurst>(true);
        ASSERT_TRUE(burst);
        game.Frames(2);  // the window's panel comes on
        if (win) {
            EXPECT_TRUE(burst->gameObject().activeInHierarchy());
            EXPECT_GE(burst->LivePieces(), static_cast<int>(burst->quantity.x));
            game.Wait(4);  // the burst is over by the time the player reads on
            EXPECT_EQ(burst->LivePieces(), 0);
        } else {
            // Leaves a burst started by mistake a second to show itself.
            game.Wait(1);
            EXPECT_FALSE(burst->gameObject().activeInHierarchy());
            EXPECT_EQ(burst->LivePieces(), 0);
        }
    }
}

}  // namespace
}  // namespace mw::test
