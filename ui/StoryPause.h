#pragma once
// Holds the story still while a comfort overlay (the history of lines, the
// settings panel) is open, and lets it go exactly where it was: scaled time
// stops, so the timeline, the typing and every timed wait stand, and the
// level's wait for a tap ignores taps until the overlay is closed (the
// closing tap included). Taps on a TapShield (the HUD's comfort buttons)
// never move the story on either. A screen reader or the keyboard presses
// "Continue" instead of tapping (PressAdvance).
namespace mw {

class Engine;

class StoryPause {
public:
    // Holds nest: the first stops time, the last restores the earlier scale.
    static void Hold();
    static void Release();
    static bool Held();

    // What the level's wait for a tap asks: a touch or a mouse press outside
    // every shield, or the keyboard's advance, and no overlay open or closed
    // in this frame. With no shield and no overlay it is exactly "a touch is
    // on the screen or the mouse was pressed in this frame" (or the key).
    static bool AdvanceRequested();
    // The accessible "Continue": counts as a tap in this frame, like a click.
    static void PressAdvance();

private:
    static bool BlockedThisFrame();
};

}  // namespace mw
