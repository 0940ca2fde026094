#pragma once
// The size of the surface the game draws on, in pixels, y growing upwards
// from the bottom-left corner. Headless runs use the phone portrait
// reference size; front ends set a size of the window's shape (SizeFor);
// any size works (`--screen`): the reference area sits centred in it.
//
// The safe area is what a notch, rounded corners or a home bar leave of the
// screen: insets in screen pixels from each edge. The HUD keeps inside it
// (platform/canvas/SafeArea.h); covers and the world still reach every edge.
namespace mw {

struct Screen {
    struct Insets {
        float top = 0, bottom = 0, left = 0, right = 0;
    };
    struct Size {
        int width = 0, height = 0;
    };

    static int width();
    static int height();
    static void SetSize(int width, int height);
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;

    // Negative or non-finite insets count as 0.
    static void SetSafeInsets(Insets insets);
    static Insets safeInsets();

    // Screen pixels per reference pixel: the 1080 × 1920 reference area fits
    // the screen whole, centred (the canvas and the cameras agree on it).
    static float FitScale();

    // The game screen for a window of that shape: 1080 wide and as tall as
    // the window on a long phone, so the scene reaches every edge; the
    // reference screen, between side bars, on a window wider than 9:16 (the
    // scenes are staged for a portrait phone: characters wait beside it).
    static Size SizeFor(int windowWidth, int windowHeight);
};

}  // namespace mw
