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
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {Lerp(c.r, l, amount), Lerp(c.g, l, amount), Lerp(c.b, l, amount), c.a};
}

float GreyAmount(const mw::DrawItem& item) {
    if (item.shader != "greyscale") return 0;
    const float* g = item.materialFloats.Find("_Greyscale");
    return g ? Clamp01(*g) : 0;
}

int Column(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft: case TextAlignment::Left: case TextAlignment::BottomLeft: return 0;
        case TextAlignment::Top: case TextAlignment::Center: case TextAlignment::Bottom: return 1;
        default: return 2;
    }
}

int Row(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft: case TextAlignment::Top: case TextAlignment::TopRight: return 0;
        case TextAlignment::Left: case TextAlignment::Center: case TextAlignment::Right: return 1;
        default: return 2;
    }
}

}  // namespace

std::string DefaultFontPath() {
    const char* setting = std::getenv("MEANWHILE_FONT");
    return setting && *setting ? setting : kDejaVuSans;
}

Result<std::unique_ptr<Painter>> Painter::Create(SDL_Renderer* renderer, PainterOptions options) {
    if (options.fontPath.empty()) options.fontPath = DefaultFontPath();
    if (TTF_Init() != 0) return Fail(std::string("cannot start the font library: ") + TTF_GetError());
    TTF_Font* probe = TTF_OpenFont(options.fontPath.c_str(), 16);
    if (!probe) {
        Error e = Fail(std::string("cannot open the font (set MEANWHILE_FONT to another file): ") + TTF_GetError(), "",
                       options.fontPath);
        TTF_Quit();
        return e;
    }
    TTF_CloseFont(probe);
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
    }
    return painter;
}

Painter::~Painter() {
    DropTextures();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font.font);
    TTF_Quit();
}

void Painter::DropTextures() {
    for (auto& [path, texture] : images_)
        if (texture) SDL_DestroyTexture(texture);
    images_.clear();
    for (auto& [key, line] : lines_) SDL_DestroyTexture(line.texture);
    lines_.clear();
}

void Painter::Draw(const DrawList& list, const SDL_Rect& viewport) { Draw(list, viewport, viewport); }

void Painter::Draw(const DrawList& list, const SDL_Rect& viewport, const SDL_Rect& clipTo) {
    ++frame_;
    SDL_Rect clip{};
    if (!SDL_IntersectRect(&viewport, &clipTo, &clip)) return;
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_Color bg = ToSdl(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &clip);
    if (list.screenWidth > 0 && list.screenHeight > 0) {
        // Screen pixels (y up) onto the viewport (y down).
        const Affine2 toTarget{static_cast<float>(viewport.w) / static_cast<float>(list.screenWidth), 0, 0,
                               -static_cast<float>(viewport.h) / static_cast<float>(list.screenHeight),
                               static_cast<float>(viewport.x), static_cast<float>(viewport.y + viewport.h)};
        for (const DrawLayer& layer : list.layers)
            for (const mw::DrawItem& item : layer.items) DrawItem(item, toTarget * item.transform);
        Flush();
    }
    SDL_RenderSetClipRect(renderer_, nullptr);

    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->second.used == frame_) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = lines_.erase(it);
    }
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

void Painter::Flush() {
    if (mesh_.empty()) return;
    if (bias_ != 0)
        for (SDL_Vertex& v : mesh_.vertices) {
            v.position.x += bias_;
            v.position.y += bias_;
        }
    SDL_RenderGeometry(renderer_, nullptr, mesh_.vertices.data(), static_cast<int>(mesh_.vertices.size()),
                       mesh_.indices.data(), static_cast<int>(mesh_.indices.size()));
    mesh_.Clear();
}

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
                    Flush();
                    DrawQuad(texture, m, -hw, hh, item.size.x, item.size.y, item.color, false);
                }
            }
            const float grey = GreyAmount(item);
            for (const Shape& shape : item.sprite->shapes) {
                if (grey <= 0) {
                    AddShape(mesh_, shape, m, item.color, smooth_);
                    continue;
                }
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

void Painter::DrawText(const mw::DrawItem& item, const Affine2& m) {
    const float scale = std::sqrt(std::fabs(m.Determinant()));  // target pixels per item unit
    const float wanted = item.fontSize * scale;
    if (wanted < 1 || item.visibleBytes == 0) return;  // nothing readable
    const int pixels = std::clamp(static_cast<int>(std::lround(wanted)), 1, kMaxFontPixels);
    TTF_Font* font = Font(pixels);
    if (!font) return;
    const float unit = item.fontSize / static_cast<float>(pixels);  // item units per font pixel

    std::string scratch;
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
    const int row = Row(item.alignment), column = Column(item.alignment);
    const float top = row == 0 ? hh : row == 1 ? block * 0.5f : -hh + block;
    // Upright and one font pixel to one target pixel: whole pixels keep glyphs sharp.
    const bool snap = std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && std::fabs(scale * unit - 1) < 1e-3f;

    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        const size_t end = std::min(line.end, item.visibleBytes);
        if (end <= line.begin) continue;
        int w = 0, h = 0;
        SDL_Texture* texture = Line(std::string_view(item.text).substr(line.begin, end - line.begin), pixels, w, h);
        if (!texture) continue;
        const float x = column == 0 ? -hw : column == 1 ? -line.width * 0.5f : hw - line.width;
        Flush();
        DrawQuad(texture, m, x, top - static_cast<float>(i) * skip, static_cast<float>(w) * unit,
                 static_cast<float>(h) * unit, item.color, snap);
    }
}

void Painter::DrawQuad(SDL_Texture* texture, const Affine2& m, float left, float top, float width, float height,
                       Color color, bool snap) {
    Vec2 p[4] = {m.Apply({left, top}), m.Apply({left + width, top}), m.Apply({left + width, top - height}),
                 m.Apply({left, top - height})};
    if (snap) {
        Vec2 d{std::round(p[0].x) - p[0].x, std::round(p[0].y) - p[0].y};
        for (Vec2& q : p) q = q + d;
    }
    const SDL_Color c = ToSdl(color);
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{p[i].x + bias_, p[i].y + bias_}, c, {uv[i][0], uv[i][1]}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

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
    images_[path] = texture;
    return texture;
}

SDL_Texture* Painter::Line(std::string_view text, int pixels, int& width, int& height) {
    auto key = std::make_pair(pixels, std::string(text));
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        TTF_Font* font = Font(pixels);
        SDL_Surface* surface = font ? TTF_RenderUTF8_Blended(font, key.second.c_str(), SDL_Color{255, 255, 255, 255})
                                    : nullptr;
        if (!surface) return nullptr;  // nothing to show (only spaces, or no glyphs)
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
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
