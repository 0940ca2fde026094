#pragma once
// Translators' files in gettext PO written for the strings tools: entries
// with their comments, context, source, translation, fuzzy flag and previous
// source, and obsolete ones (#~). The game's own reader reads them back.
#include <string>

#include "platform/i18n/PoFile.h"

namespace mw::tools {

std::string WritePo(const PoFile& po);

// The header a new file gets.
std::string PoHeader(const std::string& language);

// True for a language code safe to put in a file name ("de", "pt_BR", "zh-Hant").
bool IsLanguageCode(const std::string& code);

}  // namespace mw::tools
