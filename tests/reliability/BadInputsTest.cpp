// Bad inputs of every kind the game reads (content files, both script
// formats, the saved store, the command line), each with the exact error it
// must give. None may crash, hang or load half; the last case shows that a
// minimal valid content folder still starts the game.
#include <gtest/gtest.h>
#include <stdlib.h>  // mkdtemp
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontends/host/GameHost.h"
#include "frontends/host/RunScript.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/services/MemoryEventLog.h"
#include "platform/store/MemoryStore.h"
#include "story/LevelManager.h"
#include "tests/support/RunMeanwhile.h"

namespace mw {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

// Runs a table of rows, each a closure that feeds in one input and returns what was said about it
// as text, which a single parameterised test compares with the row's expected string. Small
// helpers turn loader, parser, play and command-line results into that text; for loading, parsing
// and playing, an empty string means there was nothing to report. Rows that play in this process
// replace process-wide state, such as the event log and LevelManager::instance, before they start,
// because other rows may have run earlier in the same process. Rows that need real files keep them
// in a temporary folder that goes away when the closure returns.
class TempDir {
public:
    // mkdtemp overwrites the six X's in place, so it needs a writable string. The path is stored
    // only if the folder was made; otherwise it stays empty and the destructor removes nothing.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "mw-bad-inputs-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // The error_code form is used because a failed removal must not throw out of a destructor,
    // which would end the test program.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Creates missing parent folders, so a row can write content/levels/level.json straight away.
// Binary mode puts the bytes down unchanged, and the temporary stream closes at the end of its
// statement, so the file is complete before anyone reads it.
void WriteFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened gives an empty string, so a missing file compares unequal to any
// content that is expected.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces all occurrences. The search resumes after the inserted text, so a replacement
// containing the searched text cannot loop: "aa" with "a" to "aa" becomes "aaa", then "aaaa", and
// ends. An empty search text would match everywhere, so it changes nothing.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); !from.empty() && at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// What loading says: "" when it loads, else "file: where: reason".
std::string LoadError(const Files& files) {
    MemoryFiles memory;
    for (const auto& [path, text] : files) memory.Add(path, text);
    auto content = Content::Load(memory, "content");
    return content ? "" : content.error().ToString();
}

// Error lines written while the loaded scene (and every template named in
// `instantiate`) plays `frames` frames, one a line; "" when none. A load
// error is returned as it is.
std::string PlayErrors(const Files& files, const std::vector<std::string>& instantiate, int frames,
                       size_t* objects = nullptr) {
    // Content, store and event log are all declared outside the engine's block and therefore
    // outlive it.
    MemoryFiles memory;
    for (const auto& [path, text] : files) memory.Add(path, text);
    auto content = Content::Load(memory, "content");
    if (!content) return "load: " + content.error().ToString();
    // Capturing starts once loading has succeeded, so the lines collected come from playing.
    LogCapture log;
    MemoryStore store;
    PreferenceStore::SetCurrent(&store);
    MemoryEventLog events;
    EventLog::Set(&events);
    // A static that an earlier row may have left set; this run has to start without a level
    // manager.
    LevelManager::instance = nullptr;
    {
        // The block destroys the engine while the store and event log are still in place, in case
        // objects use them as they are torn down.
        Engine engine;
        // Files that hold only templates have no scene, and the pointer is then null.
        if ((*content)->scene()) InstantiateAll(*(*content)->scene(), engine.scene());
        // The lookup is dereferenced unchecked, so the ids passed in must name templates from the
        // given files.
        for (const std::string& id : instantiate) Instantiate(*(*content)->FindTemplate(id));
        for (int i = 0; i < frames; ++i) engine.Step();
        // Counted while the engine is still alive, since the scene and its objects go with it.
        if (objects) *objects = engine.scene().FindObjectsOfType<LevelManager>(true).size();
    }
    EventLog::Set(nullptr);
    PreferenceStore::SetCurrent(nullptr);
    std::string out;
    // Lines are joined with a newline between them and none at the end, so a single error compares
    // equal to its bare text.
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Error) out += (out.empty() ? "" : "\n") + l.text;
    return out;
}

// Runs the built `meanwhile` and gives "exit N: <first line of stderr>".
std::string Cli(const std::vector<std::string>& args) {
    test::ToolRun run = test::RunMeanwhile(args);
    // Later lines of stderr are left out of the comparison. Without a newline, find gives npos and
    // substr takes the whole text.
    const std::string first = run.err.substr(0, run.err.find('\n'));
    // Checked before the status: a crash gives a text that matches no row, and the signal number
    // shows in the failure.
    if (run.signal) return "killed by signal " + std::to_string(run.signal) + ": " + first;
    // A negative status is no exit code, so the error text is passed on whole.
    if (run.status < 0) return run.err;
    return "exit " + std::to_string(run.status) + ": " + first;
}

// The text is parsed directly; touches.txt is just the name put in front of the message, and no
// such file is read.
std::string InputScriptError(const std::string& text) {
    auto script = ParseInputScript(text, "touches.txt");
    return script ? "" : script.error().ToString();
}

// Works like InputScriptError, for the other script format; run.txt is again only a label.
std::string RunScriptError(const std::string& text) {
    auto steps = ParseRunScript(text, "run.txt");
    return steps ? "" : steps.error().ToString();
}

// ---------------------------------------------------------------------------

const char* kBad = "content/bad.json";

// Wraps the records on one line, which fixes the columns in syntax errors. In InvalidUtf8 the
// wrapper takes 13 characters and the record 26 before the bad byte, which is therefore column 40.
Files Records(const std::string& records) { return {{kBad, R"({"records": [)" + records + "]}"}}; }

// The template is always called "t", so a row can refer to it, as WrongTypeInComponent does with a
// name where a list belongs.
Files Template(const std::string& root) { return {{kBad, R"({"template": "t", "root": )" + root + "}"}}; }

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The closure runs when its own test does, so building the table
// loads and starts nothing.
struct BadInput {
    const char* name;
    std::function<std::string()> run;  // what the game said; "" when it took the input
    std::string expected;
};

// Built once, on the first call, and kept for the whole run. The calls that register the tests
// come before any test runs, and a static inside the function is ready whenever it is asked for.
// Rows are found by index, so a new row needs no other change.
const std::vector<BadInput>& Cases() {
    static const std::vector<BadInput> cases = {
        // Content: syntax.
        {"MalformedJson", [] { return LoadError({{kBad, "{\"records\": [\n  {\"type\": \"Sprite\", \"id\": \"a\",}\n]}"}}); },
         "content/bad.json: line 2, column 32: syntax error while parsing object key - unexpected '}'; expected "
         "string literal"},
        {"TruncatedFile", [] { return LoadError({{kBad, "{\"template\": \"t\", \"root\": {"}}); },
         "content/bad.json: line 1, column 28: syntax error while parsing object key - unexpected end of input; "
         "expected string literal"},
        {"EmptyFile", [] { return LoadError({{kBad, ""}}); },
         "content/bad.json: line 1, column 1: syntax error while parsing value - unexpected end of input; expected "
         "'[', '{', or a literal"},
        {"NotAnObject", [] { return LoadError({{kBad, "[1, 2]"}}); }, "content/bad.json: /: expected an object"},
        {"NestedTooDeep",
         [] { return LoadError({{kBad, "{\"records\":\n" + std::string(300, '[') + std::string(300, ']') + "}"}}); },
         "content/bad.json: line 2, column 64: nested more than 64 levels deep"},
        {"InvalidUtf8", [] { return LoadError(Records("{\"type\": \"Sprite\", \"id\": \"\xff\"}")); },
         "content/bad.json: line 1, column 40: syntax error while parsing value - invalid string: ill-formed UTF-8 "
         "byte; last read: '\"\xFF'"},
        // Content: kinds and names.
        {"WrongTypeInRecord", [] { return LoadError(Records(R"({"type": "ScriptableLevel", "id": "a", "moneyReward": "lots"})")); },
         "content/bad.json: /records/0/moneyReward: expected a whole number"},
        {"WrongTypeInComponent",
         [] { return LoadError(Template(R"({"components": [{"type": "LevelManager", "rootLevels": "t"}]})")); },
         "content/bad.json: /root/components/0/rootLevels: expected an array"},
        {"NumberTooBigForAnInt",
         [] { return LoadError(Records(R"({"type": "ScriptableLevel", "id": "a", "moneyReward": 1e300})")); },
         "content/bad.json: /records/0/moneyReward: expected a whole number"},
        {"UnknownComponent", [] { return LoadError(Template(R"({"components": [{"type": "Ghost"}]})")); },
         "content/bad.json: /root/components/0/type: unknown component type 'Ghost'"},
        {"UnknownComponentField",
         [] { return LoadError(Template(R"({"components": [{"type": "LevelManager", "rootLevel": []}]})")); },
         "content/bad.json: /root/components/0/rootLevel: unknown field 'rootLevel'"},
        {"UnknownRecordField", [] { return LoadError(Records(R"({"type": "ScriptableLevel", "id": "a", "monyReward": 5})")); },
         "content/bad.json: /records/0/monyReward: unknown field 'monyReward'"},
        {"UnknownRecordType", [] { return LoadError(Records(R"({"type": "Beet", "id": "a"})")); },
         "content/bad.json: /records/0/type: unknown record type 'Beet'"},
        {"UnknownObjectKey", [] { return LoadError(Template(R"({"name": "A", "childs": []})")); },
         "content/bad.json: /root/childs: unknown object key 'childs'"},
        // Content: references.
        {"MissingRecord",
         [] { return LoadError(Template(R"({"components": [{"type": "Level", "rootScriptableLevel": "nowhere"}]})")); },
         "content/bad.json: /root/components/0/rootScriptableLevel: no record 'nowhere'"},
        {"RecordOfTheWrongType",
         [] {
             // The sprite exists, but in another file and as another type. The reference is
             // resolved across files first and then refused for its type, which gives a different
             // message from a missing record.
             return LoadError({{"content/art.json", R"({"records": [{"type": "Sprite", "id": "s"}]})"},
                               {kBad, R"({"template": "t", "root": {"components": [{"type": "Level", "rootScriptableLevel": "s"}]}})"}});
         },
         "content/bad.json: /root/components/0/rootScriptableLevel: record 's' is not a ScriptableLevel"},
        {"MissingTemplate",
         [] { return LoadError(Template(R"({"components": [{"type": "LevelManager", "rootLevels": ["nowhere"]}]})")); },
         "content/bad.json: /root/components/0/rootLevels/0: no template 'nowhere'"},
        {"DuplicateIdAcrossFiles",
         [] {
             // The second file gets the blame and the message points back to the first. Here
             // a.json comes first both in the list and by name.
             return LoadError({{"content/a.json", R"({"records": [{"type": "Sprite", "id": "s"}]})"},
                               {kBad, R"({"records": [{"type": "Sprite", "id": "s"}]})"}});
         },
         "content/bad.json: /records/0/id: record id 's' is already used in content/a.json"},
        {"SecondScene",
         [] {
             // The same rule for scenes. The path is the bare root, since the fault lies with the
             // file as a whole and not with a field.
             return LoadError({{"content/a.json", R"({"scene": "a", "objects": []})"},
                               {kBad, R"({"scene": "b", "objects": []})"}});
         },
         "content/bad.json: /: a second scene (the first is in content/a.json)"},
        // A cycle of records is only pointers: it loads, and nothing walks it at load.
        {"RecordCycleLoads",
         [] {
             // Covers a ring of two records, a to b and back, and a record that points at itself.
             return LoadError(Records(
                 R"({"type": "ScriptableLevel", "id": "a", "optionSelections": {"options": [{"nextLevel": "b"}]}},
                    {"type": "ScriptableLevel", "id": "b", "optionSelections": {"options": [{"nextLevel": "a"}]}},
                    {"type": "ScriptableLevel", "id": "c", "optionSelections": {"options": [{"nextLevel": "c"}]}})"));
         },
         ""},
        // A template naming itself: one copy per instantiation, not one per frame for ever.
        {"TemplateNamingItself",
         [] {
             size_t managers = 0;
             // The count is filled in during this call, so it has to finish before the text below
             // is put together.
             std::string errors = PlayErrors(
                 {{kBad, R"({"template": "loop", "root": {"name": "Loop",
                     "components": [{"type": "LevelManager", "rootLevels": ["loop"], "policeDepartment": "loop"}]}})"}},
                 {"loop"}, 30, &managers);
             // The count is joined to the errors so that one comparison checks both. Two managers
             // are the instantiated template and the one copy it loaded of itself; a copy in each
             // of the 30 frames would give far more.
             return errors + (errors.empty() ? "" : "\n") + std::to_string(managers) + " level manager(s)";
         },
         "Level template loop has no Level on its root\n"
         "LevelManager Loop: the level template 'loop' holds this level manager; not loading it again\n"
         "2 level manager(s)"},
        // Paths from content stay inside the content folder.
        {"SpritePathLeavesTheFolder", [] { return LoadError(Records(R"({"type": "Sprite", "id": "s", "image": "art/../../secret.png"})")); },
         "content/bad.json: /records/0/image: 'art/../../secret.png' leaves the content folder"},
        {"SpritePathIsAbsolute", [] { return LoadError(Records(R"({"type": "Sprite", "id": "s", "image": "/etc/passwd"})")); },
         "content/bad.json: /records/0/image: '/etc/passwd' is absolute; write it relative to the content folder"},
        // Enumerations.
        {"EnumNumberOutOfRange",
         [] { return LoadError(Records(R"({"type": "ScriptableItemToggle", "id": "t", "handSide": 7})")); },
         "content/bad.json: /records/0/handSide: 7 is not a value of Side"},
        {"EnumNameUnknown",
         [] { return LoadError(Records(R"({"type": "ScriptableItemToggle", "id": "t", "handSide": "MIDDLE"})")); },
         "content/bad.json: /records/0/handSide: unknown Side value 'MIDDLE' (one of LEFT, RIGHT)"},
        // An empty level list is reported when the game starts and nothing breaks.
        {"EmptyLevelList",
         [] {
             // Uses a scene, so nothing has to be instantiated by name. Ten frames are played but
             // the message is expected once, so it must not repeat in each frame.
             return PlayErrors({{kBad, R"({"scene": "main", "objects": [
                 {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": []}]}]})"}},
                               {}, 10);
         },
         "LevelManager Levels: no level templates in rootLevels"},
        {"UnknownAnimationEventOperation",
         [] {
             // The time lies within the clip's length, so the misspelt function name is the one
             // thing wrong. It is caught on loading, without the clip ever being played.
             return LoadError(Records(
                 R"({"type": "AnimationClip", "id": "c", "length": 1, "events": [{"time": 0.5, "function": "StartDialouge"}]})"));
         },
         "content/bad.json: /records/0/events/0/function: clip 'c': no component type has an operation "
         "'StartDialouge'"},
        // Scripts.
        {"InputScriptUnknownCommand", [] { return InputScriptError("@1 tap 10 10\n@5 jump 1 2\n"); },
         "touches.txt: line 2: unknown command 'jump' (one of tap, down, move, up, cancel, click, mousedown, "
         "mousemove, mouseup, key, drag)"},
        {"InputScriptFingerNotDown", [] { return InputScriptError("@3 up 4\n"); },
         "touches.txt: line 1: finger 4 is not down in frame 3"},
        {"InputScriptControlBytes", [] { return InputScriptError("@2 tap \x1b[2J 5"); },
         "touches.txt: line 1: tap X Y [finger]: x '\\x1b[2J' is not a number"},
        {"RunScriptBadNumber", [] { return RunScriptError("wait 1\ntap 540 960\nwait soon\n"); },
         "run.txt: line 3: 'soon' is not a number of seconds (0 to 86400)"},
        {"RunScriptUnknownStep", [] { return RunScriptError("# a comment\njump 1 2\n"); },
         "run.txt: line 2: unknown step 'jump' (wait, frames, tap, hold, tap-object, drag, drag-object, key, press)"},
        {"RunScriptNegativeWait", [] { return RunScriptError("wait -1"); }, "run.txt: line 1: seconds cannot be negative"},
        {"RunScriptMissingValue", [] { return RunScriptError("drag 1 2 3 4"); },
         "run.txt: line 1: expected: drag X1 Y1 X2 Y2 SECONDS"},
        // A corrupt store is moved aside, whole, and the game starts afresh.
        {"CorruptStore",
         [] {
             TempDir dir;
             const std::string path = dir.path() + "/progress.sqlite";
             // Starts like a real database, but SQLite's header has a zero byte after these 15
             // characters and here a 0x7f follows, so the file is rejected.
             const std::string garbage = "SQLite format 3" + std::string(4000, '\x7f');
             WriteFile(path, garbage);
             // Must exist before the store is opened, because the message about recovery is logged
             // during that call.
             LogCapture log;
             auto store = SqliteStore::OpenOrRecover(path);
             // Writes to the fresh store as well; any line logged by that write would join the
             // text and fail the row.
             store->SetInt("CurrentLevel", 1);
             std::string out;
             for (const LogLine& l : log.lines()) out += (out.empty() ? "" : "\n") + l.text;
             // Compares all bytes with what was written. A missing or shortened copy adds a line
             // that the expected text does not have.
             if (ReadFile(path + ".corrupt-1") != garbage) out += "\nthe bad file was not kept whole";
             // The folder's name differs from run to run, so a fixed mark takes its place before
             // comparing.
             return Replace(out, dir.path(), "<dir>");
         },
         "preference store <dir>/progress.sqlite was unreadable (file is not a database); moved it to "
         "<dir>/progress.sqlite.corrupt-1 and started a fresh store: progress starts from the defaults"},
        // The command line.
        {"CliUnknownCommand", [] { return Cli({"jump"}); }, "exit 2: meanwhile: unknown command 'jump'"},
        {"CliUnknownOption", [] { return Cli({"run", "--fast"}); }, "exit 2: meanwhile: unknown option '--fast'"},
        {"CliMissingValue", [] { return Cli({"run", "--seed"}); }, "exit 2: meanwhile: --seed needs a value"},
        {"CliBadSeed", [] { return Cli({"run", "--seed", "12abc"}); },
         "exit 2: meanwhile: --seed takes a whole number, not '12abc'"},
        {"CliBadSeconds", [] { return Cli({"run", "--seconds", "-3"}); },
         "exit 2: meanwhile: --seconds takes a number of seconds (0 to 86400), not '-3'"},
        {"CliMissingScript", [] { return Cli({"run", "--script", "/nonexistent/run.txt"}); },
         "exit 1: meanwhile: /nonexistent/run.txt: cannot read the file"},
        {"CliBadScriptLine",
         [] {
             // The tool runs as a process of its own and needs the script on disk. The folder is a
             // named local, so it lasts until the tool has finished.
             TempDir dir;
             WriteFile(dir.path() + "/run.txt", "wait 1\nwait forever\n");
             return Replace(Cli({"run", "--script", dir.path() + "/run.txt"}), dir.path(), "<dir>");
         },
         "exit 1: meanwhile: <dir>/run.txt: line 2: 'forever' is not a number of seconds (0 to 86400)"},
        {"CliContentFolderMissing",
         [] { return Cli({"run", "--content", "/nonexistent/content", "--store", "/nonexistent/p.sqlite"}); },
         "exit 1: meanwhile: /nonexistent/content: not a folder"},
        {"CliBrokenContent",
         [] {
             // Content and store both lie in the temporary folder, so the run does not depend on
             // progress saved elsewhere. The misspelt key must stop the start, with the path to
             // the object in the message.
             TempDir dir;
             WriteFile(dir.path() + "/content/scene.json", R"({"scene": "main", "objects": [{"nme": "A"}]})");
             return Replace(Cli({"run", "--content", dir.path() + "/content", "--store", dir.path() + "/p.sqlite"}),
                            dir.path(), "<dir>");
         },
         "exit 1: meanwhile: <dir>/content/scene.json: /objects/0/nme: unknown object key 'nme'"},
        // Last: a minimal valid content folder on disk starts the game and plays.
        {"MinimalContentFolderStarts",
         [] {
             // The pieces used here are a scene with a main camera and a level manager, one level
             // template with a Level on its root, and the services file.
             TempDir dir;
             WriteFile(dir.path() + "/content/scene.json", R"({"scene": "main", "objects": [
                 {"name": "Camera", "components": [{"type": "Camera", "isMain": true}]},
                 {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level"]}]}]})");
             WriteFile(dir.path() + "/content/levels/level.json",
                       R"({"template": "level", "root": {"name": "Level", "components": [{"type": "Level"}]}})");
             // Goes beside the content folder, not inside it, and none of the options below names
             // it.
             WriteFile(dir.path() + "/config/services.json",
                       R"({"attribution": {"appToken": "abcdefgh1234"}, "privacyLinks": ["a", "b", "c"]})");
             LogCapture log;
             MemoryEventLog events;
             EventLog::Set(&events);
             GameOptions options;
             options.contentDir = dir.path() + "/content";
             options.storePath = dir.path() + "/progress.sqlite";
             std::string out;
             {
                 // Cleared for the same reason as in PlayErrors: another row may have left it set.
                 // The enclosing block then ends the host before the event log is taken away.
                 LevelManager::instance = nullptr;
                 auto host = GameHost::Start(options);
                 // A failed start returns its error as the row's text, which then shows in the
                 // comparison with the empty string.
                 if (!host) return host.error().ToString();
                 for (int i = 0; i < 30; ++i) (*host)->Step();
                 // The default of -1 tells a value never saved from a saved 0, which is what the
                 // first level must leave behind. It is read inside the block because the store is
                 // reached through the host.
                 if ((*host)->store().GetInt("CurrentLevel", -1) != 0) out += "CurrentLevel was not saved";
             }
             // The log is a local of this closure, so the global pointer must not outlast it.
             EventLog::Set(nullptr);
             // Stricter than PlayErrors: warnings count too, since a valid folder should give
             // nothing beyond information lines.
             for (const LogLine& l : log.lines())
                 if (l.level != LogLevel::Info) out += (out.empty() ? "" : "\n") + l.text;
             return out;
         },
         ""},
    };
    return cases;
}

// The parameter is a row's index in Cases(), not the row itself.
class BadInputsTest : public ::testing::TestWithParam<size_t> {};

TEST_P(BadInputsTest, GivesItsExactError) {
    // A reference is enough, as the table stays in place until the program ends.
    const BadInput& c = Cases()[GetParam()];
    // The row's work happens here, inside the test, so a failure is reported under the row's own
    // name.
    EXPECT_EQ(c.run(), c.expected) << c.name;
}

// The range stops before size(), so the indexes are exactly the rows. The lambda names each test
// after its row, which lets a single row be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Table, BadInputsTest, ::testing::Range(size_t(0), Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(Cases()[info.param].name); });

}  // namespace
}  // namespace mw
