// Level scripts compiled by the real content loader: what the compiler works
// out for the writer (the line cursor, padding, timing, transitions), and
// every kind of error pointing at file:line:column.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/Content.h"
#include "platform/content/ContentCompiler.h"
#include "story/StoryRecords.h"

namespace mw::test {
namespace {

// Compile and Load put these lines in front of their body. They stop before the first state, so a
// body can still add scene statements such as a second "cast Gus" before it opens one. The level
// is level_01, but the records made from it carry the shorter prefix l01, as in l01/root.
const char* kScene = R"(level level_01 "Test"
scene json
background DIRTY_ROOM
beat root goesToPD=true
hero Vinnie
cast Gus
hint TapFood
interactable Food
)";

// Runs only the script compiler on kScene plus the body and returns its error text, or an empty
// string when it compiles. Nothing is loaded, so a body may name pictures such as opt/go that no
// record defines.
std::string Compile(const std::string& body, const std::string& file = "content/scripts/test.story") {
    for (const ContentCompiler::Entry& e : ContentCompiler::All()) {
        if (e.suffix != ".story") continue;
        auto docs = e.compile(std::string(kScene) + body, file);
        return docs ? "" : docs.error().ToString();
    }
    // A missing .story compiler must not look like success, which is the empty string, so it gets
    // a text of its own.
    return "no compiler";
}

// The pictures the options name.
const char* kPictures = R"({"records": [
  {"type": "Sprite", "id": "opt/yes", "size": [1, 1]}, {"type": "Sprite", "id": "opt/no", "size": [1, 1]},
  {"type": "Sprite", "id": "opt/a", "size": [1, 1]}, {"type": "Sprite", "id": "opt/b", "size": [1, 1]}]})";

// Takes the script through the whole loader, together with the picture records its options refer
// to. A failure is reported here and gives null, so each caller asserts the result before using
// it.
std::unique_ptr<Content> Load(const std::string& body) {
    MemoryFiles files;
    files.Add("content/scripts/test.story", std::string(kScene) + body);
    files.Add("content/pictures.json", kPictures);
    auto c = Content::Load(files, "content");
    EXPECT_TRUE(c.ok()) << (c.ok() ? "" : c.error().ToString());
    return c.ok() ? std::move(*c) : nullptr;
}

