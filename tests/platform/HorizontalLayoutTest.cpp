/*
 * Checks that one engine step places the active children of a HorizontalLayoutGroup in a row by
 * sibling order and gives them the cell size.
 */
#include <gtest/gtest.h>

#include "platform/canvas/HorizontalLayoutGroup.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Engine.h"

namespace mw {
namespace {

TEST(HorizontalLayoutTest, ActiveChildrenLineUpInSiblingOrder) {
    Engine engine;
    GameObject* row = engine.scene().CreateObject("Row");
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->cellSize = {100, 100};
    layout->spacing = 10;
    layout->padding = 5;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(engine.scene().CreateObject("C" + std::to_string(i), row)->AddComponent<RectTransform>());
    cells[1]->gameObject().SetActive(false);
    cells[2]->gameObject().SetAsFirstSibling();
    // With C1 hidden and C2 moved to the front, C2 starts at the padding, 5, and C0 follows at 5 +
    // 100 + 10 = 115.
    engine.Step();
    EXPECT_FLOAT_EQ(cells[2]->anchoredPosition.x, 5);    // first by sibling order
    EXPECT_FLOAT_EQ(cells[0]->anchoredPosition.x, 115);  // the hidden cell takes no room
    EXPECT_EQ(cells[0]->sizeDelta, (Vec2{100, 100}));
}

}  // namespace
}  // namespace mw
