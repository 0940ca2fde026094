#pragma once
// Draws a frame's draw list with an SDL renderer: the window's and the
// snapshot's software renderer run this same code. Vector shapes become
// triangles (SDL_RenderGeometry), image sprites textures (SDL2_image, loaded
// once), texts lines of glyphs (SDL2_ttf), all in list order.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/desktop/Geometry.h"
#include "platform/engine/Error.h"
#include "platform/render/DrawList.h"

namespace mw::desktop {

struct PainterOptions {
    std::string contentDir = "content";  // image sprites are inside it
    std::string fontPath;                // empty: DefaultFontPath()
};

// The MEANWHILE_FONT setting, else DejaVu Sans where Debian puts it.
std::string DefaultFontPath();

class Painter {
public:
    // Fails, naming the file, when the font cannot be opened.
    static Result<std::unique_ptr<Painter>> Create(SDL_Renderer* renderer, PainterOptions options);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Draws the list's whole screen over `viewport` (target pixels, y down),
    // starting from the list's background colour; nothing lands outside it.
    void Draw(const DrawList& list, const SDL_Rect& viewport);
    // The same, changing only the pixels inside `clip` (target pixels).
    void Draw(const DrawList& list, const SDL_Rect& viewport, const SDL_Rect& clip);
    // The same picture as Draw, repainting only where the list differs from
    // the one this painter drew last, whole, over the same viewport: the
    // target must still hold that picture. False when nothing differs, so
    // nothing was drawn. A first call, or one after Forget, draws it whole.
    bool DrawChanges(const DrawList& list, const SDL_Rect& viewport);
    // The target no longer holds what was drawn (lost, resized, exposed).
    void Forget() { haveDrawn_ = false; }

    // Textures die with a lost render device; they are made again as needed.
    void DropTextures();

private:
    Painter(SDL_Renderer* renderer, PainterOptions options) : renderer_(renderer), options_(std::move(options)) {}

    // What one item drew, kept to tell the next frame's changes.
    struct Drawn {
        DrawKind kind = DrawKind::Rect;
        Affine2 transform;
        Vec2 size;
        Color color;
        const Sprite* sprite = nullptr;
        std::string text;
        size_t visibleBytes = 0;
        float fontSize = 0;
        TextAlignment alignment = TextAlignment::TopLeft;
        bool wordWrap = false;
        float grey = 0;
        SDL_Rect bounds{0, 0, 0, 0};  // target pixels it may touch

        bool SameAs(const Drawn& o) const;  // draws the same pixels (bounds aside)
    };
    // A step of a frame: a range of mesh_'s indices, or (texture) one quad of quads_.
    struct Op {
        SDL_Texture* texture = nullptr;
        int first = 0, count = 0;
        SDL_Rect bounds{0, 0, 0, 0};
    };

    // Builds the frame's steps and each item's record (next_), drawing nothing.
    void Record(const DrawList& list, const SDL_Rect& viewport);
    // The recorded frame over the background, only inside `clip`.
    void Paint(const SDL_Rect& clip, Color background);
    void Submit(int first, int count);
    void EndMesh();
    // The frame's records become the last drawn; caches unused this frame go.
    void EndFrame(const DrawList& list, const SDL_Rect& viewport, bool whole);
    void DrawItem(const mw::DrawItem& item, const Affine2& toTarget);
    void DrawText(const mw::DrawItem& item, const Affine2& toTarget);
    void DrawQuad(SDL_Texture* texture, const Affine2& toTarget, float left, float top, float width, float height,
                  Color color, bool snap);
    TTF_Font* Font(int pixels);
    SDL_Texture* Image(const std::string& path);
    SDL_Texture* Line(std::string_view text, int pixels, int& width, int& height);

    SDL_Renderer* renderer_;
    PainterOptions options_;
    Mesh mesh_;                       // the frame's untextured triangles
    std::vector<SDL_Vertex> quads_;   // the frame's textured quads, four corners each
    std::vector<Op> ops_;
    int opIndex_ = 0, opVertex_ = 0;  // where the open mesh step starts
    std::vector<Drawn> drawn_, next_;  // last frame's items, this frame's
    std::vector<SDL_Rect> dirty_;
    bool haveDrawn_ = false;
    SDL_Rect drawnViewport_{0, 0, 0, 0};
    int drawnWidth_ = 0, drawnHeight_ = 0;
    Color drawnBackground_;
    struct CachedFont {
        TTF_Font* font = nullptr;
        unsigned used = 0;
    };
    std::map<int, CachedFont> fonts_;  // by pixel size
    std::map<std::string, SDL_Texture*> images_;  // nullptr: failed once, warned
    struct CachedLine {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        unsigned used = 0;
    };
    std::map<std::pair<int, std::string>, CachedLine> lines_;
    unsigned frame_ = 0;
    float bias_ = 0;      // added to every corner position
    bool smooth_ = true;  // soft shape edges
    bool opaqueRuns_ = false;  // opaque triangles drawn without blending
};

}  // namespace mw::desktop
