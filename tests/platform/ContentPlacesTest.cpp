// Where a value sits is worked out only when a message asks, so it must come
// out as it always did, wherever the value has moved since; and the game's
// own load, which builds only the scene, refuses what the full load refuses
// or reports it where the broken template is placed.
#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "platform/content/JsonReader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/log/Log.h"

namespace mw {
namespace {

TEST(ContentPlacesTest, EveryNodeKeepsItsJsonPointerAfterItsDocumentIsGone) {
    // Declared outside the block so that it outlives the document it is moved from.
    Value kept;
    {
        // JSON Pointer writes ~ as ~0 and / as ~1, so the key b~c/d appears as b~0c~1d. The keys
        // of no characters show that a step is still written for them: two nested ones give two
        // slashes.
        auto doc = ParseJson(R"({"a": [1, {"b~c/d": [true, "x"]}], "": {"": null}, "n": 2.5})", "f.json");
        ASSERT_TRUE(doc.ok());
        const Value& a = *doc->Find("a");
        const struct {
            const Value* node;
            const char* where;
        } cases[] = {
            {&*doc, "/"},
            {&a, "/a"},
            {&a.items()[0], "/a/0"},
            {&a.items()[1], "/a/1"},
            {a.items()[1].Find("b~c/d"), "/a/1/b~0c~1d"},
            {&a.items()[1].Find("b~c/d")->items()[1], "/a/1/b~0c~1d/1"},
            {doc->Find(""), "/"},
            {doc->Find("")->Find(""), "//"},
            {doc->Find("n"), "/n"},
        };
        for (const auto& c : cases) EXPECT_EQ(c.node->Where(), c.where);
        // Moved out, as a template takes its root, and copied.
        kept = std::move(*doc->Find("a"));
    }
    // Copied after the document is gone; both the copy and the values inside it must still know
    // the path they were read from.
    const Value copy = kept.items()[1];
    EXPECT_EQ(kept.Where(), "/a");
    EXPECT_EQ(copy.Find("b~c/d")->items()[0].Where(), "/a/1/b~0c~1d/0");
    // A value made in code can borrow the place of another, here the copy's.
    EXPECT_EQ(Value::NumberAt(3, true, copy).Where(), "/a/1");
    // Built by code: the place given, shared by the nodes written there.
    const Value::Place at = "12:3";
    EXPECT_EQ(Value::String("s", at).Where(), "12:3");
    EXPECT_EQ(Value::Object(at).Where(), "12:3");
    EXPECT_EQ(Value::Array("").Where(), "/");
}

TEST(ContentPlacesTest, LimitsAndRepeatedKeysNameTheirPlace) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"a": {"k": 1, "k": 2}})", "f.json: /a/k: the key \"k\" appears twice"},
        {R"({"a": [0, {"s": "bad\u0001"}]})", "f.json: /a/1/s: a control character (U+0001) in a string; only newline and tab may be written"},
        {R"({"a": [{"k\u0002": 1}]})", "f.json: /a/0/k\x02: a control character (U+0002) in a key; only newline and tab may be written"},
    };
    JsonOptions options;
    // Needed for the second and third cases; a repeated key is an error of its own.
    options.refuseControlCharacters = true;
    for (const auto& c : cases) {
        auto doc = ParseJson(c.text, "f.json", options);
        ASSERT_FALSE(doc.ok()) << c.text;
        EXPECT_EQ(doc.error().ToString(), c.error);
    }
    // Containers count too: the root object, the array and the 1 use up all three, so the 2 at
    // /a/1 is the first value too many. The message names the standard limit, whatever number the
    // count started from.
    std::size_t left = 3;
    options.valuesLeft = &left;
    auto doc = ParseJson(R"({"a": [1, 2, 3]})", "f.json", options);
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(doc.error().ToString(), "f.json: /a/1: more than 1000000 values, the limit");
}

const char* kScene = R"({"scene": "main", "objects": [{"name": "Camera", "components": [{"type": "Camera"}]}]})";
const char* kBrokenLevel = R"({"template": "level", "root": {"name": "Level", "components": [{"type": "Ghost"}]}})";
// Expected twice: as the full load's own error, and behind "Instantiate level: " in the log when
// only the scene was checked.
const char* kLevelError = "content/level.json: /root/components/0/type: unknown component type 'Ghost'";

TEST(ContentPlacesTest, TheGamesLoadChecksItsSceneAndLeavesLevelsToWhereTheyArePlaced) {
    MemoryFiles files;
    files.Add("content/scene.json", kScene);
    files.Add("content/level.json", kBrokenLevel);
    auto full = Content::Load(files, "content");
    ASSERT_FALSE(full.ok());
    EXPECT_EQ(full.error().ToString(), kLevelError);

    // The same files load here, because the level's unknown component type isn't looked at until
    // the template is placed.
    auto game = Content::Load(files, "content", TemplateChecks::Scene);
    ASSERT_TRUE(game.ok()) << game.error().ToString();
    Engine engine;
    // Has to be listening before Instantiate runs, since the reason for the null result is given
    // only in the log.
    LogCapture log;
    EXPECT_EQ(Instantiate(*(*game)->FindTemplate("level")), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Instantiate level: ") + kLevelError));
    // A refused template must leave no half-built objects behind.
    EXPECT_TRUE(engine.scene().FindObjectsOfType<Component>().empty());

    MemoryFiles brokenScene;
    brokenScene.Add("content/scene.json", R"({"scene": "main", "objects": [{"nme": "A"}]})");
    // The scene itself is checked in either mode, with the same message.
    for (TemplateChecks checks : {TemplateChecks::All, TemplateChecks::Scene}) {
        auto loaded = Content::Load(brokenScene, "content", checks);
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().ToString(), "content/scene.json: /objects/0/nme: unknown object key 'nme'");
    }
}

}  // namespace
}  // namespace mw