// The scene above is 8 lines: the first state starts on line 9.
TEST(StoryScriptTest, EveryErrorNamesFileLineAndColumnInPlainWords) {
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"state Intro\nGuss: Hello.\n", "test.story: 10:1: no character 'Guss' in this level; did you mean 'Gus'?"},
        {"state Intro\nRosa: Hello.\n", "test.story: 10:1: no character 'Rosa' in this level; add one with: cast Rosa"},
        {"state Intro\nface Vinnie SADD\n", "10:13: no expression 'SADD'; did you mean 'SAD'?"},
        {"state Intro\nface Gus SEXY\n", "10:10: no expression of an extra 'SEXY'"},
        {"state Intro\nlook UP\n", "10:6: no gaze 'UP'; write one of TL TM TR"},
        {"state Intro\nhint TapFod\n", "10:6: no hint 'TapFod' in this level; did you mean 'TapFood'?"},
        {"state Intro\ninteractive Fod on\n", "10:13: no interactable 'Fod' in this level; did you mean 'Food'?"},
        {"state Intro\ninventory maybe\n", "10:11: expected on or off, not 'maybe'"},
        {"state Intro\nwait soon\n", "10:6: expected a number, not 'soon'"},
        {"state Intro\nwait -1\n", "10:6: a wait cannot be negative"},
        {"state Intro\nhold SANDWICH\n", "10:6: no item 'SANDWICH'"},
        {"state Intro\ndress HOBOO\n", "10:7: no outfit 'HOBOO'; did you mean 'HOBO'?"},
        {"state Intro\njump\n", "10:1: no direction 'jump'"},
        {"state Intro\nfac Vinnie SAD\n", "10:1: no direction 'fac'; did you mean 'face'?"},
        {"state Intro\n-> Outro\n", "10:4: no state 'Outro' to go on to"},
        {"state Intro\n-> Intro on sunday\n", "10:10: write: on continue"},
        {"state Intro\n-> Intro on continue option\n", "10:22: which option? write: option N"},
        {"state Intro\noption \"Go\" opt/go right -> Intro\n", "10:1: an option belongs after 'choose'"},
        {"state Intro\nchoose\noption \"Go\" opt/go maybe -> Intro\n", "11:20: say whether the option is right or wrong"},
        {"state Intro\nchoose\noption \"Go\" opt/go right -> Nowhere\n", "11:29: no state 'Nowhere' to go on to"},
        {"state Intro\nchoose\noption \"Go\" opt/go right save ALLIANCE -> Intro\n",
         "11:31: write the flag as NAME=VALUE"},
        {"state Intro\nVinnie: Hi.\nstate Intro\n", "11:7: state 'Intro' is written twice"},
        {"state Intro\n-> B\nstate B\nstate C\n", "12:7: nothing leads to state 'C'"},
        {"state Intro\nstate B after Nobody\n", "10:15: no state 'Nobody'"},
        {"state Intro\n& \n", "10:1: '&' starts a direction at the same moment"},
        {"state Intro\nnext \"later\n", "10:6: this quote is not closed on its line"},
        {"cast Gus\nstate Intro\n", "9:6: 'Gus' is in the cast twice"},
        {"hero Rocky\nstate Intro\n", "9:1: the level has a hero already: Vinnie"},
        {"flag ALLIANCE\n", "9:1: 'flag' belongs inside a state"},
        {"", "the level has no state; add one with: state Intro"},
        {"state Intro\nbackground NOWHERE\n", "10:12: no background 'NOWHERE'"},
        {"state Intro\ndo Foo int=x\n", "10:8: expected a number, not 'x'"},
        {"state Intro\nbeat x\n", "10:1: 'beat' belongs before the first state"},
        {"state Intro\n-> Intro when ALLIANCE is\n", "10:24: is what? write: when ALLIANCE is N"},
        {"state Intro\n-> Intro when ALLIANCE is one\n", "10:27: expected a number, not 'one'"},
    };
    for (const Case& c : cases) {
        std::string got = Compile(c.body);
        // The expected text is only a fragment, so a row can leave out the file name or, as the
        // row with an empty body does, the position too.
        EXPECT_NE(got.find(c.expected), std::string::npos) << "script:\n" << c.body << "\ngot: " << got;
        // Searching backwards from position 0 can match only at the very start, so this demands
        // that each message begin with the full script path, whatever fragment the row looks for.
        EXPECT_EQ(got.rfind("content/scripts/test.story: ", 0), 0u) << got;
    }
}

