/*
 * Draws a DrawList through an SDL renderer and can limit the repaint to what changed since the
 * last frame. Record turns the items into an ordered list of steps, either triangles in mesh_ or
 * textured quads in quads_, and notes each item's look and bounds in next_. Paint replays the
 * steps that reach into a clip, and EndFrame makes next_ the new drawn_ and frees cached lines and
 * fonts. DrawChanges compares the two lists to find the areas to paint. frame_ must go up before
 * Record, because cache entries are stamped with it and EndFrame drops those with an older stamp.
 */
#include "frontends/desktop/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "frontends/desktop/TextLayout.h"
#include "platform/log/Log.h"

namespace mw::desktop {
namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxFontPixels = 512;  // larger texts are drawn scaled up
constexpr size_t kFontsKept = 12;    // sizes kept open beyond the current frame's

// "greyscale" material: shapes lose their colour by _Greyscale (0 to 1).
Color Grey(Color c, float amount) {
    // The weights add up to 1, so a colour that is already grey keeps its value. Alpha is not
    // touched.
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {Lerp(c.r, l, amount), Lerp(c.g, l, amount), Lerp(c.b, l, amount), c.a};
}

// Gives 0 for another shader or a missing value, which DrawItem takes as leaving the shapes'
// colours alone.
float GreyAmount(const mw::DrawItem& item) {
    if (item.shader != "greyscale") return 0;
    const float* g = item.materialFloats.Find("_Greyscale");
    return g ? Clamp01(*g) : 0;
}

long Area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

// Whole pixels around the corners, with a pixel to spare for the rasteriser's rounding.
SDL_Rect BoundsOf(const SDL_Vertex* v, int n) {
    if (n <= 0) return {0, 0, 0, 0};
    float lx = v[0].position.x, hx = lx, ly = v[0].position.y, hy = ly;
    for (int i = 1; i < n; ++i) {
        lx = std::min(lx, v[i].position.x), hx = std::max(hx, v[i].position.x);
        ly = std::min(ly, v[i].position.y), hy = std::max(hy, v[i].position.y);
    }
    constexpr float kFar = 1e7f;  // a corner far off screen (or not a number) reaches everything
    if (!(lx > -kFar && hx < kFar && ly > -kFar && hy < kFar)) return {-(1 << 24), -(1 << 24), 1 << 25, 1 << 25};
    // Corners from 10.2 to 19.7 give x0 = 9 and x1 = 21, so a width of 12.
    const int x0 = static_cast<int>(std::floor(lx)) - 1, y0 = static_cast<int>(std::floor(ly)) - 1;
    const int x1 = static_cast<int>(std::ceil(hx)) + 1, y1 = static_cast<int>(std::ceil(hy)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

// An empty `r` adds nothing and an empty `into` is replaced. Otherwise the {0, 0, 0, 0} that
// Record starts from could pull the bounds towards the origin.
void Include(SDL_Rect& into, const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (into.w <= 0 || into.h <= 0) into = r;
    else SDL_UnionRect(&into, &r, &into);
}

}  // namespace

// A variable that is set but empty counts as not set.
std::string DefaultFontPath() {
    const char* setting = std::getenv("MEANWHILE_FONT");
    return setting && *setting ? setting : kDejaVuSans;
}

// Opens the font once as a test, so a bad path fails here and not at the first text. The TTF_Init
// is balanced by the destructor, or by the TTF_Quit below if the font does not open. The renderer
// is borrowed: the painter never destroys it, and it has to outlive the painter.
Result<std::unique_ptr<Painter>> Painter::Create(SDL_Renderer* renderer, PainterOptions options) {
    if (options.fontPath.empty()) options.fontPath = DefaultFontPath();
    if (TTF_Init() != 0) return Fail(std::string("cannot start the font library: ") + TTF_GetError());
    TTF_Font* probe = TTF_OpenFont(options.fontPath.c_str(), 16);
    if (!probe) {
        // The message is read before TTF_Quit, while it still belongs to the failed open.
        Error e = Fail(std::string("cannot open the font (set MEANWHILE_FONT to another file): ") + TTF_GetError(), "",
                       options.fontPath);
        TTF_Quit();
        return e;
    }
    TTF_CloseFont(probe);
    // Geometry without a texture uses the renderer's draw blend mode. Submit changes that mode for
    // a while and must put it back.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    auto painter = std::unique_ptr<Painter>(new Painter(renderer, std::move(options)));
    SDL_RendererInfo info;
    // SDL's software renderer cuts corner positions down to whole pixels: half
    // a pixel more makes that rounding, so edges stay where they belong, and a
    // soft edge cannot be placed finely enough to help (snapshots draw larger
    // and average instead).
    if (SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) == "software") {
        painter->bias_ = 0.5f;
        painter->smooth_ = false;
        painter->opaqueRuns_ = true;
    }
    return painter;
}

// Textures need the renderer still alive, and fonts must be closed before TTF_Quit.
Painter::~Painter() {
    DropTextures();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font.font);
    TTF_Quit();
}

