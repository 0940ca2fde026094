/*
 * Gives each object an id on construction and takes it back on destruction. Freed slots are reused
 * before the table grows, and the raw pointer that Find reads is published again after each
 * growth, since the vector may have moved.
 */
#include "platform/engine/Object.h"

#include <vector>

namespace mw {
namespace {

using Slot = detail::ObjectSlot;

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero id is "none"
    std::vector<uint32_t> free;
    uint32_t live = 0;

    void Publish() {
        detail::objectSlots = slots.data();
        detail::objectSlotCount = static_cast<uint32_t>(slots.size());
    }
    // Find sees a count of 0 after this and returns nullptr.
    ~Table() {
        detail::objectSlots = nullptr;
        detail::objectSlotCount = 0;
    }
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() {
    Table& t = TheTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        t.Publish();
    }
    Slot& s = t.slots[index];
    // With slot 5 reused, an old id {5, 1} fails against generation 2.
    s.generation += 1;
    s.object = this;
    id_ = {index, s.generation};
    ++t.live;
}

Object::~Object() {
    Table& t = TheTable();
    t.slots[id_.index].object = nullptr;
    t.free.push_back(id_.index);
    --t.live;
}

uint32_t Object::LiveCount() { return TheTable().live; }

}  // namespace mw