// A scene the script builds: its own statements' errors.
TEST(StoryScriptTest, SceneStatementsReportTheirErrorsAtTheirWords) {
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"level l \"T\"\nhero Vinnie\npickup Dove dove at 1 1\nstate A\nwin\n",
         "s.story: 3:13: name the item the pickup gives: pickup Dove item/NAME at X Y"},
        {"level l \"T\"\nhero Vinnie\nhint Tap tap at 0 0\nstate A\nwin\n",
         "s.story: 3:10: a tap hint says what to do: hint Tap tap \"Tap the door\" at X Y"},
        {"level l \"T\"\nhero Vinnie\ncast Gus facing up\nstate A\nwin\n", "s.story: 3:17: facing left or facing right"},
        {"level l \"T\"\nhero Vinnie\ncast Gus at 1 x\nstate A\nwin\n", "s.story: 3:15: expected a number, not 'x'"},
        {"level l \"T\"\nhero Vinnie\ncast Gus standing\nstate A\nwin\n",
         "s.story: 3:10: 'standing' is not an option of cast"},
        {"level l \"T\"\nhero Vinnie\ncast Gus balloon above\nstate A\nwin\n",
         "s.story: 3:10: a balloon sits left, right or middle, not 'above'"},
        {"level l \"T\"\nhero Vinnie\ncast Gus face SEXY\nstate A\nwin\n", "s.story: 3:10: no starting face 'SEXY' for Gus"},
        {"level l \"T\"\nhero Vinnie\nprop Glow sprite prop/glow in Dark\nstate A\nwin\n",
         "s.story: 3:11: no prop 'Dark' written before Glow to put it in"},
        {"level l \"T\"\nhero Vinnie\nwith Animator controller=x\nstate A\nwin\n",
         "s.story: 3:1: 'with' changes the prop written just before it; write a prop first"},
        {"level l \"T\"\nhero Vinnie\nprop P sprite prop/p\nset Look\nstate A\nwin\n",
         "s.story: 4:5: write: set PATH COMPONENT.field=value"},
        {"level l \"T\"\nhero Vinnie\nprop P sprite prop/p\nwith Animator controller\nstate A\nwin\n",
         "s.story: 4:15: expected field=value here, not 'controller'"},
        {"level l \"T\"\nhero Vinnie\nminigame Keypad at 0 0\nstate A\nwin\n",
         "s.story: 3:17: a minigame comes from the library: minigame Keypad from TEMPLATE"},
        {"level l \"T\"\ncast Gus\nstate A\nwin\n", "s.story: 1:1: a scene needs its hero: hero NAME"},
        {"level l \"T\"\nscene yaml\nstate A\nwin\n", "s.story: 2:1: write: scene json"},
        {"level l \"T\"\nlevel-fields totalPickups\nstate A\nwin\n", "s.story: 2:14: expected name=value here"},
        {"level l \"T\"\nhero Vinnie\nroot-component\nstate A\nwin\n",
         "s.story: 3:1: this needs more: write root-component TYPE field=value..."},
        {"level l \"T\"\nhero Vinnie\nroot-component BoneMinigameCaller parent\nstate A\nwin\n",
         "s.story: 3:35: expected field=value here, not 'parent'"},
    };
    for (const Case& c : cases) {
        // Stays empty if the script compiles, and then the search below fails because each row
        // expects some text.
        std::string got;
        for (const ContentCompiler::Entry& e : ContentCompiler::All())
            if (e.suffix == ".story")
                if (auto docs = e.compile(c.script, "s.story"); !docs.ok()) got = docs.error().ToString();
        EXPECT_NE(got.find(c.expected), std::string::npos) << "script:\n" << c.script << "\ngot: " << got;
    }
}

// Compiles the text exactly as given, without kScene, which hub scripts need because they open
// with "hub" instead of "level". An empty result means that no error was reported, so a row that
// expects a message fails on it.
std::string CompileAs(const std::string& text, const std::string& file) {
    for (const ContentCompiler::Entry& e : ContentCompiler::All())
        if (e.suffix == ".story")
            if (auto docs = e.compile(text, file); !docs.ok()) return docs.error().ToString();
    return "";
}

