// Faces: expressions, gaze, automatic blinking in real time with the
// eyebrows put back, the secondary characters' simpler faces, and the dove.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/Blink.h"
#include "characters/Blink_ExtraCharacter.h"
#include "characters/Character.h"
#include "characters/DoveBlink.h"
#include "characters/ExpressionController.h"
#include "characters/ExpressionController_ExtraCharacter.h"
#include "characters/ExtraCharacter.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace mw::test {
namespace {

// Expression 5 is DISTRESS and eye position 7 is BOTTOM_CENTER, the values the timeline test looks
// for. The dove's Blink is a bool and not a trigger, so the tests can read how long it stays on.
const char* kRecords = R"({"records": [
  {"type": "AnimationClip", "id": "head/timeline", "length": 1, "events": [
    {"time": 0.125, "function": "SetExpression", "int": 5},
    {"time": 0.25, "function": "SetEyePosition", "int": 7},
    {"time": 0.375, "function": "CloseEyes"},
    {"time": 0.5, "function": "ResumeBlink"},
    {"time": 0.625, "function": "TurnOffMouths"}]},
  {"type": "AnimatorController", "id": "head/anim",
   "layers": [{"states": [{"name": "Idle"}, {"name": "Timeline", "clip": "head/timeline"}]}]},
  {"type": "AnimatorController", "id": "dove/anim", "parameters": [{"name": "Blink", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]}]})";

// The order is that of the enum values: entry i is the mouth that Expressions value i must show,
// and kFaces does the same for Expressions_Extra. The two enums number differently, so SMILE is 4
// here and IDLE is 3 there.
const char* kMouths[] = {"MAD", "HAPPY", "SAD", "SEXY", "SMILE", "DISTRESS"};
const char* kFaces[] = {"SURPRISE", "HAPPY", "SAD", "IDLE"};

// Expression i poses the left eyebrow at (i/2, 2) turned 10·i degrees, the
// right one mirrored.
std::string EyebrowPoses() {
    std::string out;
    for (int i = 0; i < 6; ++i) {
        // For i = 3 this gives the left eyebrow (1.5, 2) at 30 degrees and the right one (-1.5, 2)
        // at -30. ExpectBrowsAt works out the same values from the index, so the two must change
        // together.
        std::string h = std::to_string(i * 0.5), d = std::to_string(i * 10);
        out += std::string(i ? ", " : "") + R"({"L_pos": [)" + h + R"(, 2, 0], "L_euler": [0, 0, )" + d +
               R"(], "R_pos": [-)" + h + R"(, 2, 0], "R_euler": [0, 0, -)" + d + "]}";
    }
    return out;
}

// Writes the same names either as quoted paths, for a component's reference list, or as child
// objects, where `parent` is not used. Building both from one array keeps reference i and child i
// the same object.
std::string Objects(const char* const* names, int n, const std::string& parent, bool asPaths) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::string(i ? ", " : "") +
               (asPaths ? "\"" + parent + "/" + names[i] + "\"" : std::string(R"({"name": ")") + names[i] + "\"}");
    return out;
}