void Painter::DropTextures() {
    // images_ also holds null for pictures that did not load. lines_ needs no such test, because
    // Line stores an entry only once its texture exists.
    for (auto& [path, texture] : images_)
        if (texture) SDL_DestroyTexture(texture);
    images_.clear();
    for (auto& [key, line] : lines_) SDL_DestroyTexture(line.texture);
    lines_.clear();
}

void Painter::Draw(const DrawList& list, const SDL_Rect& viewport) { Draw(list, viewport, viewport); }

// The list is mapped onto the whole viewport and `clipTo` only limits what is painted, so a
// partial draw lands where a full one would. EndFrame hears whether the clip was the whole
// viewport; after a partial draw, the next DrawChanges repaints everything. If the clip misses the
// viewport, the remembered frame stays as it was.
void Painter::Draw(const DrawList& list, const SDL_Rect& viewport, const SDL_Rect& clipTo) {
    ++frame_;
    SDL_Rect clip{};
    if (!SDL_IntersectRect(&viewport, &clipTo, &clip)) return;
    Record(list, viewport);
    Paint(clip, list.clearColor);
    EndFrame(list, viewport, SDL_RectEquals(&clip, &viewport));
}

// Returns whether anything was painted. It counts on the target still holding the pixels of the
// previous frame, since only the changed areas are painted again. The background's alpha is not
// compared, because Paint fills with 255 anyway.
bool Painter::DrawChanges(const DrawList& list, const SDL_Rect& viewport) {
    const SDL_Color bg = ToSdl(list.clearColor), was = ToSdl(drawnBackground_);
    if (!haveDrawn_ || !SDL_RectEquals(&viewport, &drawnViewport_) || list.screenWidth != drawnWidth_ ||
        list.screenHeight != drawnHeight_ || bg.r != was.r || bg.g != was.g || bg.b != was.b) {
        Draw(list, viewport);
        return true;
    }
    ++frame_;
    Record(list, viewport);
    dirty_.clear();
    auto add = [&](const SDL_Rect& r) {
        SDL_Rect inside{};
        if (SDL_IntersectRect(&r, &viewport, &inside)) dirty_.push_back(inside);
    };
    // Items are matched by position in the list, so one inserted at the front makes the later ones
    // compare with their old neighbours. A changed item marks both its old and its new bounds: the
    // old place has to be cleared and the new one filled.
    for (size_t i = 0; i < std::max(drawn_.size(), next_.size()); ++i) {
        const Drawn* a = i < drawn_.size() ? &drawn_[i] : nullptr;
        const Drawn* b = i < next_.size() ? &next_[i] : nullptr;
        if (a && b && a->SameAs(*b)) continue;
        if (a) add(a->bounds);
        if (b) add(b->bounds);
    }
    // EndFrame still runs, so cache stamps stay current and unused lines are freed. The target
    // already shows this list, hence `true`.
    if (dirty_.empty()) {
        EndFrame(list, viewport, true);
        return false;
    }
    // A few areas apart: each one repaints every step that reaches into it.
    // A scaled picture cut by the clip may sample differently at the cut, so
    // an area takes in every textured quad it reaches, whole.
    constexpr size_t kAreas = 4;
    // Growing around one quad can make an area touch another, so the caller repeats this until
    // nothing grows. Cutting to the viewport keeps the growth bounded.
    auto grow = [&] {
        bool grown = false;
        for (SDL_Rect& area : dirty_)
            for (const Op& op : ops_) {
                SDL_Rect u{};
                if (!op.texture || !SDL_HasIntersection(&op.bounds, &area)) continue;
                SDL_UnionRect(&op.bounds, &area, &u);
                SDL_IntersectRect(&u, &viewport, &u);
                if (!SDL_RectEquals(&u, &area)) area = u, grown = true;
            }
        return grown;
    };
    // Needs i < j, so that erasing j does not move entry i.
    auto join = [&](size_t i, size_t j) {
        SDL_UnionRect(&dirty_[i], &dirty_[j], &dirty_[i]);
        dirty_.erase(dirty_.begin() + static_cast<long>(j));
    };
    // Repeats until a round changes nothing. A joined area may reach a quad or an area already
    // passed in this round, which only the next round sees. It ends because areas only grow,
    // within the viewport, and each join leaves one fewer.
    for (bool changed = true; changed;) {
        changed = grow();
        for (size_t i = 0; i < dirty_.size(); ++i)
            for (size_t j = i + 1; j < dirty_.size();)
                if (SDL_HasIntersection(&dirty_[i], &dirty_[j])) join(i, j), changed = true;
                else ++j;
        if (dirty_.size() > kAreas) {
            size_t bi = 0, bj = 1;
            long best = -1;
            for (size_t i = 0; i < dirty_.size(); ++i)
                for (size_t j = i + 1; j < dirty_.size(); ++j) {
                    SDL_Rect u{};
                    SDL_UnionRect(&dirty_[i], &dirty_[j], &u);
                    // The pixels that joining would paint needlessly. Two 10 × 10 areas side by
                    // side with a gap of 5 have a 25 × 10 union, so 250 - 200 = 50. The cheapest
                    // pair is joined, one pair a round, until at most kAreas remain.
                    const long growth = Area(u) - Area(dirty_[i]) - Area(dirty_[j]);
                    if (best < 0 || growth < best) best = growth, bi = i, bj = j;
                }
            join(bi, bj);
            changed = true;
        }
    }
    long area = 0;
    for (const SDL_Rect& r : dirty_) area += Area(r);
    // The loop above ends with no two areas overlapping, so the sum counts no pixel twice.
    if (area * 2 > Area(viewport)) dirty_.assign(1, viewport);  // most of it: once, whole
    for (const SDL_Rect& r : dirty_) Paint(r, list.clearColor);
    // `true` although only parts were painted: the rest of the target was already right.
    EndFrame(list, viewport, true);
    return true;
}

