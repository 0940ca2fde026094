/*
 * Carries translations from one PO file to another. MergeStrings builds a fresh file from the
 * content's strings and fills it from the old one in three steps: by id, by source text for
 * entries without ids, then by nearness within the same scope and kind. Old translations that find
 * no string are kept at the end as obsolete. ImportTranslations then lays a translator's file over
 * such a result, and CountEntries sums up the state of a file.
 */
#include "frontends/tools/strings/PoMerge.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

namespace mw::tools {
namespace {

// The id without its hash, so "level_01/line/1a2b3c4d" gives "level_01/line". An edited text
// changes the hash but not this part, which lets old and new entries be compared.
std::string Family(const std::string& id) {  // "level_01/line"
    size_t slash = id.rfind('/');
    return slash == std::string::npos ? id : id.substr(0, slash);
}

struct Spot {
    std::string file;
    int line = -1;  // -1: not a script line
    std::string place;
};

Spot SpotOf(const std::string& place) {
    Spot s{place, -1, place};
    size_t colon = place.rfind(':');
    if (colon == std::string::npos) return s;
    s.file = place.substr(0, colon);
    const std::string rest = place.substr(colon + 1);
    if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos)
        s.line = std::atoi(rest.c_str());
    return s;
}

// How far apart two strings stand: 0 for the same place, the lines between
// them in one script, none (INT_MAX) otherwise.
int Distance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    int best = INT_MAX;
    for (const std::string& pa : a)
        for (const std::string& pb : b) {
            if (pa == pb) return 0;
            Spot sa = SpotOf(pa), sb = SpotOf(pb);
            if (sa.file == sb.file && sa.line >= 0 && sb.line >= 0) best = std::min(best, std::abs(sa.line - sb.line) + 1);
        }
    return best;
}

}  // namespace

PoFile MergeStrings(const std::vector<StoryString>& strings, const PoFile* old, const std::string& language) {
    PoFile out;
    out.header = old && !old->header.empty() ? old->header : PoHeader(language);
    // Indexes into old->entries. An id present here counts as served, and the pairing by nearness
    // passes it over.
    std::map<std::string, size_t> oldById;
    std::set<std::string> current;
    for (const StoryString& s : strings) current.insert(s.id);
    std::vector<size_t> orphans;
    // A file written without ids (msgctxt) is matched by its sources.
    std::map<std::string, std::string> bySource;
    std::set<std::string> sources;
    for (const StoryString& s : strings) sources.insert(s.source);
    if (old)
        for (size_t i = 0; i < old->entries.size(); ++i) {
            const PoEntry& e = old->entries[i];
            // The source must still exist; otherwise the entry falls through to the orphans and
            // its translation is kept as obsolete. With two entries for one source the first wins.
            if (e.context.empty() && !e.obsolete && e.Translated() && sources.count(e.source)) {
                bySource.emplace(e.source, e.translation);
            } else if (current.count(e.context)) {
                auto it = oldById.find(e.context);
                // A live entry replaces an obsolete one of the same id, never the reverse. An
                // obsolete entry alone still gives its translation back when its string returns.
                if (it == oldById.end() || old->entries[it->second].obsolete) oldById[e.context] = i;
            } else if (!e.translation.empty()) {
                // An unclaimed entry without a translation has nothing to save and is dropped.
                orphans.push_back(i);
            }
        }

    for (const StoryString& s : strings) {
        PoEntry e;
        e.comments = s.comments;
        e.references = s.places;
        e.context = s.id;
        e.source = s.source;
        auto it = oldById.find(s.id);
        if (it != oldById.end()) {
            const PoEntry& o = old->entries[it->second];
            e.translation = o.translation;
            // An entry without a translation is never fuzzy, even if the old one carried the flag.
            e.fuzzy = !o.translation.empty() && (o.fuzzy || o.source != s.source);
            // A translation that was already fuzzy keeps its earlier previous source, since that
            // is the text it was made from; the old entry's own source is used only when no
            // earlier one is recorded.
            e.previousSource = !e.fuzzy ? "" : o.fuzzy && !o.previousSource.empty() ? o.previousSource : o.source != s.source ? o.source : "";
        } else if (auto b = bySource.find(s.source); b != bySource.end()) {
            e.translation = b->second;
            // The 0 is a mark, not an index: the pairing below asks only whether the id is
            // present.
            oldById.emplace(s.id, 0);  // claimed: no old entry need stand in for it
        }
        out.entries.push_back(std::move(e));
    }

    // New ids against the old entries no id claims, nearest pairs first, so
    // that an edited line takes its own old entry and not a neighbour's.
    std::vector<std::tuple<int, size_t, size_t>> pairs;  // distance, new entry, orphan
    for (size_t n = 0; n < strings.size(); ++n) {
        // Strings and out.entries run in the same order here, one entry per string, so n serves
        // for both.
        if (oldById.count(strings[n].id)) continue;
        for (size_t o : orphans) {
            const PoEntry& oe = old->entries[o];
            if (Family(oe.context) != Family(strings[n].id)) continue;
            int d = Distance(strings[n].places, oe.references);
            if (d != INT_MAX) pairs.emplace_back(d, n, o);
        }
    }
    // Tuples sort by distance, then new entry, then orphan, so ties come out the same on every
    // run.
    std::sort(pairs.begin(), pairs.end());
    std::set<size_t> taken, filled;
    for (const auto& [d, n, o] : pairs) {
        // Nearest first and each side used once. If an orphan is 1 from new string A and 4 from B,
        // A takes it and B has to do with another orphan or stay untranslated.
        if (taken.count(o) || filled.count(n)) continue;
        taken.insert(o);
        filled.insert(n);
        const PoEntry& oe = old->entries[o];
        PoEntry& e = out.entries[n];
        e.translation = oe.translation;
        // Fuzzy without exception, because the match rests on position and not on the words.
        e.fuzzy = true;
        e.previousSource = oe.fuzzy && !oe.previousSource.empty() ? oe.previousSource : oe.source;
    }
    for (size_t o : orphans) {
        if (taken.count(o)) continue;
        PoEntry e = old->entries[o];
        e.obsolete = true;
        out.entries.push_back(std::move(e));
    }
    return out;
}

