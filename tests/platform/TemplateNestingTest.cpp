#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/Probe.h"

namespace mw::test {
namespace {

// A hat placed inside a head placed in a crew: paths inside each template
// resolve inside it; the crew's overrides resolve in the crew.
const char* kHat = R"({"template": "lib/hat", "root": {
  "name": "Hat", "components": [{"type": "Probe", "label": "hat", "target": "Brim", "value": 1}],
  "children": [
    {"name": "Brim", "components": [{"type": "SpriteRenderer", "sortingOrder": 2}]},
    {"name": "Band", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Rim", "components": [{"type": "SpriteRenderer"}]}]}})";

const char* kHead = R"({"template": "lib/head", "root": {
  "name": "Head", "position": [1, 1, 0],
  "components": [{"type": "Probe", "label": "head", "target": "./Hat/Brim"}],
  "children": [
    {"place": "lib/hat", "sortingBase": 10, "set": {"Band": {"SpriteRenderer": {"sortingOrder": 3}}}},
    {"name": "Face", "components": [{"type": "SpriteRenderer", "sortingOrder": 1}]}]}})";

const char* kCrew = R"({"template": "crew", "root": {
  "name": "Crew", "children": [
    {"name": "Friend"},
    {"place": "lib/head", "name": "Boss", "position": [5, 0, 0], "active": false, "sortingBase": 20,
     "set": {".": {"Probe": {"target": "Friend", "value": 9}},
             "Hat/Brim": {"SpriteRenderer": {"sortingOrder": 31}, "scale": [2, 2, 1]}},
     "components": [{"type": "Probe", "label": "added", "target": "./Hat", "buddy": "Boss"}],
     "children": [{"name": "Badge", "components": [{"type": "SpriteRenderer", "sortingOrder": 4}]}]}]}})";

int OrderAt(GameObject* root, const char* path) {
    GameObject* o = root->Find(path);
    SpriteRenderer* r = o ? o->GetComponent<SpriteRenderer>() : nullptr;
    return r ? r->sortingOrder : -1000;
}

TEST(TemplateNestingTest, PlacedTreesTakeTheirOverridesAndResolveWhereTheyAreWritten) {
    MemoryFiles files;
    files.Add("content/lib/hat.json", kHat);
    files.Add("content/lib/head.json", kHead);
    files.Add("content/crew.json", kCrew);
    auto content = Content::Load(files, "content");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    Engine engine;
    GameObject* crew = Instantiate(*(*content)->FindTemplate("crew"));
    ASSERT_TRUE(crew);
    GameObject* boss = crew->Find("Boss");
    ASSERT_TRUE(boss);

    // The placing node's placement replaces the placed root's.
    EXPECT_FALSE(boss->activeSelf());
    EXPECT_FLOAT_EQ(boss->transform().localPosition.x, 5);
    ASSERT_EQ(boss->childCount(), 3u);  // Hat, Face, then the added Badge
    EXPECT_EQ(boss->child(2)->name, "Badge");

    std::vector<Probe*> probes = boss->GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    // `set` replaces the head's own target and resolves in the crew.
    EXPECT_EQ(probes[0]->label, "head");
    EXPECT_EQ(probes[0]->target.get(), crew->Find("Friend"));
    EXPECT_EQ(probes[0]->value, 9);
    // An added component resolves "./" from the placed root, other paths in the crew.
    EXPECT_EQ(probes[1]->label, "added");
    EXPECT_EQ(probes[1]->target.get(), boss->Find("Hat"));
    EXPECT_EQ(probes[1]->buddy.get(), probes[0]);
    // Inside the nested hat, "Brim" is the hat's own, not the crew's.
    Probe* hat = boss->Find("Hat")->GetComponent<Probe>();
    EXPECT_EQ(hat->target.get(), boss->Find("Hat/Brim"));
    EXPECT_FLOAT_EQ(boss->Find("Hat/Brim")->transform().localScale.x, 2);

    // Sorting bases add up through placements; `set` values are the placer's own.
    EXPECT_EQ(OrderAt(boss, "Face"), 21);
    EXPECT_EQ(OrderAt(boss, "Hat/Band"), 23);   // the head's set (3) on the crew's base
    EXPECT_EQ(OrderAt(boss, "Hat/Brim"), 31);   // the crew's set, as written
    EXPECT_EQ(OrderAt(boss, "Badge"), 4);       // added by the crew: the crew's base
    EXPECT_EQ(OrderAt(boss, "Hat/Rim"), 30);    // an order left out is the base's
    GameObject* alone = Instantiate(*(*content)->FindTemplate("lib/head"));
    EXPECT_EQ(OrderAt(alone, "Hat/Brim"), 12);
    EXPECT_EQ(OrderAt(alone, "Face"), 1);
    EXPECT_EQ(OrderAt(alone, "Hat/Rim"), 10);
}

