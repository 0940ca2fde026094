// The translators' files under strings/: translations missing or outdated,
// a file that does not read, and characters the page's font cannot draw.
#include <cstdio>
#include <map>
#include <set>

#include "frontends/tools/lint/LintChecks.h"
#include "frontends/tools/strings/FontCharacters.h"
#include "frontends/tools/strings/PoText.h"
#include "frontends/tools/strings/StoryStrings.h"

namespace mw::tools {
namespace {

// Read from this one absolute path. If it cannot be opened or parsed, the character checks are
// skipped and the others still run.
constexpr const char* kPageFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr size_t kIdsShown = 5;

Result<std::string> ReadWhole(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return Fail("cannot be read", "", path);
    std::string out;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
    return out;
}

// Joins at most kIdsShown ids, so seven ids give the first five and then ", ...", while exactly
// five give no dots. An empty list gives "".
std::string IdList(const std::vector<std::string>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size() && i < kIdsShown; ++i) out += (i ? ", " : "") + ids[i];
    return out + (ids.size() > kIdsShown ? ", ..." : "");
}

// Shows a code point both as itself and by number, encoding it to UTF-8 by hand: 0xE9 becomes "'é'
// (U+00E9)".
std::string Character(uint32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    // Control characters and the replacement character would be unreadable or misleading in a
    // message, so only their number is given.
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) return code;
    std::string utf8;
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        // The shift binds tighter than the |, so 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
        // 0xA9.
        utf8 += static_cast<char>(0xC0 | c >> 6), utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes of 4, 6 and 6 bits: 0x20AC gives E2 82 AC.
        utf8 += static_cast<char>(0xE0 | c >> 12), utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | c >> 18), utf8 += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F)), utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return "'" + utf8 + "' (" + code + ")";
}

// Each character of `text` the font lacks, once.
void Glyphs(const std::set<uint32_t>& font, const std::string& text, const std::string& file, const std::string& where,
            const std::string& what, Findings& out) {
    // insert().second is true only the first time, so a character repeated in one text gives one
    // error. Codes below 0x20, such as line breaks, are passed over.
    std::set<uint32_t> said;
    for (uint32_t c : CodePoints(text))
        if (c >= 0x20 && !font.count(c) && said.insert(c).second)
            out.Error(file, where, Character(c) + " in " + what + " is not in the page's font (DejaVu Sans)");
}

// "/records/0/..." of a string in a JSON file.
std::string JsonPath(const StoryString& s) {
    // Searching for ":/" finds where the path begins: "a.json:/records/0" gives "/records/0", the
    // slash kept. A string with no place, or with no such mark in its first one, gives "".
    const size_t colon = s.places.empty() ? std::string::npos : s.places[0].find(":/");
    return colon == std::string::npos ? "" : s.places[0].substr(colon + 1);
}

}  // namespace

