/*
 * Builds small draw lists by hand, has the painter draw them into memory surfaces, and compares
 * single pixels with colours worked out from the list. The fixture owns one list and one set of
 * options: the add helpers append to the list's last layer, and the render helper turns the whole
 * list into a surface at a chosen scale. Positions in the list have y running up while image rows
 * run down, so on the 100 high screen a point at height 25 is looked up around row 75. The font
 * failures are tested without the fixture.
 */
#include <gtest/gtest.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontends/desktop/Painter.h"
#include "frontends/desktop/Snapshot.h"
#include "platform/log/Log.h"

namespace mw::desktop {
namespace {

constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1};

SDL_Color At(SDL_Surface* s, int x, int y) {
    // The pitch is in bytes and may include padding, so it is divided by 4 to step in whole
    // pixels. This holds for 32-bit surfaces only.
    Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

::testing::AssertionResult Near(SDL_Color got, Color want, int tolerance = 3) {
    // Compares red, green and blue in 0..255 steps and leaves alpha out, so a test of transparency
    // has to look at the blended colour.
    SDL_Color w = ToSdl(want);
    if (std::abs(got.r - w.r) <= tolerance && std::abs(got.g - w.g) <= tolerance && std::abs(got.b - w.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                         << ") want (" << int(w.r) << ", " << int(w.g) << ", " << int(w.b) << ")";
}

// Pixels that are not the background: their bounding box, in image rows (y down).
SDL_Rect Ink(SDL_Surface* s, int x0 = 0, int x1 = -1) {
    if (x1 < 0) x1 = s->w;
    // The box starts inside out, so the first ink pixel sets all four sides, and hx stays at -1
    // when there is none.
    int lx = s->w, ly = s->h, hx = -1, hy = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Near(At(s, x, y), kBackground, 8)) {
                lx = std::min(lx, x), ly = std::min(ly, y), hx = std::max(hx, x), hy = std::max(hy, y);
            }
    // Both ends are inclusive, hence the + 1: ink in columns 10 to 12 is 3 wide.
    return hx < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{lx, ly, hx - lx + 1, hy - ly + 1};
}

class PainterTest : public ::testing::Test {
protected:
    DrawList list;
    PainterOptions options;

    void SetUp() override {
        list.screenWidth = 200;
        list.screenHeight = 100;
        list.clearColor = kBackground;
        // The add helpers write to layers.back(), which needs a layer to be there.
        list.layers.emplace_back();
        options.contentDir = dir.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Finish with the returned reference before adding another item, because growing the container
    // may move the items it holds.
    DrawItem& Add(DrawKind kind, Vec2 centre, Vec2 size, Color color) {
        DrawItem& it = list.layers.back().items.emplace_back();
        it.kind = kind;
        it.transform = Affine2::Translate(centre);
        it.size = size;
        it.color = color;
        return it;
    }
    // The item keeps a pointer to the sprite, so the sprite must outlive every render of the list.
    DrawItem& AddSprite(const Sprite& sprite, Affine2 transform, Color color = Color::White()) {
        DrawItem& it = Add(DrawKind::Sprite, {}, sprite.size, color);
        it.sprite = &sprite;
        it.transform = transform;
        return it;
    }
    DrawItem& AddText(const std::string& text, Vec2 centre, Vec2 box, TextAlignment alignment) {
        DrawItem& it = Add(DrawKind::Text, centre, box, Color::Black());
        it.text = text;
        // Counted in bytes, not characters; the full size shows the whole text.
        it.visibleBytes = text.size();
        it.fontSize = 20;
        it.alignment = alignment;
        it.wordWrap = true;
        return it;
    }
    Surface Render(float scale = 1) {
        auto s = RenderDrawList(list, scale, options);
        // A failure is recorded here but does not stop the test. The caller gets an empty surface
        // and has to assert on it before reading pixels.
        EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error().ToString());
        return s.ok() ? std::move(*s) : Surface();
    }

    // The process id and test name keep tests running side by side out of each other's directory.
    // Nothing is created here, and removing a directory that does not exist is no error.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("mw-painter-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(PainterTest, DrawsRectsInListOrderWithYUpAndAlpha) {
    Add(DrawKind::Rect, {50, 25}, {100, 50}, {1, 0, 0, 1});        // bottom-left quarter of the screen
    // Covers x 80..120 and rows 30..70, so its lower left quarter lies over the red and the rest
    // over the background.
    Add(DrawKind::Rect, {100, 50}, {40, 40}, {0, 0, 1, 0.5f});     // half see-through, over it and the background
    Surface s = Render(1);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->w, 200);
    ASSERT_EQ(s->h, 100);
    EXPECT_TRUE(Near(At(s.get(), 10, 90), {1, 0, 0, 1}));  // image rows run down
    EXPECT_TRUE(Near(At(s.get(), 10, 10), kBackground));
    EXPECT_TRUE(Near(At(s.get(), 90, 60), {0.5f, 0, 0.5f, 1}));
    // Half the background plus half of pure blue: 0.1 and 0.2 halve to 0.05 and 0.1, and 0.3
    // becomes 0.15 + 0.5 = 0.65.
    EXPECT_TRUE(Near(At(s.get(), 110, 40), {0.05f, 0.1f, 0.65f, 1}));
    // Pixel-aligned edges stay sharp.
    EXPECT_TRUE(Near(At(s.get(), 0, 50), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(s.get(), 99, 99), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(s.get(), 100, 99), kBackground));
    EXPECT_TRUE(Near(At(s.get(), 0, 49), kBackground));

    Surface half = Render(0.5f);  // a smaller target scales every position
    ASSERT_TRUE(half);
    EXPECT_EQ(half->w, 100);
    // The same spot as (90, 60) at full scale.
    EXPECT_TRUE(Near(At(half.get(), 45, 30), {0.5f, 0, 0.5f, 1}));
    EXPECT_TRUE(Near(At(half.get(), 5, 5), kBackground));
}

TEST_F(PainterTest, FillsAndOutlinesEveryShapeKind) {
    Sprite shapes;
    shapes.size = {2, 1};
    Shape ell;  // a concave L: its notch stays empty
    ell.kind = ShapeKind::Polygon;
    ell.center = {-0.5f, 0};
    // Points are relative to the shape's own centre, so the upright arm spans x -0.9..-0.7 in the
    // sprite and lands on 170..190 once mirrored.
    ell.points = {{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, -0.2f}, {-0.2f, -0.2f}, {-0.2f, 0.4f}, {-0.4f, 0.4f}};
    ell.fill = {0, 1, 0, 1};
    Shape ring;
    ring.kind = ShapeKind::Circle;
    ring.center = {0.5f, 0};
    ring.radius = 0.4f;
    ring.fill = {1, 1, 0, 1};
    ring.outline = {0, 0, 0, 1};
    ring.outlineWidth = 0.1f;
    shapes.shapes = {ell, ring};
    // 100 pixels a unit; mirrored in x: the L points the other way.
    AddSprite(shapes, Affine2::Translate({100, 50}) * Affine2::Scale({-100, 100}));
    Surface s = Render();
    ASSERT_TRUE(s);
    // The L sits on the right now (x 110..190), the circle on the left (centre 50, 50).
    EXPECT_TRUE(Near(At(s.get(), 185, 50), {0, 1, 0, 1}));   // upright arm
    EXPECT_TRUE(Near(At(s.get(), 150, 85), {0, 1, 0, 1}));   // foot (image rows run down)
    EXPECT_TRUE(Near(At(s.get(), 150, 40), kBackground));    // the notch
    EXPECT_TRUE(Near(At(s.get(), 50, 50), {1, 1, 0, 1}));
    // The sample lies on the rim, 40 pixels from the centre, where edge smoothing can mix colours,
    // so the tolerance is wide.
    EXPECT_TRUE(Near(At(s.get(), 50, 10), {0, 0, 0, 1}, 40));  // on the outline
    // Inside the circle's bounding square but about 49 pixels from its centre, beyond both the
    // radius of 40 and the outline.
    EXPECT_TRUE(Near(At(s.get(), 15, 15), kBackground));     // outside the round

    // Rounded corners, rotation and a greyscale material.
    Sprite card;
    card.size = {1, 1};
    Shape rr;
    rr.kind = ShapeKind::RoundedRect;
    rr.size = {0.8f, 0.8f};
    rr.radius = 0.3f;
    rr.fill = {1, 0, 0, 1};
    Shape bar;
    bar.kind = ShapeKind::Rect;
    // Longer than the card's size of 1, which shows that a sprite's size does not clip its shapes.
    // Turned by 90 degrees it is 10 pixels wide and 140 tall.
    bar.size = {1.4f, 0.1f};
    bar.rotation = 90;
    bar.fill = {0, 0, 1, 1};
    card.shapes = {rr, bar};
    list.layers.back().items.clear();
    DrawItem& grey = AddSprite(card, Affine2::Translate({50, 50}) * Affine2::Scale({100, 100}));
    // Only the first card gets the material; the second, drawn after it, must still come out red.
    grey.shader = "greyscale";
    grey.materialFloats.Set("_Greyscale", 1);
    AddSprite(card, Affine2::Translate({150, 50}) * Affine2::Scale({100, 100}));
    s = Render();
    ASSERT_TRUE(s);
    // Pure red turns into its luminance weight, 0.299, in all three channels.
    EXPECT_TRUE(Near(At(s.get(), 30, 50), {0.299f, 0.299f, 0.299f, 1}));
    EXPECT_TRUE(Near(At(s.get(), 130, 50), {1, 0, 0, 1}));
    // The corner's arc is centred on (140, 40) with a radius of 30, and this pixel is about 38
    // away.
    EXPECT_TRUE(Near(At(s.get(), 113, 13), kBackground));  // the rounded-off corner
    EXPECT_TRUE(Near(At(s.get(), 150, 5), {0, 0, 1, 1}));   // the bar stands upright, past the card
    EXPECT_TRUE(Near(At(s.get(), 115, 50), {1, 0, 0, 1}));  // and is thin
}

TEST_F(PainterTest, ImagesAreStretchedOverTheBoxAndAMissingOneIsWarnedAboutOnce) {
    std::filesystem::create_directories(dir / "art");
    Surface two(SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    static_cast<Uint32*>(two->pixels)[0] = 0xFFFF0000;  // red, then green
    static_cast<Uint32*>(two->pixels)[1] = 0xFF00FF00;
    ASSERT_EQ(IMG_SavePNG(two.get(), (dir / "art/two.png").c_str()), 0);

    Sprite picture, missing;
    picture.image.path = "art/two.png";
    picture.size = {2, 1};
    missing.image.path = "art/gone.png";
    missing.size = {1, 1};
    AddSprite(missing, Affine2::Translate({100, 50}) * Affine2::Scale({50, 50}));
    // 2 x 1 units at scale 80 cover x 20..180. The samples at 30 and 170 stay near the ends, away
    // from the middle where the two colours may blend and where the missing image belongs.
    AddSprite(picture, Affine2::Translate({100, 50}) * Affine2::Scale({80, 80}), {1, 1, 1, 0.5f});
    LogCapture log;
    // Two painters draw twice each. The second draw must start from the clear colour again, or the
    // half see-through picture would build up to 0.75 instead of 0.5.
    for (int i = 0; i < 2; ++i) {
        auto painter = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(painter);
        auto p = Painter::Create(r, options);
        ASSERT_TRUE(p.ok());
        (*p)->Draw(list, {0, 0, 200, 100});
        (*p)->Draw(list, {0, 0, 200, 100});
        // SDL may hold draw commands back in a batch, so they are flushed before the pixels are
        // read.
        SDL_RenderFlush(r);
        Surface s(painter);
        EXPECT_TRUE(Near(At(s.get(), 30, 50), Lerp(kBackground, {1, 0, 0, 1}, 0.5f), 4));
        EXPECT_TRUE(Near(At(s.get(), 170, 50), Lerp(kBackground, {0, 1, 0, 1}, 0.5f), 4));
        EXPECT_TRUE(Near(At(s.get(), 10, 50), kBackground));
        // The painter goes before the renderer it draws with, and the surface is freed last, at
        // the end of the iteration.
        p->reset();
        SDL_DestroyRenderer(r);
    }
    // Once a painter: every window or snapshot says it, none says it every frame.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].text.rfind((dir / "art/gone.png").string() + ": cannot load the image", 0), 0u)
        << log.lines()[0].text;
}

TEST_F(PainterTest, TextTypesOutWhereTheWholeTextWillStandInItsAlignment) {
    DrawItem& typing = AddText("One two three four five", {100, 50}, {120, 80}, TextAlignment::Center);
    typing.visibleBytes = 5;  // "One t"
    Surface part = Render();
    typing.visibleBytes = typing.text.size();
    Surface whole = Render();
    ASSERT_TRUE(part && whole);
    SDL_Rect all = Ink(whole.get()), shown = Ink(part.get());
    EXPECT_GT(all.h, 40) << "more than one line in a 120 wide box";
    EXPECT_EQ(shown.y, all.y);
    // The first five bytes fit on one line, so their ink is less than half as high as the wrapped
    // text.
    EXPECT_LT(shown.h, all.h / 2);
    // The shown part is drawn exactly where it stands in the whole text (the
    // last columns may catch the edge of the next letter).
    for (int y = shown.y; y < shown.y + shown.h; ++y)
        for (int x = shown.x; x < shown.x + shown.w - 2; ++x) {
            SDL_Color a = At(part.get(), x, y), b = At(whole.get(), x, y);
            ASSERT_EQ(a.r, b.r) << x << "," << y;
        }
    // Darkest ink is the text's colour.
    int darkest = 255;
    for (int y = all.y; y < all.y + all.h; ++y)
        for (int x = all.x; x < all.x + all.w; ++x) darkest = std::min<int>(darkest, At(whole.get(), x, y).g);
    // The background's green is about 51, so a value under 30 can only come from the text.
    EXPECT_LT(darkest, 30);

    // Left and right alignment put the ink against the box's sides; top and
    // bottom against its top and bottom.
    list.layers.back().items.clear();
    // This box spans x 10..110 and rows 10..90, the next one x 110..170 and the same rows.
    // Splitting the ink search at column 100 keeps the two texts apart.
    AddText("Hi", {60, 50}, {100, 80}, TextAlignment::TopLeft);
    AddText("Hi", {140, 50}, {60, 80}, TextAlignment::BottomRight);
    Surface sides = Render();
    ASSERT_TRUE(sides);
    SDL_Rect left = Ink(sides.get(), 0, 100), right = Ink(sides.get(), 100, 200);
    EXPECT_NEAR(left.x, 10, 3);
    EXPECT_NEAR(left.y, 10, 6);
    EXPECT_NEAR(right.x + right.w, 170, 3);
    EXPECT_NEAR(right.y + right.h, 90, 8);
}

TEST(PainterFontTest, AFontThatCannotBeOpenedIsAnErrorNamingTheFile) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s.get());
    PainterOptions options;
    options.fontPath = "/nonexistent/Font.ttf";
    auto p = Painter::Create(r, options);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error().file, "/nonexistent/Font.ttf");
    EXPECT_NE(p.error().message.find("MEANWHILE_FONT"), std::string::npos);

    ::setenv("MEANWHILE_FONT", "/nonexistent/Other.ttf", 1);
    // With no path in the options the font comes from the environment variable, and the error must
    // then name that file.
    options.fontPath.clear();
    auto q = Painter::Create(r, options);
    ::unsetenv("MEANWHILE_FONT");
    ASSERT_FALSE(q.ok());
    EXPECT_EQ(q.error().file, "/nonexistent/Other.ttf");
    SDL_DestroyRenderer(r);
}

}  // namespace
}  // namespace mw::desktop
