#pragma once
// What a player sees in one frame, sorted by what it is to the check of
// what is seen: balloons and their texts, name tags and tails, hints, the
// HUD, faces, modal layers (the keypad, a minigame's dimming). Each part is
// the screen rectangle of the draw items of its objects (pixels, y up) and
// the draw items themselves, read from the scene's components and the
// frame's draw list.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace mw::look {

// Written: any text of the scene, with the box it is written on.
enum class PartKind { Balloon, BalloonText, NameTag, Tail, Hint, Hud, Face, Modal, Written };
const char* PartKindName(PartKind k);

// A draw item by its place in the list.
struct ItemRef {
    size_t layer = 0, item = 0;
    bool operator==(const ItemRef&) const = default;
};

struct Part {
    PartKind kind = PartKind::Hud;
    std::string name;       // for messages: "Vinnie's balloon", "the level badge"
    std::string path;       // the object's path in the scene
    Ref<GameObject> object;
    Rect rect;              // union of its items' boxes on the screen (a hint: its words)
    Rect reach;             // a hint: its words and its hand, what it points at
    std::vector<ItemRef> items;
    std::string text;       // texts: what it says; hints: their label
    Ref<GameObject> owner;  // balloons, tags, tails, faces: the character
    // Written: the box the text must keep inside (its rectangle on a canvas;
    // in the world, the shape it is written on) and what that box is.
    Rect box;
    std::string boxName;
};

struct SceneParts {
    std::vector<Part> parts;
    // Text items with something shown, in drawing order.
    std::vector<ItemRef> texts;
    // The inventory's dragged copies: they follow the player's finger over anything.
    std::vector<std::string> carried;
    const Part* Find(PartKind kind, const GameObject* owner) const;
};

// The path the draw list gives the object's items.
std::string PathOf(const GameObject& o);
// The box of one item on the screen.
Rect ItemRect(const DrawItem& item);
bool Overlap(const Rect& a, const Rect& b, float margin = 0);
Rect Union(const Rect& a, const Rect& b);
Rect Shrink(const Rect& r, float fraction);

SceneParts ReadParts(const Scene& scene, const DrawList& list);

}  // namespace mw::look
