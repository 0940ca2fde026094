#pragma once
// The size of the surface the game draws on, in pixels, y growing upwards
// from the bottom-left corner. Headless runs use the phone portrait
// reference size; front ends set the window's size.
namespace mw {

struct Screen {
    static int width();
    static int height();
    static void SetSize(int width, int height);
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;
};

}  // namespace mw
