#include "platform/i18n/PoFile.h"

#include "platform/engine/Limits.h"

namespace mw {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// `s` is a quoted string; its unescaped text is appended to `out`.
Status AppendQuoted(std::string_view s, std::string& out) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return Fail("expected a string in double quotes");
    s = s.substr(1, s.size() - 2);
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') return Fail("a double quote inside a string must be written \\\"");
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == s.size()) return Fail("the string ends in a lone backslash");
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: return Fail(std::string("unknown escape \\") + s[i]);
        }
    }
    if (out.size() > limits::kStringBytes) return Fail("a string longer than " + std::to_string(limits::kStringBytes) + " bytes");
    return Ok();
}

std::string HeaderField(const std::string& header, std::string_view name) {
    size_t at = 0;
    while (at < header.size()) {
        size_t end = header.find('\n', at);
        if (end == std::string::npos) end = header.size();
        std::string_view line(header.data() + at, end - at);
        if (line.substr(0, name.size()) == name && line.size() > name.size() && line[name.size()] == ':')
            return std::string(Trim(line.substr(name.size() + 1)));
        at = end + 1;
    }
    return {};
}

}  // namespace

Result<PoFile> PoFile::Parse(std::string_view text, const std::string& path) {
    PoFile file;
    PoEntry entry;
    // Which string a continuation line extends.
    enum class Field { None, Context, Source, Translation, Previous } field = Field::None;
    bool hasSource = false, hasTranslation = false, started = false, sawHeader = false;
    int lineNo = 0, startLine = 0;  // startLine: where the entry being read began
    auto where = [&] { return "line " + std::to_string(lineNo); };

    auto finish = [&]() -> Status {
        if (!started) return Ok();
        if (!hasSource) return Fail("an entry without msgid", "line " + std::to_string(startLine), path);
        if (!hasTranslation) return Fail("msgid without msgstr", "line " + std::to_string(entry.line), path);
        if (entry.source.empty() && entry.context.empty()) {
            if (sawHeader) return Fail("a second header (an entry with an empty msgid)", "line " + std::to_string(entry.line), path);
            sawHeader = true;
            file.language = HeaderField(entry.translation, "Language");
        } else {
            if (file.entries.size() >= limits::kJsonItems)
                return Fail("more than " + std::to_string(limits::kJsonItems) + " entries", where(), path);
            file.entries.push_back(std::move(entry));
        }
        entry = PoEntry{};
        hasSource = hasTranslation = started = false;
        field = Field::None;
        return Ok();
    };

    size_t at = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(at, end - at));
        at = end + 1;
        ++lineNo;
        if (line.empty()) {
            field = Field::None;
            if (end == text.size()) break;
            continue;
        }
        auto keyword = [&](std::string_view kw) {
            return line.substr(0, kw.size()) == kw && line.size() > kw.size() && (line[kw.size()] == ' ' || line[kw.size()] == '\t');
        };
        auto value = [&](std::string_view kw, std::string& out) -> Status {
            out.clear();
            if (Status s = AppendQuoted(Trim(line.substr(kw.size())), out)) return Fail(s->message, where(), path);
            return Ok();
        };
        Status bad;
        if (line[0] == '#') {
            // A comment after msgid/msgstr opens the next entry.
            if (hasTranslation)
                if (Status s = finish()) return *s;
            if (!started) startLine = lineNo;
            started = true;
            if (line.substr(0, 2) == "#.") entry.comments.emplace_back(Trim(line.substr(2)));
            else if (line.substr(0, 2) == "#:") entry.references.emplace_back(Trim(line.substr(2)));
            else if (line.substr(0, 2) == "#,") {
                std::string_view flags = line.substr(2);
                if (flags.find("fuzzy") != std::string_view::npos) entry.fuzzy = true;
            } else if (line.substr(0, 2) == "#|") {
                std::string_view prev = Trim(line.substr(2));
                if (prev.substr(0, 6) == "msgid ") {
                    entry.previousSource.clear();
                    if (Status s = AppendQuoted(Trim(prev.substr(6)), entry.previousSource)) return Fail(s->message, where(), path);
                    field = Field::Previous;
                } else if (prev.size() && prev[0] == '"' && field == Field::Previous) {
                    if (Status s = AppendQuoted(prev, entry.previousSource)) return Fail(s->message, where(), path);
                }
            }
            continue;
        }
        if (keyword("msgctxt")) {
            if (hasTranslation)
                if (Status s = finish()) return *s;
            if (hasSource || !entry.context.empty()) return Fail("msgctxt after msgid", where(), path);
            if (!started) startLine = lineNo;
            started = true;
            bad = value("msgctxt", entry.context);
            field = Field::Context;
        } else if (keyword("msgid_plural") || line.substr(0, 7) == "msgstr[") {
            return Fail("plural forms are not used here", where(), path);
        } else if (keyword("msgid")) {
            if (hasTranslation)
                if (Status s = finish()) return *s;
            if (hasSource) return Fail("a second msgid in one entry", where(), path);
            if (!started) startLine = lineNo;
            started = hasSource = true;
            entry.line = lineNo;
            bad = value("msgid", entry.source);
            field = Field::Source;
        } else if (keyword("msgstr")) {
            if (!hasSource) return Fail("msgstr without msgid", where(), path);
            if (hasTranslation) return Fail("a second msgstr in one entry", where(), path);
            hasTranslation = true;
            bad = value("msgstr", entry.translation);
            field = Field::Translation;
        } else if (line[0] == '"') {
            std::string* target = field == Field::Context       ? &entry.context
                                  : field == Field::Source      ? &entry.source
                                  : field == Field::Translation ? &entry.translation
                                                                : nullptr;
            if (!target) return Fail("a string continued where no msgid, msgstr or msgctxt stands (an entry with no msgid)", where(), path);
            if (Status s = AppendQuoted(line, *target)) return Fail(s->message, where(), path);
        } else {
            std::string_view word = line.substr(0, line.find_first_of(" \t"));
            return Fail("unknown keyword '" + std::string(word.substr(0, 40)) + "'", where(), path);
        }
        if (bad) return *bad;
        if (end == text.size()) break;
    }
    if (Status s = finish()) return *s;
    return file;
}

}  // namespace mw
