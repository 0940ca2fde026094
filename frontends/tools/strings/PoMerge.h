#pragma once
// Keeps a language's file in step with the content: translations stay by id;
// a string whose own text was edited takes the translation of its old entry
// (same scope and kind, same place or the nearest), marked fuzzy with the old
// source kept; strings gone stay at the end as obsolete entries.
#include <string>
#include <vector>

#include "frontends/tools/strings/PoText.h"
#include "frontends/tools/strings/StoryStrings.h"
#include "platform/engine/Error.h"

namespace mw::tools {

// `old` may be null (no file yet).
PoFile MergeStrings(const std::vector<StoryString>& strings, const PoFile* old, const std::string& language);

// A translator's file taken into `target` (as MergeStrings made it): its
// translations by id, fuzzy where it was made for another source. Entries of
// no known id are left out with a warning each ("FILE", "LINE", message).
void ImportTranslations(PoFile& target, const PoFile& incoming, const std::string& incomingFile,
                        std::vector<Error>& warnings);

struct PoCounts {
    int strings = 0, translated = 0, fuzzy = 0, untranslated = 0, obsolete = 0;
};
PoCounts CountEntries(const PoFile& po);

}  // namespace mw::tools
