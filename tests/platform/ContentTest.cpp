/*
 * Loads JSON content and checks what comes out: records, templates, and the error text when a file
 * is wrong. Small files are held in memory under the content folder, loaded as a whole, and then
 * read back as records by id or placed in a running engine as copies of a template. References are
 * the thread through the tests: between records they must lead to the one loaded record, and
 * inside a template to objects of the same copy. The bad files go through the same load, which
 * must fail with file, path and reason.
 */
#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "tests/support/Probe.h"
#include "tests/support/TestRecords.h"

namespace mw::test {
namespace {

// The intro names the outro before it is defined, so the reference can't be resolved while reading
// straight through.
const char* kBeats = R"({"records": [
  {"type": "Beat", "id": "intro", "reward": 5, "mood": "ANGRY", "next": "outro",
   "lines": [{"text": "Hey", "loud": true}, {"text": "You"}]},
  {"type": "Beat", "id": "outro"}
]})";

// Paths start at the object that carries the component: "Boss/Hat" from Crew, "./Hat" from Boss,
// and "." is the carrying object itself. A target is an object, while a buddy is the Probe found
// on the object named.
const char* kCrew = R"({"template": "crew", "root": {
  "name": "Crew", "position": [1, 2, 0],
  "components": [{"type": "Probe", "value": 7, "target": "Boss/Hat", "buddy": "Boss",
                  "targets": ["Boss", "Boss/Hat"]}],
  "children": [
    {"name": "Boss", "components": [{"type": "Probe", "label": "boss", "target": "./Hat", "buddy": "."}],
     "children": [{"name": "Hat", "scale": [2, 2, 1]}]}
  ]}})";

// Reports a failed load and returns null, so a caller must assert on the result before using it.
// The error is read only when there is one, and the content is moved out only when there is none.
std::unique_ptr<Content> LoadOk(MemoryFiles& files) {
    auto c = Content::Load(files, "content");
    EXPECT_TRUE(c.ok()) << (c.ok() ? "" : c.error().ToString());
    return c.ok() ? std::move(*c) : nullptr;
}

TEST(ContentTest, RecordsResolveForwardReferencesAndNestedStructs) {
    MemoryFiles files;
    files.Add("content/beats.json", kBeats);
    auto content = LoadOk(files);
    ASSERT_TRUE(content);
    const Beat* intro = content->Get<Beat>("intro");
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->reward, 5);
    EXPECT_EQ(intro->mood, Mood::ANGRY);
    ASSERT_EQ(intro->lines.size(), 2u);
    EXPECT_TRUE(intro->lines[0].loud);
    EXPECT_EQ(intro->lines[1].text, "You");
    // Compares addresses: the reference is the loaded record itself and not a copy of it.
    EXPECT_EQ(intro->next, content->Get<Beat>("outro"));
}

TEST(ContentTest, InstancesGetTheirOwnInnerReferences) {
    MemoryFiles files;
    files.Add("content/crew.json", kCrew);
    auto content = LoadOk(files);
    ASSERT_TRUE(content);
    Engine engine;
    // The journal is shared between tests; emptied here, its first four entries belong to the
    // first copy made below.
    Journal().clear();
    const Template* crew = content->FindTemplate("crew");
    GameObject* a = Instantiate(*crew);
    // A position given here replaces the template's own (1, 2, 0), which the first copy keeps.
    GameObject* b = Instantiate(*crew, Vec3{5, 5, 0}, Quat::Identity());
    ASSERT_TRUE(a && b);

    Probe* pa = a->GetComponent<Probe>();
    Probe* pb = b->GetComponent<Probe>();
    EXPECT_EQ(pa->value, 7);
    EXPECT_EQ(pa->target.get(), a->Find("Boss/Hat"));
    // Looked up under b, so a reference left pointing into the template or the first copy would
    // fail.
    EXPECT_EQ(pb->target.get(), b->Find("Boss/Hat"));
    EXPECT_EQ(pb->buddy.get(), b->Find("Boss")->GetComponent<Probe>());
    EXPECT_EQ(pb->targets[1].get(), b->Find("Boss/Hat"));
    Probe* boss = b->Find("Boss")->GetComponent<Probe>();
    EXPECT_EQ(boss->target.get(), b->Find("Boss/Hat"));  // "./" starts at the carrying object
    EXPECT_EQ(boss->buddy.get(), boss);
    EXPECT_FLOAT_EQ(a->transform().position().x, 1);  // keeps its local placement
    EXPECT_FLOAT_EQ(b->transform().position().x, 5);
    // Created (whole tree) before enabled.
    EXPECT_EQ(std::vector<std::string>(Journal().begin(), Journal().begin() + 4),
              (std::vector<std::string>{"Crew.Awake", "Boss.Awake", "Crew.OnEnable", "Boss.OnEnable"}));

    // Destroying one copy leaves the other's references intact.
    engine.scene().Destroy(a);
    // Destroy takes effect when the frame ends, so the check below would prove nothing without
    // this step.
    engine.Step();
    EXPECT_FALSE(pb->target.get() == nullptr);
}

