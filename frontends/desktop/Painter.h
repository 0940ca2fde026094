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

    // Textures die with a lost render device; they are made again as needed.
    void DropTextures();

private:
    Painter(SDL_Renderer* renderer, PainterOptions options) : renderer_(renderer), options_(std::move(options)) {}

    void Flush();
    void DrawItem(const mw::DrawItem& item, const Affine2& toTarget);
    void DrawText(const mw::DrawItem& item, const Affine2& toTarget);
    void DrawQuad(SDL_Texture* texture, const Affine2& toTarget, float left, float top, float width, float height,
                  Color color, bool snap);
    TTF_Font* Font(int pixels);
    SDL_Texture* Image(const std::string& path);
    SDL_Texture* Line(std::string_view text, int pixels, int& width, int& height);

    SDL_Renderer* renderer_;
    PainterOptions options_;
    Mesh mesh_;  // untextured triangles waiting to be drawn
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
};

}  // namespace mw::desktop