TEST(StoryScriptTest, TheHubsBriefingsAreTimedAndTheirErrorsPlaced) {
    // Hub scripts go through the same .story compiler as levels. Several rows depend on order: a
    // speaker must be named by an officer line first, a spoken line needs an open briefing, and
    // nothing more can be said once "next level" has been written.
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"hub pd\nbriefing c\nChief: Hi.\n", "h.story: 3:1: no one called 'Chief' briefs here; name the officer first"},
        {"hub pd\nofficer Chief\nChef: Hi.\n", "h.story: 3:1: no one called 'Chef' briefs here; did you mean 'Chief'?"},
        {"hub pd\nofficer Chief\nChief: Hi.\n", "h.story: 3:1: a line belongs in a briefing"},
        {"hub pd\nofficer Chief\nbriefing c\nzoom Wall big\n", "h.story: 4:11: expected a number, not 'big'"},
        {"hub pd\nofficer Chief\nbriefing c\nzoom Wall 2 from 0 0\n", "h.story: 4:1: a zoom that moves says both"},
        {"hub pd\nofficer Chief\nbriefing c\nnext level\nChief: Late.\n", "h.story: 5:1: the briefing has gone on"},
        {"hub pd\nofficer Chief\nbriefing c\njump\n", "h.story: 4:1: no hub statement 'jump'"},
        {"hub pd\nofficer Chief\n", "h.story: 1:1: the hub has no briefing"},
    };
    for (const Case& c : cases) {
        std::string got = CompileAs(c.script, "h.story");
        EXPECT_NE(got.find(c.expected), std::string::npos) << c.script << "\ngot: " << got;
    }

    MemoryFiles files;
    // The good script is loaded instead of only compiled, because the timing is read from the
    // finished clip, which takes its id from the briefing line.
    files.Add("content/scripts/hub.story",
              "hub pd\nofficer Chief\nbriefing pd/test\nzoom Wall 1.5 until 0.4 0.2\nChief: One.\ndiscard 1\nnext level\n");
    auto content = Content::Load(files, "content");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    const auto* clip = (*content)->Get<AnimationClip>("pd/test");
    ASSERT_TRUE(clip);
    // The zoom adds no event. The four are the line, its wait, the discarded picture and the move
    // to the next level; the zoom is checked through the curve further down.
    ASSERT_EQ(clip->events.size(), 4u);
    // The gaps differ by kind of statement: the line comes 0.2 s in, its wait 0.1 s later, the
    // discard 0.2 s after that and the move to the next level another 0.4 s on.
    EXPECT_FLOAT_EQ(clip->events[0].time, 0.2f);  // the line
    EXPECT_EQ(clip->events[0].stringValue, "One.");
    EXPECT_FLOAT_EQ(clip->events[1].time, 0.3f);  // its wait
    EXPECT_FLOAT_EQ(clip->events[2].time, 0.5f);  // the picture discarded
    EXPECT_EQ(clip->events[3].function, "GoToNextLevel");
    EXPECT_FLOAT_EQ(clip->events[3].time, 0.9f);
    // The clip runs on for 0.2 s after its last event at 0.9 s.
    EXPECT_FLOAT_EQ(clip->Length(), 1.1f);
    // The wall zooms in over 0.3 s and is back 0.2 s before the end.
    EXPECT_FLOAT_EQ(clip->curves[0].Sample(0.3f), 1.5f);
    // At 0.7 s the wall must be back at normal size, 0.2 s ahead of the GoToNextLevel event and
    // with 0.4 s of the clip still to run.
    EXPECT_FLOAT_EQ(clip->curves[0].Sample(0.7f), 1.0f);
}

TEST(StoryScriptTest, AControlCharacterInALineIsRefusedWhereItStands) {
    std::string body = "state Intro\nVinnie: Day ";
    // The zero byte is appended as a char because a plain string literal converted to std::string
    // would end at it. "Vinnie: Day " is 12 characters long, so the byte stands at column 13.
    body += '\0';
    body += " three\n";
    EXPECT_EQ(Compile(body), "content/scripts/test.story: 10:13: a control character (code 0) in the text; remove it");
}

TEST(StoryScriptTest, ALineOverTheStringLimitIsRefusedNotTypedForever) {
    // 70000 letters exceed the limit of 65536 bytes. The error points at column 1, the start of
    // the line, and not at the byte that goes over.
    std::string body = "state Intro\nVinnie: " + std::string(70000, 'a') + "\n";
    EXPECT_EQ(Compile(body), "content/scripts/test.story: 10:1: a line longer than the limit of 65536 bytes; split it");
}

TEST(StoryScriptTest, AScriptMustBeginWithItsLevel) {
    for (const ContentCompiler::Entry& e : ContentCompiler::All()) {
        if (e.suffix != ".story") continue;
        // A valid statement in the wrong place: "state" is refused because no level line comes
        // before it.
        auto docs = e.compile("state Intro\n", "a.story");
        ASSERT_FALSE(docs.ok());
        EXPECT_EQ(docs.error().ToString(), "a.story: 1:1: a script begins with: level ID \"Title\"");
        // A comment is not a statement, so a script holding nothing else counts as empty and gets
        // a different message from the one above.
        auto empty = e.compile("# nothing yet\n", "b.story");
        ASSERT_FALSE(empty.ok());
        EXPECT_EQ(empty.error().ToString(), "b.story: 1:1: the script is empty; it begins with: level ID \"Title\"");
    }
}

