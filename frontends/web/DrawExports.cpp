// What the page's painter reads beside the draw list's numbers to repaint
// only what changed (frontends/web/DrawEncoder.h describes the table).
#include <cstdint>

#include "frontends/web/DrawEncoder.h"

#define MW_EXPORT(name) extern "C" __attribute__((export_name(#name)))

using mw::web::DrawEncoder;

// The items' table: start, hash, and the hash without the matrix, for each item.
MW_EXPORT(mw_draw_items) const uint32_t* mw_draw_items() {
    const DrawEncoder* e = DrawEncoder::Last();
    return e ? e->items().data() : nullptr;
}

MW_EXPORT(mw_draw_item_count) int32_t mw_draw_item_count() {
    const DrawEncoder* e = DrawEncoder::Last();
    return e ? static_cast<int32_t>(e->items().size() / 3) : 0;
}

// The whole frame's hash: equal to the last painted frame's, nothing to repaint.
MW_EXPORT(mw_draw_hash) uint32_t mw_draw_hash() {
    const DrawEncoder* e = DrawEncoder::Last();
    return e ? e->hash() : 0;
}
