// `meanwhile schema --content DIR`: the names a content folder holds are
// offered where a field names a record or a template, records written as
// JSON and those a story script compiles into alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "frontends/tools/schema/Schema.h"
#include "platform/content/JsonReader.h"
#include "platform/content/ValueJson.h"
#include "tests/support/RunMeanwhile.h"

namespace mw::tools {
namespace {

void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void SmallContent(const std::string& dir) {
    Write(dir + "/story/records.json", R"({"records": [
        {"type": "Sprite", "id": "opt/give", "size": [1, 1]},
        {"type": "Sprite", "id": "chars/rosa", "size": [1, 1]},
        {"type": "ScriptableItem", "id": "item/wallet", "itemName": "WALLET", "icon": "opt/give"}
    ]})");
    Write(dir + "/ui/slot.json", R"({"template": "ui/slot", "root": {"name": "Slot"}})");
}

// The "examples" at a JSON pointer of the schema, as strings.
std::vector<std::string> ExamplesAt(const Value& schema, const std::vector<std::string>& path) {
    const Value* v = &schema;
    for (const std::string& key : path) {
        v = v->Find(key);
        if (!v) return {"<no " + key + ">"};
    }
    std::vector<std::string> out;
    if (const Value* ex = v->Find("examples"))
        for (const Value& name : ex->items()) out.push_back(name.AsString());
    return out;
}

// The schema less the names: examples of fields that name a record or a template.
Value WithoutNames(const Value& v) {
    if (v.IsArray()) {
        Value out = Value::Array(v.path());
        for (const Value& item : v.items()) out.Push(WithoutNames(item));
        return out;
    }
    if (!v.IsObject()) return v;
    const Value* d = v.Find("description");
    const bool names = v.Find("x-record") || (d && d->IsString() && (d->AsString() == "id of a template" ||
                                                                    d->AsString().rfind("a template id", 0) == 0));
    Value out = Value::Object(v.path());
    for (const auto& [key, member] : v.members())
        if (!(names && key == "examples")) out.Set(key, WithoutNames(member));
    return out;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(SchemaNamesTest, FieldsThatNameARecordOrTemplateOfferTheContentsNames) {
    test::ToolTempDir dir;
    SmallContent(dir.path() + "/content");
    test::ToolRun run = test::RunMeanwhile({"schema", "--content", dir.path() + "/content", "--out", dir.path() + "/out"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto schema = ParseJson(test::ReadWhole(dir.path() + "/out/" + kSchemaFileName), "schema");
    ASSERT_TRUE(schema.ok()) << schema.error().ToString();
    const Value& defs = *schema->Find("definitions");

    using Names = std::vector<std::string>;
    // Pictures: only sprites, sorted.
    EXPECT_EQ(ExamplesAt(defs, {"component.SpriteRenderer", "properties", "sprite"}), (Names{"chars/rosa", "opt/give"}));
    EXPECT_EQ(ExamplesAt(defs, {"struct.Option", "properties", "icon"}), (Names{"chars/rosa", "opt/give"}));
    // Items, in a list too.
    EXPECT_EQ(ExamplesAt(defs, {"component.ItemPickUp", "properties", "item"}), (Names{"item/wallet"}));
    EXPECT_EQ(ExamplesAt(defs, {"record.ScriptableLevel", "properties", "itemsAllowed", "items"}), (Names{"item/wallet"}));
    // Templates, and a field that takes any record takes every kind.
    Names templates = ExamplesAt(defs, {"component.Inventory", "properties", "uiItemTemplate"});
    EXPECT_TRUE(Has(templates, "ui/slot"));
    EXPECT_EQ(ExamplesAt(defs, {"object", "properties", "place"}), templates);  // the cast, placed
    EXPECT_EQ(ExamplesAt(defs, {"struct.AnimationEvent", "properties", "object"}),
              (Names{"chars/rosa", "item/wallet", "opt/give"}));
    // Kinds the content has none of get no empty list.
    EXPECT_EQ(defs.Find("component.Animator")->Find("properties")->Find("controller")->Find("examples"), nullptr);

    // Nothing else differs from the schema without names.
    test::ToolRun plain = test::RunMeanwhile({"schema", "--out", dir.path() + "/plain"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    auto bare = ParseJson(test::ReadWhole(dir.path() + "/plain/" + kSchemaFileName), "plain");
    ASSERT_TRUE(bare.ok());
    EXPECT_TRUE(ToJson(WithoutNames(*schema)) == ToJson(*bare));
}

// The story's own folder, story scripts and the library included: the beats
// of the first level, its items, the cast templates a level places.
TEST(SchemaNamesTest, TheStorysNamesAreOffered) {
    test::ToolTempDir dir;
    test::ToolRun run = test::RunMeanwhile({"schema", "--content", std::string(MW_SOURCE_DIR) + "/content", "--out", dir.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    auto schema = ParseJson(test::ReadWhole(dir.path() + "/" + kSchemaFileName), "schema");
    ASSERT_TRUE(schema.ok()) << schema.error().ToString();
    const Value& defs = *schema->Find("definitions");
    std::vector<std::string> levels = ExamplesAt(defs, {"struct.Option", "properties", "nextLevel"});
    EXPECT_TRUE(Has(levels, "l01/root")) << levels.size();
    EXPECT_FALSE(Has(levels, "item/wallet"));
    EXPECT_TRUE(Has(ExamplesAt(defs, {"component.ItemPickUp", "properties", "item"}), "item/wallet"));
    std::vector<std::string> placed = ExamplesAt(defs, {"object", "properties", "place"});
    EXPECT_TRUE(Has(placed, "cast/Hero") && Has(placed, "level_01")) << placed.size();
}

TEST(SchemaNamesTest, ABadFolderOrBrokenContentIsRefusedAndWritesNothing) {
    test::ToolTempDir dir;
    SmallContent(dir.path() + "/content");
    Write(dir.path() + "/broken/story/records.json", R"({"records": [{"type": "Sprite", "id": "a"}, )");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"schema", "--content", dir.path() + "/content"}, 2, "--content needs --out DIR"},
        {{"schema", "--content", dir.path() + "/nowhere", "--out", dir.path() + "/out"}, 2, "is not a folder"},
        {{"schema", "--content"}, 2, "--content needs a folder"},
        {{"schema", "--content", dir.path() + "/broken", "--out", dir.path() + "/out"}, 1, "records.json"},
    };
    for (const Case& c : cases) {
        test::ToolRun run = test::RunMeanwhile(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out/" + kSchemaFileName)) << run.err;
    }
}

}  // namespace
}  // namespace mw::tools