void ImportTranslations(PoFile& target, const PoFile& incoming, const std::string& incomingFile,
                        std::vector<Error>& warnings) {
    // Pointers into target.entries stay valid because nothing below adds or removes entries there.
    std::map<std::string, PoEntry*> byId;
    for (PoEntry& e : target.entries)
        if (!e.obsolete) byId[e.context] = &e;
    for (const PoEntry& in : incoming.entries) {
        if (in.obsolete) continue;
        if (in.context.empty()) {  // a file without ids: by the source
            bool found = false;
            // No break on a match: one source can stand under several ids, for instance with two
            // speakers, and all of them take the translation.
            for (PoEntry& e : target.entries)
                if (!e.obsolete && e.source == in.source && !in.translation.empty()) {
                    e.translation = in.translation, e.fuzzy = in.fuzzy, e.previousSource = in.fuzzy ? in.previousSource : "";
                    found = true;
                }
            if (!found && !in.translation.empty())
                warnings.push_back(Fail("msgid \"" + in.source + "\" is no string of the content; left out",
                                        std::to_string(in.line), incomingFile));
            continue;
        }
        auto it = byId.find(in.context);
        if (it == byId.end()) {
            warnings.push_back(Fail("msgctxt \"" + in.context + "\" is no string of the content; left out",
                                    std::to_string(in.line), incomingFile));
            continue;
        }
        if (in.translation.empty()) continue;  // not translated there: what is here stays
        PoEntry& e = *it->second;
        e.translation = in.translation;
        // The incoming file's own flag does not matter here; a translation of other words needs
        // another look even if it was marked finished.
        if (in.source != e.source) {  // made for an older source
            e.fuzzy = true;
            e.previousSource = in.source;
        } else {
            e.fuzzy = in.fuzzy;
            e.previousSource = in.fuzzy ? in.previousSource : "";
        }
    }
}

// The translated, fuzzy and untranslated counts add up to strings; obsolete entries are counted
// apart. A fuzzy flag on an empty translation counts as untranslated.
PoCounts CountEntries(const PoFile& po) {
    PoCounts c;
    for (const PoEntry& e : po.entries) {
        if (e.obsolete) {
            ++c.obsolete;
            continue;
        }
        ++c.strings;
        if (e.Translated())
            ++c.translated;
        else if (e.fuzzy && !e.translation.empty())
            ++c.fuzzy;
        else
            ++c.untranslated;
    }
    return c;
}

}  // namespace mw::tools
