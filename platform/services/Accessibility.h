#pragma once
// What a screen reader or a keyboard needs from the game: the lines and
// results it should hear, and the things one can press. The game fills it;
// a host (the browser page, the desktop keys) reads it between frames and
// presses elements by id. It knows nothing of pages or windows.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// A rectangle in the reference layout (1080 x 1920, origin top left).
struct AccessibleRect {
    float x = 0, y = 0, w = 0, h = 0;
};

class Accessibility {
public:
    static Accessibility& Get();

    // --- Game side ---

    // A line with its speaker ("Vinnie: Hi!"), an option caption,
    // "NEXT" / "TRY AGAIN", a hint, a change in the scene. Empty text is ignored.
    void Announce(std::string text);
    // Rewords the newest announcement not yet taken when it is `said` (a
    // line announced as speech that is a thought); false when it is not.
    bool Restate(std::string_view said, std::string instead);

    // Offers an element for this frame. Owners offer their elements every
    // frame while they are shown: an element not offered during a frame is
    // gone by that frame's end, so the host never sees a thing that went.
    // An element without an action (role "hint": a hint's text) is read,
    // never pressed, and the focus passes it by. `owner` and `part` name the element:
    // the same pair keeps the same id while it is offered without a gap.
    // `action` does what a tap would; it runs at the start of the frame
    // after Activate, where a tap would be handled.
    void Offer(uint64_t owner, int part, std::string label, AccessibleRect rect,
               std::function<void()> action, std::string role = "button");
    // Takes back an element at once (its owner was hidden or destroyed).
    void Withdraw(uint64_t owner, int part);

    // --- Host side ---

    // {"announcements":[...since the last call...],
    //  "elements":[{"id":3,"role":"button","label":"...","x":..,"y":..,
    //               "w":..,"h":..,"focused":false},...]}
    // Elements in the order they were first offered.
    std::string TakeSnapshotJson();
    // Queues the element's action for the next frame; false when no such element.
    bool Activate(int id);
    // The first element offered with exactly this label; 0 when none is.
    int FindByLabel(std::string_view label) const;

    // Keyboard focus moves through the elements that can be pressed, in
    // snapshot order. Both wrap around; with none the focus stays empty.
    void FocusNext();
    void FocusPrevious();
    // 0 when nothing is focused (ids start at 1).
    int FocusedId() const;
    // Activates the focused element; false when none is focused.
    bool ActivateFocused();

    // --- Recording ---

    // A host's press or focus move made between frames. A session recording
    // keeps these to make them again at the same frame; what the game's own
    // keys ask inside a frame is left out, a replay asks it again by itself.
    struct Request {
        enum class Kind { Activate, FocusNext, FocusPrevious };
        Kind kind = Kind::Activate;
        int id = 0;  // the element, for Activate
    };
    // The requests since the last frame began, oldest first; they are gone
    // once taken or once the next frame begins.
    std::vector<Request> TakeRequests();
    // Makes a recorded request again, as the host made it.
    void Perform(const Request& r);

    // --- Frame ---

    // Called at the start of each frame by the engine: runs queued actions,
    // then forgets elements that were not offered during the last frame.
    void BeginFrame();
    // Called at the end of each frame by the engine: forgets elements that
    // were not offered during this frame.
    void EndFrame();
    // Forgets everything (a new game, a test's start); ids count from 1 again,
    // so a replayed session gives its elements the ids they were recorded with.
    void Reset();

    struct Element {
        int id = 0;
        uint64_t owner = 0;
        int part = 0;
        std::string role;
        std::string label;
        AccessibleRect rect;
        std::function<void()> action;  // empty: read only
        uint64_t offeredInFrame = 0;
        bool pressable() const { return static_cast<bool>(action); }
    };
    const std::vector<Element>& elements() const { return elements_; }
    // Announcements not yet taken, oldest first.
    const std::vector<std::string>& pendingAnnouncements() const { return announcements_; }

    // A key for Offer from an object's id (slot and generation).
    static uint64_t OwnerKey(uint32_t index, uint32_t generation) {
        return (uint64_t(generation) << 32) | index;
    }

private:
    Element* FindById(int id);
    void Note(Request r);
    void Forget(uint64_t beforeFrame);
    void MoveFocus(bool forward);

    std::vector<Element> elements_;
    std::vector<std::string> announcements_;
    std::vector<int> queued_;
    std::vector<Request> requests_;
    bool inFrame_ = false;
    uint64_t frame_ = 1;
    int nextId_ = 1;
    int focusedId_ = 0;
};

}  // namespace mw
