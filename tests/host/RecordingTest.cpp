/*
 * Checks that the text form of a recorded session reads back without loss and that bad text is
 * refused with an error naming the file and line. The tests build a header line and the lines
 * after it, partly with StartValueLine, InputLine and AccessibilityLine, and hand the text to
 * ParseRecording. Lines for the same frame are gathered into one entry, and frame numbers may not
 * go backwards. An entry keeps the input queue, the accessibility requests and the time and screen
 * settings apart, so a frame can change one and leave the others alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontends/host/Recording.h"
#include "platform/input/KeyNames.h"

namespace mw {
namespace {

const std::string kHeader =
    "meanwhile-recording 1 seed=3 frame-time=0.0166666675 screen=1080x1920 content=00000000000000ff store=saved\n";

TEST(RecordingTest, ReadsWhatTheRecorderWrites) {
    // The positions would show lost digits: 1919.99994 printed too short becomes 1920, and one
    // third has no exact decimal form. The events with false at the end check that having no
    // position survives too.
    const RawInputEvent events[] = {
        {RawInputKind::TouchDown, 2, {0.1f, 1919.99994f}},
        {RawInputKind::TouchUp, 2, {}, false},
        {RawInputKind::TouchCancel, 4, {}, false},
        {RawInputKind::MouseDown, 1, {1.0f / 3.0f, -2.5e-8f}},
        {RawInputKind::MouseMove, 0, {540, 960}},
        {RawInputKind::KeyDown, KeyIndex("f12"), {}, false},
    };
    // in_place_index picks the kind of value: 0 is int, 1 float, 2 string. The first key holds a
    // quote, a line break, a tab and a control character, which must be escaped to stay on one
    // line. The note and the empty line add nothing to the result.
    std::string text = kHeader + StartValueLine("Flag \"x\"\n\t\x01", PrefValue(std::in_place_index<2>, "é \\ \"")) +
                       "\n" + StartValueLine("Volume", PrefValue(std::in_place_index<1>, 0.1f)) + "\n" +
                       StartValueLine("CurrentLevel", PrefValue(std::in_place_index<0>, -5)) + "\n# a note\n\n" +
                       "4 frame-time 0.0123456791\n4 screen 540x960\n";
    for (const RawInputEvent& e : events) text += InputLine(9, e) + "\n";
    text += "12 clear\nend 30\n";

    auto r = ParseRecording(text, "s.mwrec");
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    EXPECT_EQ(r->seed, 3u);
    EXPECT_EQ(r->contentHash, 255u);
    EXPECT_FALSE(r->freshStore);
    ASSERT_EQ(r->startValues.size(), 3u);
    EXPECT_EQ(r->startValues[0].first, "Flag \"x\"\n\t\x01");
    EXPECT_EQ(std::get<std::string>(r->startValues[0].second), "é \\ \"");
    EXPECT_EQ(std::get<float>(r->startValues[1].second), 0.1f);
    EXPECT_EQ(std::get<int>(r->startValues[2].second), -5);
    // Frames 4, 9 and 12: the two lines for frame 4 share one entry, as do the six events of frame
    // 9.
    ASSERT_EQ(r->frames.size(), 3u);
    // Compared exactly, since nine significant digits are enough to give back the same float.
    EXPECT_EQ(*r->frames[0].frameTime, 0.0123456791f);
    EXPECT_EQ(r->frames[0].screen->first, 540);
    EXPECT_FALSE(r->frames[0].setsQueue);
    ASSERT_EQ(r->frames[1].queue.size(), std::size(events));
    for (size_t i = 0; i < std::size(events); ++i) {
        const RawInputEvent& a = events[i];
        const RawInputEvent& b = r->frames[1].queue[i];
        EXPECT_TRUE(a.kind == b.kind && a.id == b.id && a.hasPosition == b.hasPosition && a.position == b.position)
            << InputLine(9, a) << " came back as " << InputLine(9, b);
    }
    // A clear sets the queue to empty, which differs from frame 4, where the queue is left as it
    // was.
    EXPECT_TRUE(r->frames[2].setsQueue);
    EXPECT_TRUE(r->frames[2].queue.empty());
    EXPECT_EQ(r->endFrame, 30u);
    EXPECT_TRUE(r->ended);
}

TEST(RecordingTest, AccessibilityRequestsComeBackInOrderAndLeaveTheQueueAlone) {
    using Kind = Accessibility::Request::Kind;
    const Accessibility::Request requests[] = {{Kind::FocusNext, 0}, {Kind::Activate, 7}, {Kind::FocusPrevious, 0},
                                               {Kind::Activate, 2147483647}};
    std::string text = kHeader + "3 touch-down 0 1 2\n";
    for (const auto& q : requests) text += AccessibilityLine(5, q) + "\n";
    // The line breaks around the text make it match two whole lines, so a focus request is written
    // without an id.
    EXPECT_NE(text.find("\n5 a11y-activate 7\n5 a11y-focus-previous\n"), std::string::npos) << text;
    auto r = ParseRecording(text + "end 9\n", "s.mwrec");
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    ASSERT_EQ(r->frames.size(), 2u);
    const RecordedFrame& f = r->frames[1];
    EXPECT_FALSE(f.setsQueue) << "frame 5 keeps the queue frame 3 left";
    ASSERT_EQ(f.accessibility.size(), std::size(requests));
    for (size_t i = 0; i < std::size(requests); ++i)
        EXPECT_TRUE(f.accessibility[i].kind == requests[i].kind && f.accessibility[i].id == requests[i].id) << i;

    std::string flood = kHeader;
    for (size_t i = 0; i <= kMaxAccessibilityRequests; ++i) flood += "5 a11y-focus-next\n";
    auto bad = ParseRecording(flood, "s.mwrec");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().ToString(), "s.mwrec: line 258: more accessibility requests in one frame than a replay makes (256)");
}

TEST(RecordingTest, ASessionCutShortKeepsWhatWasWritten) {
    // The last line stops inside a word with no line break. It is dropped, and the end frame
    // becomes 7, the last frame with a whole line.
    auto r = ParseRecording(kHeader + "5 touch-down 0 1 2\n7 touch-up 0 1 2\n9 touch-do", "s.mwrec");
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    EXPECT_FALSE(r->ended);
    EXPECT_TRUE(r->cutOff);
    EXPECT_EQ(r->endFrame, 7u);
    EXPECT_EQ(r->frames.size(), 2u);
}

TEST(RecordingTest, BadFilesNameTheLine) {
    struct Case {
        std::string text;
        const char* error;
    };
    const std::string h = kHeader;
    const Case cases[] = {
        {"", "s.mwrec: line 1: not a recording: the first line should read 'meanwhile-recording 1 seed=... frame-time=... ...'"},
        {"seed=1\n", "s.mwrec: line 1: not a recording: the first line should begin with 'meanwhile-recording'"},
        {"meanwhile-recording 2 seed=1\n", "s.mwrec: line 1: a recording of version 2; this game reads version 1"},
        {"meanwhile-recording 1 seed=1 frame-time=0.01 screen=1x1 content=0000000000000000\n",
         "s.mwrec: line 1: the header has no store="},
        {"meanwhile-recording 1 seed=1 seed=2\n", "s.mwrec: line 1: the header gives seed twice"},
        {"meanwhile-recording 1 seed=1 frame-time=-0.1 screen=1x1 content=0000000000000000 store=fresh\n",
         "s.mwrec: line 1: frame-time= takes seconds (0 to 86400)"},
        {"meanwhile-recording 1 seed=1 frame-time=0.1 screen=1x1 content=000000000000000g store=fresh\n",
         "s.mwrec: line 1: content= takes 16 hexadecimal digits"},
        {"meanwhile-recording 1 seed=1 frame-time=0.1 screen=0x1 content=0000000000000000 store=fresh\n",
         "s.mwrec: line 1: a screen size is WIDTHxHEIGHT, each 1 to 16384"},
        {h + "\n5 touch-down 0 1\n", "s.mwrec: line 3: expected: FRAME touch-down ... X Y"},
        {h + "5 touch-down 0 1 nan\n", "s.mwrec: line 2: '1 nan' is not a screen position"},
        {h + "5 mouse-down 3 1 1\n", "s.mwrec: line 2: '3' is not a mouse button (0 to 2)"},
        {h + "5 key-down hyper\n", "s.mwrec: line 2: 'hyper' is not a key name"},
        {h + "5 jump\n", "s.mwrec: line 2: unknown line 'jump' (frame-time, screen, clear, touch-down, touch-move, "
                         "touch-up, touch-cancel, mouse-down, mouse-move, mouse-up, key-down, key-up, a11y-activate, "
                         "a11y-focus-next, a11y-focus-previous)"},
        {h + "5 a11y-activate\n", "s.mwrec: line 2: expected: FRAME a11y-activate ID"},
        {h + "5 a11y-activate 0\n", "s.mwrec: line 2: '0' is not an element id"},
        {h + "5 a11y-activate \"3\"\n", "s.mwrec: line 2: '3' is not an element id"},
        {h + "5 a11y-focus-next 2\n", "s.mwrec: line 2: expected: FRAME a11y-focus-next"},
        {h + "0 clear\n", "s.mwrec: line 2: '0' is neither a frame number (1 to 20736000), 'value' nor 'end'"},
        {h + "9 clear\n8 clear\n", "s.mwrec: line 3: frame 8 comes after frame 9"},
        {h + "5 frame-time -1\n", "s.mwrec: line 2: '-1' is not a frame time (0 to 86400 seconds)"},
        {h + "value CurrentLevel int 1\n", "s.mwrec: line 2: expected: value \"KEY\" int|float|string VALUE"},
        {h + "value \"A\" int 1.5\n", "s.mwrec: line 2: '1.5' is not an int"},
        {h + "value \"A\" string plain\n", "s.mwrec: line 2: a string value is in double quotes"},
        {h + "value \"A\" int 1\nvalue \"A\" int 2\n", "s.mwrec: line 3: the value of \"A\" is given twice"},
        {h + "value \"A\\q\" int 1\n", "s.mwrec: line 2: unknown escape '\\q' in a string"},
        {h + "value \"A int 1\n", "s.mwrec: line 2: a string has no closing quote"},
        {h + "9 clear\nend 5\n", "s.mwrec: line 3: the end frame 5 comes before frame 9"},
        {h + "end 5\n6 clear\n", "s.mwrec: line 3: nothing may follow the end line"},
    };
    for (const Case& c : cases) {
        auto r = ParseRecording(c.text, "s.mwrec");
        // The error is read only once the parse is known to have failed. The whole message is
        // compared, so a change to the parser's wording or limits has to be made in the table as
        // well.
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().ToString(), c.error) << c.text;
    }
}

}  // namespace
}  // namespace mw
