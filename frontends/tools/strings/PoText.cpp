/*
 * Writes a PoFile as gettext PO text and supplies what a new language file needs: its header and a
 * check of its language code. WritePo puts the header out as the entry with the empty msgid, then
 * the entries in their given order, with all quoted text going through Escape.
 */
#include "frontends/tools/strings/PoText.h"

#include <cctype>

namespace mw::tools {
namespace {

// Line breaks become the two characters \n, so a quoted string never spills over onto a second
// line of the file.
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

std::string WritePo(const PoFile& po) {
    std::string out = "msgid \"\"\nmsgstr \"\"\n";
    size_t start = 0;
    while (start < po.header.size()) {
        size_t end = po.header.find('\n', start);
        // The newline stays with its piece, so the header "A: 1\nB: 2\n" becomes two quoted lines
        // that join back into the same text. A last piece without one ends the loop.
        std::string part = po.header.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        out += Escape(part) + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (const PoEntry& e : po.entries) {
        out += "\n";
        // Marks the message lines of an obsolete entry. Its comments and references carry their
        // own "#" and go without.
        const std::string lead = e.obsolete ? "#~ " : "";
        for (const std::string& c : e.comments) out += "#. " + c + "\n";
        if (!e.references.empty()) {
            out += "#:";
            for (const std::string& p : e.references) out += " " + p;
            out += "\n";
        }
        if (e.fuzzy) out += "#, fuzzy\n";
        if (e.fuzzy && !e.previousSource.empty()) out += (e.obsolete ? "#~| " : "#| ") + std::string("msgid ") + Escape(e.previousSource) + "\n";
        // Left out when empty; MergeStrings and ImportTranslations take such an entry by its
        // source.
        if (!e.context.empty()) out += lead + "msgctxt " + Escape(e.context) + "\n";
        out += lead + "msgid " + Escape(e.source) + "\n";
        out += lead + "msgstr " + Escape(e.translation) + "\n";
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
    // Two or three letters first, then at most one separator with letters or digits after it:
    // "pt_BR" passes, "de-" and "zh-Hant-TW" do not. Slashes and dots are refused anywhere, so a
    // code cannot lead into another folder.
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