// Decides whether an item can be left as it stands on the target, so values are compared exactly.
// A new property that affects an item's look has to be added here and in Record, or DrawChanges
// will not notice it changing. The sprite is compared as a pointer, not by its shapes.
bool Painter::Drawn::SameAs(const Drawn& o) const {
    const Affine2& m = transform;
    const Affine2& n = o.transform;
    return kind == o.kind && m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty &&
           size == o.size && color == o.color && sprite == o.sprite && visibleBytes == o.visibleBytes &&
           fontSize == o.fontSize && alignment == o.alignment && wordWrap == o.wordWrap && grey == o.grey &&
           text == o.text;
}

void Painter::Record(const DrawList& list, const SDL_Rect& viewport) {
    mesh_.Clear();
    quads_.clear();
    ops_.clear();
    opIndex_ = opVertex_ = 0;
    size_t n = 0;
    if (list.screenWidth > 0 && list.screenHeight > 0) {
        // Screen pixels (y up) onto the viewport (y down).
        const Affine2 toTarget{static_cast<float>(viewport.w) / static_cast<float>(list.screenWidth), 0, 0,
                               -static_cast<float>(viewport.h) / static_cast<float>(list.screenHeight),
                               static_cast<float>(viewport.x), static_cast<float>(viewport.y + viewport.h)};
        for (const DrawLayer& layer : list.layers)
            for (const mw::DrawItem& item : layer.items) {
                const size_t firstOp = ops_.size();
                DrawItem(item, toTarget * item.transform);
                // Closes the item's triangles as a step of their own, so that their bounds belong
                // to this item alone.
                EndMesh();
                // Entries left from an earlier frame are overwritten in place, which lets their
                // strings reuse memory. The resize at the end cuts off what is left over.
                if (next_.size() <= n) next_.emplace_back();
                Drawn& d = next_[n++];
                d.kind = item.kind;
                d.transform = item.transform;
                d.size = item.size;
                d.color = item.color;
                d.sprite = item.sprite;
                d.text.assign(item.text);
                d.visibleBytes = item.visibleBytes;
                d.fontSize = item.fontSize;
                d.alignment = item.alignment;
                d.wordWrap = item.wordWrap;
                d.grey = GreyAmount(item);
                d.bounds = {0, 0, 0, 0};
                // Joins the bounds of the item's steps. An item that drew nothing keeps an empty
                // rectangle and so marks nothing as changed.
                for (size_t i = firstOp; i < ops_.size(); ++i) Include(d.bounds, ops_[i].bounds);
            }
    }
    next_.resize(n);
}