// Checks the game's own strings against the font first, then each .po file against those strings.
// A file that fails to read or parse gets an error and the loop goes on to the next.
void CheckStrings(const LintInput& in, Findings& out) {
    auto listed = in.files.List(in.root, ".po");
    std::vector<std::string> files;
    // The 9 is the length of "/strings/", so .po files elsewhere under the root are ignored.
    if (listed)
        for (const std::string& p : *listed)
            if (p.compare(0, in.root.size() + 9, in.root + "/strings/") == 0) files.push_back(p);
    auto strings = CollectStrings(in.files, in.root);
    if (!strings) return;  // the scripts' own checks say why

    std::set<uint32_t> font;
    bool haveFont = false;
    if (auto ttf = ReadWhole(kPageFont)) {
        auto chars = FontCharacters(*ttf, kPageFont);
        if (chars) font = std::move(*chars), haveFont = true;
    }
    // With no translation files there is nothing left unchecked that this warning speaks of, so it
    // stays quiet.
    if (!haveFont && !files.empty())
        out.Warning(kPageFont, "", "the page's font does not read: characters of the translations not checked");
    if (haveFont)
        for (const StoryString& s : *strings)
            Glyphs(font, s.source, s.file, s.line ? std::to_string(s.line) : JsonPath(s), "the string " + s.id, out);

    // Points into *strings, which must stay unchanged until the end of the function. If an id
    // occurs twice, the later string wins.
    std::map<std::string, const StoryString*> byId;
    for (const StoryString& s : *strings) byId[s.id] = &s;
    for (const std::string& path : files) {
        auto text = in.files.Read(path);
        if (!text) {
            out.Error(path, text.error().where, text.error().message);
            continue;
        }
        auto po = PoFile::Parse(*text, path);
        if (!po) {
            out.Error(path, po.error().where, po.error().message);
            continue;
        }
        std::string lang = po->HeaderField("Language");
        if (lang.empty()) out.Warning(path, "", "the header names no language (a line \"Language: de\\n\")");
        const std::string name = lang.empty() ? path : lang;
        // These maps hold pointers into po->entries, so they are built anew for each file and must
        // not outlive `po`.
        std::map<std::string, const PoEntry*> byContext;
        std::set<std::string> bySource;  // entries written without an id
        std::vector<std::string> outdated;
        // The game looks a text up by its English: one English, one translation.
        std::map<std::string, const PoEntry*> shownFor;
        for (const PoEntry& e : po->entries) {
            if (e.obsolete) continue;
            if (e.Translated()) {
                // emplace keeps the entry already there, so `first` is the earliest translation of
                // this English and later ones are compared with it. Two entries that agree give no
                // warning.
                auto [first, fresh] = shownFor.emplace(e.source, &e);
                if (!fresh && first->second->translation != e.translation)
                    out.Warning(path, std::to_string(e.line),
                                name + ": \"" + e.source + "\" is translated two ways (" +
                                    (first->second->context.empty() ? "line " + std::to_string(first->second->line)
                                                                    : first->second->context) +
                                    " and " + (e.context.empty() ? "here" : e.context) +
                                    "); the game shows the first for both");
            }
            // Runs before the tests below, so fuzzy and outdated translations have their
            // characters checked too.
            if (haveFont)
                Glyphs(font, e.translation, path, std::to_string(e.line),
                       "the translation of " + (e.context.empty() ? "\"" + e.source + "\"" : e.context), out);
            // Without an id an entry can only be matched by its English, so it may cover several
            // strings at once and is never counted as outdated.
            if (e.context.empty()) {
                if (e.Translated()) bySource.insert(e.source);
                continue;
            }
            byContext[e.context] = &e;
            auto s = byId.find(e.context);
            // An empty translation is left to the missing list below, since there is no text to be
            // outdated.
            if (e.translation.empty()) continue;
            // The end() test must come before s->second is read. An id no longer among the strings
            // counts as outdated, as does one whose English has changed.
            if (e.fuzzy || s == byId.end() || s->second->source != e.source) outdated.push_back(e.context);
        }
        std::vector<std::string> missing;
        for (const StoryString& s : *strings) {
            auto e = byContext.find(s.id);
            // An entry with the string's id decides alone: if it is untranslated or made for other
            // English, an entry without an id does not make up for it. A translation whose English
            // changed is therefore counted both as missing and as outdated.
            const bool done = e != byContext.end() ? e->second->Translated() && e->second->source == s.source
                                                   : bySource.count(s.source) > 0;
            if (!done) missing.push_back(s.id);
        }
        const std::string total = std::to_string(strings->size());
        if (!missing.empty())
            out.Warning(path, "", name + ": " + std::to_string(missing.size()) + " of " + total +
                                      " strings have no translation that shows: " + IdList(missing));
        if (!outdated.empty())
            out.Warning(path, "", name + ": " + std::to_string(outdated.size()) +
                                      " translations are outdated (fuzzy, or made for another source): " +
                                      IdList(outdated) + "; run meanwhile strings export --lang " + lang);
    }
}

}  // namespace mw::tools
