#include "platform/services/Accessibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/engine/EngineSystem.h"
#include "platform/log/Trace.h"

namespace mw {

namespace {

// A host that never reads (the desktop window, most tests) must not grow
// the list without end.
constexpr size_t kMaxPendingAnnouncements = 256;
// Requests between two frames; a host that presses more than this is not a player.
constexpr size_t kMaxRequests = 256;

void AppendJsonString(std::string& out, const std::string& s) { out += Trace::EscapeJson(s); }

void AppendNumber(std::string& out, float v) {
    if (!std::isfinite(v)) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", double(v));
    out += buf;
}

}  // namespace

Accessibility& Accessibility::Get() {
    static Accessibility instance;
    return instance;
}

void Accessibility::Announce(std::string text) {
    if (text.empty()) return;
    if (announcements_.size() >= kMaxPendingAnnouncements) announcements_.erase(announcements_.begin());
    announcements_.push_back(std::move(text));
}

bool Accessibility::Restate(std::string_view said, std::string instead) {
    if (announcements_.empty() || announcements_.back() != said || instead.empty()) return false;
    announcements_.back() = std::move(instead);
    return true;
}

void Accessibility::Offer(uint64_t owner, int part, std::string label, AccessibleRect rect,
                          std::function<void()> action, std::string role) {
    for (Element& e : elements_) {
        if (e.owner == owner && e.part == part) {
            e.label = std::move(label);
            e.rect = rect;
            e.action = std::move(action);
            e.role = std::move(role);
            e.offeredInFrame = frame_;
            return;
        }
    }
    Element e;
    e.id = nextId_++;
    e.owner = owner;
    e.part = part;
    e.role = std::move(role);
    e.label = std::move(label);
    e.rect = rect;
    e.action = std::move(action);
    e.offeredInFrame = frame_;
    elements_.push_back(std::move(e));
}

void Accessibility::Withdraw(uint64_t owner, int part) {
    auto it = std::find_if(elements_.begin(), elements_.end(),
                           [&](const Element& e) { return e.owner == owner && e.part == part; });
    if (it == elements_.end()) return;
    if (it->id == focusedId_) focusedId_ = 0;
    elements_.erase(it);
}

std::string Accessibility::TakeSnapshotJson() {
    std::string out = "{\"announcements\":[";
    for (size_t i = 0; i < announcements_.size(); ++i) {
        if (i) out += ',';
        AppendJsonString(out, announcements_[i]);
    }
    announcements_.clear();
    out += "],\"elements\":[";
    bool first = true;
    for (const Element& e : elements_) {
        if (!first) out += ',';
        first = false;
        out += "{\"id\":" + std::to_string(e.id) + ",\"role\":";
        AppendJsonString(out, e.role);
        out += ",\"label\":";
        AppendJsonString(out, e.label);
        out += ",\"x\":";
        AppendNumber(out, e.rect.x);
        out += ",\"y\":";
        AppendNumber(out, e.rect.y);
        out += ",\"w\":";
        AppendNumber(out, e.rect.w);
        out += ",\"h\":";
        AppendNumber(out, e.rect.h);
        out += ",\"focused\":";
        out += e.id == focusedId_ ? "true" : "false";
        out += '}';
    }
    out += "]}";
    return out;
}

Accessibility::Element* Accessibility::FindById(int id) {
    for (Element& e : elements_)
        if (e.id == id) return &e;
    return nullptr;
}

void Accessibility::Note(Request r) {
    if (inFrame_ || requests_.size() >= kMaxRequests) return;
    requests_.push_back(r);
}

std::vector<Accessibility::Request> Accessibility::TakeRequests() { return std::exchange(requests_, {}); }

void Accessibility::Perform(const Request& r) {
    switch (r.kind) {
        case Request::Kind::Activate: Activate(r.id); break;
        case Request::Kind::FocusNext: FocusNext(); break;
        case Request::Kind::FocusPrevious: FocusPrevious(); break;
    }
}

bool Accessibility::Activate(int id) {
    if (!FindById(id)) return false;
    Note({Request::Kind::Activate, id});
    // Once per frame, like a tap: pressing twice between frames is one press.
    if (std::find(queued_.begin(), queued_.end(), id) == queued_.end()) queued_.push_back(id);
    return true;
}

void Accessibility::FocusNext() {
    Note({Request::Kind::FocusNext, 0});
    MoveFocus(true);
}

void Accessibility::FocusPrevious() {
    Note({Request::Kind::FocusPrevious, 0});
    MoveFocus(false);
}

void Accessibility::MoveFocus(bool forward) {
    const int n = static_cast<int>(elements_.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (elements_[i].id == focusedId_) at = i;
    // From nothing, forward starts at the first and backward at the last.
    int i = at >= 0 ? at : (forward ? n - 1 : 0);
    for (int step = 0; step < n; ++step) {
        i = forward ? (i + 1) % n : (i + n - 1) % n;
        if (elements_[i].pressable()) {
            focusedId_ = elements_[i].id;
            return;
        }
    }
    focusedId_ = 0;
}

int Accessibility::FocusedId() const { return focusedId_; }

int Accessibility::FindByLabel(std::string_view label) const {
    for (const Element& e : elements_)
        if (e.label == label) return e.id;
    return 0;
}

bool Accessibility::ActivateFocused() { return focusedId_ != 0 && Activate(focusedId_); }

void Accessibility::Forget(uint64_t beforeFrame) {
    std::erase_if(elements_, [&](const Element& e) { return e.offeredInFrame < beforeFrame; });
    if (focusedId_ && !FindById(focusedId_)) focusedId_ = 0;
}

void Accessibility::BeginFrame() {
    inFrame_ = true;
    requests_.clear();
    // Copies first: an action may offer or withdraw elements.
    std::vector<std::function<void()>> actions;
    for (int id : queued_)
        if (Element* e = FindById(id); e && e->action) actions.push_back(e->action);
    queued_.clear();
    for (auto& action : actions) action();

    Forget(frame_);
    ++frame_;
}

void Accessibility::EndFrame() {
    // What went during the frame (picked up, freed, hidden) is not in the
    // snapshot the host takes next.
    Forget(frame_);
    inFrame_ = false;
}

void Accessibility::Reset() {
    elements_.clear();
    announcements_.clear();
    queued_.clear();
    requests_.clear();
    focusedId_ = 0;
    nextId_ = 1;
    inFrame_ = false;
}

// Runs Accessibility::BeginFrame at the start of every frame, after the raw
// input is read and before pointer events go out, so an activation lands
// where a tap would.
class AccessibilitySystem final : public EngineSystem {
    MW_SYSTEM(AccessibilitySystem)
public:
    // A new game numbers its elements from 1, as the session it may replay did.
    AccessibilitySystem() { Accessibility::Get().Reset(); }
    void BeginFrame() override { Accessibility::Get().BeginFrame(); }
    void EndFrame() override { Accessibility::Get().EndFrame(); }
    // An engine that goes takes its elements with it: their actions point into it.
    ~AccessibilitySystem() override { Accessibility::Get().Reset(); }
};

MW_DEFINE_SYSTEM(AccessibilitySystem, -95)

}  // namespace mw