TEST(StoryScriptTest, BeatsCountLinesAcrossTheLevelAndPadTheGaps) {
    auto content = Load(
        "state Intro\nstart HOBO\nGus: One.\nVinnie thinks: Two.\nchoose\n"
        "option \"Yes\" opt/yes right money 20 save ALLIANCE=1 -> Yes\noption \"No\" opt/no wrong -> No\n"
        "state Yes in yes\nVinnie: Three, yes.\nwin\n"
        "state No in no\nGus: Three, no.\nlose\n");
    ASSERT_TRUE(content);
    // Beat ids are the level's prefix plus the name in the script. "state Yes in yes" puts that
    // state into the beat l01/yes, while Intro, which names no beat, has its lines in root.
    const auto* root = content->Get<ScriptableLevel>("l01/root");
    const auto* yes = content->Get<ScriptableLevel>("l01/yes");
    ASSERT_TRUE(root && yes);
    ASSERT_EQ(root->dialogues.size(), 2u);
    EXPECT_EQ(root->dialogues[0].dialogue, "One.");
    // The speaker's name decides this flag: Gus is cast and Vinnie is the hero in kScene. "thinks"
    // after the name sets isThought in the same way.
    EXPECT_FALSE(root->dialogues[0].isMainCharacter);
    EXPECT_TRUE(root->dialogues[1].isMainCharacter);
    EXPECT_TRUE(root->dialogues[1].isThought);
    // This comes from the beat line in kScene, so fields written before the first state reach the
    // same record as the lines spoken in it.
    EXPECT_TRUE(root->goesToPD);
    // The third line of the level is the third entry of whichever beat is current.
    ASSERT_EQ(yes->dialogues.size(), 3u);
    // The line cursor does not start again with a new beat. "One." and "Two." took entries 0 and 1
    // in root, so this beat gets two blank entries and its own line lands at index 2. Without the
    // blanks, the cursor would point past the end of this beat's list.
    EXPECT_EQ(yes->dialogues[0].dialogue, "");
    EXPECT_EQ(yes->dialogues[2].dialogue, "Three, yes.");
    ASSERT_EQ(root->optionSelections.options.size(), 2u);
    const Option& o = root->optionSelections.options[0];
    EXPECT_EQ(o.tag, "Yes");
    EXPECT_TRUE(o.isRight);
    EXPECT_EQ(o.moneyReward, 20);
    // The arrow in the script names the state Yes, but the option links to the beat which that
    // state belongs to.
    EXPECT_EQ(o.nextLevel, yes);
    // The script has no word for this flag; writing "save ALLIANCE=1" turns it on and fills in the
    // name and value checked below.
    EXPECT_TRUE(o.willSaveData);
    EXPECT_EQ(o.saveDataName, "ALLIANCE");
    EXPECT_EQ(o.savedData, 1);
    EXPECT_FALSE(root->optionSelections.options[1].isRight);
}

