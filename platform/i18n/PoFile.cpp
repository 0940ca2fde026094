/*
 * Reads gettext PO text line by line into a header and a list of entries, and stops at the first
 * error with its line number. Each line either adds to the one entry being gathered or closes it:
 * a blank line, the start of the next entry and the end of the text all lead to the same finishing
 * step, which checks the entry and stores it. The keyword read last decides where a following line
 * of quoted text goes.
 */
#include "platform/i18n/PoFile.h"

#include <map>

#include "platform/engine/Limits.h"

namespace mw {
namespace {

enum class Field { None, Context, Source, Translation, Previous };

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The parser's state between lines. Parse initialises it by position, so adding or moving a field
// here means changing that list as well.
struct Reader {
    const std::string& file;
    PoFile out;
    PoEntry entry;
    bool open = false;  // an entry has begun
    bool haveSource = false, haveTranslation = false;
    bool headerSeen = false;
    Field field = Field::None;
    std::map<std::string, int> seen;  // context and source: the line that first had them

    Error At(int line, const std::string& message) const { return Fail(message, std::to_string(line), file); }

    // Checks the gathered entry, stores it and resets for the next. With no entry open it does
    // nothing, so several blank lines in a row are fine.
    Status Finish() {
        if (!open) return Ok();
        // Comments open an entry too, so a comment block followed by a blank line ends here.
        if (!haveSource) return At(entry.line, "an entry without a msgid");
        if (!haveTranslation) return At(entry.line, "msgid without a msgstr after it");
        // Empty source and empty context mark the header, whose translation is kept apart from the
        // entries.
        if (entry.source.empty() && entry.context.empty() && !entry.obsolete) {
            if (headerSeen) return At(entry.line, "a second header (an entry with an empty msgid)");
            headerSeen = true;
            out.header = entry.translation;
        } else {
            if (entry.source.empty()) return At(entry.line, "an entry with an empty msgid");
            if (!entry.obsolete) {  // gettext's rule: a context and source once only
                // The separator keeps the two parts distinct: context "a" with source "bc" differs
                // from "ab" with "c". When the key exists, emplace leaves the old line number in
                // place, and the message reports it.
                auto [it, fresh] = seen.emplace(entry.context + '\x04' + entry.source, entry.line);
                if (!fresh)
                    return At(entry.line, (entry.context.empty() ? "msgid \"" + entry.source : "msgctxt \"" + entry.context) +
                                              "\" appears twice (first at line " + std::to_string(it->second) + ")");
            }
            if (out.entries.size() >= limits::kJsonItems)
                return At(entry.line, "more than " + std::to_string(limits::kJsonItems) + " entries");
            out.entries.push_back(std::move(entry));
        }
        // The entry was moved from or used up, so a fresh one replaces it. `headerSeen` and `seen`
        // are kept because they cover the whole file.
        entry = PoEntry();
        open = haveSource = haveTranslation = false;
        field = Field::None;
        return Ok();
    }

    void Begin(int line) {
        // The first line wins, so errors about an entry point at its beginning, comments included.
        if (open) return;
        open = true;
        entry.line = line;
    }

    // `s` is a quoted string; its unescaped text is appended to `to`.
    Status AppendQuoted(std::string_view s, int line, std::string& to) const {
        // The size check rejects a lone quote, which would otherwise pass as both the opening and
        // the closing one.
        if (s.size() < 2 || s.front() != '"' || s.back() != '"') return At(line, "expected a \"quoted string\" here");
        for (size_t i = 1; i + 1 < s.size(); ++i) {
            char c = s[i];
            if (c == '"') return At(line, "a quote inside a string must be written \\\"");
            if (c != '\\') {
                to += c;
                continue;
            }
            // The last character is the closing quote and cannot be escaped. In "abc\" the
            // backslash is at index 4 of 6 characters, and 4 + 2 reaches the size.
            if (i + 2 >= s.size()) return At(line, "a string ends in a lone backslash");
            switch (s[++i]) {
                case 'n': to += '\n'; break;
                case 't': to += '\t'; break;
                case 'r': to += '\r'; break;
                case '"': to += '"'; break;
                case '\\': to += '\\'; break;
                default: return At(line, std::string("unknown escape \\") + s[i]);
            }
        }
        // Measures the whole text gathered so far, so many short continuation lines cannot add up
        // past the limit.
        if (to.size() > limits::kStringBytes)
            return At(line, "a string longer than " + std::to_string(limits::kStringBytes) + " bytes");
        return Ok();
    }

    std::string* Target() {
        switch (field) {
            case Field::Context: return &entry.context;
            case Field::Source: return &entry.source;
            case Field::Translation: return &entry.translation;
            case Field::Previous: return &entry.previousSource;
            case Field::None: break;
        }
        return nullptr;
    }

