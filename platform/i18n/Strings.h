#pragma once
// The language the player reads and its table of translations. The game
// looks a text up by its English source at the place it is shown; a text
// with no translation (missing, empty or marked fuzzy, so outdated) shows
// in English, one line at a time. Log lines, analytics names and saved keys
// are made from the source and never pass through here.
//
// "en" (the source) and any language without a file read as the source;
// "qps" is a pseudo-language made from the source, accented and 40 % longer,
// for finding text that will not fit.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Error.h"

namespace mw {

class FileSource;

class Strings {
public:
    static constexpr std::string_view kSource = "en";
    static constexpr std::string_view kPseudo = "qps";
    // The player's choice in the preference store (a string: a language code).
    static constexpr std::string_view kSavedKey = "Language";

    static Strings& Get();

    // Where translations are read: `root`/strings/<lang>.po through `files`,
    // which must outlive their use here (until the next Attach or Detach).
    void Attach(const FileSource* files, std::string root);
    // The same, reading the disk.
    void AttachDisk(std::string root);
    void Detach();

    // At start: `chosen` (a --lang code) if given, else the saved choice,
    // else the source. Errors are logged by the caller; English then shows.
    Status Start(std::string_view chosen);

    // Loads `lang` (an empty code means the source). A file that does not
    // read or parse is an error naming it; the language then falls back to
    // the source, so nothing half-translated shows.
    Status Use(std::string_view lang);
    // The table from a PO file's text directly (tests, tools).
    Status UseText(std::string_view lang, std::string_view poText, const std::string& path);

    const std::string& language() const { return language_; }
    // The source language, then every language the content has a file for,
    // then the pseudo-language.
    std::vector<std::string> Available() const;
    static std::vector<std::string> Languages(const FileSource& files, const std::string& root);
    // Why `lang` cannot be chosen for the content under `root` (a --lang
    // value): not a code, or no file for it; the languages there are named.
    static Status CheckChoice(const FileSource& files, const std::string& root, std::string_view lang);

    std::string Translate(std::string_view source) const;
    // Every source asked for from now on goes into `asked` (null: none), so
    // a test can hold what the game shows against the translators' files.
    void RecordLookups(std::set<std::string>* asked) { asked_ = asked; }
    // The English a text shown in the current language came from (tools that
    // judge what a text says); the text itself when it is not a translation.
    std::string SourceOf(std::string_view shown) const;

    // Accented and lengthened, in brackets: "[Ðáý ...·~·~]".
    static std::string Pseudo(std::string_view source);
    // Letters, digits, '-' and '_', at most 16 (it becomes part of a path).
    static bool IsCode(std::string_view lang);
    // A language's own name for itself ("Deutsch"), else the code.
    static std::string DisplayName(std::string_view lang);

private:
    const FileSource* files_ = nullptr;
    std::unique_ptr<FileSource> owned_;
    std::string root_;
    std::string language_ = std::string(kSource);
    std::map<std::string, std::string, std::less<>> table_;
    std::set<std::string>* asked_ = nullptr;
};

// What the player reads for `source` in the current language.
inline std::string Tr(std::string_view source) { return Strings::Get().Translate(source); }

}  // namespace mw
