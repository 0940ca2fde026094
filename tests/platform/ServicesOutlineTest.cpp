// The outline component: its data comes from content, and it is drawn only
// while active and enabled.
#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/outline/Outline.h"

namespace mw {
namespace {

// Loads a template from JSON held in memory, instantiates it and checks that the outline's fields
// arrive, then takes the active and enabled flags through their four combinations.
TEST(OutlineTest, ContentSetsItsFieldsAndItIsDrawnOnlyWhileActiveAndEnabled) {
    MemoryFiles files;
    files.Add("content/target.json", R"({"template": "target", "root": {"name": "Cop",
        "components": [{"type": "Outline", "enabled": false, "color": [1, 0.5, 0], "width": 4}]}})");
    auto content = Content::Load(files, "content");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    Engine engine;
    GameObject* cop = Instantiate(*(*content)->FindTemplate("target"));
    ASSERT_TRUE(cop);
    Outline* outline = cop->GetComponent<Outline>();
    ASSERT_TRUE(outline);
    // The content gives three colour components; the fourth, alpha, becomes 1.
    EXPECT_EQ(outline->color, (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(outline->width, 4);

    struct Step {
        bool active, enabled, drawn;
    };
    // The steps act on one object in turn. The last repeats the second, to show that drawing comes
    // back after both flags were off.
    const Step steps[] = {{true, false, false}, {true, true, true}, {false, true, false}, {false, false, false},
                          {true, true, true}};
    for (const Step& s : steps) {
        cop->SetActive(s.active);
        outline->SetEnabled(s.enabled);
        EXPECT_EQ(outline->IsDrawn(), s.drawn) << s.active << s.enabled;
    }
}

}  // namespace
}  // namespace mw
