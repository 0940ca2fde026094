// The check of what is seen over a small story (tests/fixtures/look/story:
// two characters, a hint, a pickup, a drop, a win) that shows nothing wrong,
// and over copies of it each changed to show one kind of fault.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/desktop/LookPixels.h"
#include "frontends/tools/look/Looker.h"
#include "platform/content/Content.h"
#include "platform/content/FileSource.h"
#include "platform/log/Log.h"
#include "tests/support/FreshServices.h"

namespace mw::look {
namespace {

// Runs the look check over a story fixture and compares its findings with what each change should
// cause. The fixture is read from disk into memory, patched there by JSON pointers, loaded as
// content and played through Look with a pixel painter. The clean story has to give no findings,
// which is what lets a finding in a changed copy be put down to the change. The last test skips
// all this and hands CheckFrame a frame built by hand.
const std::string kStory = std::string(MW_SOURCE_DIR) + "/tests/fixtures/look/story";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which the JSON parser in LoadStory then rejects by throwing.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One change to one file: the JSON value at `pointer` becomes `value`
// ("-" at the end of an array's pointer appends).
struct Change {
    std::string file;  // inside the story folder
    std::string pointer;
    std::string value;
};

// One row of the fault table. The kind has to match exactly, while the message only has to be
// contained in the finding's, so a row can leave out measured numbers.
struct Case {
    const char* fault;
    std::vector<Change> changes;
    const char* kind;     // the finding expected
    const char* message;  // a piece of its message
    // Rows that leave this out run on the default area, the same one the clean story is checked
    // on.
    ScreenArea screen{};
};

// Applies the changes in memory, so the fixture on disk is never written. Returns null after
// recording a test failure if the content does not load.
std::unique_ptr<Content> LoadStory(const std::vector<Change>& changes) {
    MemoryFiles files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kStory)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Forward slashes on every platform, so that this compares equal to the file names written
        // in the changes. A change takes effect only if its name matches exactly.
        const std::string rel = std::filesystem::relative(entry.path(), kStory).generic_string();
        std::string text = ReadText(entry.path().string());
        bool changed = false;
        nlohmann::json j = nlohmann::json::parse(text);
        for (const Change& c : changes) {
            if (c.file != rel) continue;
            // Changes to one file apply in the order given, each to the result of the one before.
            // An object key that is not there yet is created.
            j[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
            changed = true;
        }
        // The loader names the files it read: keep the fixture's own names.
        files.Add(kStory + "/" + rel, changed ? j.dump(2) : text);
    }
    auto content = Content::Load(files, kStory);
    EXPECT_TRUE(content.ok()) << (content.ok() ? "" : content.error().ToString());
    return content.ok() ? std::move(*content) : nullptr;
}

// Loads a new copy for each call, so changes from one case do not reach the next. The services are
// declared first and so outlive the content and the painter. When loading or the painter fails,
// the result is empty and the failure is already recorded.
LookResult LookAt(const std::vector<Change>& changes, const ScreenArea& screen) {
    test::FreshServices services;
    auto content = LoadStory(changes);
    if (!content) return {};
    desktop::PainterOptions painter;
    // The painter is given the folder on disk, while the JSON it draws from comes from the patched
    // copies in memory.
    painter.contentDir = kStory;
    auto pixels = desktop::LookPixels::Create(0.5f, painter);
    EXPECT_TRUE(pixels.ok()) << (pixels.ok() ? "" : pixels.error().ToString());
    if (!pixels) return {};
    LookOptions options;
    options.levels = {0};
    options.screen = screen;
    // Quiet only while Look runs, so messages from loading the story can still be seen.
    Log::SetQuiet(true);
    LookResult r = Look(*content, options, pixels->get());
    Log::SetQuiet(false);
    return r;
}

std::string Listed(const LookResult& r) {
    std::string s;
    for (const LookFinding& f : r.findings) s += "  " + f.kind + ": " + f.message + " [" + f.file + " " + f.where + "]\n";
    return s;
}

const char* kLevel = "levels/level.json";
// These pointers count children by position, so reordering the objects in level.json would send
// the changes to other objects.
const char* kHeroBalloon = "/root/children/2/children/0";
const char* kExtraBalloon = "/root/children/2/children/1";

// A sign on the level: a dark board with words written on it.
const char* kSignSprite =
    R"({"type": "Sprite", "id": "prop/sign", "size": [2, 1], "shapes": [{"kind": "rect", "size": [2, 1], "fill": [0.2, 0.1, 0.05, 1]}]})";

// Makes two changes that need each other: the sprite record, and an object that draws it by its
// id. The object goes at the end of the root's children, so the positions used by other pointers
// stay valid. The words are pasted into JSON unescaped and must hold no quotes or backslashes.
std::vector<Change> Sign(const std::string& words, const std::string& at = "[0, 3, 0]") {
    return {{"story/shared.json", "/records/-", kSignSprite},
            {kLevel, "/root/children/-",
             R"({"name": "Sign", "position": )" + at +
                 R"(, "components": [{"type": "SpriteRenderer", "sprite": "prop/sign", "sortingOrder": 2}],
                 "children": [{"name": "Words", "components": [{"type": "Text", "text": ")" + words +
                 R"(", "fontSize": 5, "alignment": "center", "color": [1, 1, 1, 1], "sortingOrder": 3}]}]})"}};
}

TEST(LookTest, TheStoryAsWrittenShowsNothingWrong) {
    // The short sign is run here as well, so that the sign cases below can be put down to their
    // longer words or other position and not to the sign itself.
    for (const auto& changes : {std::vector<Change>{}, Sign("OPEN")}) {
        LookResult r = LookAt(changes, {});
        EXPECT_TRUE(r.findings.empty()) << Listed(r);
        EXPECT_GT(r.moments, 5);  // the load, the lines, the waits and the result were looked at
        EXPECT_FALSE(r.Failed());
    }
}

TEST(LookTest, EachKindOfFaultIsFoundWithWhatToChange) {
    const std::string heroSpike = std::string(kHeroBalloon) + "/children/0/children/2/components/0/anchoredPosition";
    // Most rows change one value. The notch row changes nothing in the story and only sets 300 on
    // the screen area; the late hair row needs two changes, one to hide the hair in the level and
    // one to switch it on at 0.1.
    const std::vector<Case> cases = {
        {"a balloon past the right edge",
         {{kLevel, std::string(kExtraBalloon) + "/components/0/anchoredPosition", "[600, 650]"}},
         "off-screen", "Big Lou's balloon leaves the screen"},
        {"a balloon under a notch",
         {},
         "safe-area", "Big Lou's balloon reaches outside the phone's safe area",
         ScreenArea{1080, 1920, 300, 0, 0, 0}},
        {"a balloon over the haptics button",
         {{kLevel, std::string(kExtraBalloon) + "/components/0/anchoredPosition", "[140, 740]"}},
         "overlap", "Big Lou's balloon overlaps the haptics button"},
        {"a balloon over the speaker's face",
         {{kLevel, std::string(kHeroBalloon) + "/components/0/anchoredPosition", "[-120, 60]"}},
         "overlap", "Vinnie's balloon overlaps Vinnie's face"},
        {"a dark name on a dark tag",
         {{kLevel, "/root/children/1/children/0/components/0/characterColor", "[0.25, 0.25, 0.25, 1]"}},
         "contrast", "the text \"Vinnie\" stands out"},
        {"a light hint on a light ground",
         {{kLevel, "/root/children/4/children/0/children/1/components/1/color", "[0.85, 0.85, 0.85, 1]"}},
         "contrast", "the text \"Tap the bag\" stands out"},
        {"two hints at once",
         {{"story/story.json", "/records/3/events/-", R"({"time": 0.18, "function": "ActivateTutorial", "int": 1})"}},
         "two-hints", "2 hints at once: \"Tap the bag\" and \"Look around\""},
        {"a hint left on after the pickup",
         {{"story/story.json", "/records/3/events/5/int", "1"}},
         "stale-hint", "the hint \"Tap the bag\" is still shown after the player did what it asks (tap pickup Bag)"},
        {"hair that comes on only after the load",
         {{kLevel, "/root/children/1/children/0/children/2/children/1/active", "false"},
          {"story/story.json", "/records/3/curves",
           R"([{"path": "Cast/Hero/Head/Hair_A", "property": "active", "keys": [[0, 0], [0.1, 1]]}])"}},
         "half-built", "Hero is drawn without hair in the first frame after the load"},
        {"a sign's words too long for the sign", Sign("OPEN ALL NIGHT, EVERY NIGHT"), "text-fit",
         "the text \"OPEN ALL NIGHT, EVERY NIGHT\" runs out of the shape it is written on (prop/sign) at the left and right"},
        {"a hint's words too long for its pill",
         {{kLevel, "/root/children/4/children/0/children/1/components/1/text", "\"Tap the bag, then give it to Big Lou\""}},
         "text-fit", "the words of the hint \"Tap the bag, then give it to Big Lou\" wrap onto 3 lines where its pill holds 1"},
        {"a sign under the haptics button", Sign("OPEN", "[4.3, 8.6, 0]"), "overlap",
         "the text \"OPEN\" overlaps the haptics button"},
        {"a tail pointing away from its speaker",
         {{kLevel, heroSpike, "[340, -30]"}},
         "tail", "Vinnie's balloon tail does not point at Vinnie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        LookResult r = LookAt(c.changes, c.screen);
        // One matching finding is enough. A change may cause others too, and these are ignored
        // here but listed if the expected one is missing.
        bool found = false;
        for (const LookFinding& f : r.findings) {
            if (f.kind != c.kind || f.message.find(c.message) == std::string::npos) continue;
            found = true;
            // Contrast findings are not held to naming a file and a place; the other kinds have to
            // say where to make the change.
            if (f.kind != "contrast") {
                EXPECT_NE(f.file.find("tests/fixtures/look/story/"), std::string::npos) << f.file;
                EXPECT_FALSE(f.where.empty());
            }
            EXPECT_FALSE(f.moment.empty());
        }
        EXPECT_TRUE(found) << "expected " << c.kind << ": " << c.message << "; found:\n" << Listed(r);
        EXPECT_TRUE(r.Failed());
    }
}

// A modal layer covers what is drawn before it; a hint drawn after it that
// is none of an open minigame's is over it.
TEST(LookTest, AHintDrawnOverTheDimmingLayerIsFound) {
    DrawList list;
    list.screenWidth = 1080;
    list.screenHeight = 1920;
    DrawLayer world;
    world.world = true;
    DrawItem dim;
    dim.kind = DrawKind::Rect;
    dim.path = "LightFade/Panel";
    dim.size = {1080, 1920};
    // No scaling or turning, only a shift by 540 and 960, half of 1080 and 1920, which puts the
    // panel at the middle of the screen.
    dim.transform = Affine2{1, 0, 0, 1, 540, 960};
    dim.color = {0, 0, 0, 0.6f};
    world.items.push_back(dim);
    DrawLayer hints;
    DrawItem label;
    label.kind = DrawKind::Text;
    label.path = "Levels/level/Hints/TapDoor/Label";
    label.text = "Tap the door";
    // Counted in bytes, and set to the full length so that the whole label counts as shown.
    label.visibleBytes = label.text.size();
    label.size = {400, 90};
    label.transform = Affine2{1, 0, 0, 1, 300, 900};
    label.color = {1, 1, 1, 1};
    hints.items.push_back(label);
    // The order here gives the numbers used in the item references below: {0, 0} is the dimming
    // panel and {1, 0} the label, which is drawn after it.
    list.layers = {world, hints};
    SceneParts parts;
    auto part = [](PartKind kind, const char* name, const char* path, Rect rect, ItemRef item) {
        Part p;
        p.kind = kind;
        p.name = name;
        p.path = path;
        // Both rectangles are the same, as these parts have nothing that sticks out of their box.
        p.rect = p.reach = rect;
        p.items = {item};
        return p;
    };
    parts.parts.push_back(part(PartKind::Modal, "the dimming layer", "LightFade", ItemRect(dim), {0, 0}));
    parts.parts.push_back(part(PartKind::Hint, "the hint \"Tap the door\"", "Levels/level/Hints/TapDoor", ItemRect(label), {1, 0}));
    std::vector<Problem> found = CheckFrame(parts, list, {}, ScreenArea{});
    // Stops the test unless there is exactly one problem, so found[0] below is there to read.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, "over-modal");
    EXPECT_EQ(found[0].message, "the hint \"Tap the door\" is drawn over the dimming layer");

    // The same hint inside an open minigame belongs to it.
    parts.parts.push_back(part(PartKind::Modal, "the Keypad minigame", "Levels/level/Games/Keypad", Rect{200, 800, 300, 300}, {0, 0}));
    // The dimming layer is still in the list, so it is the added minigame that clears the hint.
    // Its path lies beside the hint's and not above it.
    EXPECT_TRUE(CheckFrame(parts, list, {}, ScreenArea{}).empty());
}

}  // namespace
}  // namespace mw::look