// Starting values are chosen to differ from what the tests set. BrowL begins at (-1, 2) turned 5
// degrees, which is no expression's pose, and PupilL at (5, 5), which is no gaze position. The
// mouths and the thug's faces all begin visible, so the first expression has to hide the rest.
// Pauses of 1 to 1.5 s are 8 to 12 frames, and a blinkTime of 0.25 s is 2. Lidless is given a left
// eyelid only.
std::string FacesTemplate() {
    return R"({"template": "faces", "root": {"name": "Level", "children": [
      {"name": "Hero", "components": [{"type": "Character", "characterName": "Ryan",
                                       "expression": "Hero/Head", "blink": "Hero/Head"}],
       "children": [{"name": "Head",
         "components": [
           {"type": "Animator", "controller": "head/anim"},
           {"type": "ExpressionController", "L_Eyebrow": "Hero/Head/BrowL", "R_Eyebrow": "Hero/Head/BrowR",
            "L_Pupil": "Hero/Head/PupilL", "R_Pupil": "Hero/Head/PupilR", "head_distress": "Hero/Head/Distress",
            "mouths": [)" + Objects(kMouths, 6, "Hero/Head/Mouths", true) + R"(],
            "eyebrowTransforms": [)" + EyebrowPoses() + R"(]},
           {"type": "Blink", "L_Eyebrow": "Hero/Head/BrowL", "R_Eyebrow": "Hero/Head/BrowR",
            "L_Blink": "Hero/Head/LidL", "R_Blink": "Hero/Head/LidR", "timerRangeBlink": [1, 1.5], "blinkTime": 0.25}],
         "children": [
           {"name": "BrowL", "position": [-1, 2, 0], "rotation": 5},
           {"name": "BrowR", "position": [1, 2, 0], "rotation": -5},
           {"name": "PupilL", "position": [5, 5, 0]}, {"name": "PupilR"},
           {"name": "Distress", "active": false},
           {"name": "Mouths", "children": [)" + Objects(kMouths, 6, "", false) + R"(]},
           {"name": "LidL", "active": false}, {"name": "LidR", "active": false}]}]},
      {"name": "Thug",
       "components": [{"type": "ExtraCharacter", "characterName": "Vinnie", "expression": "Thug", "blink": "Thug"},
                      {"type": "ExpressionController_ExtraCharacter",
                       "extraExpressions": [)" + Objects(kFaces, 4, "Thug", true) + R"(]},
                      {"type": "Blink_ExtraCharacter", "L_Blink": "Thug/LidL", "R_Blink": "Thug/LidR",
                       "timerRangeBlink": [1, 1.5], "blinkTime": 0.25}],
       "children": [)" + Objects(kFaces, 4, "", false) + R"(,
                    {"name": "LidL", "active": false}, {"name": "LidR", "active": false}]},
      {"name": "Lidless", "components": [{"type": "Blink_ExtraCharacter", "L_Blink": "Lidless/LidL",
                                          "timerRangeBlink": [1, 1.5], "blinkTime": 0.25}],
       "children": [{"name": "LidL", "active": false}]},
      {"name": "Dove", "components": [{"type": "Animator", "controller": "dove/anim"}, {"type": "DoveBlink"}]}]}})";
}

// Frames of 1/8 s, so every time in these tests adds up exactly.
class FaceTest : public ::testing::Test {
protected:
    // The frame time is a parameter so that the dove's tests can run on a finer step.
    explicit FaceTest(float frameTime = 0.125f) : engine(EngineConfig{.frameTime = frameTime, .maxFrameTime = 1}) {}

    void SetUp() override {
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/faces.json", FacesTemplate());
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
        level = Instantiate(*content->FindTemplate("faces"));
        ASSERT_TRUE(level);
        hero = level->Find("Hero")->GetComponent<Character>();
        thug = level->Find("Thug")->GetComponent<ExtraCharacter>();
        head = level->Find("Hero/Head");
        face = hero->expression.get();
        blink = hero->blink.get();
        // Checked once here, because the tests follow these references without looking.
        ASSERT_TRUE(face && blink && thug->expression && thug->blink);
    }

    // Joins the names of the visible children in child order. If two mouths show at once the
    // result is, say, "MAD SMILE", which no single name equals, so one comparison also proves that
    // the others are hidden.
    std::string Shown(GameObject* parent) const {
        std::string out;
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->activeSelf()) out += (out.empty() ? "" : " ") + parent->child(i)->name;
        return out;
    }
    std::string MouthsShown() const { return Shown(head->Find("Mouths")); }
    // Not the opposite of HeroOpen: with just one eyelid showing, both are false.
    bool HeroShut() const { return head->Find("LidL")->activeSelf() && head->Find("LidR")->activeSelf(); }
    bool HeroOpen() const { return !head->Find("LidL")->activeSelf() && !head->Find("LidR")->activeSelf(); }

    // Checks both eyebrows against expression `e`'s pose.
    void ExpectBrowsAt(int e) const {
        const Transform& l = head->Find("BrowL")->transform();
        const Transform& r = head->Find("BrowR")->transform();
        // Halves are exact in a float, so positions are compared exactly; the angles are read back
        // out of a rotation and get a small tolerance.
        EXPECT_EQ(l.localPosition, (Vec3{e * 0.5f, 2, 0}));
        EXPECT_EQ(r.localPosition, (Vec3{-e * 0.5f, 2, 0}));
        EXPECT_NEAR(l.localRotation.ZDegrees(), e * 10.0f, 1e-4);
        EXPECT_NEAR(r.localRotation.ZDegrees(), -e * 10.0f, 1e-4);
    }

    // One character per frame: '#' while `shut` holds after the frame, else '.'.
    template <class Shut>
    std::string Trace(int frames, Shut shut) {
        // The state is read after each step, so whatever held before the first step is not in the
        // trace.
        std::string out;
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            out += shut() ? '#' : '.';
        }
        return out;
    }

    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* level = nullptr;
    Character* hero = nullptr;
    ExtraCharacter* thug = nullptr;
    GameObject* head = nullptr;
    ExpressionController* face = nullptr;
    Blink* blink = nullptr;
};

