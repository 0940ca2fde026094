/*
 * Brings a language's .po file up to date with the story's strings, and folds a translator's file
 * back into it. Both entry points go through Merged, which checks the language code, reads the
 * current file and merges it with the strings collected from the content, and then through Write.
 * A Status tests true when it holds an error, while a Result tests true when it holds a value, so
 * the two are checked in opposite ways.
 */
#include "frontends/tools/strings/StringsTool.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "frontends/host/OutputFile.h"
#include "frontends/tools/strings/StoryStrings.h"
#include "platform/i18n/Strings.h"

namespace mw::tools {
namespace {

// Translators' files are small; a bigger one is not one of ours.
constexpr std::size_t kPoBytes = 16u << 20;

// Makes one level only: mkdir fails when the parent of `path` is missing. A folder already there
// counts as success.
Status MakeFolder(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? Ok() : Fail("is not a folder", "", path);
    if (mkdir(path.c_str(), 0777) != 0) return Fail(std::string("cannot make the folder: ") + std::strerror(errno), "", path);
    return Ok();
}

Result<PoFile> Merged(const std::string& content, const std::string& language, std::string& target) {
    if (!IsLanguageCode(language))
        return Fail("'" + language + "' is not a language code (two or three letters, then an optional _REGION)");
    // The game would never read these files: the source and the pseudo-language need none.
    if (language == Strings::kSource) return Fail("'en' is the story's own language: it has no translators' file");
    if (language == Strings::kPseudo) return Fail("'qps' is the pseudo-language, made from the English as the game runs: it has no file");
    target = LanguageFile(content, language);
    bool exists = false;
    auto old = ReadLanguageFile(target, exists);
    if (!old) return old.error();
    DiskFiles files;
    auto strings = CollectStrings(files, content);
    if (!strings) return strings.error();
    return MergeStrings(*strings, exists ? &*old : nullptr, language);
}

Status Write(const std::string& content, const std::string& target, const PoFile& po) {
    if (Status s = MakeFolder(content + "/strings")) return s;
    return WriteOutputFile(target, WritePo(po), "the language file");
}

}  // namespace

std::string LanguageFile(const std::string& content, const std::string& language) {
    return content + "/strings/" + language + ".po";
}

Result<PoFile> ReadLanguageFile(const std::string& path, bool& exists) {
    DiskFiles files(kPoBytes, "a language file");
    exists = files.Exists(path);
    // A missing file is a success with an empty PoFile, so callers must look at `exists` to tell
    // it from an empty file.
    if (!exists) return PoFile();
    auto text = files.Read(path);
    if (!text) return text.error();
    return PoFile::Parse(*text, path);
}

Result<PoCounts> ExportStrings(const std::string& content, const std::string& language) {
    std::string target;
    auto po = Merged(content, language, target);
    if (!po) return po.error();
    if (Status s = Write(content, target, *po)) return *s;
    return CountEntries(*po);
}

Result<ImportOutcome> ImportStrings(const std::string& poFile, const std::string& content) {
    bool exists = false;
    auto incoming = ReadLanguageFile(poFile, exists);
    // Tested before `incoming`, since a missing file reads as a success and would otherwise be
    // reported as lacking a Language header.
    if (!exists) return Fail("no such file", "", poFile);
    if (!incoming) return incoming.error();
    ImportOutcome out;
    out.language = incoming->HeaderField("Language");
    if (out.language.empty()) return Fail("the header names no language (a line \"Language: de\\n\")", "", poFile);
    // Merged makes the same check, but failing here names the translator's file in the error.
    if (!IsLanguageCode(out.language))
        return Fail("the header's Language '" + out.language + "' is not a language code", "", poFile);
    auto po = Merged(content, out.language, out.target);
    if (!po) return po.error();
    // The merge from the content is the base and the incoming file is applied to it; warnings
    // gathered here do not stop the write.
    ImportTranslations(*po, *incoming, poFile, out.warnings);
    if (Status s = Write(content, out.target, *po)) return *s;
    out.counts = CountEntries(*po);
    return out;
}

}  // namespace mw::tools
