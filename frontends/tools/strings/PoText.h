#pragma once
// Translators' files in gettext PO, read and written for the strings tools:
// entries with their comments, context, source, translation, fuzzy flag and
// previous source, and obsolete ones (#~). Errors name the file and line.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Error.h"

namespace mw::tools {

struct PoEntry {
    std::vector<std::string> comments;    // "#." for translators
    std::vector<std::string> places;      // "#:" file:line or file:/json/path
    bool fuzzy = false;
    std::string previousId;               // "#| msgid", the source the translation was made for
    std::string context;                  // msgctxt: the string's id
    std::string id;                       // msgid: the English source
    std::string str;                      // msgstr
    bool obsolete = false;
    int line = 0;                         // where it begins in the file read

    bool Translated() const { return !fuzzy && !str.empty(); }
};

struct PoFile {
    std::string header;                   // msgstr of the entry with an empty msgid
    std::vector<PoEntry> entries;         // in file order, without the header

    // A header field's value ("Language"), or "" when absent.
    std::string HeaderField(const std::string& name) const;
};

Result<PoFile> ReadPo(std::string_view text, const std::string& file);
std::string WritePo(const PoFile& po);

// The header a new file gets.
std::string PoHeader(const std::string& language);

// True for a language code safe to put in a file name ("de", "pt_BR", "zh-Hant").
bool IsLanguageCode(const std::string& code);

}  // namespace mw::tools
