/*
 * Keeps the committed schema file equal to what the game's own command generates, and checks the
 * messages the validator gives for faulty content. The first test runs the real program and
 * compares its file with the one in the source tree, so a changed component or record type fails
 * it until the file is generated again. The second parses small documents and compares the whole
 * list of problems, in order.
 */
#include <gtest/gtest.h>

#include "frontends/tools/schema/Schema.h"
#include "frontends/tools/schema/SchemaValidator.h"
#include "platform/content/JsonReader.h"
#include "tests/support/RunMeanwhile.h"

namespace mw::tools {
namespace {

// The test binary registers test-only types too, so the schema is generated
// by the game's own command.
TEST(SchemaTest, TheCommittedSchemaIsWhatTheRegistriesGenerate) {
    test::ToolTempDir dir;
    test::ToolRun run = test::RunMeanwhile({"schema", "--out", dir.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string generated = test::ReadWhole(dir.path() + "/" + kSchemaFileName);
    const std::string committed = test::ReadWhole(std::string(MW_SOURCE_DIR) + "/schema/" + kSchemaFileName);
    // Two empty strings would compare equal, so an empty result has to fail before the comparison.
    ASSERT_FALSE(generated.empty());
    // Compared inside EXPECT_TRUE so that a mismatch prints the advice below and not two whole
    // schema files.
    EXPECT_TRUE(generated == committed)
        << "schema/" << kSchemaFileName << " is out of date with the component and record types: run "
        << "`build/meanwhile schema` at the repository root and commit the file";
}

// Joins the problems as "path: message", one a line, so an empty string means a valid document.
// Text that does not parse comes back with "parse: " in front and cannot pass for valid.
std::string Problems(const std::string& json) {
    auto doc = ParseJson(json, "case.json");
    if (!doc) return "parse: " + doc.error().ToString();
    std::string out;
    for (const SchemaProblem& p : ValidateAgainstSchema(*doc, ContentSchema()).problems)
        out += (out.empty() ? "" : "\n") + p.where + ": " + p.message;
    return out;
}

TEST(SchemaTest, ValidationNamesEachProblemAtItsPath) {
    struct Case {
        const char* json;
        const char* problems;
    };
    // An enum may be given by name or by number, so "CHIPS" and 1 pass while "SPOON" and 7 do not.
    // A missing field is reported at the object that lacks it, which for the document itself is
    // "/".
    const Case cases[] = {
        {R"({"records": [{"type": "ScriptableItemToggle", "id": "t", "item": "CHIPS", "handSide": 1}]})", ""},
        {R"({"records": [{"type": "ScriptableItemToggle", "id": "t", "item": "SPOON", "handSide": 7}]})",
         "/records/0/item: unknown PickableItems value 'SPOON' (one of NONE, WALLET, CHIPS, TEE, FEATHER, TASER, "
         "BATTERIES, KEY)\n/records/0/handSide: 7 is not a value of Side"},
        {R"({"records": [{"type": "Nope", "id": "x"}, {"type": "Sprite"}]})",
         "/records/0/type: unknown record type 'Nope'\n/records/1: missing \"id\""},
        {R"({"records": [{"type": "ScriptableLevel", "id": "b", "dialogues": [{"text": "hi", "isThought": 1}]}]})",
         "/records/0/dialogues/0/text: unknown field 'text'\n/records/0/dialogues/0/isThought: expected true or false"},
        {R"({"records": [], "template": "x"})", "/template: unknown field 'template'"},
        {R"({"template": "t", "root": {"name": "A", "colour": 1, "rotation": 90,
             "components": [{"speed": 1}, {"type": "Level", "extras": "Bob"}]}})",
         "/root/colour: unknown field 'colour'\n/root/components/0: a component needs a \"type\"\n"
         "/root/components/1/extras: expected an array"},
        {R"({"scene": "main", "objects": [{"position": [1], "rotation": [0, 0, 1]}]})",
         "/objects/0/position: expected an array of 2 to 3 numbers\n/objects/0/rotation: expected an array of 4 numbers"},
        {R"({"template": "t"})", "/: missing \"root\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Problems(c.json), c.problems) << c.json;
}

}  // namespace
}  // namespace mw::tools
