#pragma once
// The lines spoken in the current level so far, for the history window.
// The level director writes each line it puts into a balloon; a new level
// starts a new history, and the level going away clears it (so the hub's
// screen shows no stale lines). Lines are kept in English, as written, and
// listed in the language the player reads now.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace mw {

struct HistoryLine {
    std::string speaker;  // the source (English) name and line
    std::string text;
    bool thought = false;
};

class LineHistory {
public:
    // `level` names the level the lines belong to.
    static void Begin(ObjectId level);
    static void Add(ObjectId level, std::string speaker, std::string text, bool thought);
    // Clears only when `level` is the one the lines belong to.
    static void End(ObjectId level);
    static void Clear();

    static const std::vector<HistoryLine>& lines();
    // Grows with every change, so a window can tell when to refill.
    static uint64_t version();
    // "Vinnie: Hi!", "Vinnie thinks: Hm.": as listed and as a screen reader
    // says it, in the current language.
    static std::string Format(const HistoryLine& line);
};

}  // namespace mw