TEST(TemplateNestingTest, BadPlacementsAreLoadErrorsThatNameTheFileAndPlace) {
    struct Case {
        const char* name;
        const char* crew;     // content/crew.json, beside lib/hat and lib/head
        const char* loop;     // content/lib/loop.json, if any
        const char* error;
    };
    const Case cases[] = {
        {"UnknownPath", R"({"template": "crew", "root": {"place": "lib/head", "set": {"Hta/Brim": {}}}})", nullptr,
         "content/crew.json: /root/set/Hta~1Brim: no object 'Hta/Brim' in lib/head; did you mean 'Hat/Brim'?"},
        {"UnknownComponent", R"({"template": "crew", "root": {"place": "lib/head", "set": {"Hat": {"Prob": {}}}}})",
         nullptr, "content/crew.json: /root/set/Hat/Prob: no Prob on 'Hat' in lib/head; did you mean 'Probe'?"},
        {"UnknownField",
         R"({"template": "crew", "root": {"place": "lib/head", "set": {".": {"Probe": {"lable": "x"}}}}})", nullptr,
         "content/crew.json: /root/set/./Probe/lable: no field 'lable' in Probe; did you mean 'label'?"},
        {"BadSetValue", R"({"template": "crew", "root": {"place": "lib/hat", "set": {".": {"Probe": {"value": "x"}}}}})",
         nullptr, "content/crew.json: /root/set/./Probe/value: expected a whole number"},
        {"UnknownTemplate", R"({"template": "crew", "root": {"place": "lib/zzzz"}})", nullptr,
         "content/crew.json: /root/place: no template 'lib/zzzz'"},
        {"SetWithoutPlace", R"({"template": "crew", "root": {"name": "A", "set": {}}})", nullptr,
         "content/crew.json: /root/set: 'set' belongs to a node that places a template (\"place\")"},
        {"PlacesItself", R"({"template": "crew", "root": {"children": [{"place": "crew"}]}})", nullptr,
         "content/crew.json: /root/children/0/place: template 'crew' places itself: crew → crew"},
        {"CycleThroughAnother", R"({"template": "crew", "root": {"place": "lib/loop"}})",
         R"({"template": "lib/loop", "root": {"children": [{"place": "crew"}]}})",
         "content/lib/loop.json: /root/children/0/place: template 'crew' places itself: crew → lib/loop → crew"},
    };
    for (const Case& c : cases) {
        MemoryFiles files;
        files.Add("content/lib/hat.json", kHat);
        files.Add("content/lib/head.json", kHead);
        files.Add("content/crew.json", c.crew);
        if (c.loop) files.Add("content/lib/loop.json", c.loop);
        auto content = Content::Load(files, "content");
        ASSERT_FALSE(content.ok()) << c.name;
        EXPECT_EQ(content.error().ToString(), c.error) << c.name;
    }
}

}  // namespace
}  // namespace mw::test
