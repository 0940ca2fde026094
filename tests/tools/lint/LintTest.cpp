/*
 * Checks the linter's findings word for word against a small clean fixture and single edits to it.
 * Most tests load the fixture into memory, swap one piece of text and lint the result, so the
 * files on disk stay unchanged. The clean fixture has to give no findings at all, which ties
 * whatever an edited copy reports to its edit. The symbolic link test works on a real temporary
 * folder instead, and the game's own content is linted in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "frontends/tools/lint/Lint.h"
#include "platform/content/FileSource.h"

namespace mw::tools {
namespace {

namespace fs = std::filesystem;

const std::string kFixture = std::string(MW_SOURCE_DIR) + "/tests/fixtures/lint/clean";

// Binary mode keeps line ends as they are, so the texts to replace match the same bytes on every
// platform. A file that can't be opened reads as empty.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The clean fixture as "content/...", with one text replaced in one file.
MemoryFiles Fixture(const std::string& file = "", const std::string& from = "", const std::string& to = "") {
    // With the default arguments no relative path equals the empty `file`, so the fixture comes
    // back unedited. The same happens, without a failure, when `file` names nothing in the
    // fixture.
    MemoryFiles files;
    for (const auto& entry : fs::recursive_directory_iterator(kFixture)) {
        if (!entry.is_regular_file()) continue;
        // Forward slashes on every platform, to match both the `file` argument and the paths in
        // the findings.
        const std::string rel = fs::relative(entry.path(), kFixture).generic_string();
        std::string text = ReadText(entry.path());
        if (rel == file) {
            const size_t at = text.find(from);
            // ASSERT can't be used in a function that returns a value, so the failure is recorded
            // here and the next line guards the replacement, which would throw on npos.
            EXPECT_NE(at, std::string::npos) << "the fixture has no '" << from << "' in " << file;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        files.Add("content/" + rel, text);
    }
    return files;
}

// Ends each finding with a newline, so a test can search for a finding up to its very end. No
// findings give an empty string.
std::string Lines(const LintReport& r) {
    std::string out;
    for (const Finding& f : r.findings) out += f.ToString() + "\n";
    return out;
}

TEST(LintTest, TheCleanFixtureHasNoFindings) {
    MemoryFiles files = Fixture();
    LintReport r = LintContent(files, "content");
    EXPECT_EQ(Lines(r), "");
    EXPECT_EQ(r.ToText(), "0 errors, 0 warnings\n");
}

// Warnings are allowed here, though a failure prints them along with the errors.
TEST(LintTest, TheGamesContentHasNoErrors) {
    DiskFiles files;
    LintReport r = LintContent(files, std::string(MW_SOURCE_DIR) + "/content");
    EXPECT_EQ(r.errors(), 0) << Lines(r);
}

// One edit to one fixture file and the finding it must cause. The edit has to leave valid JSON, or
// the report would be about parsing instead.
struct Fault {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* line;  // the whole finding
};

// The numbers in the expected paths are positions after the edit. ShowOptionsButtons is event 3 of
// record 4, so an event added right behind it is reported at /records/4/events/4, and one added
// behind StartLevel, event 0, at /records/4/events/1. A record put in front of 'pic' takes
// /records/0 and moves all later records up by one. Raw strings keep the JSON quotes readable and
// must match the fixture's spacing and line breaks exactly.
const Fault kFaults[] = {
    {"missing operation", "story.json", R"({"time": 0.3, "function": "ShowOptionsButtons"})",
     R"({"time": 0.3, "function": "ShowOptionsButtons"}, {"time": 0.4, "function": "GoToNextLevel"})",
     "error: content/story.json: /records/4/events/4/function: no component of object 'Level' of "
     "content/level.json has an operation 'GoToNextLevel' (it has Level, Animator; the clip 'clip/intro' plays there "
     "through controller 'timeline')"},
    {"missing operation in a state only code plays", "story.json", R"({"name": "Leave", "clip": "clip/leave"}]}]})",
     R"({"name": "Leave", "clip": "clip/leave"}, {"name": "Odd", "clip": "clip/odd"}]}]},
        {"type": "AnimationClip", "id": "clip/odd", "events": [{"time": 0, "function": "GoToNextLevel"}]})",
     "error: content/story.json: /records/8/events/0/function: no object that plays controller 'timeline' has a "
     "component with an operation 'GoToNextLevel' (the clip 'clip/odd' plays in state 'Odd', which only code "
     "enters)"},
    {"value of the wrong kind", "story.json", R"({"time": 0.1, "function": "StartDialogue", "int": 0})",
     R"({"time": 0.1, "function": "StartDialogue", "string": "0"})",
     "error: content/story.json: /records/4/events/1/string: operation 'StartDialogue' of Level takes an \"int\", "
     "not \"string\""},
    {"record of the wrong type", "story.json", R"({"time": 0.3, "function": "ShowOptionsButtons"})",
     R"({"time": 0.3, "function": "ShowOptionsButtons"}, {"time": 0.4, "function": "ToggleItemInHand", "object": "pic"})",
     "error: content/story.json: /records/4/events/4/object: operation 'ToggleItemInHand' of Level takes a "
     "ScriptableItemToggle record; 'pic' is a Sprite"},
    {"enumeration out of range", "story.json", R"({"time": 0.3, "function": "ShowOptionsButtons"})",
     R"({"time": 0.3, "function": "ShowOptionsButtons"}, {"time": 0.4, "function": "ActivateDragTutorial", "int": 9})",
     "error: content/story.json: /records/4/events/4/int: 9 is not a value of PickableItems, which operation "
     "'ActivateDragTutorial' of Level takes (NONE = -1, WALLET = 0, CHIPS = 1, TEE = 2, FEATHER = 3, TASER = 4, "
     "BATTERIES = 5, KEY = 6)"},
    {"three options", "story.json", R"({"icon": "pic", "tag": "Leave", "isRight": false, "nextLevel": "beat/leave"})",
     R"({"icon": "pic", "tag": "Leave", "isRight": false, "nextLevel": "beat/leave"}, {"tag": "Wait", "nextLevel": "beat/leave"})",
     "error: content/story.json: /records/1/optionSelections/options: beat 'beat/root' offers 3 options; a "
     "decision offers one or two (only two option buttons take a choice)"},
    {"option without a next beat", "story.json", R"({"icon": "pic", "tag": "Leave", "isRight": false, "nextLevel": "beat/leave"})",
     R"({"icon": "pic", "tag": "Leave", "isRight": false})",
     "error: content/story.json: /records/1/optionSelections/options/1: option 1 ('Leave') of beat 'beat/root' "
     "leads nowhere: it has no nextLevel, and the timeline goes on to StartDialogue in clip 'clip/leave' instead "
     "of ending the level"},
    {"option no transition takes", "story.json", R"({"parameter": "isRight", "is": "false"})",
     R"({"parameter": "Option", "is": "equals", "value": 5})",
     "error: content/story.json: /records/1/optionSelections/options/1: option 1 ('Leave') of beat 'beat/root' "
     "leads nowhere: no transition from state 'Choice' of controller 'timeline' takes Option = 1, isRight = false"},
    {"decision on a beat without options", "story.json",
     R"("optionSelections": {"options": [
     {"icon": "pic", "tag": "Take", "isRight": true, "nextLevel": "beat/take"},
     {"icon": "pic", "tag": "Leave", "isRight": false, "nextLevel": "beat/leave"}]})",
     R"("itemsAllowed": [])",
     "error: content/story.json: /records/1/optionSelections: beat 'beat/root' has no options, but clip "
     "'clip/intro' shows its decision (ShowOptionsButtons)"},
    {"line past the beat's lines", "story.json",
     R"("id": "beat/take", "dialogues": [{"dialogue": ""}, {"dialogue": "Deal.", "isMainCharacter": true}])",
     R"("id": "beat/take", "dialogues": [{"dialogue": "Deal.", "isMainCharacter": true}])",
     "error: content/story.json: /records/2/dialogues: beat 'beat/take' has 1 line, but clip 'clip/take' shows "
     "line 1 of the level while it is current (beats share the level's line count: a beat reached after k lines "
     "starts at line k)"},
    {"character index", "story.json", R"({"time": 0, "function": "StartLevel"})",
     R"({"time": 0, "function": "StartLevel"}, {"time": 0, "function": "StartCharacterAnimation", "float": 2, "string": "Walk", "int": 1})",
     "error: content/story.json: /records/4/events/1/float: StartCharacterAnimation names character 2, but level "
     "object 'Level' of content/level.json has 1 extra characters (extras; -1 is the main character)"},
    {"minigame index", "story.json", R"({"time": 0, "function": "StartLevel"})",
     R"({"time": 0, "function": "StartLevel"}, {"time": 0, "function": "ActivateMinigame", "int": 0})",
     "error: content/story.json: /records/4/events/1/int: ActivateMinigame needs a minigameHub, which level "
     "object 'Level' of content/level.json does not have"},
    {"sprite path leaving the folder", "story.json", R"("image": "art/pic.png")", R"("image": "../pic.png")",
     "error: content/story.json: /records/0/image: '../pic.png' leaves the content folder"},
    {"absolute sprite path", "story.json", R"("image": "art/pic.png")", R"("image": "/etc/hosts")",
     "error: content/story.json: /records/0/image: '/etc/hosts' is absolute; write it relative to the content folder"},
    {"missing sprite file", "story.json", R"("image": "art/pic.png")", R"("image": "art/gone.png")",
     "error: content/story.json: /records/0/image: no file 'art/gone.png' in the content folder"},
    {"unused record", "story.json", R"({"type": "Sprite", "id": "pic",)",
     R"({"type": "Sprite", "id": "spare"}, {"type": "Sprite", "id": "pic",)",
     "warning: content/story.json: /records/0: record 'spare' (Sprite) is never used: no template, no scene and no "
     "used record names it"},
    {"unknown field", "level.json", R"("extras": ["Extra"]})", R"("extras": ["Extra"], "colour": 1})",
     "error: content/level.json: /root/components/0/colour: unknown field 'colour'"},
    {"field of the wrong kind", "level.json", R"("extras": ["Extra"]})", R"("extras": ["Extra"], "totalPickups": "two"})",
     "error: content/level.json: /root/components/0/totalPickups: expected a whole number"},
};

// Other findings may appear beside the expected one, since one edit can have several consequences;
// the test only asks that the expected one is there.
TEST(LintTest, EachFaultIsReportedWithItsFileAndPath) {
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        MemoryFiles files = Fixture(f.file, f.from, f.to);
        LintReport r = LintContent(files, "content");
        // The added newline pins the end of the finding: a message that goes on with further words
        // doesn't match.
        EXPECT_NE(Lines(r).find(std::string(f.line) + "\n"), std::string::npos) << Lines(r);
        // rfind from position 0 can match only at the start, so this tests for a prefix. Rows that
        // expect a warning skip the error count.
        if (std::string(f.line).rfind("error: ", 0) == 0) {
            EXPECT_GT(r.errors(), 0);
        }
    }
}

// A file that does not load still gets every check that needs no loading.
TEST(LintTest, ABrokenFileStillLetsTheSchemaCheckTheRest) {
    MemoryFiles files = Fixture("level.json", R"("extras": ["Extra"]})", R"("extras": ["Extra"], "colour": 1})");
    // The array and object are never closed, so this can't be parsed. The unknown field in
    // level.json must be reported all the same.
    files.Add("content/broken.json", "{\"records\": [");
    LintReport r = LintContent(files, "content");
    const std::string lines = Lines(r);
    EXPECT_NE(lines.find("error: content/level.json: /root/components/0/colour: unknown field 'colour'\n"),
              std::string::npos) << lines;
    // Only severity and file are checked, which leaves the wording of the parse error free.
    EXPECT_NE(lines.find("error: content/broken.json: "), std::string::npos) << lines;
}

TEST(LintTest, ErrorsComeFirstThenWarningsThenTheCounts) {
    // The unused record goes in at position 0, so beat/root moves from /records/1 to /records/2,
    // the place the error below names.
    MemoryFiles files = Fixture("story.json", R"({"type": "Sprite", "id": "pic",)",
                                R"({"type": "Sprite", "id": "spare"}, {"type": "Sprite", "id": "pic",)");
    // An error that still lets the content load, so the warning is found too.
    std::string story = *files.Read("content/story.json");
    // Kept as a variable because it is both the text to find and the start of its own replacement:
    // the third option is added behind it.
    const std::string from = R"({"icon": "pic", "tag": "Leave", "isRight": false, "nextLevel": "beat/leave"})";
    // If the fixture no longer held this text, find would give npos and replace would throw,
    // failing the test.
    story.replace(story.find(from), from.size(), from + R"(, {"icon": "pic", "tag": "Wait", "nextLevel": "beat/leave"})");
    // Adds the story under the same path again. The expected report relies on this text taking the
    // place of the first.
    files.Add("content/story.json", story);
    LintReport r = LintContent(files, "content");
    // The whole report is compared, which fixes the order as well: the warning about record 0
    // comes after the error about record 2. It also covers the singular, "1 error, 1 warning",
    // where other tests see "0 errors, 0 warnings".
    EXPECT_EQ(r.ToText(),
              "error: content/story.json: /records/2/optionSelections/options: beat 'beat/root' offers 3 options; a "
              "decision offers one or two (only two option buttons take a choice)\n"
              "warning: content/story.json: /records/0: record 'spare' (Sprite) is never used: no template, no scene "
              "and no used record names it\n"
              "1 error, 1 warning\n");
}

// Owns a new folder for the length of a test and deletes it with everything in it, even when an
// ASSERT returns early.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "mw-lint-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer. On
        // failure path_ stays empty, which callers have to check.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports failure without throwing, as a destructor should. An empty
        // path removes nothing.
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(LintTest, ASymbolicLinkOutOfTheFolderIsCaughtOnDisk) {
    TempDir dir;
    // With an empty path the copy below would go to /content at the root of the disk.
    ASSERT_FALSE(dir.path().empty());
    const std::string content = dir.path() + "/content";
    fs::copy(kFixture, content, fs::copy_options::recursive);
    // The target really exists, so the finding can't be explained by a missing file.
    std::ofstream(dir.path() + "/outside.png") << "elsewhere\n";
    // A link can't be created where a file already is, so the picture has to go first.
    fs::remove(content + "/art/pic.png");
    // A relative target is resolved from the link's own folder: from content/art, two steps up
    // lead to the temporary folder that holds outside.png.
    fs::create_symlink("../../outside.png", content + "/art/pic.png");

    DiskFiles files;
    LintReport r = LintContent(files, content);
    EXPECT_EQ(Lines(r), "error: " + content +
                            "/story.json: /records/0/image: 'art/pic.png' leads out of the content folder through a "
                            "symbolic link\n");
}

}  // namespace
}  // namespace mw::tools
