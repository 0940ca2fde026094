// The window's software renderer repaints only what changed since the frame
// before: the picture must be the one a whole repaint of the same list gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontends/desktop/Painter.h"
#include "frontends/desktop/Snapshot.h"
#include "frontends/host/GameHost.h"
#include "platform/input/InputQueue.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/MemoryEventLog.h"
#include "ui/DialogueBoxUI.h"

namespace mw::desktop {
namespace {

constexpr int kWidth = 300, kHeight = 480;
// 15 + 270 + 15 makes up the full width of 300.
const SDL_Rect kViewport{15, 0, 270, 480};  // bars either side, as a wide window has

// A painter on a software renderer over a surface of its own.
struct Target {
    // Members are built in the order they are declared, and the renderer needs the surface to
    // exist.
    Surface surface{SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
    std::unique_ptr<Painter> painter;

    Target() {
        PainterOptions options;
        options.contentDir = std::string(MW_SOURCE_DIR) + "/content";
        auto p = Painter::Create(renderer, options);
        EXPECT_TRUE(p.ok()) << (p.ok() ? "" : p.error().ToString());
        if (p.ok()) painter = std::move(*p);
    }
    ~Target() {
        // The painter is released before its renderer. The surface is a member, so it is freed
        // only after this body has run.
        painter.reset();
        SDL_DestroyRenderer(renderer);
    }
};

// Pixels that differ between the two pictures (0: the same).
long Differing(SDL_Surface* a, SDL_Surface* b) {
    // Counts rows holding at least one differing byte, so callers compare the result with zero.
    // Only the visible width is compared, as padding at a row's end may hold anything.
    long n = 0;
    for (int y = 0; y < a->h; ++y)
        n += std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                         static_cast<size_t>(a->w) * 4) != 0;
    return n;
}

// What a whole repaint of `list` gives on a fresh painter.
Surface Whole(const DrawList& list) {
    // A new painter has no earlier frame to build on, so nothing can be carried over into the
    // reference picture.
    Target fresh;
    fresh.painter->Draw(list, kViewport);
    SDL_RenderFlush(fresh.renderer);
    // The surface is moved into the result before the target is destroyed, so it outlives the
    // renderer that drew on it.
    return std::move(fresh.surface);
}

TEST(RepaintTest, TheFirstLevelRepaintedByItsChangesLooksAsRepaintedWhole) {
    DialogueBoxUI::isTyping = false;
    MemoryEventLog events;  // nothing reaches the player's events file (the host unsets it)
    // The log is set by address, so it is declared before the host and outlives it.
    EventLog::Set(&events);
    GameOptions game;
    game.contentDir = std::string(MW_SOURCE_DIR) + "/content";
    game.memoryStore = true;
    auto host = GameHost::Start(game);
    ASSERT_TRUE(host.ok()) << host.error().ToString();
    Target kept;
    ASSERT_TRUE(kept.painter);
    const RenderSystem* render = (*host)->engine().Get<RenderSystem>();
    // Lines typing out, taps moving the story on, the scene's own animation.
    for (int frame = 1; frame <= 600; ++frame) {
        // A tap every 90 frames, held for two frames before it is let go.
        if (frame % 90 == 0) (*host)->input().TouchDown(0, {100, 1220});
        if (frame % 90 == 2) (*host)->input().TouchUp(0, {100, 1220});
        (*host)->Step();
        kept.painter->DrawChanges(render->drawList(), kViewport);
        SDL_RenderFlush(kept.renderer);
        // A whole repaint needs a fresh painter and is slow, so it is compared on every 15th frame
        // and on those just around a tap. Changes are still drawn on every frame, so anything left
        // behind builds up in the kept picture.
        if (frame % 15 != 0 && frame % 90 > 3) continue;
        Surface whole = Whole(render->drawList());
        ASSERT_EQ(Differing(kept.surface.get(), whole.get()), 0) << "frame " << frame;
    }
}

TEST(RepaintTest, AMovedRemovedOrRetextedItemLeavesNothingBehind) {
    Sprite ball;
    ball.size = {1, 1};
    Shape round;
    round.kind = ShapeKind::Circle;
    round.radius = 0.5f;
    round.fill = {1, 0.5f, 0, 1};
    // A see-through outline shows up any area painted twice without being cleared, because it
    // would come out darker.
    round.outline = {0, 0, 0, 0.5f};
    round.outlineWidth = 0.1f;
    ball.shapes = {round};
    DrawList list;
    // Twice the viewport in both directions, so a ball 120 units across is 60 pixels wide.
    list.screenWidth = 540;
    list.screenHeight = 960;
    list.clearColor = {0.1f, 0.2f, 0.3f, 1};
    list.layers.emplace_back();
    auto add = [&](Vec2 at, Color tint) -> DrawItem& {
        DrawItem& it = list.layers.back().items.emplace_back();
        it.kind = DrawKind::Sprite;
        it.sprite = &ball;
        it.size = ball.size;
        it.transform = Affine2::Translate(at) * Affine2::Scale({120, 120});
        it.color = tint;
        return it;
    };
    add({150, 300}, Color::White());
    // The centres are about 58 units apart and the radius is 60, so the two overlap and their
    // order shows.
    add({200, 330}, {1, 1, 1, 0.5f});  // half see-through, over the first
    DrawItem& text = list.layers.back().items.emplace_back();
    text.kind = DrawKind::Text;
    text.transform = Affine2::Translate({270, 700});
    text.size = {400, 200};
    text.text = "Day three without pizza.";
    text.visibleBytes = 8;
    text.fontSize = 40;
    text.alignment = TextAlignment::Center;
    text.wordWrap = true;
    text.color = Color::Black();

    Target kept;
    ASSERT_TRUE(kept.painter);
    // The result tells whether anything was drawn.
    EXPECT_TRUE(kept.painter->DrawChanges(list, kViewport)) << "the first is drawn whole";
    EXPECT_FALSE(kept.painter->DrawChanges(list, kViewport)) << "nothing changed";

    // The changes build on one another in this order. Items 0 and 1 are the balls and 2 is the
    // text until the upper ball is erased, so later entries may not rely on the old indices.
    const struct {
        const char* change;
        void (*apply)(DrawList&);
    } changes[] = {
        {"the lower ball moves under the upper",
         [](DrawList& l) { l.layers[0].items[0].transform = Affine2::Translate({230, 360}) * Affine2::Scale({120, 120}); }},
        {"the text types on", [](DrawList& l) { l.layers[0].items[2].visibleBytes = 20; }},
        {"the text changes", [](DrawList& l) { l.layers[0].items[2].text = "Another line, a longer one, on two lines."; }},
        {"the upper ball fades", [](DrawList& l) { l.layers[0].items[1].color.a = 0.2f; }},
        {"the upper ball goes", [](DrawList& l) { l.layers[0].items.erase(l.layers[0].items.begin() + 1); }},
        {"the background changes", [](DrawList& l) { l.clearColor = {0.9f, 0.9f, 0.8f, 1}; }},
        {"a ball comes", [](DrawList& l) {
             // The new ball covers part of the text and reaches past the screen: 400 + 150 is over
             // 540 and 850 + 150 is over 960. The comparison includes the side bars, so paint
             // spilling into them would show.
             l.layers[0].items.push_back(l.layers[0].items[0]);
             l.layers[0].items.back().transform = Affine2::Translate({400, 850}) * Affine2::Scale({300, 300});
         }},
    };
    for (const auto& c : changes) {
        c.apply(list);
        EXPECT_TRUE(kept.painter->DrawChanges(list, kViewport)) << c.change;
        SDL_RenderFlush(kept.renderer);
        Surface whole = Whole(list);
        EXPECT_EQ(Differing(kept.surface.get(), whole.get()), 0) << c.change;
    }
    // Forgotten (the window was exposed or resized): drawn whole again.
    kept.painter->Forget();
    // The list is the same as in the last draw, which would give false had the painter not
    // forgotten it.
    EXPECT_TRUE(kept.painter->DrawChanges(list, kViewport));
}

}  // namespace
}  // namespace mw::desktop
