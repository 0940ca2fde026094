#pragma once
// One kind of drop target of a dragged item: the tag its collider carries
// (the main character's is "MC").
#include <string>

#include "platform/engine/Fields.h"

namespace mw {

struct DraggableInteraction {
    static constexpr const char* kTypeName = "DraggableInteraction";
    std::string collisionTag;
    static void Describe(FieldBuilder<DraggableInteraction, DraggableInteraction>& t) {
        t.Field("collisionTag", &DraggableInteraction::collisionTag);
    }
};

}  // namespace mw
