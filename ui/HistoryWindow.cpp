/*
 * Shows a window of consecutive lines from LineHistory in a fixed set of reused text rows. first_
 * is the index of the line in the top row; keys and dragging change it within 0 and LastFirst, and
 * Fill then rewrites the rows. Opening holds the story and closing releases it, with open_ keeping
 * the two paired. Update does the per-frame work only while the window is open.
 */
#include "ui/HistoryWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/i18n/Strings.h"
#include "platform/input/Input.h"
#include "platform/services/Accessibility.h"
#include "ui/LineHistory.h"
#include "ui/StoryPause.h"

namespace mw {

MW_DEFINE_COMPONENT(HistoryWindow) {
    t.Field("panel", &HistoryWindow::panel);
    t.Field("rows", &HistoryWindow::rows);
    t.Field("emptyText", &HistoryWindow::emptyText);
    t.Field("list", &HistoryWindow::list);
    t.Op("Open", &HistoryWindow::Open);
    t.Op("Close", &HistoryWindow::Close);
    t.Op("Toggle", &HistoryWindow::Toggle);
    t.Op("ScrollUp", &HistoryWindow::ScrollUp);
    t.Op("ScrollDown", &HistoryWindow::ScrollDown);
}

int HistoryWindow::LastFirst() const {
    return std::max(0, static_cast<int>(LineHistory::lines().size()) - static_cast<int>(rows.size()));
}

void HistoryWindow::Open() {
    if (open_) return;
    open_ = true;
    StoryPause::Hold();
    // Opens at the newest lines. This must precede Fill, which reads first_, and AnnounceRows must
    // follow it, as it speaks the text now in the rows.
    first_ = LastFirst();
    if (GameObject* p = panel.get()) p->SetActive(true);
    Fill();
    AnnounceRows();
}

void HistoryWindow::Close() {
    // Close is also reached from OnDisable, so this test keeps Release from running without a
    // matching Hold.
    if (!open_) return;
    open_ = false;
    dragging_ = false;
    if (GameObject* p = panel.get()) p->SetActive(false);
    StoryPause::Release();
}

void HistoryWindow::Toggle() {
    if (open_) Close();
    else Open();
}

void HistoryWindow::ScrollUp() {
    if (!open_ || first_ == 0) return;
    --first_;
    Fill();
    AnnounceRows();
}

void HistoryWindow::ScrollDown() {
    if (!open_ || first_ >= LastFirst()) return;
    ++first_;
    Fill();
    AnnounceRows();
}

// Rewrites every row, blank ones too, since the rows still hold the text of the last position.
// With 2 lines and 5 rows, the last three are emptied; with no lines at all, the first row carries
// the translated emptyText.
void HistoryWindow::Fill() {
    if (!collected_) {
        std::vector<const Text*> skip;
        // The rows are left out of the collected labels because the loop below writes their text
        // itself.
        for (const Ref<Text>& r : rows) skip.push_back(r.get());
        if (GameObject* p = panel.get()) labels_.Collect(*p, skip);
        collected_ = true;
    }
    labels_.Show();
    // Remembered so that Update can tell when the language has changed and fill again.
    filledIn_ = Strings::Get().language();
    const auto& lines = LineHistory::lines();
    for (size_t i = 0; i < rows.size(); ++i) {
        Text* row = rows[i].get();
        if (!row) continue;
        const size_t index = static_cast<size_t>(first_) + i;
        if (lines.empty()) row->text = i == 0 ? Tr(emptyText) : "";
        else row->text = index < lines.size() ? LineHistory::Format(lines[index]) : "";
    }
}

void HistoryWindow::AnnounceRows() const {
    for (const Ref<Text>& r : rows)
        if (const Text* row = r.get()) Accessibility::Get().Announce(row->text);
}

// Prefers the measured distance between the first two rows. If that is unusable, it divides the
// list's height by the row count, so 300 over 5 rows gives 60. The floor of 1 keeps Drag from
// dividing by zero.
float HistoryWindow::RowPitch() const {
    const RectTransform* a = rows.size() >= 2 && rows[0] ? rows[0]->GetComponent<RectTransform>() : nullptr;
    const RectTransform* b = rows.size() >= 2 && rows[1] ? rows[1]->GetComponent<RectTransform>() : nullptr;
    float pitch = a && b ? std::fabs(a->ScreenPosition().y - b->ScreenPosition().y) : 0;
    if (pitch < 1)
        if (const RectTransform* l = list.get()) pitch = l->ScreenRect().height / static_cast<float>(std::max<size_t>(rows.size(), 1));
    return std::max(pitch, 1.0f);
}

void HistoryWindow::Drag() {
    const RectTransform* area = list.get();
    if (!area) return;
    // This frame's pointer: the drag's own finger, else a finger that lands, else the mouse.
    bool found = false, pressed = false, held = false;
    Vec2 at;
    for (int i = 0; i < Input::touchCount() && !found; ++i) {
        const Touch t = Input::GetTouch(i);
        const bool began = t.phase == TouchPhase::Began;
        // During a drag only its own finger counts; otherwise only a finger landing this frame
        // does, so one already resting on the screen cannot start a drag.
        if (dragging_ ? t.fingerId != dragPointer_ : !began) continue;
        found = true;
        pressed = began;
        held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        at = t.position;
        if (began) dragPointer_ = t.fingerId;
    }
    // A pointer id of -1 marks a drag by the mouse. The mouse can start one only when no touch was
    // picked, and a drag begun by a finger is not taken over by it.
    if (!found && (dragging_ ? dragPointer_ == -1 : Input::GetMouseButtonDown(0))) {
        found = true;
        pressed = !dragging_;
        held = Input::GetMouseButton(0);
        at = {Input::mousePosition().x, Input::mousePosition().y};
        if (pressed) dragPointer_ = -1;
    }
    if (!found) {
        dragging_ = false;  // its finger went without a word
        return;
    }
    if (pressed) {
        // A press outside the list ends here, and sliding into the list later does not start a
        // drag.
        dragging_ = area->ContainsScreenPoint(at);
        dragFromY_ = at.y;
        dragFirst_ = first_;
        if (!dragging_) return;
    }
    if (!dragging_) return;
    // Up the screen moves the lines up with the finger: later lines come in below.
    const long rowsTravelled = std::lround((at.y - dragFromY_) / RowPitch());
    const int want = std::clamp(dragFirst_ + static_cast<int>(rowsTravelled), 0, LastFirst());
    if (want != first_) {
        first_ = want;
        Fill();
    }
    if (!held) {
        dragging_ = false;
        // Said once the finger lets go, not row by row as it passes.
        if (first_ != dragFirst_) AnnounceRows();
    }
}

void HistoryWindow::Update() {
    if (!open_) return;
    if (filledIn_ != Strings::Get().language()) Fill();
    if (Input::GetKeyDown("escape")) Close();
    else if (Input::GetKeyDown("up")) ScrollUp();
    else if (Input::GetKeyDown("down")) ScrollDown();
    // Tested again because the escape key may have closed the window earlier in this same call.
    if (open_) Drag();
}

// Hidden with its HUD while open: the story must not stay held.
void HistoryWindow::OnDisable() { Close(); }

}  // namespace mw