TEST(StoryScriptTest, DirectionsAreTimedAStepApartAndChoicesBranchByRightAndWrong) {
    auto content = Load(
        "state Intro\nlook CR\n& face Vinnie SAD\nwait 0.5\nGus: Hi.\nchoose\n"
        "option \"A\" opt/a right -> A\noption \"B\" opt/b wrong -> B\n"
        "state A in a\nshow Prop\nGus: Seen.\nhide Prop\nwin\nstate B in b\nlose\n");
    ASSERT_TRUE(content);
    // Each state looked up here has a clip of its own, named by the level's prefix and the state's
    // name.
    const auto* intro = content->Get<AnimationClip>("clip/l01/Intro");
    ASSERT_TRUE(intro);
    // "wait" moves the time forward without leaving an event, and the one spoken line leaves two,
    // StartDialogue and WaitForInput. With the look, the face and the options that makes five.
    ASSERT_EQ(intro->events.size(), 5u);
    EXPECT_EQ(intro->events[0].function, "SetMainCharacterEyePosition");
    EXPECT_EQ(intro->events[0].intValue, 5);
    EXPECT_FLOAT_EQ(intro->events[1].time, 0.0f);  // "&": the same moment
    // A step is 0.1 s. The look and the face share time 0, the next direction would fall at 0.1,
    // and the wait of 0.5 moves it to 0.6.
    EXPECT_FLOAT_EQ(intro->events[2].time, 0.6f);  // a step, then the wait
    EXPECT_EQ(intro->events[2].function, "StartDialogue");
    EXPECT_EQ(intro->events[3].function, "WaitForInput");
    EXPECT_EQ(intro->events[4].function, "ShowOptionsButtons");
    EXPECT_EQ(intro->events[0].where, "10:1");  // the writer's line, for every later finding

    // Shown from its line on, hidden again after the next line: not for the whole state.
    const auto* a = content->Get<AnimationClip>("clip/l01/A");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->curves.size(), 2u);
    // Showing and hiding is a switch, not a fade, so the curves are sampled with constant
    // interpolation, which holds a key's value until the next key. Blending between keys could
    // give a value between 0 and 1.
    EXPECT_FLOAT_EQ(a->curves[0].Sample(0, CurveInterpolation::Constant), 1);
    EXPECT_FLOAT_EQ(a->curves[1].Sample(0, CurveInterpolation::Constant), 1);
    EXPECT_FLOAT_EQ(a->curves[1].Sample(0.25f, CurveInterpolation::Constant), 0);
}

TEST(StoryScriptTest, AStateMayBranchOnASavedValueWhenItHasPlayed) {
    auto content = Load(
        "state Intro\nGus: Which gang?\n-> Dragons when ALLIANCE is 1\n-> Brasks on continue when ALLIANCE is not 1\n"
        "state Dragons in dragons\nGus: A Dragon.\nwin\nstate Brasks in brasks\nGus: A Brask.\nwin\n");
    ASSERT_TRUE(content);
    const auto* timeline = content->Get<AnimatorController>("l01/timeline");
    ASSERT_TRUE(timeline);
    // The parameter is looked for by name and kind, so the test does not depend on where it stands
    // among the others. It must be an Int because the conditions compare it with a number.
    bool declared = false;
    for (const AnimatorParameter& p : timeline->parameters)
        declared = declared || (p.name == "saved:ALLIANCE" && p.kind == AnimatorParameterKind::Int);
    EXPECT_TRUE(declared);
    // Intro is written first and so is state 0. Its transitions keep the order of the arrows,
    // which makes ways[0] the way to Dragons and ways[1] the way to Brasks.
    const auto& ways = timeline->layers[0].states[0].transitions;
    ASSERT_EQ(ways.size(), 2u);
    ASSERT_EQ(ways[0].conditions.size(), 1u);
    EXPECT_EQ(ways[0].conditions[0].parameter, "saved:ALLIANCE");
    EXPECT_EQ(ways[0].conditions[0].is, ConditionMode::Equals);
    EXPECT_TRUE(ways[0].hasExitTime());  // tested when the state has played, not at once
    // Taking the last condition keeps this check valid whether or not "on continue" puts a
    // condition of its own ahead of the saved value.
    EXPECT_EQ(ways[1].conditions.back().is, ConditionMode::NotEquals);
    // This arrow says "on continue", so it does not wait for the end of the clip as the first one
    // does.
    EXPECT_FALSE(ways[1].hasExitTime());
}

// Finds a child of a scene node by name. It looks one level down only, passes over children that
// have no name, and returns null when the node has no children or none matches. Deeper nodes are
// reached by nesting calls, and the document must stay alive while the result is in use.
const Value* Named(const Value& parent, const std::string& name) {
    if (const Value* kids = parent.Find("children"))
        for (const Value& k : kids->items())
            if (const Value* n = k.Find("name"); n && n->AsString() == name) return &k;
    return nullptr;
}

