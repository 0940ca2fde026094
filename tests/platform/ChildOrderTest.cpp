// The order of an object's children after removals, moves and destruction:
// content and layout rely on it, and removal leaves holes that close up
// later, so each case reads the order back through every way of asking.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace mw::test {
namespace {

// Two parents, A with the children a to h and B with none. A case gets a new one, so holes left by
// one case can't reach the next.
struct Family {
    Engine engine;
    Scene& scene = engine.scene();
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B");

    Family() {
        for (char c = 'a'; c <= 'h'; ++c) scene.CreateObject(std::string(1, c), a);
    }
    // Looks under A, then under B. An object marked for destruction is still found until the frame
    // ends. Move calls through the result unchecked, so a case may name only letters that one of
    // the two still holds.
    GameObject* Kid(char c) const {
        const std::string name(1, c);
        GameObject* o = a->Find(name);
        return o ? o : b->Find(name);
    }
    // Moves one letter at a time, so the order of the letters becomes the order under the new
    // parent: "caf" arrives as c, a, f.
    void Move(const char* names, GameObject* to) const {
        for (const char* c = names; *c; ++c) Kid(*c)->SetParent(to);
    }
    void Destroy(const char* names) {
        for (const char* c = names; *c; ++c) scene.Destroy(Kid(*c));
    }
};

// The children's names in order; each child must know its own place and parent.
std::string Names(const GameObject* parent) {
    // The checks below are EXPECT, since gtest's ASSERT can't be used in a function that returns a
    // value.
    std::string out;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        const GameObject* c = parent->child(i);
        EXPECT_EQ(c->GetSiblingIndex(), static_cast<int>(i)) << c->name;
        EXPECT_EQ(c->parent(), parent) << c->name;
        EXPECT_EQ(parent->Find(c->name), c) << c->name;
        out += c->name;
    }
    return out;
}

TEST(ChildOrderTest, OrderAfterRemovalsMovesAndDestruction) {
    struct Case {
        const char* what;
        std::function<void(Family&)> act;
        // Both orders are read after the step that follows act, when destruction has taken effect.
        const char* wantA;
        const char* wantB;
    };
    const Case cases[] = {
        {"destroy every other", [](Family& f) { f.Destroy("bdfh"); }, "aceg", ""},
        {"destroy the first half in order", [](Family& f) { f.Destroy("abcd"); }, "efgh", ""},
        {"destroy from the back", [](Family& f) { f.Destroy("hgf"); }, "abcde", ""},
        {"destroy all, then add one",
         [](Family& f) {
             f.Destroy("abcdefgh");
             // Finishes the destruction first, so that x joins a list that has really been
             // emptied.
             f.engine.Step();
             f.scene.CreateObject("x", f.a);
         },
         "x", ""},
        {"destroyed ones stay until the frame ends",
         [](Family& f) {
             f.Destroy("bc");
             EXPECT_EQ(Names(f.a), "abcdefgh");
         },
         "adefgh", ""},
        {"move some out of order", [](Family& f) { f.Move("caf", f.b); }, "bdegh", "caf"},
        {"move all, always the first",
         [](Family& f) {
             while (f.a->childCount() > 0) f.a->child(0)->SetParent(f.b);
         },
         "", "abcdefgh"},
        {"move all, always the last",
         [](Family& f) {
             while (f.a->childCount() > 0) f.a->child(f.a->childCount() - 1)->SetParent(f.b);
         },
         "", "hgfedcba"},
        {"out and back goes last", [](Family& f) {
             // Coming back appends; the old place between c and e isn't kept.
             f.Move("d", f.b);
             f.Move("d", f.a);
         }, "abcefghd", ""},
        {"a sibling index among holes",
         [](Family& f) {
             // Leaves acdfgh. Moving g to index 0 gives gacdfh, and c to the end gives gadfhc, so
             // the index counts the remaining children and not the holes.
             f.Move("be", f.b);
             f.Kid('g')->SetSiblingIndex(0);
             f.Kid('c')->SetAsLastSibling();
         },
         "gadfhc", "be"},
        {"added after holes", [](Family& f) {
             f.Move("ac", f.b);
             f.scene.CreateObject("x", f.a);
         }, "bdefghx", "ac"},
        {"the first to the end, again and again",
         [](Family& f) {
             // B is empty at the start of a round, so its child 0 is the one just moved. 19 rounds
             // over 8 children is two full turns and 3 more: a, b and c end up last.
             for (int i = 0; i < 19; ++i) {
                 f.a->child(0)->SetParent(f.b);
                 f.b->child(0)->SetParent(f.a);
             }
         },
         "defghabc", ""},
        {"destroy and move in one frame",
         [](Family& f) {
             f.Destroy("a");
             f.Move("hb", f.b);
             f.Destroy("e");
         },
         "cdfg", "hb"},
        {"a destroyed child moved first", [](Family& f) {
             // Destruction follows the object and not its place: c is gone from B as well.
             f.Destroy("c");
             f.Move("c", f.b);
         }, "abdefgh", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Family f;
        c.act(f);
        // Destroyed objects leave their parent only when the frame ends.
        f.engine.Step();
        EXPECT_EQ(Names(f.a), c.wantA);
        EXPECT_EQ(Names(f.b), c.wantB);
    }
}

TEST(ChildOrderTest, TopLevelObjectsKeepTheirOrderToo) {
    Engine engine;
    Scene& scene = engine.scene();
    GameObject* holder = scene.CreateObject("holder");
    std::vector<GameObject*> made;
    for (int i = 0; i < 6; ++i) made.push_back(scene.CreateObject(std::to_string(i)));
    // Leaves the top level by moving, as 4 does, while 2 leaves by destruction; both kinds of
    // removal must close up without disturbing holder, 1, 3 and 5.
    made[0]->SetParent(holder);
    scene.Destroy(made[2]);
    made[4]->SetParent(holder);
    engine.Step();
    std::string roots;
    for (size_t i = 0; i < scene.rootCount(); ++i) roots += scene.root(i)->name + " ";
    EXPECT_EQ(roots, "holder 1 3 5 ");
    // In the order they were moved in.
    EXPECT_EQ(Names(holder), "04");
    EXPECT_EQ(scene.Find("3"), made[3]);
}

}  // namespace
}  // namespace mw::test
