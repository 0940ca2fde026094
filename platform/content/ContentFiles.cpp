/*
 * Checks the files of a content folder: that a file named by content is present and inside the
 * folder, and that the number of files and their total bytes stay within the limits.
 */
#include "platform/content/ContentFiles.h"

#include "platform/engine/Limits.h"

namespace mw {

namespace {

// Without "." and empty segments ("art/./a.png" is "art/a.png"), which files
// held in memory do not resolve as a disk does.
std::string Plain(const std::string& relPath) {
    std::string out;
    std::size_t start = 0;
    // For "art//./a.png" the segments are "art", "", "." and "a.png", which gives "art/a.png". A
    // ".." is kept like any other segment.
    while (start <= relPath.size()) {
        std::size_t slash = relPath.find('/', start);
        if (slash == std::string::npos) slash = relPath.size();
        const std::string segment = relPath.substr(start, slash - start);
        if (!segment.empty() && segment != ".") out += (out.empty() ? "" : "/") + segment;
        start = slash + 1;
    }
    return out;
}

}  // namespace

std::string CheckNamedFile(const FileSource& files, const std::string& root, const std::string& relPath) {
    const std::string full = root + "/" + Plain(relPath);
    // Asked before Inside, which on disk is also false for a path that does not resolve and would
    // blame a link for a missing file.
    if (!files.Exists(full)) return "no file '" + relPath + "' in the content folder";
    if (!files.Inside(root, full)) return "'" + relPath + "' leads out of the content folder through a symbolic link";
    return {};
}

Status ContentBudget::CountFiles(std::size_t count, const std::string& root) const {
    if (count <= limits::kContentFiles) return Ok();
    return Fail(std::to_string(count) + " content files, more than the limit of " + std::to_string(limits::kContentFiles),
                "", root);
}

Status ContentBudget::AddFile(const std::string& path, std::size_t bytes) {
    // Added before comparing, so the file that crosses the limit is the one named; a total equal
    // to the limit still passes.
    bytes_ += bytes;
    if (bytes_ <= limits::kContentTotalBytes) return Ok();
    return Fail("the content folder grows past the limit of " + std::to_string(limits::kContentTotalBytes) +
                    " bytes with this file",
                "", path);
}

}  // namespace mw
