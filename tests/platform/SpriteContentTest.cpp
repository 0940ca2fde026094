/*
 * Loads small JSON content files from memory and checks the records that come out, or the error
 * that stops the load. LoadRecords feeds the tests: it wraps record text into a complete file and
 * hands back either the content or an error with file, place and reason. Rejected input sits in a
 * table that one parameterised test walks, one fault to a row. Records are fetched as raw pointers
 * that the tests never free, so the loaded content stays in scope while they are read. The
 * material test also builds an engine, because a renderer's own values live on components, not in
 * the content.
 */
#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace mw::test {
namespace {

// Takes only the inside of the "records" array, with commas between records, so the first record
// is /records/0 in error places. The file set dies on return, so the returned content must not
// read from it later.
Result<std::unique_ptr<Content>> LoadRecords(const std::string& records) {
    MemoryFiles files;
    files.Add("content/art.json", R"({"records": [)" + records + "]}");
    // Only a path is given, no image bytes. It is the one image a record can name here without
    // failing the missing-file check.
    files.AddPresent("content/art/streets/night street.png");  // as the page serves images
    return Content::Load(files, "content");
}

TEST(SpriteContentTest, VectorAndImageSpritesAndMaterialsLoad) {
    auto content = LoadRecords(R"(
      {"type": "Sprite", "id": "face", "size": [1, 1.2], "pivot": [0.5, 0],
       "shapes": [{"kind": "ellipse", "size": [1, 1.2], "fill": [1, 0.8, 0.6], "outline": [0, 0, 0], "outlineWidth": 0.03},
                  {"kind": "circle", "center": [-0.2, 0.15], "radius": 0.06, "fill": [0, 0, 0]},
                  {"kind": "roundedRect", "size": [0.4, 0.1], "radius": 0.05, "rotation": 10},
                  {"kind": "polygon", "points": [[-0.1, -0.3], [0.1, -0.3], [0, -0.35]]}]},
      {"type": "Sprite", "id": "street", "image": "art/./streets/night street.png", "size": [10.8, 19.2]},
      {"type": "Material", "id": "grey", "shader": "greyscale", "floats": {"_Greyscale": 0.25, "_Amount": 1}})");
    // Stops here on a load error, since the lines below dereference the result.
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    const Sprite* face = (*content)->Get<Sprite>("face");
    ASSERT_TRUE(face);
    // Asserted rather than expected, because the checks below index up to shapes[3].
    ASSERT_EQ(face->shapes.size(), 4u);
    EXPECT_EQ(face->shapes[0].kind, ShapeKind::Ellipse);
    EXPECT_FLOAT_EQ(face->shapes[0].outlineWidth, 0.03f);
    EXPECT_EQ(face->shapes[1].center, (Vec2{-0.2f, 0.15f}));
    EXPECT_EQ(face->shapes[3].points.size(), 3u);
    EXPECT_TRUE(face->image.empty());
    // Pivot at the bottom middle: the box centre sits 0.6 above the object.
    EXPECT_FLOAT_EQ(face->CenterOffset().y, 0.6f);
    // The path is kept as written, "./" included, though the file was added without it: the lookup
    // has to normalise a path that the record does not.
    EXPECT_EQ((*content)->Get<Sprite>("street")->image.path, "art/./streets/night street.png");
    const Material* grey = (*content)->Get<Material>("grey");
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->shader, "greyscale");
    EXPECT_FLOAT_EQ(*grey->floats.Find("_Greyscale"), 0.25f);
}

struct BadSprite {
    // Becomes the end of the test's name, so it must be unique and hold nothing but letters and
    // digits.
    const char* name;
    const char* record;
    // Compared exactly. Keys and zero-based indices from the root: /records/0/shapes/1/kind is the
    // kind of the second shape in the first record.
    const char* where;
    const char* message;  // part of the reason
};

class SpriteContentBadTest : public ::testing::TestWithParam<BadSprite> {};

TEST_P(SpriteContentBadTest, IsRejectedWithFileAndPlace) {
    const BadSprite& c = GetParam();
    auto content = LoadRecords(c.record);
    ASSERT_FALSE(content.ok()) << c.name;
    EXPECT_EQ(content.error().file, "content/art.json");
    EXPECT_EQ(content.error().where, c.where);
    // The reason is matched by substring, so the wording around it may change; file and place may
    // not.
    EXPECT_NE(content.error().message.find(c.message), std::string::npos) << content.error().ToString();
}