// Fills the clip with the background, then replays the steps in list order. Because it starts from
// a clean fill, painting an area again does not blend over the earlier result.
void Painter::Paint(const SDL_Rect& clip, Color background) {
    SDL_RenderSetClipRect(renderer_, &clip);
    const SDL_Color bg = ToSdl(background);
    // Alpha 255 makes the fill cover the old pixels even though the blend mode is on.
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &clip);
    // Neighbouring mesh steps go in one call, as one frame's triangles did.
    int first = 0, end = 0;
    for (const Op& op : ops_) {
        if (!SDL_HasIntersection(&op.bounds, &clip)) continue;
        // Steps join only if their indices follow on directly. Steps 0–6 and 6–12 become one call
        // of 12 indices; with 0–6 and 12–18, where the step between was skipped, there are two
        // calls.
        if (!op.texture && op.first == end && end > first) {
            end += op.count;
            continue;
        }
        // Pending triangles go out before the quad or the new run, or the drawing order would be
        // lost.
        Submit(first, end - first);
        first = end = 0;
        if (!op.texture) {
            first = op.first;
            end = op.first + op.count;
            continue;
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        // For a textured step `first` counts vertices in quads_; for a mesh step it counts indices
        // in mesh_. The two triangles share the diagonal from corner 0 to corner 2.
        SDL_RenderGeometry(renderer_, op.texture, quads_.data() + op.first, 4, indices, 6);
    }
    Submit(first, end - first);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::EndFrame(const DrawList& list, const SDL_Rect& viewport, bool whole) {
    // Swapped, not copied, so Record can fill the old entries again.
    drawn_.swap(next_);
    haveDrawn_ = whole;
    drawnViewport_ = viewport;
    drawnWidth_ = list.screenWidth;
    drawnHeight_ = list.screenHeight;
    drawnBackground_ = list.clearColor;
    // Frees the text lines that this frame did not use. Textures that ops_ points to were stamped
    // during Record and so survive. Pictures are not dropped here; they stay until DropTextures.
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->second.used == frame_) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = lines_.erase(it);
    }
    // Nothing is closed up to the limit, but beyond it each font unused in this frame goes. With
    // 13 open and 5 in use, 5 remain.
    if (fonts_.size() > kFontsKept)
        for (auto it = fonts_.begin(); it != fonts_.end();) {
            if (it->second.used == frame_) {
                ++it;
                continue;
            }
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        }
}

// Turns the triangles added since the last call into one step. opIndex_ and opVertex_ mark where
// that step ended, so each vertex gets the bias exactly once. With nothing new, no step is made.
void Painter::EndMesh() {
    const int end = static_cast<int>(mesh_.indices.size());
    const int vertices = static_cast<int>(mesh_.vertices.size());
    if (end > opIndex_) {
        Op op;
        op.first = opIndex_;
        op.count = end - opIndex_;
        for (int i = opVertex_; i < vertices; ++i) {
            SDL_FPoint& p = mesh_.vertices[static_cast<size_t>(i)].position;
            p.x += bias_;
            p.y += bias_;
        }
        // Measured after the bias is added, so the bounds fit what is really drawn.
        op.bounds = BoundsOf(mesh_.vertices.data() + opVertex_, vertices - opVertex_);
        ops_.push_back(op);
    }
    opIndex_ = end;
    opVertex_ = vertices;
}

