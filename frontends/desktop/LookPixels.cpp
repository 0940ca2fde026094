/*
 * Measures how texts really come out by drawing the frame up to each text twice, without and with
 * it, on two software surfaces and comparing the pixels. MeasureTexts drives this: Layout gives
 * the line metrics, Split builds the two draw lists, and the pixels that differ give the ink box
 * and the contrast. Surfaces, renderers and painters are kept between calls and remade when the
 * scaled screen size changes. Create only proves that a renderer and the font can be opened, and
 * Save renders a whole frame apart from the kept surfaces.
 */
#include "frontends/desktop/LookPixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontends/desktop/Snapshot.h"
#include "frontends/desktop/TextLayout.h"

namespace mw::desktop {
namespace {

constexpr int kMaxFontPixels = 512;  // as the painter's

// Undoes the sRGB curve, because the luminance weights below hold for linear light. A channel of
// 0.5 becomes about 0.214.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// The weights add up to 1, so white gives 1 and black 0.
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

// `pitch` is the row length in bytes and may exceed the width times 4, so rows are stepped by
// pitch / 4. This works only for 32-bit formats, such as the ARGB8888 both surfaces are made with.
Color PixelAt(const SDL_Surface* s, int x, int y) {
    const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Everything drawn before the item, and the item on top of it.
void Split(const DrawList& list, look::ItemRef ref, DrawList& under, DrawList& with) {
    under.screenWidth = with.screenWidth = list.screenWidth;
    under.screenHeight = with.screenHeight = list.screenHeight;
    under.clearColor = with.clearColor = list.clearColor;
    // MeasureTexts reuses the same two lists for all its texts, so the layers of the text before
    // must go first.
    under.layers.clear();
    with.layers.clear();
    for (size_t l = 0; l <= ref.layer && l < list.layers.size(); ++l) {
        DrawLayer layer;
        layer.world = list.layers[l].world;
        layer.name = list.layers[l].name;
        const auto& items = list.layers[l].items;
        // Earlier layers are copied whole, the text's own layer only up to the text. For layer 2,
        // item 5, that is layers 0 and 1 and items 0 to 4 of layer 2. What is drawn later is left
        // out, so it cannot cover the glyphs being measured.
        const size_t n = l == ref.layer ? ref.item : items.size();
        layer.items.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(n));
        // `under` takes its copy before the text is added; after that the layer can be moved into
        // `with`.
        under.layers.push_back(layer);
        if (l == ref.layer) layer.items.push_back(items[ref.item]);
        with.layers.push_back(std::move(layer));
    }
}

}  // namespace

// Black on white gives 1.05 / 0.05 = 21 and equal colours give 1, whichever comes first. The added
// 0.05 also keeps the divisor above zero.
float ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Result<std::unique_ptr<LookPixels>> LookPixels::Create(float scale, PainterOptions options) {
    // The font must open now, not at the first text.
    Surface probe(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* r = probe ? SDL_CreateSoftwareRenderer(probe.get()) : nullptr;
    if (!r) return Fail(std::string("cannot start the software renderer: ") + SDL_GetError());
    {
        // The block ends the painter's life before its renderer is destroyed, since its textures
        // belong to that renderer. `options` is copied here because it is moved into the object
        // further down.
        auto painter = Painter::Create(r, options);
        if (!painter) {
            SDL_DestroyRenderer(r);
            return painter.error();
        }
    }
    SDL_DestroyRenderer(r);
    std::unique_ptr<LookPixels> p(new LookPixels());
    p->scale_ = scale;
    p->options_ = std::move(options);
    return p;
}

LookPixels::~LookPixels() {
    // Fonts have to be closed before TTF_Quit. SDL_ttf counts its starts, so this Quit answers
    // only the TTF_Init made in Layout; each painter balances its own.
    Release();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttf_) TTF_Quit();
}

void LookPixels::Layout(const DrawItem& item, int pixels, look::TextInk& out) {
    if (!ttf_) ttf_ = TTF_Init() == 0;
    auto it = fonts_.find(pixels);
    // A failed open is stored as null, so the same size is not tried again and `out` keeps its
    // defaults.
    if (it == fonts_.end()) {
        const std::string path = options_.fontPath.empty() ? DefaultFontPath() : options_.fontPath;
        it = fonts_.emplace(pixels, ttf_ ? TTF_OpenFont(path.c_str(), pixels) : nullptr).first;
    }
    TTF_Font* font = it->second;
    if (!font) return;
    // Item units per font pixel: a font size of 40 laid out at 20 pixels gives 2, so a run 100
    // pixels wide counts as 200 units.
    const float unit = item.fontSize / static_cast<float>(pixels);
    std::string scratch;
    auto measure = [&](std::string_view s) {
        scratch.assign(s);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, scratch.c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w) * unit;
    };
    const std::vector<TextLine> lines = BreakLines(item.text, item.wordWrap, item.size.x, measure);
    out.lines = static_cast<int>(lines.size());
    out.lineHeight = static_cast<float>(TTF_FontHeight(font)) * unit;
    out.lineSkip = static_cast<float>(TTF_FontLineSkip(font)) * unit;
    // The last line adds its height and not a full skip: three lines with skip 24 and height 22
    // make 2 × 24 + 22 = 70.
    out.block.y = static_cast<float>(lines.size() - 1) * out.lineSkip + out.lineHeight;
    out.block.x = 0;
    for (const TextLine& l : lines) out.block.x = std::max(out.block.x, l.width);
}