// Lengths of the shut runs and of the open gaps between them, in order.
struct Runs {
    std::vector<size_t> shut, gaps;
};
// For "..##....##..." this gives shut {2, 2} and gaps {4}; the open stretches at both ends are
// left out. gaps[i] follows shut[i]. A last shut run that is cut off is dropped while the gap
// before it stays, so there can be as many gaps as runs.
Runs Split(const std::string& trace) {
    Runs r;
    size_t i = trace.find('#');
    while (i != std::string::npos) {
        size_t end = trace.find('.', i);
        if (end == std::string::npos) break;  // cut off by the end of the trace
        r.shut.push_back(end - i);
        i = trace.find('#', end);
        if (i != std::string::npos) r.gaps.push_back(i - end);
    }
    return r;
}

using ExpressionTest = FaceTest;

TEST_F(ExpressionTest, EachExpressionShowsOneMouthItsEyebrowPoseAndDistressOnlyForDistress) {
    // Starts at DISTRESS, so the very next step has to hide the distress object again, and each
    // step has to hide the mouth of the one before.
    for (int e = 5; e >= 0; --e) {
        SCOPED_TRACE(kMouths[e]);
        face->SetExpression(static_cast<Expressions>(e));
        EXPECT_EQ(MouthsShown(), kMouths[e]);
        ExpectBrowsAt(e);
        EXPECT_EQ(head->Find("Distress")->activeSelf(), e == 5);
        EXPECT_EQ(face->expression, e);
        EXPECT_EQ(face->currentExpression, static_cast<Expressions>(e));
    }
    face->TurnOffMouths();
    EXPECT_EQ(MouthsShown(), "");
}

TEST_F(ExpressionTest, GazePutsBothPupilsAtTheTablePosition) {
    // Three rows, top to bottom, each running left, center, right; the index is the EyePositions
    // value.
    const Vec3 table[] = {{-0.23f, 0.12f, 0}, {0, 0.2f, 0},   {0.23f, 0.12f, 0},  {-0.3f, 0, 0},     {0, 0, 0},
                          {0.3f, 0, 0},       {-0.23f, -0.2f, 0}, {0, -0.25f, 0}, {0.23f, -0.2f, 0}};
    for (int p = 0; p < 9; ++p) {
        face->SetEyePosition(static_cast<EyePositions>(p));
        EXPECT_EQ(head->Find("PupilL")->transform().localPosition, table[p]) << p;
        EXPECT_EQ(head->Find("PupilR")->transform().localPosition, table[p]) << p;
        EXPECT_EQ(face->eyePosition, p);
        EXPECT_EQ(face->currentEyePosition, static_cast<EyePositions>(p));
    }
    // Ties a named value to its number: BOTTOM_CENTER must give entry 7. The pupils stand at entry
    // 8 when it is called, so they have to move.
    face->SetEyePosition(EyePositions::BOTTOM_CENTER);
    EXPECT_EQ(head->Find("PupilL")->transform().localPosition, (Vec3{0, -0.25f, 0}));
}

TEST_F(ExpressionTest, WrittenChoicesAppliedAsTheSettersWould) {
    // Writing the plain numbers moves nothing by itself, just as when content fills them in.
    // ApplyTemplateChoices has to turn 3 into SEXY and 2 into TOP_RIGHT and bring the enum fields
    // in line.
    face->expression = 3;
    face->eyePosition = 2;
    face->ApplyTemplateChoices();
    EXPECT_EQ(MouthsShown(), "SEXY");
    ExpectBrowsAt(3);
    EXPECT_EQ(face->currentExpression, Expressions::SEXY);
    EXPECT_EQ(head->Find("PupilR")->transform().localPosition, (Vec3{0.23f, 0.12f, 0}));
    EXPECT_EQ(face->currentEyePosition, EyePositions::TOP_RIGHT);
}