// `first` and `count` are positions in the index list, three to a triangle. The indices count from
// the start of mesh_, so the full vertex array is passed for a part of it as well.
void Painter::Submit(int first, int count) {
    if (count <= 0) return;
    const SDL_Vertex* v = mesh_.vertices.data();
    const int vertices = static_cast<int>(mesh_.vertices.size());
    const int* indices = mesh_.indices.data() + first;
    if (!opaqueRuns_) {
        SDL_RenderGeometry(renderer_, nullptr, v, vertices, indices, count);
        return;
    }
    // SDL's software renderer blends a triangle through a scratch surface of
    // its bounding box; an opaque one comes out the same written directly.
    // Runs keep the list's order.
    auto opaque = [&](int t) {
        return v[indices[t]].color.a == 255 && v[indices[t + 1]].color.a == 255 && v[indices[t + 2]].color.a == 255;
    };
    int start = 0;
    bool run = opaque(0);
    for (int t = 3; t <= count; t += 3) {
        // Goes on while the kind stays the same; t == count always falls through and sends the
        // last run. For opaque, opaque, soft, t = 6 sends indices 0–6 without blending and t = 9
        // sends 6–9 with it.
        if (t < count && opaque(t) == run) continue;
        SDL_SetRenderDrawBlendMode(renderer_, run ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, v, vertices, indices + start, t - start);
        start = t;
        if (t < count) run = !run;
    }
    // Restores the mode set in Create, which later geometry relies on.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Adds one item to the frame's steps; `m` takes it from its own space, centred on the origin with
// y up, to target pixels. A sprite's picture is added before its shapes, so the shapes lie on top.
void Painter::DrawItem(const mw::DrawItem& item, const Affine2& m) {
    const float hw = item.size.x * 0.5f, hh = item.size.y * 0.5f;
    switch (item.kind) {
        case DrawKind::Rect: {
            std::vector<Vec2> corners = {m.Apply({-hw, -hh}), m.Apply({hw, -hh}), m.Apply({hw, hh}), m.Apply({-hw, hh})};
            FillPath(mesh_, std::move(corners), item.color, smooth_);
            break;
        }
        case DrawKind::Sprite: {
            if (!item.sprite) break;
            if (!item.sprite->image.empty() && item.size.x != 0 && item.size.y != 0) {
                if (SDL_Texture* texture = Image(item.sprite->image.path)) {
                    DrawQuad(texture, m, -hw, hh, item.size.x, item.size.y, item.color, false);
                }
            }
            const float grey = GreyAmount(item);
            for (const Shape& shape : item.sprite->shapes) {
                if (grey <= 0) {
                    AddShape(mesh_, shape, m, item.color, smooth_);
                    continue;
                }
                // Works on a copy, as the sprite's own shapes must keep their colours. The tint is
                // applied later in AddShape, so it is not greyed.
                Shape greyed = shape;
                greyed.fill = Grey(shape.fill, grey);
                greyed.outline = Grey(shape.outline, grey);
                AddShape(mesh_, greyed, m, item.color, smooth_);
            }
            break;
        }
        case DrawKind::Text: DrawText(item, m); break;
    }
}

// Picks a font size near the size on the target, lays the lines out in item units and adds one
// textured quad for each line. LookPixels::Layout repeats the size and line-breaking rules, so a
// change here belongs there too.
void Painter::DrawText(const mw::DrawItem& item, const Affine2& m) {
    const float scale = std::sqrt(std::fabs(m.Determinant()));  // target pixels per item unit
    const float wanted = item.fontSize * scale;
    if (wanted < 1 || item.visibleBytes == 0) return;  // nothing readable
    // A font size of 40 at scale 0.5 uses a 20-pixel font and a unit of 2. A wanted size of 1200
    // is held at 512 and drawn about 2.34 times larger.
    const int pixels = std::clamp(static_cast<int>(std::lround(wanted)), 1, kMaxFontPixels);
    TTF_Font* font = Font(pixels);
    if (!font) return;
    const float unit = item.fontSize / static_cast<float>(pixels);  // item units per font pixel

    std::string scratch;
    // The views are not null-terminated and SDL_ttf needs a C string, so each piece is copied into
    // one reused buffer.
    auto measure = [&](std::string_view s) {
        scratch.assign(s);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, scratch.c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w) * unit;
    };
    // The whole text is laid out, so a line typing itself out never re-wraps.
    std::vector<TextLine> lines = BreakLines(item.text, item.wordWrap, item.size.x, measure);
    const float skip = static_cast<float>(TTF_FontLineSkip(font)) * unit;
    const float block = static_cast<float>(lines.size() - 1) * skip + static_cast<float>(TTF_FontHeight(font)) * unit;
    const float hw = item.size.x * 0.5f, hh = item.size.y * 0.5f;
    const int row = AlignmentRow(item.alignment), column = AlignmentColumn(item.alignment);
    // y is up, so this is the block's upper edge. For a box 100 high and a block of 40, the rows
    // give 50, 20 and -10.
    const float top = row == 0 ? hh : row == 1 ? block * 0.5f : -hh + block;
    // Upright and one font pixel to one target pixel: whole pixels keep glyphs sharp.
    const bool snap = std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && std::fabs(scale * unit - 1) < 1e-3f;

    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        // visibleBytes counts from the start of the whole text. With 14 visible, a line over bytes
        // 10 to 20 shows four of them, and lines that begin at 14 or later are skipped.
        const size_t end = std::min(line.end, item.visibleBytes);
        if (end <= line.begin) continue;
        int w = 0, h = 0;
        SDL_Texture* texture = Line(std::string_view(item.text).substr(line.begin, end - line.begin), pixels, w, h);
        if (!texture) continue;
        // Uses the width of the full line, not of the visible part, so a centred or right-aligned
        // line does not slide while it is typed out.
        const float x = column == 0 ? -hw : column == 1 ? -line.width * 0.5f : hw - line.width;
        DrawQuad(texture, m, x, top - static_cast<float>(i) * skip, static_cast<float>(w) * unit,
                 static_cast<float>(h) * unit, item.color, snap);
    }
}

