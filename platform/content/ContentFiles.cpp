#include "platform/content/ContentFiles.h"

#include "platform/engine/Limits.h"

namespace mw {

std::string CheckNamedFile(const FileSource& files, const std::string& root, const std::string& relPath) {
    const std::string full = root + "/" + relPath;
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
    bytes_ += bytes;
    if (bytes_ <= limits::kContentTotalBytes) return Ok();
    return Fail("the content folder grows past the limit of " + std::to_string(limits::kContentTotalBytes) +
                    " bytes with this file",
                "", path);
}

}  // namespace mw