struct BadCase {
    // Becomes part of the test's name, where gtest takes only letters, digits and underscores, and
    // no name twice.
    const char* name;
    const char* text;
    const char* expected;  // the whole "file: path: reason"
};

class ContentErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ContentErrorTest, NamesFileAndPath) {
    MemoryFiles files;
    // A good file beside the bad one: the DuplicateId case needs its "intro" to clash with.
    files.Add("content/beats.json", kBeats);
    // Lies in a subfolder, so the load must search below the content folder and name the file by
    // its whole path.
    files.Add("content/levels/level_03.json", GetParam().text);
    auto c = Content::Load(files, "content");
    ASSERT_FALSE(c.ok());
    EXPECT_EQ(c.error().ToString(), GetParam().expected);
}

// Paths count from zero, so /objects/2 is the third object. A syntax error has no path, because no
// tree was built, and gives line and column instead: in the second line of the Syntax text, two
// spaces, the quoted key, the colon, a space and the bracket take 14 columns, so the stray comma
// is at 15.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentErrorTest,
    ::testing::Values(
        BadCase{"WrongKind",
                R"({"scene": "s", "objects": [{}, {}, {"components": [{"type": "Probe", "speed": "fast"}]}]})",
                "content/levels/level_03.json: /objects/2/components/0/speed: expected a number"},
        BadCase{"Syntax", "{\n  \"records\": [,]\n}", "content/levels/level_03.json: line 2, column 15: syntax error while parsing value - unexpected ','; expected '[', '{', or a literal"},
        BadCase{"MissingRecord", R"({"records": [{"type": "Beat", "id": "x", "next": "nowhere"}]})",
                "content/levels/level_03.json: /records/0/next: no record 'nowhere'"},
        BadCase{"MissingObject", R"({"template": "t", "root": {"components": [{"type": "Probe", "target": "Nope"}]}})",
                "content/levels/level_03.json: /root/components/0/target: no object at path 'Nope'"},
        BadCase{"UnknownField", R"({"records": [{"type": "Beat", "id": "x", "rewrad": 1}]})",
                "content/levels/level_03.json: /records/0/rewrad: unknown field 'rewrad'"},
        BadCase{"UnknownType", R"({"template": "t", "root": {"components": [{"type": "Ghost"}]}})",
                "content/levels/level_03.json: /root/components/0/type: unknown component type 'Ghost'"},
        BadCase{"BadEnum", R"({"records": [{"type": "Beat", "id": "x", "mood": "HAPPY"}]})",
                "content/levels/level_03.json: /records/0/mood: unknown Mood value 'HAPPY' (one of CALM, ANGRY)"},
        BadCase{"DuplicateId", R"({"records": [{"type": "Beat", "id": "intro"}]})",
                "content/levels/level_03.json: /records/0/id: record id 'intro' is already used in content/beats.json"},
        BadCase{"NotAWholeNumber", R"({"records": [{"type": "Beat", "id": "x", "reward": 1.5}]})",
                "content/levels/level_03.json: /records/0/reward: expected a whole number"},
        BadCase{"WrongRecordType", R"({"template": "t", "root": {"components": [{"type": "Probe", "buddy": 3}]}})",
                "content/levels/level_03.json: /root/components/0/buddy: expected an object path"},
        BadCase{"DuplicateKey", R"({"records": [{"type": "Beat", "id": "x", "reward": 1, "reward": 2}]})",
                "content/levels/level_03.json: /records/0/reward: the key \"reward\" appears twice"},
        BadCase{"NulInAString", R"({"records": [{"type": "Beat", "id": "Day \u0000 three"}]})",
                "content/levels/level_03.json: /records/0/id: a control character (U+0000) in a string; only newline "
                "and tab may be written"},
        BadCase{"UnknownFileKind", R"({"levels": []})",
                "content/levels/level_03.json: /: expected one of \"records\", \"template\" or \"scene\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentTest, TheRealContentFolderLoads) {
    DiskFiles disk;
    // The folder is found from the source directory set at build time, so the test doesn't depend
    // on where it is started.
    auto c = Content::Load(disk, std::string(MW_SOURCE_DIR) + "/content");
    ASSERT_TRUE(c.ok()) << c.error().ToString();
    EXPECT_TRUE((*c)->scene());
}

}  // namespace
}  // namespace mw::test
