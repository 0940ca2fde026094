// The scripts' sound directions compiled by the real content loader: they
// take no moment of their own, name their records, and a wrong id or form
// is refused at the script's line and column.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/audio/MusicPiece.h"
#include "platform/audio/SoundEffect.h"
#include "platform/content/Content.h"

namespace mw::test {
namespace {

const char* kLevel = R"(level level_01 "Test"
scene json
background DIRTY_ROOM
hero Vinnie
state Intro
)";

// Holds one effect and one piece of music, the ids that the scripts may name. Any other id in a
// script is unknown to the loader.
const char* kSounds = R"({"records": [
  {"type": "SoundEffect", "id": "sfx/door"},
  {"type": "MusicPiece", "id": "music/alley", "instruments": [{"name": "bass"}],
   "tracks": [{"instrument": "bass", "notes": "C2/4"}]}]})";

// Hands back the loader's Result untouched, so a test can look at the content or at the error.
Result<std::unique_ptr<Content>> Load(const std::string& file, const std::string& text) {
    MemoryFiles files;
    files.Add(file, text);
    files.Add("content/sounds.json", kSounds);
    return Content::Load(files, "content");
}

TEST(SoundDirectionsTest, SoundsPlayWithTheNextDirectionAndMoveNothing) {
    auto content = Load("content/scripts/test.story",
                        std::string(kLevel) +
                            "music music/alley\nlook CR\nsound sfx/door\nVinnie: Hi.\n& sound sfx/door\nlook CM\nmusic off\n");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    // The id is made from the level and the state: level_01 and Intro give clip/l01/Intro.
    const auto* clip = (*content)->Get<AnimationClip>("clip/l01/Intro");
    ASSERT_TRUE(clip);
    struct Expected {
        const char* function;
        float time;
        const char* object;
    } expected[] = {
        {"PlayMusic", 0.0f, "music/alley"},
        {"SetMainCharacterEyePosition", 0.0f, nullptr},
        {"PlaySound", 0.1f, "sfx/door"},  // with the line that follows
        {"StartDialogue", 0.1f, nullptr},
        {"WaitForInput", 0.2f, nullptr},
        {"PlaySound", 0.2f, "sfx/door"},  // "&": with the wait before it, so after the tap
        {"SetMainCharacterEyePosition", 0.3f, nullptr},
        {"StopMusic", 0.4f, nullptr},
    };
    // Fatal on a mismatch, because the loop indexes the events by the expected table.
    ASSERT_EQ(clip->events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ClipEvent& e = clip->events[i];
        EXPECT_EQ(e.function, expected[i].function) << i;
        EXPECT_FLOAT_EQ(e.time, expected[i].time) << i;
        if (expected[i].object) {
            ASSERT_TRUE(e.object) << i;
            EXPECT_EQ(e.object->id, expected[i].object) << i;
        } else {
            // Directions that name no record must leave the event's object empty.
            EXPECT_FALSE(e.object) << i;
        }
    }
    // Events remember the line and column of their direction; the music line is the first after
    // the header.
    EXPECT_EQ(clip->events[0].where, "6:1");

    // The hub's briefings take the same directions, also without a moment of their own.
    auto hub = Load("content/scripts/hub.story",
                    "hub pd\nofficer Chief\nbriefing pd/test\nmusic music/alley\nChief: One.\nsound sfx/door\n"
                    "discard 1\nmusic off\nnext level\n");
    ASSERT_TRUE(hub.ok()) << hub.error().ToString();
    const auto* brief = (*hub)->Get<AnimationClip>("pd/test");
    ASSERT_TRUE(brief);
    ASSERT_EQ(brief->events.size(), 7u);
    // A briefing's first moment is at 0.2 s, not 0 as in a level's state, and the music shares it
    // with the line that follows.
    EXPECT_EQ(brief->events[0].function, "PlayMusic");
    EXPECT_FLOAT_EQ(brief->events[0].time, 0.2f);
    ASSERT_TRUE(brief->events[0].object);
    EXPECT_EQ(brief->events[0].object->id, "music/alley");
    EXPECT_EQ(brief->events[3].function, "PlaySound");
    EXPECT_FLOAT_EQ(brief->events[3].time, 0.5f);  // with the discard after it
    EXPECT_FLOAT_EQ(brief->events[4].time, 0.5f);
    EXPECT_EQ(brief->events[5].function, "StopMusic");
    EXPECT_FLOAT_EQ(brief->events[6].time, 0.9f);  // the way on is where it was without them
}

TEST(SoundDirectionsTest, AWrongIdOrFormIsRefusedWhereItIsWritten) {
    struct Case {
        const char* file;
        std::string text;
        const char* expected;
    } cases[] = {
        {"content/scripts/test.story", std::string(kLevel) + "sound sfx/dor\n", "test.story: 6:7: no record 'sfx/dor'"},
        {"content/scripts/test.story", std::string(kLevel) + "look CR\nmusic music/aley\n",
         "test.story: 7:7: no record 'music/aley'"},
        {"content/scripts/test.story", std::string(kLevel) + "sound\n", "test.story: 6:1: this needs more: write sound ID"},
        {"content/scripts/test.story", std::string(kLevel) + "sound sfx/door sfx/door\n",
         "test.story: 6:16: a sound plays one effect"},
        {"content/scripts/test.story", std::string(kLevel) + "music off now\n", "test.story: 6:11: write: music ID, or music off"},
        {"content/scripts/test.story", std::string(kLevel) + "sond sfx/door\n", "6:1: no direction 'sond'; did you mean 'sound'?"},
        {"content/scripts/hub.story", "hub pd\nofficer Chief\nbriefing pd/test\nsound sfx/dor\n",
         "hub.story: 4:7: no record 'sfx/dor'"},
        {"content/scripts/hub.story", "hub pd\nofficer Chief\nbriefing pd/test\nmusic\n", "hub.story: 4:1: write: music ID"},
    };
    for (const Case& c : cases) {
        auto content = Load(c.file, c.text);
        // Must be fatal, since the error is read next and exists only when loading failed.
        ASSERT_FALSE(content.ok()) << c.text;
        const std::string got = content.error().ToString();
        // Looks for a part of the message, so the folder in front of the file name and any further
        // text may vary.
        EXPECT_NE(got.find(c.expected), std::string::npos) << c.text << "\ngot: " << got;
    }
}

}  // namespace
}  // namespace mw::test