// Painters before their renderers, renderers before their surfaces.
void LookPixels::Release() {
    underPainter_.reset();
    withPainter_.reset();
    if (underRenderer_) SDL_DestroyRenderer(underRenderer_);
    if (withRenderer_) SDL_DestroyRenderer(withRenderer_);
    if (under_) SDL_FreeSurface(under_);
    if (with_) SDL_FreeSurface(with_);
    // Cleared so that Release can run again, as it does in the destructor after a change of size.
    underRenderer_ = withRenderer_ = nullptr;
    under_ = with_ = nullptr;
}

std::vector<look::TextInk> LookPixels::MeasureTexts(const DrawList& list, const std::vector<look::ItemRef>& texts) {
    std::vector<look::TextInk> out(texts.size());
    const int w = std::max(1, static_cast<int>(std::lround(list.screenWidth * scale_)));
    const int h = std::max(1, static_cast<int>(std::lround(list.screenHeight * scale_)));
    if (!under_ || under_->w != w || under_->h != h) {
        Release();
        under_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        with_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        underRenderer_ = under_ ? SDL_CreateSoftwareRenderer(under_) : nullptr;
        withRenderer_ = with_ ? SDL_CreateSoftwareRenderer(with_) : nullptr;
        if (!underRenderer_ || !withRenderer_) return out;
        auto a = Painter::Create(underRenderer_, options_);
        auto b = Painter::Create(withRenderer_, options_);
        if (!a || !b) return out;
        underPainter_ = std::move(*a);
        withPainter_ = std::move(*b);
    }
    // Taken from the rounded size and not from scale_: a screen 1081 wide at 0.5 becomes 541
    // pixels, so sx is about 0.5005.
    const float sx = static_cast<float>(w) / std::max(1, list.screenWidth);
    const float sy = static_cast<float>(h) / std::max(1, list.screenHeight);
    const SDL_Rect viewport{0, 0, w, h};
    DrawList under, with;
    std::vector<float> ratios;
    for (size_t t = 0; t < texts.size(); ++t) {
        const DrawItem& item = list.layers[texts[t].layer].items[texts[t].item];
        look::TextInk& r = out[t];
        // The same size rule as in Painter::DrawText; if the two drift apart, the lines counted
        // here are not the lines drawn. A font size of 40 in an item scaled by 1.5, at half size,
        // gives 30 pixels.
        const float wanted = item.fontSize * std::sqrt(std::fabs(item.transform.Determinant()) * sx * sy);
        if (wanted >= 1) Layout(item, std::clamp(static_cast<int>(std::lround(wanted)), 1, kMaxFontPixels), r);
        // Only the text's own box and the lines laid out in it change (the
        // whole screen for a text laid around a point).
        SDL_Rect clip = viewport;
        if (item.size.x > 0 && item.size.y > 0) {
            DrawItem reach = item;
            reach.size = {std::max(item.size.x, r.block.x), std::max(item.size.y, r.block.y)};
            // Lines that do not fit stick out on the side the alignment leaves open.
            const int row = AlignmentRow(item.alignment), column = AlignmentColumn(item.alignment);
            // The box grows around its centre, so it is moved back to keep the aligned edge in
            // place. With a left-aligned box 100 wide and a line of 160, the shift is +30 and the
            // left edge stays put.
            const Vec2 shift{column == 0 ? (reach.size.x - item.size.x) * 0.5f : column == 2 ? (item.size.x - reach.size.x) * 0.5f : 0,
                             row == 0 ? (item.size.y - reach.size.y) * 0.5f : row == 2 ? (reach.size.y - item.size.y) * 0.5f : 0};
            reach.transform = item.transform * Affine2::Translate(shift);
            const Rect box = look::ItemRect(reach);
            const int pad = 4;
            // Draw lists have y up and surfaces y down, so the top edge, box.y + box.height,
            // becomes the clip's y. The padding makes up for the casts cutting off fractions.
            clip = {static_cast<int>(box.x * sx) - pad, static_cast<int>((list.screenHeight - box.y - box.height) * sy) - pad,
                    static_cast<int>(box.width * sx) + 2 * pad, static_cast<int>(box.height * sy) + 2 * pad};
        }
        SDL_Rect c{};
        if (!SDL_IntersectRect(&viewport, &clip, &c)) continue;
        Split(list, texts[t], under, with);
        // Pixels outside `c` may still show an earlier text, so the scan below must stay within
        // `c`.
        underPainter_->Draw(under, viewport, c);
        withPainter_->Draw(with, viewport, c);
        // SDL queues render commands. Without the flush, the surfaces read below could still lack
        // the drawing.
        SDL_RenderFlush(underRenderer_);
        SDL_RenderFlush(withRenderer_);
        const Color ink{item.color.r, item.color.g, item.color.b, 1};
        const float alpha = std::clamp(item.color.a, 0.0f, 1.0f);
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        ratios.clear();
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x) {
                const Color a = PixelAt(under_, x, y), b = PixelAt(with_, x, y);
                const float d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                // The difference runs from 0 to 3 over the three channels. A faint glyph edge that
                // moves each channel by 0.05 adds up to 0.15 and is not counted.
                if (d < 0.25f) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                // Contrast is taken from the text's full colour over the ground, not from the
                // drawn pixel, so partly covered edges do not lower it. White at alpha 0.5 over
                // black counts as 0.5 grey.
                const Color seen{alpha * ink.r + (1 - alpha) * a.r, alpha * ink.g + (1 - alpha) * a.g, alpha * ink.b + (1 - alpha) * a.b, 1};
                ratios.push_back(ContrastRatio(seen, a));
            }
        if (x1 < 0) continue;
        r.drawn = true;
        // x1 and y1 are the last pixels inside, hence the + 1. The lowest row gives the
        // rectangle's y: with a screen height of 200, sy 0.5 and y1 39, it is 200 - 40 / 0.5 =
        // 120.
        r.ink = {x0 / sx, list.screenHeight - (y1 + 1) / sy, (x1 - x0 + 1) / sx, (y1 - y0 + 1) / sy};
        // The quarter of the glyphs on the worst ground decides: a text half on a light wall is half unreadable.
        const size_t q = ratios.size() / 4;
        // Only the value at index q has to be in its sorted place, so a full sort is not needed.
        // With 40 pixels q is 10, the eleventh lowest ratio. The list cannot be empty here, as x1
        // was set together with the first entry.
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(q), ratios.end());
        r.contrast = ratios[q];
    }
    return out;
}

Status LookPixels::Save(const DrawList& list, const std::string& path) {
    auto s = RenderDrawList(list, scale_, options_);
    if (!s) return s.error();
    return SavePng(s->get(), path);
}

}  // namespace mw::desktop
