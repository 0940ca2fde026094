#include "frontends/tools/strings/PoText.h"

#include <cctype>
#include <map>

namespace mw::tools {
namespace {

enum class Field { None, Context, Id, Str, Previous };

struct Reader {
    const std::string& file;
    PoFile out;
    PoEntry entry;
    bool open = false;  // an entry has begun
    bool haveId = false, haveStr = false;
    bool headerSeen = false;
    Field field = Field::None;
    std::map<std::string, int> contexts;

    Error At(int line, const std::string& message) const { return Fail(message, std::to_string(line), file); }

    Status Finish(int line) {
        if (!open) return Ok();
        if (!haveId) return At(entry.line, "an entry without a msgid");
        if (!haveStr) return At(entry.line, "msgid without a msgstr after it");
        if (entry.id.empty() && entry.context.empty() && !entry.obsolete) {
            if (headerSeen) return At(entry.line, "a second header (an entry with an empty msgid)");
            headerSeen = true;
            out.header = entry.str;
        } else {
            if (entry.id.empty()) return At(entry.line, "an entry with an empty msgid");
            if (!entry.obsolete) {  // gettext's rule: a context and source once only
                auto [it, fresh] = contexts.emplace(entry.context + '\x04' + entry.id, entry.line);
                if (!fresh)
                    return At(entry.line, (entry.context.empty() ? "msgid \"" + entry.id : "msgctxt \"" + entry.context) +
                                              "\" appears twice (first at line " + std::to_string(it->second) + ")");
            }
            out.entries.push_back(std::move(entry));
        }
        (void)line;
        entry = PoEntry();
        open = haveId = haveStr = false;
        field = Field::None;
        return Ok();
    }

    void Begin(int line) {
        if (open) return;
        open = true;
        entry.line = line;
    }

    static Result<std::string> Quoted(std::string_view s, int line, const Reader& r) {
        if (s.size() < 2 || s.front() != '"' || s.back() != '"')
            return r.At(line, "expected a \"quoted string\" here");
        std::string v;
        for (size_t i = 1; i + 1 < s.size(); ++i) {
            char c = s[i];
            if (c == '"') return r.At(line, "a quote inside a string must be written \\\"");
            if (c != '\\') {
                v += c;
                continue;
            }
            if (i + 2 >= s.size()) return r.At(line, "a string ends in a lone backslash");
            switch (s[++i]) {
                case 'n': v += '\n'; break;
                case 't': v += '\t'; break;
                case 'r': v += '\r'; break;
                case '"': v += '"'; break;
                case '\\': v += '\\'; break;
                default: return r.At(line, std::string("unknown escape \\") + s[i]);
            }
        }
        return v;
    }

    std::string* Target() {
        switch (field) {
            case Field::Context: return &entry.context;
            case Field::Id: return &entry.id;
            case Field::Str: return &entry.str;
            case Field::Previous: return &entry.previousId;
            case Field::None: break;
        }
        return nullptr;
    }

    // A keyword line or a continuation string; `previous` for "#| msgid".
    Status Statement(std::string_view s, int line, bool obsolete, bool previous) {
        if (s.front() == '"') {
            std::string* t = Target();
            if (!t) return At(line, "a string with no msgid or msgstr before it");
            auto v = Quoted(s, line, *this);
            if (!v) return v.error();
            *t += *v;
            return Ok();
        }
        size_t space = s.find(' ');
        std::string word(s.substr(0, space));
        std::string_view rest = space == std::string_view::npos ? std::string_view() : s.substr(space + 1);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (previous) {
            if (word != "msgid" && word != "msgctxt") return At(line, "'#|' holds the previous msgid");
            if (haveStr)
                if (Status st = Finish(line)) return st;
            Begin(line);
            field = word == "msgid" ? Field::Previous : Field::None;
            if (field == Field::None) return Ok();  // a previous context: the id says it already
        } else if (word == "msgctxt" || word == "msgid") {
            if (haveStr || (word == "msgctxt" && haveId))
                if (Status st = Finish(line)) return st;
            if (word == "msgid" && haveId) return At(line, "a second msgid in one entry");
            Begin(line);
            entry.obsolete = entry.obsolete || obsolete;
            field = word == "msgctxt" ? Field::Context : Field::Id;
            if (word == "msgid") haveId = true;
        } else if (word == "msgstr") {
            if (!haveId) return At(line, "msgstr without a msgid before it");
            if (haveStr) return At(line, "a second msgstr in one entry");
            field = Field::Str;
            haveStr = true;
        } else if (word == "msgid_plural" || word.rfind("msgstr[", 0) == 0) {
            return At(line, "plural forms are not used by this game's strings");
        } else {
            return At(line, "unknown keyword '" + word + "'");
        }
        std::string* t = Target();
        auto v = Quoted(rest, line, *this);
        if (!v) return v.error();
        *t = *v;
        return Ok();
    }

