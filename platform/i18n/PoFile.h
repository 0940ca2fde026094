#pragma once
// Translator files in gettext's PO format, the subset gettext itself writes:
// comments (#. #: #, #|), msgctxt, msgid and msgstr, strings continued on
// the following lines, and the escapes \n \t \" \\. Plural forms are not
// used by the story and are refused.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Error.h"

namespace mw {

struct PoEntry {
    std::string context;        // msgctxt: the stable id
    std::string source;         // msgid: the English text
    std::string translation;    // msgstr; empty when not yet translated
    std::string previousSource; // #| msgid: the source the fuzzy translation was made for
    std::vector<std::string> comments;   // #. for translators
    std::vector<std::string> references; // #: places in the source
    bool fuzzy = false;
    int line = 0;               // where the entry's msgid stands, from 1
};

struct PoFile {
    std::vector<PoEntry> entries;  // the header (empty msgid) is left out
    std::string language;          // the header's "Language:" value

    // Either every entry or an error naming `path`, the line and the reason.
    static Result<PoFile> Parse(std::string_view text, const std::string& path);
};

}  // namespace mw