    // A keyword line or a continuation string; `previous` for "#| msgid".
    Status Statement(std::string_view s, int line, bool obsolete, bool previous) {
        // A continuation line, joined to the current field with nothing in between.
        if (s.front() == '"') {
            std::string* t = Target();
            if (!t) return At(line, "a string with no msgid or msgstr before it");
            return AppendQuoted(s, line, *t);
        }
        // A keyword with nothing after it leaves `rest` empty, which AppendQuoted then reports as
        // a missing string.
        size_t space = s.find_first_of(" \t");
        std::string word(s.substr(0, space));
        std::string_view rest = space == std::string_view::npos ? std::string_view() : TrimSpaces(s.substr(space + 1));
        if (previous) {
            if (word != "msgid" && word != "msgctxt") return At(line, "'#|' holds the previous msgid");
            // The previous msgid stands before an entry's own msgid, so after a msgstr it belongs
            // to the next entry.
            if (haveTranslation)
                if (Status st = Finish()) return st;
            Begin(line);
            field = word == "msgid" ? Field::Previous : Field::None;
            if (field == Field::None) return Ok();  // a previous context: the id says it already
        } else if (word == "msgctxt" || word == "msgid") {
            // A new entry may follow without a blank line. A msgctxt after a msgid that has no
            // msgstr also closes the entry, and Finish then reports the missing msgstr.
            if (haveTranslation || (word == "msgctxt" && haveSource))
                if (Status st = Finish()) return st;
            if (word == "msgid" && haveSource) return At(line, "a second msgid in one entry");
            Begin(line);
            entry.obsolete = entry.obsolete || obsolete;
            field = word == "msgctxt" ? Field::Context : Field::Source;
            if (word == "msgid") haveSource = true;
        } else if (word == "msgstr") {
            if (!haveSource) return At(line, "msgstr without a msgid before it");
            if (haveTranslation) return At(line, "a second msgstr in one entry");
            field = Field::Translation;
            haveTranslation = true;
        } else if (word == "msgid_plural" || word.rfind("msgstr[", 0) == 0) {
            return At(line, "plural forms are not used by this game's strings");
        } else {
            return At(line, "unknown keyword '" + word.substr(0, 40) + "'");
        }
        std::string* t = Target();
        // A keyword starts its field afresh; only continuation lines append. The target cannot be
        // null here, as the one case that leaves no field has returned above.
        t->clear();
        return AppendQuoted(rest, line, *t);
    }

    Status Line(std::string_view s, int line) {
        s = TrimSpaces(s);
        // A blank line closes the entry even between msgid and msgstr, which is then an error.
        if (s.empty()) return Finish();
        if (s.front() != '#') return Statement(s, line, false, false);
        // Obsolete entries are ordinary statements behind "#~", or "#~|" for a previous msgid, so
        // the mark is removed and the rest is parsed as usual.
        if (s.size() >= 2 && s[1] == '~') {
            std::string_view rest = s.substr(2);
            bool previous = !rest.empty() && rest.front() == '|';
            if (previous) rest.remove_prefix(1);
            rest = TrimSpaces(rest);
            if (rest.empty()) return Ok();
            if (rest.front() != '"' && haveTranslation)  // a keyword after a msgstr begins the next entry
                if (Status st = Finish()) return st;
            Begin(line);
            entry.obsolete = true;
            return Statement(rest, line, true, previous);
        }
        if (haveTranslation)  // comments begin the next entry
            if (Status st = Finish()) return st;
        // A bare "#" has no second character and is treated as a plain comment.
        const char kind = s.size() >= 2 ? s[1] : ' ';
        std::string_view rest = TrimSpaces(s.substr(s.size() >= 2 ? 2 : 1));
        // Returns before Begin, so an empty "#|" line opens no entry.
        if (kind == '|') return rest.empty() ? Ok() : Statement(rest, line, false, true);
        Begin(line);
        if (kind == '.') {
            entry.comments.emplace_back(rest);
        } else if (kind == ':') {
            size_t i = 0;
            while (i < rest.size()) {
                size_t end = rest.find(' ', i);
                if (end == std::string_view::npos) end = rest.size();
                // Skips the empty pieces that runs of spaces leave.
                if (end > i) entry.references.emplace_back(rest.substr(i, end - i));
                i = end + 1;
            }
        } else if (kind == ',') {
            size_t i = 0;
            while (i < rest.size()) {
                size_t end = rest.find(',', i);
                if (end == std::string_view::npos) end = rest.size();
                // Flags are separated by commas: "c-format, fuzzy" gives "c-format" and " fuzzy",
                // and trimming makes the second one match.
                if (TrimSpaces(rest.substr(i, end - i)) == "fuzzy") entry.fuzzy = true;
                i = end + 1;
            }
        }
        // Other comments ("# ", the translator's own) are not kept.
        return Ok();
    }
};

}  // namespace

// The name must match exactly, case included, and be followed directly by a colon, so "Language"
// does not pick up a "Language-Team:" line. A missing field and an empty one both give an empty
// string.
std::string PoFile::HeaderField(std::string_view name) const {
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find('\n', start);
        if (end == std::string::npos) end = header.size();
        std::string_view line(header.data() + start, end - start);
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':')
            return std::string(TrimSpaces(line.substr(name.size() + 1)));
        start = end + 1;
    }
    return "";
}

Result<PoFile> PoFile::Parse(std::string_view text, const std::string& path) {
    Reader r{path, {}, {}, false, false, false, false, Field::None, {}};
    // Skips the UTF-8 byte order mark, which would otherwise become part of the first keyword.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int line = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++line;
        if (Status s = r.Line(text.substr(start, end - start), line)) return *s;
        if (end == text.size()) break;
        start = end + 1;
    }
    // Closes the last entry when the text does not end in a blank line.
    if (Status s = r.Finish()) return *s;
    return std::move(r.out);
}

}  // namespace mw
