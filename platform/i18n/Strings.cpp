/*
 * Turns English source texts into the chosen language at the moment they are shown. An Attach call
 * says where the .po files are; Start or Use then picks a language, and UseText fills the
 * source-to-translation table from the parsed file. Translate reads that table, or builds the
 * accented text on the fly when the language is "qps", and returns the source when it finds
 * nothing. SourceOf goes the opposite way. Table and language code change together: a failed load
 * leaves an empty table and English.
 */
#include "platform/i18n/Strings.h"

#include <variant>

#include "platform/content/FileSource.h"
#include "platform/i18n/PoFile.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

namespace mw {
namespace {

// UTF-8 of the accented stand-in for each ASCII letter, 'A'..'Z' then 'a'..'z'.
constexpr const char* kUpper[] = {"Á", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Í", "Ĵ", "Ķ", "Ĺ", "Ṁ",
                                  "Ñ", "Ó", "Ƥ", "Ǫ", "Ŕ", "Š", "Ţ", "Ú", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};
// Same order as kUpper, since SourceOf tries both tables at one index and turns a match back into
// 'A' + k or 'a' + k: "ð" at index 3 becomes 'd'. A repeated accent would make that way back
// ambiguous.
constexpr const char* kLower[] = {"á", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "í", "ĵ", "ķ", "ĺ", "ṁ",
                                  "ñ", "ó", "ƥ", "ǫ", "ŕ", "š", "ţ", "ú", "ṽ", "ŵ", "ẋ", "ý", "ž"};

}  // namespace

// Neither '.' nor '/' passes, so a code cannot lead out of the strings folder when Use builds its
// path.
bool Strings::IsCode(std::string_view lang) {
    if (lang.empty() || lang.size() > 16) return false;
    for (char c : lang)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

Strings& Strings::Get() {
    static Strings strings;
    return strings;
}

// Only notes where to read. The language and table in use stay as they are until Start or Use
// runs.
void Strings::Attach(const FileSource* files, std::string root) {
    files_ = files;
    root_ = std::move(root);
}

void Strings::AttachDisk(std::string root) {
    owned_ = std::make_unique<DiskFiles>();
    files_ = owned_.get();
    root_ = std::move(root);
}

// files_ may point at the object in owned_, so both are dropped together; the lookup recorder goes
// too.
void Strings::Detach() {
    files_ = nullptr;
    owned_.reset();
    root_.clear();
    language_ = std::string(kSource);
    table_.clear();
    asked_ = nullptr;
}

Status Strings::Start(std::string_view chosen) {
    if (!chosen.empty()) return Use(chosen);
    std::string saved;
    // A missing or wrongly typed preference leaves `saved` empty, which Use takes as English.
    if (std::optional<PrefValue> v = PreferenceStore::Current().Get(kSavedKey)) {
        if (const std::string* s = std::get_if<std::string>(&*v)) saved = *s;
        else Log::Warning("strings: " + std::string(kSavedKey) + " holds a number, not a language code; using English");
    }
    return Use(saved);
}

Status Strings::Use(std::string_view lang) {
    // Cleared before any check, so no early return below leaves texts of the previous language.
    table_.clear();
    language_ = lang.empty() ? std::string(kSource) : std::string(lang);
    if (language_ == kSource || language_ == kPseudo) return Ok();
    // The code becomes part of a path: only letters, digits, '-' and '_'.
    if (!IsCode(language_)) {
        std::string bad = language_;
        language_ = std::string(kSource);
        return Fail("'" + bad.substr(0, 40) + "' is not a language code (letters, digits, '-' or '_')", "", "language");
    }
    const std::string path = root_ + "/strings/" + language_ + ".po";
    // A missing file is a warning and Ok, while a file that exists but cannot be read is an error
    // for the caller.
    if (!files_ || !files_->Exists(path)) {
        // The page and the panel then say English too, as shown.
        Log::Warning("strings: no " + path + "; showing English");
        language_ = std::string(kSource);
        return Ok();
    }
    auto text = files_->Read(path);
    if (!text) {
        language_ = std::string(kSource);
        return text.error();
    }
    return UseText(std::string(lang), *text, path);
}

Status Strings::UseText(std::string_view lang, std::string_view poText, const std::string& path) {
    table_.clear();
    auto po = PoFile::Parse(poText, path);
    if (!po) {
        language_ = std::string(kSource);
        return po.error();
    }
    language_ = std::string(lang);
    // The texts are moved out because `po` ends here. The key is the source alone, so entries that
    // differ only in context share the first one's translation.
    for (PoEntry& e : po->entries)
        if (!e.obsolete && e.Translated()) table_.emplace(std::move(e.source), std::move(e.translation));  // the first, as lint says
    return Ok();
}

std::vector<std::string> Strings::Available() const {
    if (!files_) return {std::string(kSource), std::string(kPseudo)};
    return Languages(*files_, root_);
}

std::vector<std::string> Strings::Languages(const FileSource& files, const std::string& root) {
    std::vector<std::string> out{std::string(kSource)};
    if (auto list = files.List(root + "/strings", ".po")) {
        for (const std::string& p : *list) {
            size_t slash = p.find_last_of('/');
            std::string name = p.substr(slash == std::string::npos ? 0 : slash + 1);
            // Cuts the ".po" that List was asked for: "strings/de.po" became "de.po" above and is
            // now "de".
            name.resize(name.size() - 3);
            // Files named en.po or qps.po are skipped, as both codes are in the list anyway.
            if (IsCode(name) && name != kSource && name != kPseudo) out.push_back(name);
        }
    }
    out.emplace_back(kPseudo);
    return out;
}

Status Strings::CheckChoice(const FileSource& files, const std::string& root, std::string_view lang) {
    const std::vector<std::string> langs = Languages(files, root);
    for (const std::string& l : langs)
        if (l == lang) return Ok();
    std::string names;
    for (const std::string& l : langs) names += (names.empty() ? "" : ", ") + l;
    return Fail("no language '" + std::string(lang.substr(0, 40)) + "' in " + root + "/strings (there: " + names + ")");
}

std::string Strings::Translate(std::string_view source) const {
    // Recorded before the language is looked at, so English and pseudo runs collect their sources
    // too.
    if (asked_) asked_->emplace(source);
    if (language_ == kPseudo) return Pseudo(source);
    if (table_.empty()) return std::string(source);
    auto it = table_.find(source);
    return it == table_.end() ? std::string(source) : it->second;
}

std::string Strings::SourceOf(std::string_view shown) const {
    if (language_ == kPseudo) {
        if (shown.size() < 2 || shown.front() != '[' || shown.back() != ']') return std::string(shown);
        std::string_view body = shown.substr(1, shown.size() - 2);
        // Peels the padding from the end: "[Ðáý 1·~]" has lost its brackets, now loses '~', then
        // the two bytes of '·', leaving "Ðáý 1".
        for (;;) {
            if (body.size() >= 2 && body.substr(body.size() - 2) == "\xC2\xB7") body.remove_suffix(2);  // ·
            else if (!body.empty() && body.back() == '~') body.remove_suffix(1);
            else break;
        }
        std::string out;
        for (size_t i = 0; i < body.size();) {
            bool mapped = false;
            for (int k = 0; k < 26 && !mapped; ++k)
                for (const char* accent : {kUpper[k], kLower[k]}) {
                    const std::string_view a(accent);
                    if (body.compare(i, a.size(), a) == 0) {
                        out += static_cast<char>((accent == kUpper[k] ? 'A' : 'a') + k);
                        i += a.size();
                        mapped = true;
                        break;
                    }
                }
            // A byte that starts no known accent is copied alone; other multi-byte characters come
            // through whole, byte by byte.
            if (!mapped) out += body[i++];
        }
        return out;
    }
    // Searched by value, so this walks the table; of several sources with the same translation,
    // the first in key order is returned.
    for (const auto& [source, translation] : table_)
        if (translation == shown) return source;
    return std::string(shown);
}

std::string Strings::Pseudo(std::string_view source) {
    if (source.empty()) return std::string();  // nothing shows: nothing to lengthen
    // Symbols and numbers alone ("▲", "100%") read the same in every language.
    bool hasLetter = false;
    for (unsigned char c : source) hasLetter = hasLetter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!hasLetter) return std::string(source);
    std::string out = "[";
    size_t letters = 0;
    for (unsigned char c : source) {
        if (c >= 'A' && c <= 'Z') out += kUpper[c - 'A'];
        else if (c >= 'a' && c <= 'z') out += kLower[c - 'a'];
        else out += static_cast<char>(c);
        // Count characters, not bytes, so the padding is 40 % of what shows.
        if ((c & 0xC0) != 0x80) ++letters;
    }
    // Rounds 40 % up: "Day 1" has 5 characters, (20 + 9) / 10 = 2, giving "[Ðáý 1·~]"; 3
    // characters also get 2.
    const size_t pad = (letters * 4 + 9) / 10;
    for (size_t i = 0; i < pad; ++i) out += (i % 2 == 0) ? "·" : "~";
    out += "]";
    return out;
}

std::string Strings::DisplayName(std::string_view lang) {
    if (lang == "en") return "English";
    if (lang == "de") return "Deutsch";
    if (lang == "fr") return "Français";
    if (lang == "es") return "Español";
    if (lang == "qps") return "Pseudo";
    return std::string(lang);
}

}  // namespace mw
