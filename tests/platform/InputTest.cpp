/*
 * Tests the way from input events to what game code reads. Events come from a parsed script that
 * InputSystem plays, or straight from calls on its InputQueue; engine frames apply the queued
 * events, and an InputReader component notes in its Update what Input shows. Tests compare the
 * collected Seen lines, so a missing, extra or late fact fails. The parser is also tested alone,
 * with bad lines and with randomly changed scripts, whose results go to an InputScriptPlayer
 * without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"

namespace mw::test {
namespace {

// Shared by InputReader and the tests; SetUp empties it before each InputTest.
std::vector<std::string>& Seen() {
    static std::vector<std::string> lines;
    return lines;
}

const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "still";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "canceled";
    }
    return "?";
}

// Drops the fraction, so expected lines hold whole numbers and a difference below one pixel may
// not show.
std::string Num(float v) { return std::to_string(static_cast<int>(v)); }

// Writes what game code reads of the input in each frame's Update, as
// "<frame> <what>", one line per fact; quiet frames write nothing.
class InputReader : public Component {
    MW_COMPONENT(InputReader, Component)
protected:
    void Update() override {
        std::string f = std::to_string(Time::frameCount()) + " ";
        // Within a frame the order is fixed: touches by index, then the mouse, then the key. The
        // expected lists rely on it, as in frame 3 of the first test, where the finger's end
        // stands before the mouse press.
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            Seen().push_back(f + "finger " + std::to_string(t.fingerId) + " " + PhaseName(t.phase) + " " +
                             Num(t.position.x) + "," + Num(t.position.y) + " d" + Num(t.deltaPosition.x) + "," +
                             Num(t.deltaPosition.y));
        }
        if (Input::GetMouseButtonDown(0))
            Seen().push_back(f + "mouse down " + Num(Input::mousePosition().x) + "," + Num(Input::mousePosition().y));
        if (Input::GetMouseButtonUp(0)) Seen().push_back(f + "mouse up");
        if (Input::GetKeyDown("k")) Seen().push_back(f + "key k down");
        if (Input::GetKeyUp("k")) Seen().push_back(f + "key k up");
    }
};
MW_DEFINE_COMPONENT(InputReader) {}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Seen().clear();
        // The reader exists before the first frame, so input in frame 1 is noted too.
        engine.scene().CreateObject("reader")->AddComponent<InputReader>();
    }
    InputSystem& input() { return *engine.Get<InputSystem>(); }
    void Play(const char* text) {
        auto script = ParseInputScript(text);
        ASSERT_TRUE(script.ok()) << script.error().ToString();
        input().Play(std::move(script.value()));
    }

    Engine engine;
};

TEST_F(InputTest, ScriptPlaysFrameByFrameThroughTheQueue) {
    // tap, click and key press in the named frame and release in the next. The drag's last two
    // values are 3 frames and finger 2: it presses in frame 10, moves by (30 / 3, 60 / 3) = (10,
    // 20) in each of frames 11 to 13 and lifts in frame 14.
    Play(
        "# a tap, a held finger, a click, a key and a short drag\r\n"
        "@2 tap 540 960\r\n"
        "\n"
        "@7 up 1          # lines may come in any order\n"
        "@4 down 1 100 200\n"
        "@5 move 1 110 190\n"
        "@3 click 10 20\n"
        "@8 key k\n"
        "@10 drag 0 0 30 60 3 2\n");
    // The last event falls in frame 14, so after 15 frames the script must have ended.
    engine.RunFrames(15);
    EXPECT_FALSE(input().playing());
    EXPECT_EQ(Seen(), (std::vector<std::string>{
                          "2 finger 0 began 540,960 d0,0",
                          "3 finger 0 ended 540,960 d0,0",
                          "3 mouse down 10,20",
                          "4 finger 1 began 100,200 d0,0",
                          "4 mouse up",
                          "5 finger 1 moved 110,190 d10,-10",
                          "6 finger 1 still 110,190 d0,0",
                          "7 finger 1 ended 110,190 d0,0",
                          "8 key k down",
                          "9 key k up",
                          "10 finger 2 began 0,0 d0,0",
                          "11 finger 2 moved 10,20 d10,20",
                          "12 finger 2 moved 20,40 d10,20",
                          "13 finger 2 moved 30,60 d10,20",
                          "14 finger 2 ended 30,60 d0,0",
                      }));
}

TEST_F(InputTest, ScriptPositionsScaleToTheRealScreen) {
    // Half the reference size each way, so 1080,1920 in the script arrives as 540,960.
    Screen::SetSize(540, 960);
    Play("@1 tap 1080 1920\n");
    engine.Step();
    // The size is set through a static call and SetUp does not reset it, so it is put back by hand
    // for the tests that follow.
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"1 finger 0 began 540,960 d0,0"}));
}

TEST_F(InputTest, QuickPressAndReleaseInOneFrameAreSpreadOverTwo) {
    // A front end may deliver a whole tap, click or key stroke between two frames.
    InputQueue& q = input().queue();
    q.TouchDown(3, {5, 5});
    q.TouchUp(3, {6, 6});
    q.MouseDown(0, {7, 7});
    q.MouseUp(0, {7, 7});
    q.KeyDown("k");
    q.KeyUp("k");
    // A release waits while its press belongs to the same frame, and the events behind it wait
    // too: the mouse press, though on another device, comes only in frame 2 with the finger's end.
    // So order is kept and each press can be seen for a frame.
    engine.RunFrames(4);
    EXPECT_EQ(Seen(), (std::vector<std::string>{
                          "1 finger 3 began 5,5 d0,0",
                          "2 finger 3 ended 6,6 d1,1",
                          "2 mouse down 7,7",
                          "3 mouse up",
                          "3 key k down",
                          "4 key k up",
                      }));
}

TEST_F(InputTest, SenselessEventsAreDroppedAndTheQueueIsBounded) {
    LogCapture log;
    InputQueue& q = input().queue();
    EXPECT_TRUE(q.TouchUp(9, {1, 1}));    // not down: dropped when applied
    EXPECT_TRUE(q.TouchMove(8, {1, 1}));  // not down
    EXPECT_FALSE(q.KeyDown("ctrl"));      // no such key
    EXPECT_FALSE(q.MouseDown(7, {0, 0})); // no such button
    q.TouchDown(1, {10, 10});
    for (int i = 0; i < 1000; ++i) q.TouchMove(1, {static_cast<float>(i), 10});  // merge into one
    // The four are the stray up, the stray move, the press of finger 1 and one merged move; the
    // refused key and button never got in.
    EXPECT_EQ(q.size(), 4u);
    engine.Step();
    // A move in the same frame as the press leaves the phase at began, but the touch shows the
    // latest point and the delta from the press, 999 - 10 = 989.
    EXPECT_EQ(Seen(), (std::vector<std::string>{"1 finger 1 began 999,10 d989,0"}));
    EXPECT_FALSE(Input::GetKeyDown("ctrl"));
    EXPECT_FALSE(Input::GetKeyDown("ctrl"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);  // once per unknown name

    // The step above emptied the queue, so exactly kCapacity presses fit. The next one is refused,
    // and that brings the second warning.
    for (size_t i = 0; i < InputQueue::kCapacity; ++i) q.KeyDown(i % 2 ? "a" : "b");
    EXPECT_FALSE(q.KeyDown("a"));
    EXPECT_EQ(q.size(), InputQueue::kCapacity);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);  // out of range reads empty
}

// One faulty script. line counts from 1 and includes comment lines; says needs to be only a part
// of the error message.
struct BadLine {
    const char* text;
    int line;
    const char* says;
};

TEST(InputScriptTest, BadLinesGiveAnErrorNamingTheLine) {
    // The last cases hold lines that are well formed alone but clash over time: the parser follows
    // which fingers, keys and mouse button are down in each frame. Where two presses overlap, the
    // error names the second line.
    const BadLine cases[] = {
        {"tap 1 2", 1, "expected the frame first"},
        {"# fine\n@0 tap 1 2", 2, "frame '0' is not a whole number from 1"},
        {"@12x tap 1 2", 1, "frame '12x'"},
        {"@99999999999 tap 1 2", 1, "is not a whole number"},
        {"@5", 1, "a command is missing"},
        {"@5 jump 1 2", 1, "unknown command 'jump' (one of tap, down"},
        {"@5 tap 1", 1, "tap X Y [finger]: y is missing"},
        {"@5 tap 1 2 3 4", 1, "too many values"},
        {"@5 tap 1081 2", 1, "x 1081 is off the reference screen (0 to 1080)"},
        {"@5 tap 5 -1", 1, "y -1 is off the reference screen"},
        {"@5 tap nan 5", 1, "x 'nan' is not a number"},
        {"@5 tap 1e3 5", 1, "x '1e3' is not a number"},
        {"@5 down 16 1 2", 1, "finger '16' is not a whole number from 0 to 15"},
        {"@5 down -1 1 2", 1, "finger '-1'"},
        {"@5 key ctrl", 1, "unknown key 'ctrl'"},
        {"@5 key", 1, "the key name is missing"},
        {"@5 drag 0 0 1 1 0", 1, "frames '0' is not a whole number from 1"},
        {"@5 drag 0 0 1 1", 1, "the number of frames is missing"},
        {"@5 tap \x01\xff 3", 1, "x '\\x01\\xff' is not a number"},
        {"@5 up 1", 1, "finger 1 is not down in frame 5"},
        {"@2 move 3 1 1", 1, "finger 3 is not down"},
        {"@3 mouseup", 1, "the mouse button is not down"},
        {"@5 down 1 1 1\n@6 down 1 2 2", 2, "finger 1 is already down in frame 6 (since line 1)"},
        {"@5 tap 10 10\n@5 drag 0 0 5 5 3", 2, "finger 0 is already down"},
        {"@5 drag 0 0 5 5 3\n@8 tap 1 1", 2, "finger 0 is already down"},  // the drag lifts in frame 9
        {"@1 click 1 1\n@1 mousedown 1 1", 2, "the mouse button is already down"},
        {"@1 key k\n@1 key k", 2, "key 'k' is already down"},
    };
    for (const BadLine& c : cases) {
        auto r = ParseInputScript(c.text, "scripts/t.txt");
        // Fatal, because r.error() below has a meaning only after a failed parse.
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().file, "scripts/t.txt") << c.text;
        EXPECT_EQ(r.error().where, "line " + std::to_string(c.line)) << c.text;
        EXPECT_NE(r.error().message.find(c.says), std::string::npos) << c.text << " -> " << r.error().message;
    }
    // Still fine: the frame after a drag lifts, comments only, an empty script.
    EXPECT_TRUE(ParseInputScript("@5 drag 0 0 5 5 3\n@9 tap 1 1").ok());
    EXPECT_TRUE(ParseInputScript("# nothing\n   \n").ok());
    EXPECT_TRUE(ParseInputScript("").ok());
}

TEST(InputScriptTest, ArbitraryBytesNeverCrashThePlayerOrParser) {
    // A cheap stand-in for the fuzzer: mutations of a valid script.
    const std::string seed = "@2 tap 540 960\n@4 down 1 100 200\n@5 move 1 110 190\n@7 up 1\n@8 key k\n"
                             "@10 drag 0 0 30 60 3 2\n@3 click 10 20\n";
    // A fixed seed gives the same 3000 scripts on each run, so a failure can be repeated.
    Rng rng(7);
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string s = seed;
        int edits = 1 + static_cast<int>(rng.NextU32() % 6);
        for (int e = 0; e < edits; ++e) {
            // at may equal the length, one past the last character; there is nothing to overwrite
            // there, so the byte is inserted at the end.
            size_t at = rng.NextU32() % (s.size() + 1);
            char c = static_cast<char>(rng.NextU32() % 256);
            if (rng.NextU32() % 2 && at < s.size()) s[at] = c;
            else s.insert(s.begin() + static_cast<long>(at), c);
        }
        auto r = ParseInputScript(s);
        if (!r.ok()) {
            // rfind from position 0 can match only at the very start, so where has to begin with
            // "line ".
            EXPECT_EQ(r.error().where.rfind("line ", 0), 0u) << r.error().ToString();
            continue;
        }
        ++parsed;
        InputScriptPlayer player(std::move(r.value()));
        InputQueue q;
        // The cap of 40 matters because an edit can turn a frame number into a very large one.
        // Clearing the queue after each frame keeps events from piling up.
        for (int f = 1; f <= 40 && !player.finished(); ++f) {
            player.Emit(f, q);
            q.Clear();
        }
    }
    // If no changed script parsed, the player would not have been tested at all.
    EXPECT_GT(parsed, 0);
}

}  // namespace
}  // namespace mw::test
