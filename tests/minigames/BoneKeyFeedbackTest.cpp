// What a tap on a bone piece shows and plays, in the real level 7 over the
// real content: every counted tap, the first one too, is felt and seen.
#include <gtest/gtest.h>

#include "feedback/RewardParticle.h"
#include "minigames/bonekey/BonePart.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/feedback/RealGame.h"
#include "ui/ComfortSettings.h"

namespace mw::test {
namespace {

class BoneKeyFeedbackTest : public ::testing::Test {
protected:
    // Level 7 up to its first tap on a piece: the minigame is open.
    void Open(RealGame& game) {
        ASSERT_TRUE(game.ok());
        ASSERT_TRUE(game.Play(Before(Walkthrough("level_07"), "tap-object Piece0")));
        piece = game.Find("Piece0");
        ASSERT_TRUE(piece);
        game.TakeHaptics();
    }
    int Chips(RealGame& game) {
        int n = 0;
        for (RewardParticle* p : game.scene().FindObjectsOfType<RewardParticle>())
            if (p->gameObject().name == "Piece0Chip" && !p->gameObject().IsDestroyPending()) ++n;
        return n;
    }
    Color Tint() const { return piece->GetComponent<SpriteRenderer>()->color; }
    float Scale() const { return piece->transform().localScale.y; }

    GameObject* piece = nullptr;
};

TEST_F(BoneKeyFeedbackTest, EveryTapFlashesJoltsThrowsChipsAndPlaysAHapticAndThePieceCracks) {
    RealGame game(SavedAt(6, {"Battery", "Dove"}, 1));
    Open(game);
    const float size = Scale();
    EXPECT_EQ(Tint(), Color::White());

    ASSERT_TRUE(game.TapObject("Piece0"));  // the press lands in the first of the two frames
    EXPECT_EQ(piece->GetComponent<BonePart>()->hp, 2);
    EXPECT_EQ(game.TakeHaptics(), (std::vector<HapticTypes>{HapticTypes::MediumImpact}));
    EXPECT_NE(Tint(), Color::White());  // flashing
    EXPECT_LT(Scale(), size);           // squashed
    EXPECT_EQ(Chips(game), 3);

    game.Wait(0.5f);
    EXPECT_FLOAT_EQ(Scale(), size);
    EXPECT_EQ(Chips(game), 0);  // the chips have flown
    const Color once = Tint();
    EXPECT_LT(once.g, 1.0f);  // a little cracked

    ASSERT_TRUE(game.TapObject("Piece0"));
    game.Wait(0.5f);
    EXPECT_LT(Tint().g, once.g);  // more cracked with each tap
    ASSERT_TRUE(game.TapObject("Piece0"));
    EXPECT_EQ(game.TakeHaptics(), (std::vector<HapticTypes>{HapticTypes::MediumImpact, HapticTypes::HeavyImpact}));
    game.Wait(1.0f);
    EXPECT_FALSE(piece->activeSelf());  // the third tap still breaks it
}

TEST_F(BoneKeyFeedbackTest, ReducedMotionKeepsTheFlashAndTheHapticOnly) {
    RealGame game(SavedAt(6, {"Battery", "Dove"}, 1));
    ComfortSettings::SaveReducedMotion(true);
    Open(game);
    const float size = Scale();
    ASSERT_TRUE(game.TapObject("Piece0"));
    EXPECT_EQ(game.TakeHaptics(), (std::vector<HapticTypes>{HapticTypes::MediumImpact}));
    EXPECT_NE(Tint(), Color::White());
    EXPECT_FLOAT_EQ(Scale(), size);
    EXPECT_EQ(Chips(game), 0);
}

}  // namespace
}  // namespace mw::test
