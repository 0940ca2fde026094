#include "platform/render/SpriteBatch.h"

namespace mw {

namespace {
void Describe(TypeBuilder<SpriteBatch>&) {}
}  // namespace

// Made by code, never written in content: left out of the registry of types.
const ComponentType& SpriteBatch::StaticType() {
    static const ComponentType type = MakeComponentType<SpriteBatch>("SpriteBatch", &Describe);
    return type;
}

}  // namespace mw
