#pragma once
// The history of lines: a button on the HUD opens a list of the lines spoken
// in the current level so far, newest at the bottom, scrolled a line at a
// time by its arrows, or by a finger (or the mouse) dragging the list: the
// lines follow the finger, a line per row it travels. While it is open the
// story stands still (StoryPause); closing it returns to exactly where the
// player was. Keys while open: up and down scroll, Escape closes.
#include <vector>

#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "ui/ShownTexts.h"
#include "ui/TranslatedTexts.h"

namespace mw {

class HistoryWindow : public Component {
    MW_COMPONENT(HistoryWindow, Component)
public:
    Ref<GameObject> panel;        // the overlay, active while open (inactive in the template)
    std::vector<Ref<Text>> rows;  // one line each, top to bottom
    Ref<RectTransform> list;      // where a drag scrolls; empty: no dragging
    std::string emptyText = Shown("No lines yet.");

    void Open();
    void Close();
    void Toggle();
    void ScrollUp();
    void ScrollDown();

    bool isOpen() const { return open_; }
    // Index in LineHistory of the line on the first row.
    int firstLine() const { return first_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    TranslatedTexts labels_;  // the window's own words (the rows are the lines)
    bool collected_ = false;
    void Fill();
    void AnnounceRows() const;
    int LastFirst() const;
    void Drag();
    // Screen pixels from one row to the next.
    float RowPitch() const;

    bool open_ = false;
    int first_ = 0;
    std::string filledIn_;  // the language the rows show
    // The drag under way: which pointer (-1 the mouse), where it was pressed,
    // and the first line then.
    bool dragging_ = false;
    int dragPointer_ = 0;
    float dragFromY_ = 0;
    int dragFirst_ = 0;
};

}  // namespace mw
