/*
 * Keeps one list of lines for the whole program, tied to one level at a time, with a counter that
 * readers compare to notice a change. Lines are stored untranslated and put into the player's
 * language only in Format, so a language switch needs no rewrite of the list.
 */
#include "ui/LineHistory.h"

#include "platform/i18n/Strings.h"
#include "ui/ShownTexts.h"

namespace mw {
namespace {

struct State {
    ObjectId level;
    std::vector<HistoryLine> lines;
    uint64_t version = 0;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void LineHistory::Begin(ObjectId level) {
    State& s = S();
    s.level = level;
    s.lines.clear();
    // Clearing counts as a change too; the counter is never reset.
    ++s.version;
}

void LineHistory::Add(ObjectId level, std::string speaker, std::string text, bool thought) {
    State& s = S();
    // A line from another level starts a new history by itself; the version then rises by two.
    if (!(s.level == level)) Begin(level);
    s.lines.push_back({std::move(speaker), std::move(text), thought});
    ++s.version;
}

void LineHistory::End(ObjectId level) {
    if (S().level == level) Begin(ObjectId{});
}

void LineHistory::Clear() { Begin(ObjectId{}); }

const std::vector<HistoryLine>& LineHistory::lines() { return S().lines; }

uint64_t LineHistory::version() { return S().version; }

std::string LineHistory::Format(const HistoryLine& line) {
    // Without a speaker the text stands alone, with no colon, and `thought` has no effect.
    std::string who = line.speaker.empty() ? std::string() : Tr(line.speaker) + (line.thought ? Tr(Shown(" thinks")) : std::string()) + ": ";
    return who + Tr(line.text);
}

}  // namespace mw