// Every field of a set line lands, a quoted value stays whole, a minigame
// takes changes as a prop does, and a root component sits beside the director.
TEST(StoryScriptTest, SceneChangesLandOnWhatTheyFollow) {
    // The values are chosen to break a reader that simply splits at spaces: the quoted text, the
    // color and the list of hints all contain them. The path "." means the prop itself, while
    // Screen is a path inside the minigame.
    const char* script = "level level_01 \"T\"\nhero Vinnie\nprop Bulb from prop/Lightbulb\n"
                         "set . Lightbulb.darkness=Dark Lightbulb.itemsHiddenInTheDark=[Hints/A, Hints/B]\n"
                         "with Text text=\"PIN 1234\" color=[0, 0, 0, 1]\n"
                         "minigame Pad from minigame/Keypad hidden\nset Screen Text.text=____\n"
                         "root-component BoneMinigameCaller boneKeyMinigameParent=Minigames/Pad\nstate A\nwin\n";
    for (const ContentCompiler::Entry& e : ContentCompiler::All()) {
        if (e.suffix != ".story") continue;
        auto docs = e.compile(script, "s.story");
        ASSERT_TRUE(docs.ok()) << docs.error().ToString();
        // The scene tree is in the last document that the compiler returns, under "root".
        const Value& root = *docs->back().Find("root");
        const Value* bulb = Named(root, "Bulb");
        ASSERT_NE(bulb, nullptr);
        // A set line is stored by path, then component, then field. Both fields of the one line
        // must end up in this same Lightbulb object, so the second must not replace the first.
        const Value& light = *bulb->Find("set")->Find(".")->Find("Lightbulb");
        EXPECT_EQ(light.Find("darkness")->AsString(), "Dark");
        EXPECT_EQ(light.Find("itemsHiddenInTheDark")->items().size(), 2u);
        // "with" adds a component to the prop written before it, so this Text is the first entry
        // in Bulb's own list, apart from the changes kept under "set".
        const Value& text = bulb->Find("components")->items().front();
        EXPECT_EQ(text.Find("text")->AsString(), "PIN 1234");
        EXPECT_EQ(text.Find("color")->items().size(), 4u);
        // Minigames are gathered under a node named Minigames and not placed directly below the
        // root, which is why the script refers to this one as Minigames/Pad.
        const Value* pad = Named(*Named(root, "Minigames"), "Pad");
        ASSERT_NE(pad, nullptr);
        // The set line follows the minigame line, so it changes Pad and not Bulb, although both
        // are in the same script.
        EXPECT_EQ(pad->Find("set")->Find("Screen")->Find("Text")->Find("text")->AsString(), "____");
        const auto& components = root.Find("components")->items();
        // The script writes only one root component. The compiler supplies the other two, and the
        // written one comes after them at index 2.
        ASSERT_EQ(components.size(), 3u);
        EXPECT_EQ(components[2].Find("type")->AsString(), "BoneMinigameCaller");
        EXPECT_EQ(components[2].Find("boneKeyMinigameParent")->AsString(), "Minigames/Pad");
    }
}

TEST(StoryScriptTest, AFieldTheGameDoesNotKnowIsReportedAtTheScriptLine) {
    MemoryFiles files;
    // kScene writes goesToPD=true, which loads; here the value is yes, which is refused.
    files.Add("content/scripts/test.story",
              "level level_01 \"Test\"\nbackground DIRTY_ROOM\nbeat root goesToPD=yes\nhero Vinnie\nstate Intro\nwin\n");
    auto c = Content::Load(files, "content");
    ASSERT_FALSE(c.ok());
    EXPECT_EQ(c.error().file, "content/scripts/test.story");
    // "beat root " takes 10 characters, so column 11 is where goesToPD=yes begins. The position is
    // one in the writer's script, not in the records made from it.
    EXPECT_EQ(c.error().where, "3:11");
}

}  // namespace
}  // namespace mw::test
