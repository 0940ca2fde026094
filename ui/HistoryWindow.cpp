#include "ui/HistoryWindow.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/services/Accessibility.h"
#include "ui/LineHistory.h"
#include "ui/StoryPause.h"

namespace mw {

MW_DEFINE_COMPONENT(HistoryWindow) {
    t.Field("panel", &HistoryWindow::panel);
    t.Field("rows", &HistoryWindow::rows);
    t.Field("emptyText", &HistoryWindow::emptyText);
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
    first_ = LastFirst();
    if (GameObject* p = panel.get()) p->SetActive(true);
    Fill();
    AnnounceRows();
}

void HistoryWindow::Close() {
    if (!open_) return;
    open_ = false;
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

void HistoryWindow::Fill() {
    const auto& lines = LineHistory::lines();
    for (size_t i = 0; i < rows.size(); ++i) {
        Text* row = rows[i].get();
        if (!row) continue;
        const size_t index = static_cast<size_t>(first_) + i;
        if (lines.empty()) row->text = i == 0 ? emptyText : "";
        else row->text = index < lines.size() ? LineHistory::Format(lines[index]) : "";
    }
}

void HistoryWindow::AnnounceRows() const {
    for (const Ref<Text>& r : rows)
        if (const Text* row = r.get()) Accessibility::Get().Announce(row->text);
}

void HistoryWindow::Update() {
    if (!open_) return;
    if (Input::GetKeyDown("escape")) Close();
    else if (Input::GetKeyDown("up")) ScrollUp();
    else if (Input::GetKeyDown("down")) ScrollDown();
}

// Hidden with its HUD while open: the story must not stay held.
void HistoryWindow::OnDisable() { Close(); }

}  // namespace mw