void Painter::DrawQuad(SDL_Texture* texture, const Affine2& m, float left, float top, float width, float height,
                       Color color, bool snap) {
    Vec2 p[4] = {m.Apply({left, top}), m.Apply({left + width, top}), m.Apply({left + width, top - height}),
                 m.Apply({left, top - height})};
    if (snap) {
        // All corners move by the first one's rounding, which keeps the quad's size and shape.
        Vec2 d{std::round(p[0].x) - p[0].x, std::round(p[0].y) - p[0].y};
        for (Vec2& q : p) q = q + d;
    }
    // Without this, triangles waiting in mesh_ would become a step after the quad and be drawn
    // over it.
    EndMesh();  // what came before is drawn first
    const SDL_Color c = ToSdl(color);
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Op op;
    op.texture = texture;
    op.first = static_cast<int>(quads_.size());
    op.count = 4;
    for (int i = 0; i < 4; ++i) quads_.push_back({{p[i].x + bias_, p[i].y + bias_}, c, {uv[i][0], uv[i][1]}});
    op.bounds = BoundsOf(quads_.data() + op.first, 4);
    ops_.push_back(op);
}

// The cache owns the font, so callers must not close it. Each use renews the stamp that keeps it
// open in EndFrame. A failed open is not stored and is tried again next time.
TTF_Font* Painter::Font(int pixels) {
    auto it = fonts_.find(pixels);
    if (it == fonts_.end()) {
        TTF_Font* font = TTF_OpenFont(options_.fontPath.c_str(), pixels);
        if (!font) return nullptr;
        it = fonts_.emplace(pixels, CachedFont{font, 0}).first;
    }
    it->second.used = frame_;
    return it->second.font;
}

SDL_Texture* Painter::Image(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end()) return it->second;
    const std::string file = options_.contentDir + "/" + path;
    SDL_Texture* texture = IMG_LoadTexture(renderer_, file.c_str());
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    else Log::Warning(file + ": cannot load the image: " + IMG_GetError());
    // A null is stored too, so a missing picture is looked for and warned about once, not every
    // frame.
    images_[path] = texture;
    return texture;
}

// Gives the texture for one run of text at one font size. Glyphs are rendered white and take their
// colour from the quad's vertices, so one texture serves texts of different colours. `width` and
// `height` are written only on success. While a line types itself out, each visible part is an
// entry of its own, freed once a frame no longer uses it.
SDL_Texture* Painter::Line(std::string_view text, int pixels, int& width, int& height) {
    auto key = std::make_pair(pixels, std::string(text));
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        TTF_Font* font = Font(pixels);
        SDL_Surface* surface = font ? TTF_RenderUTF8_Blended(font, key.second.c_str(), SDL_Color{255, 255, 255, 255})
                                    : nullptr;
        if (!surface) return nullptr;  // nothing to show (only spaces, or no glyphs)
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        // The size is copied out before the surface is freed, because later hits on this entry
        // need it too.
        CachedLine line{texture, surface->w, surface->h, 0};
        SDL_FreeSurface(surface);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        it = lines_.emplace(std::move(key), line).first;
    }
    it->second.used = frame_;
    width = it->second.width;
    height = it->second.height;
    return it->second.texture;
}

}  // namespace mw::desktop
