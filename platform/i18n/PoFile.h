#pragma once
// Translator files in gettext's PO format, the subset gettext itself writes:
// comments (#. #: #, #|), msgctxt, msgid and msgstr, strings continued on
// the following lines, obsolete entries (#~), and the escapes \n \t \r \" \\.
// Plural forms are not used by the story and are refused. The game reads its
// language files with this; the strings tools read and merge with it too.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Error.h"

namespace mw {

struct PoEntry {
    std::vector<std::string> comments;    // "#." for translators
    std::vector<std::string> references;  // "#:" file:line or file:/json/path
    bool fuzzy = false;
    std::string previousSource;           // "#| msgid": the source the fuzzy translation was made for
    std::string context;                  // msgctxt: the string's stable id
    std::string source;                   // msgid: the English text
    std::string translation;              // msgstr; empty when not yet translated
    bool obsolete = false;                // "#~": a string the content no longer has
    int line = 0;                         // where the entry begins, from 1

    // A translation the game shows.
    bool Translated() const { return !fuzzy && !translation.empty(); }
};

struct PoFile {
    std::string header;                   // msgstr of the entry with an empty msgid
    std::vector<PoEntry> entries;         // in file order, without the header

    // A header field's value ("Language"), or "" when absent.
    std::string HeaderField(std::string_view name) const;

    // Either every entry or an error naming `path`, the line and the reason.
    static Result<PoFile> Parse(std::string_view text, const std::string& path);
};

}  // namespace mw