TEST_F(ExpressionTest, ValuesPastTheTemplateKeepTheFaceAndAreReported) {
    face->SetExpression(Expressions::SMILE);
    face->SetEyePosition(EyePositions::TOP_MIDDLE);
    LogCapture logs;
    face->SetExpression(static_cast<Expressions>(9));
    face->SetEyePosition(static_cast<EyePositions>(-1));
    // Poses 0 to 4 remain, while all six mouths are still there. DISTRESS is 5, so it has a mouth
    // but no pose, and must be refused as a whole instead of changing the mouth alone.
    face->eyebrowTransforms.resize(5);  // a template with one pose too few
    face->SetExpression(Expressions::DISTRESS);
    // One each for expression 9, eye position -1 and the missing pose. Everything below must still
    // be as SMILE and TOP_MIDDLE left it.
    EXPECT_EQ(logs.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Head: no mouth or eyebrow pose for expression 9"));
    EXPECT_EQ(MouthsShown(), "SMILE");
    ExpectBrowsAt(4);
    EXPECT_EQ(face->currentExpression, Expressions::SMILE);
    EXPECT_EQ(face->currentEyePosition, EyePositions::TOP_MIDDLE);
    EXPECT_EQ(head->Find("PupilL")->transform().localPosition, (Vec3{0, 0.2f, 0}));
}

TEST_F(ExpressionTest, ASecondaryFaceShowsOneWholeFace) {
    ExpressionController_ExtraCharacter* extra = thug->expression.get();
    GameObject* thugObject = level->Find("Thug");
    // Out of order, so that a face which merely stayed on from the step before would be noticed.
    for (int e : {3, 0, 2, 1}) {
        extra->SetExpression(static_cast<Expressions_Extra>(e));
        EXPECT_EQ(Shown(thugObject), kFaces[e]);  // the lids stay hidden too
        EXPECT_EQ(extra->currentExpression, static_cast<Expressions_Extra>(e));
        EXPECT_EQ(extra->expression, e);
    }
    extra->expression = 2;
    extra->ApplyTemplateChoices();
    EXPECT_EQ(Shown(thugObject), "SAD");
    LogCapture logs;
    // The first value past the four faces, 0 to 3.
    extra->SetExpression(static_cast<Expressions_Extra>(4));
    EXPECT_EQ(Shown(thugObject), "SAD");
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    extra->TurnOffAllExpressions();
    EXPECT_EQ(Shown(thugObject), "");
}

TEST_F(ExpressionTest, TheTimelineReachesTheFaceAndTheBlinkByName) {
    head->GetComponent<Animator>()->Play("Timeline");
    std::vector<std::string> seen;
    // Five frames end at 0.625 s, before the first automatic blink can come, so " shut" can be due
    // only to the CloseEyes event.
    for (int frame = 0; frame < 5; ++frame) {
        engine.Step();
        seen.push_back(MouthsShown() + (head->Find("Distress")->activeSelf() ? " distress" : "") +
                       (head->Find("PupilL")->transform().localPosition == Vec3{0, -0.25f, 0} ? " down" : "") +
                       (HeroShut() ? " shut" : ""));
    }
    // ResumeBlink opens the eyes in the fourth frame. The last entry starts with a space because
    // TurnOffMouths hides the mouth but leaves the distress object and the gaze.
    EXPECT_EQ(seen, (std::vector<std::string>{"DISTRESS distress", "DISTRESS distress down",
                                              "DISTRESS distress down shut", "DISTRESS distress down",
                                              " distress down"}));
}

using BlinkTest = FaceTest;

TEST_F(BlinkTest, BlinksOnceOrTwiceForBlinkTimeAndPutTheEyebrowsBack) {
    face->SetExpression(Expressions::SMILE);
    std::string trace;
    // 480 frames are 60 s, enough for many single and double blinks at random.
    for (int frame = 0; frame < 480; ++frame) {
        engine.Step();
        // '?' marks a frame with one eyelid down and the other up.
        trace += HeroShut() ? '#' : (HeroOpen() ? '.' : '?');
        const Transform& l = head->Find("BrowL")->transform();
        if (HeroShut()) {
            // While shut, the eyebrows take a fixed pose of the blink's own, level and lower than
            // the expression's. In every other frame they must be back at pose 4, also between the
            // halves of a double blink.
            EXPECT_EQ(l.localPosition, (Vec3{-1.16f, 1.915f, 0})) << frame;
            EXPECT_EQ(head->Find("BrowR")->transform().localPosition, (Vec3{0.211f, 1.913f, 0})) << frame;
            EXPECT_NEAR(l.localRotation.ZDegrees(), 0, 1e-6) << frame;
        } else {
            ExpectBrowsAt(4);
        }
    }
    EXPECT_EQ(MouthsShown(), "SMILE");
    // The first blink waits for the longest pause: 1.5 s is 12 frames, and
    // the count must exceed it.
    EXPECT_EQ(trace.find('#'), 12u) << trace;
    Runs runs = Split(trace);
    ASSERT_GT(runs.shut.size(), 20u) << trace;
    for (size_t s : runs.shut) EXPECT_EQ(s, 2u) << trace;  // shut for 0.25 s
    int doubles = 0, singles = 0;
    for (size_t i = 0; i < runs.gaps.size(); ++i) {
        // 2 × 0.25 s is 4 frames. The shortest normal pause takes 9, so a gap's length alone tells
        // the two kinds apart.
        if (runs.gaps[i] == 4) {  // open 2 × blinkTime inside a double blink
            ++doubles;
            EXPECT_TRUE(i == 0 || runs.gaps[i - 1] != 4) << "three blinks in a row: " << trace;
        } else {
            // After a blink ends the count starts again from 0: at least 1 s
            // and at most 1.5 s, plus the frame that exceeds it.
            EXPECT_GE(runs.gaps[i], 9u) << trace;
            EXPECT_LE(runs.gaps[i], 13u) << trace;
            // A long gap ends a single blink only if the gap before it was long too; after a 4 it
            // ends a double. Gaps of 10, 4, 12 therefore count one single and one double.
            if (i == 0 || runs.gaps[i - 1] != 4) ++singles;
        }
    }
    EXPECT_GT(doubles, 0) << trace;
    EXPECT_GT(singles, 0) << trace;
}

TEST_F(BlinkTest, PausesShorterThanABlinkNeverStartOneOverAnother) {
    // At most 0.2 s, less than the 0.25 s a blink lasts. If the count could start a second blink
    // during the first, the shut runs would no longer be 2 frames each.
    blink->timerRangeBlink = {0.1f, 0.2f};
    face->SetExpression(Expressions::SAD);
    std::string trace = Trace(200, [&] { return HeroShut(); });
    ASSERT_GT(Split(trace).shut.size(), 10u) << trace;
    for (size_t s : Split(trace).shut) EXPECT_EQ(s, 2u) << trace;
    // The trace may stop in the middle of a blink, when the eyebrows are still away from their
    // pose.
    engine.RunUntil([&] { return !blink->blinking(); }, 10);
    ExpectBrowsAt(2);
}

TEST_F(BlinkTest, ATimeScaleOfZeroStopsTheCountButNotABlinkUnderWay) {
    // The pause is counted in game time, so at scale 0 it never runs out: 200 frames are 25 real
    // seconds without a blink.
    engine.SetTimeScale(0);
    EXPECT_EQ(Trace(200, [&] { return HeroShut(); }), std::string(200, '.'));

    // Paused as a blink begins: a single or a double blink still ends in
    // real seconds, and then nothing more.
    bool singles = false, doubles = false;
    // Single or double is random, so rounds go on until both have been seen, at most twelve times.
    for (int round = 0; round < 12 && !(singles && doubles); ++round) {
        engine.SetTimeScale(1);
        ASSERT_TRUE(engine.RunUntil([&] { return HeroShut(); }, 20));
        engine.SetTimeScale(0);
        std::string paused = Trace(100, [&] { return HeroShut(); });
        // RunUntil returns on the first of the two shut frames, so one is left for the trace. A
        // single blink then reads "#." and a double "#....##.", with nothing shut from index 7 on.
        bool single = paused.starts_with("#.") && paused.find('#', 1) == std::string::npos;
        bool twice = paused.starts_with("#....##.") && paused.find('#', 7) == std::string::npos;
        EXPECT_TRUE(single || twice) << paused;
        singles = singles || single;
        doubles = doubles || twice;
        EXPECT_FALSE(blink->blinking());
        EXPECT_TRUE(HeroOpen());
    }
    EXPECT_TRUE(singles && doubles);
}

TEST_F(BlinkTest, AnExpressionSetDuringABlinkKeepsItsMouthAndItsEyebrows) {
    face->SetExpression(Expressions::MAD);
    ASSERT_TRUE(engine.RunUntil([&] { return HeroShut(); }, 20));
    // The blink began with MAD's eyebrows. It must end with HAPPY's pose, not put back what it
    // found at the start.
    face->SetExpression(Expressions::HAPPY);
    ASSERT_TRUE(engine.RunUntil([&] { return !blink->blinking(); }, 5));
    EXPECT_EQ(MouthsShown(), "HAPPY");
    ExpectBrowsAt(1);
}

TEST_F(BlinkTest, ClosedEyesStayShutThroughABlinkUntilResumed) {
    ASSERT_TRUE(engine.RunUntil([&] { return HeroShut(); }, 20));
    // Called with a blink under way, whose end would normally open the lids. The 120 frames are 15
    // s, ten times the longest pause, so a new blink would have shown as well.
    blink->CloseEyes();
    EXPECT_EQ(Trace(120, [&] { return HeroShut(); }), std::string(120, '#'));
    EXPECT_FALSE(blink->blinkingActive());
    EXPECT_FALSE(blink->blinking());
    // The blink that was under way still put the eyebrows back.
    EXPECT_EQ(head->Find("BrowL")->transform().localPosition, (Vec3{-1, 2, 0}));
    EXPECT_NEAR(head->Find("BrowL")->transform().localRotation.ZDegrees(), 5, 1e-4);

    blink->ResumeBlink();
    EXPECT_TRUE(HeroOpen());
    EXPECT_TRUE(blink->blinkingActive());
    std::string after = Trace(40, [&] { return HeroShut(); });
    // The count starts again: no blink before the shortest pause.
    ASSERT_NE(after.find('#'), std::string::npos) << after;
    // Index 8 is the ninth frame, the first in which the count exceeds the shortest pause of 1 s.
    EXPECT_GE(after.find('#'), 8u) << after;
}

TEST_F(BlinkTest, HidingTheCharacterMidBlinkLeavesTheFaceWhole) {
    ASSERT_TRUE(engine.RunUntil([&] { return HeroShut(); }, 20));
    // The checks that follow run without a step in between, so hiding itself must open the lids
    // and put the eyebrows back; no later frame is there to do it.
    level->Find("Hero")->SetActive(false);
    EXPECT_TRUE(HeroOpen());
    EXPECT_FALSE(blink->blinking());
    EXPECT_EQ(head->Find("BrowR")->transform().localPosition, (Vec3{1, 2, 0}));
    level->Find("Hero")->SetActive(true);
    // 40 frames are 5 s, and "##." asks for a shut stretch that lasts and then opens, so blinking
    // must have started up again properly.
    EXPECT_NE(Trace(40, [&] { return HeroShut(); }).find("##."), std::string::npos);
}

TEST_F(BlinkTest, SecondaryCharactersBlinkOnlyWithBothEyelids) {
    auto* lidless = level->Find("Lidless")->GetComponent<Blink_ExtraCharacter>();
    GameObject* lid = level->Find("Lidless/LidL");
    GameObject* thugLid = level->Find("Thug/LidL");
    std::string thugTrace;
    // The thug is watched in the same loop as a control: his blinks prove that enough time passed
    // for Lidless to have blinked too.
    for (int frame = 0; frame < 200; ++frame) {
        engine.Step();
        EXPECT_FALSE(lid->activeSelf());
        thugTrace += thugLid->activeSelf() ? '#' : '.';
    }
    EXPECT_EQ(thugTrace.find('#'), 12u) << thugTrace;
    for (size_t s : Split(thugTrace).shut) EXPECT_EQ(s, 2u) << thugTrace;
    EXPECT_FALSE(lidless->blinkingActive());

    // Resuming must not switch on a blink that lacks an eyelid.
    lidless->ResumeBlink();
    EXPECT_FALSE(lidless->blinkingActive());
    engine.RunFrames(100);
    EXPECT_FALSE(lid->activeSelf());

    // Closed eyes stay shut through a blink here as well.
    Blink_ExtraCharacter* thugBlink = thug->blink.get();
    ASSERT_TRUE(engine.RunUntil([&] { return thugLid->activeSelf(); }, 20));
    thugBlink->CloseEyes();
    // 60 frames are 7.5 s, longer than the blink under way and several pauses after it.
    engine.RunFrames(60);
    EXPECT_TRUE(thugLid->activeSelf());
    thugBlink->ResumeBlink();
    EXPECT_FALSE(thugLid->activeSelf());
    EXPECT_TRUE(thugBlink->blinkingActive());
}

// At 20 frames per second 0.15 s is three frames.
class DoveBlinkTest : public FaceTest {
protected:
    // In frames of 1/8 s the dove's 0.15 s would not be a whole number of steps.
    DoveBlinkTest() : FaceTest(0.05f) {}
    void SetUp() override {
        // The base SetUp must come first, as it builds the level the dove is looked up in.
        FaceTest::SetUp();
        dove = level->Find("Dove")->GetComponent<Animator>();
    }
    bool Shut() { return dove->GetBool("Blink"); }
    Animator* dove = nullptr;
};

TEST_F(DoveBlinkTest, BlinksOnceOrTwiceThenRestsOneToFourSeconds) {
    // Read before any step, because Trace would miss this first frame and the opening blink would
    // look one frame short.
    std::string trace = Shut() ? "#" : ".";  // the loop starts when the dove is enabled
    // 2400 frames are 120 s, so even with rests of 4 s there are more than 20 blinks.
    trace += Trace(2400, [&] { return Shut(); });
    Runs runs = Split(trace);
    ASSERT_GT(runs.shut.size(), 20u) << trace;
    EXPECT_TRUE(trace.starts_with("###.")) << trace;
    for (size_t s : runs.shut) EXPECT_EQ(s, 3u) << trace;
    int pairs = 0, ones = 0;
    for (size_t i = 0; i < runs.gaps.size(); ++i) {
        // Three open frames, 0.15 s, separate the two halves of a pair. A rest is 3 + 20 = 23
        // frames at the least and 3 + 80 = 83 at the most.
        if (runs.gaps[i] == 3) {
            ++pairs;
            EXPECT_TRUE(i == 0 || runs.gaps[i - 1] != 3) << "three blinks in a row: " << trace;
        } else {
            EXPECT_GE(runs.gaps[i], 23u) << trace;  // 0.15 s, then 1 to 4 s
            EXPECT_LE(runs.gaps[i], 83u) << trace;
            if (i == 0 || runs.gaps[i - 1] != 3) ++ones;
        }
    }
    EXPECT_GT(pairs, 0) << trace;
    EXPECT_GT(ones, 0) << trace;
}

TEST_F(DoveBlinkTest, DisablingStopsTheLoopAndEnablingStartsItAfresh) {
    auto* doveBlink = level->Find("Dove")->GetComponent<DoveBlink>();
    // Waits for open eyes, so the trace after disabling must be open throughout. Its 200 frames
    // are 10 s, more than twice the longest rest.
    ASSERT_TRUE(engine.RunUntil([&] { return !Shut(); }, 10));
    doveBlink->SetEnabled(false);
    EXPECT_EQ(Trace(200, [&] { return Shut(); }), std::string(200, '.'));
    doveBlink->SetEnabled(true);
    EXPECT_TRUE(Shut());
    // The first of the three shut frames is the state checked just above, so two are left for the
    // trace.
    EXPECT_TRUE(Trace(4, [&] { return Shut(); }).starts_with("##."));

    // Its waits are game time: a paused game holds it.
    engine.SetTimeScale(0);
    std::string held = Trace(200, [&] { return Shut(); });
    // Either state will do; what matters is that it does not change in 200 frames, longer than any
    // of the dove's waits.
    EXPECT_TRUE(held == std::string(200, '#') || held == std::string(200, '.')) << held;
}

}  // namespace
}  // namespace mw::test
