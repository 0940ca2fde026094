#pragma once
// The check of what is seen, on real pixels: each text is drawn with the
// same painter as the window and the snapshots (SDL's software renderer),
// once with what is under it and once with it on top; the pixels that
// change are its glyphs, and what was there before is what it is read on.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>

#include "frontends/desktop/Painter.h"
#include "frontends/tools/look/PixelProbe.h"

namespace mw::desktop {

class LookPixels final : public look::PixelProbe {
public:
    // `scale` of the screen's size is the size of the pixels measured.
    static Result<std::unique_ptr<LookPixels>> Create(float scale, PainterOptions options);
    ~LookPixels() override;

    std::vector<look::TextInk> MeasureTexts(const DrawList& list, const std::vector<look::ItemRef>& texts) override;
    // The whole frame as a picture (for the pictures of findings).
    Status Save(const DrawList& list, const std::string& path);

private:
    LookPixels() = default;
    void Release();
    // Lays the text out as the painter does at `pixels` font pixels.
    void Layout(const DrawItem& item, int pixels, look::TextInk& out);

    float scale_ = 0.5f;
    PainterOptions options_;
    SDL_Surface* under_ = nullptr;
    SDL_Surface* with_ = nullptr;
    SDL_Renderer* underRenderer_ = nullptr;
    SDL_Renderer* withRenderer_ = nullptr;
    std::unique_ptr<Painter> underPainter_, withPainter_;
    std::map<int, TTF_Font*> fonts_;  // by pixel size, for laying texts out
    bool ttf_ = false;
};

// WCAG relative luminance contrast of two opaque colours (1 to 21).
float ContrastRatio(Color a, Color b);

}  // namespace mw::desktop