// The expected place is the deepest thing that exists: a misspelt kind is reported at its key, but
// a missing one at the shape that lacks it.
INSTANTIATE_TEST_SUITE_P(
    Sprite, SpriteContentBadTest,
    ::testing::Values(
        BadSprite{"UnknownShapeKind", R"({"type": "Sprite", "id": "s", "shapes": [{"kind": "rect"}, {"kind": "star"}]})",
                  "/records/0/shapes/1/kind", "unknown ShapeKind value 'star'"},
        BadSprite{"ShapeWithoutKind", R"({"type": "Sprite", "id": "s", "shapes": [{"size": [1, 1]}]})",
                  "/records/0/shapes/0", "needs a \"kind\""},
        BadSprite{"KeyTheKindDoesNotUse", R"({"type": "Sprite", "id": "s", "shapes": [{"kind": "circle", "size": [1, 2]}]})",
                  "/records/0/shapes/0/size", "a circle has no \"size\""},
        BadSprite{"PolygonOfTwoPoints",
                  R"({"type": "Sprite", "id": "s", "shapes": [{"kind": "polygon", "points": [[0, 0], [1, 0]]}]})",
                  "/records/0/shapes/0/points", "at least three points"},
        BadSprite{"NegativeRadius", R"({"type": "Sprite", "id": "s", "shapes": [{"kind": "circle", "radius": -1}]})",
                  "/records/0/shapes/0/radius", "may not be negative"},
        BadSprite{"PathLeavingTheFolder", R"({"type": "Sprite", "id": "s", "image": "art/../../secret.png"})",
                  "/records/0/image", "leaves the content folder"},
        BadSprite{"PathOfOnlyDotDot", R"({"type": "Sprite", "id": "s", "image": ".."})", "/records/0/image",
                  "leaves the content folder"},
        BadSprite{"AbsolutePath", R"({"type": "Sprite", "id": "s", "image": "/etc/passwd"})", "/records/0/image",
                  "is absolute"},
        BadSprite{"DrivePath", R"({"type": "Sprite", "id": "s", "image": "C:/art/a.png"})", "/records/0/image",
                  "drive or scheme"},
        BadSprite{"BackslashPath", R"({"type": "Sprite", "id": "s", "image": "art\\..\\..\\a.png"})",
                  "/records/0/image", "separate folders with '/'"},
        BadSprite{"EmptyPath", R"({"type": "Sprite", "id": "s", "image": ""})", "/records/0/image", "expected a path"},
        // Lint's words: the game would otherwise load and only miss it when drawing.
        BadSprite{"MissingImage", R"({"type": "Sprite", "id": "s", "image": "art/streets/day street.png"})",
                  "/records/0/image", "no file 'art/streets/day street.png' in the content folder"},
        BadSprite{"MaterialValueNotANumber", R"({"type": "Material", "id": "m", "floats": {"_Greyscale": "grey"}})",
                  "/records/0/floats/_Greyscale", "expected a number"}),
    [](const ::testing::TestParamInfo<BadSprite>& info) { return std::string(info.param.name); });

// Walks the order of lookup: the renderer's own value (1 for a), then the shared material's
// default (0.25 for b), then 0.
TEST(SpriteContentTest, EachRendererKeepsItsOwnMaterialValues) {
    auto content = LoadRecords(R"({"type": "Material", "id": "grey", "floats": {"_Greyscale": 0.25}})");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    const Material* grey = (*content)->Get<Material>("grey");
    Engine engine;
    auto* a = engine.scene().CreateObject("a")->AddComponent<SpriteRenderer>();
    auto* b = engine.scene().CreateObject("b")->AddComponent<SpriteRenderer>();
    // Both renderers share one Material, so a write that reached it would show in b and in grey.
    a->sharedMaterial = b->sharedMaterial = grey;

    a->material().SetFloat("_Greyscale", 1);
    EXPECT_FLOAT_EQ(a->material().GetFloat("_Greyscale"), 1);
    EXPECT_FLOAT_EQ(b->material().GetFloat("_Greyscale"), 0.25f);  // the default stays shared
    EXPECT_FLOAT_EQ(*grey->floats.Find("_Greyscale"), 0.25f);
    // An unknown name reads as 0, so it takes HasFloat to tell it from a stored 0.
    EXPECT_FLOAT_EQ(b->material().GetFloat("_Unknown"), 0);
    EXPECT_FALSE(b->material().HasFloat("_Unknown"));

    // A renderer's own value outlives a change of material; without one the default is gone.
    a->sharedMaterial = b->sharedMaterial = nullptr;
    EXPECT_FLOAT_EQ(a->material().GetFloat("_Greyscale"), 1);
    EXPECT_FLOAT_EQ(b->material().GetFloat("_Greyscale"), 0);
}

}  // namespace
}  // namespace mw::test

namespace mw::test {
namespace {

// A picture's shared ink line is written once on the sprite: shapes that
// write no outline of their own take it; one that says width 0 stays bare.
TEST(SpriteContentTest, ShapesWithoutAnOutlineOfTheirOwnTakeTheSprites) {
    // One shape for each case: nothing written gives 0.05 and blue, both keys written give 0.1 and
    // red, and a lone width of 0 stays 0.
    auto content = LoadRecords(R"(
      {"type": "Sprite", "id": "s", "outline": [0, 0, 1], "outlineWidth": 0.05, "shapes": [
        {"kind": "rect"}, {"kind": "circle", "outline": [1, 0, 0], "outlineWidth": 0.1}, {"kind": "rect", "outlineWidth": 0}]})");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    const Sprite* s = (*content)->Get<Sprite>("s");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->shapes.size(), 3u);
    EXPECT_FLOAT_EQ(s->shapes[0].outlineWidth, 0.05f);
    EXPECT_FLOAT_EQ(s->shapes[0].outline.b, 1.0f);
    EXPECT_FLOAT_EQ(s->shapes[1].outlineWidth, 0.1f);
    EXPECT_FLOAT_EQ(s->shapes[1].outline.r, 1.0f);
    // A written 0 has to be told apart from a width left out, so a final value of 0 alone cannot
    // mean "take the sprite's".
    EXPECT_FLOAT_EQ(s->shapes[2].outlineWidth, 0.0f);
}

}  // namespace
}  // namespace mw::test