    Status Line(std::string_view s, int line) {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        if (s.empty()) return Finish(line);
        if (s.front() != '#') return Statement(s, line, false, false);
        if (s.size() >= 2 && s[1] == '~') {
            std::string_view rest = s.substr(2);
            bool previous = !rest.empty() && rest.front() == '|';
            if (previous) rest.remove_prefix(1);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            if (rest.empty()) return Ok();
            if (rest.front() != '"' && haveStr)  // a keyword after a msgstr begins the next entry
                if (Status st = Finish(line)) return st;
            Begin(line);
            entry.obsolete = true;
            return Statement(rest, line, true, previous);
        }
        if (haveStr)  // comments begin the next entry
            if (Status st = Finish(line)) return st;
        const char kind = s.size() >= 2 ? s[1] : ' ';
        std::string_view rest = s.substr(s.size() >= 2 ? 2 : 1);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (kind == '|') {
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            return rest.empty() ? Ok() : Statement(rest, line, false, true);
        }
        Begin(line);
        if (kind == '.') {
            entry.comments.emplace_back(rest);
        } else if (kind == ':') {
            size_t i = 0;
            while (i < rest.size()) {
                size_t end = rest.find(' ', i);
                if (end == std::string_view::npos) end = rest.size();
                if (end > i) entry.places.emplace_back(rest.substr(i, end - i));
                i = end + 1;
            }
        } else if (kind == ',') {
            size_t i = 0;
            while (i < rest.size()) {
                size_t end = rest.find(',', i);
                if (end == std::string_view::npos) end = rest.size();
                std::string_view flag = rest.substr(i, end - i);
                while (!flag.empty() && flag.front() == ' ') flag.remove_prefix(1);
                while (!flag.empty() && flag.back() == ' ') flag.remove_suffix(1);
                if (flag == "fuzzy") entry.fuzzy = true;
                i = end + 1;
            }
        }
        // Other comments ("# ", the translator's own) are not kept.
        return Ok();
    }
};

std::string Escape(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string PoFile::HeaderField(const std::string& name) const {
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find('\n', start);
        if (end == std::string::npos) end = header.size();
        std::string line = header.substr(start, end - start);
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == ':') {
            std::string v = line.substr(name.size() + 1);
            while (!v.empty() && v.front() == ' ') v.erase(v.begin());
            while (!v.empty() && v.back() == ' ') v.pop_back();
            return v;
        }
        start = end + 1;
    }
    return "";
}

Result<PoFile> ReadPo(std::string_view text, const std::string& file) {
    Reader r{file, {}, {}, false, false, false, false, Field::None, {}};
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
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
    if (Status s = r.Finish(line)) return *s;
    return std::move(r.out);
}

std::string WritePo(const PoFile& po) {
    std::string out = "msgid \"\"\nmsgstr \"\"\n";
    size_t start = 0;
    while (start < po.header.size()) {
        size_t end = po.header.find('\n', start);
        std::string part = po.header.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        out += Escape(part) + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (const PoEntry& e : po.entries) {
        out += "\n";
        const std::string lead = e.obsolete ? "#~ " : "";
        for (const std::string& c : e.comments) out += "#. " + c + "\n";
        if (!e.places.empty()) {
            out += "#:";
            for (const std::string& p : e.places) out += " " + p;
            out += "\n";
        }
        if (e.fuzzy) out += "#, fuzzy\n";
        if (e.fuzzy && !e.previousId.empty()) out += (e.obsolete ? "#~| " : "#| ") + std::string("msgid ") + Escape(e.previousId) + "\n";
        if (!e.context.empty()) out += lead + "msgctxt " + Escape(e.context) + "\n";
        out += lead + "msgid " + Escape(e.id) + "\n";
        out += lead + "msgstr " + Escape(e.str) + "\n";
    }
    return out;
}

std::string PoHeader(const std::string& language) {
    return "Project-Id-Version: Meanwhile\nLanguage: " + language +
           "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n";
}

bool IsLanguageCode(const std::string& code) {
    if (code.size() < 2 || code.size() > 16) return false;
    size_t i = 0;
    while (i < code.size() && std::isalpha(static_cast<unsigned char>(code[i]))) ++i;
    if (i < 2 || i > 3) return false;
    if (i == code.size()) return true;
    if (code[i] != '_' && code[i] != '-') return false;
    ++i;
    if (i == code.size()) return false;
    for (; i < code.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(code[i]))) return false;
    return true;
}

}  // namespace mw::tools
