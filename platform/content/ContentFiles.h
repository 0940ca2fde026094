#pragma once
// What the loader and lint both ask of a content folder's files, so that the
// game refuses what lint rejects, in the same words.
#include <cstddef>
#include <string>

#include "platform/content/FileSource.h"
#include "platform/engine/Error.h"

namespace mw {

// Field type name of a path to a file of the content folder (a sprite's image).
inline constexpr const char* kContentPathTypeName = "content path";

// Empty when `relPath` (already a well-formed content path) names a file that
// is there and stays inside the folder; else the reason.
std::string CheckNamedFile(const FileSource& files, const std::string& root, const std::string& relPath);

// The folder's files and bytes against their limits, counted as they are read.
class ContentBudget {
public:
    Status CountFiles(std::size_t count, const std::string& root) const;
    Status AddFile(const std::string& path, std::size_t bytes);

private:
    std::size_t bytes_ = 0;
};

}  // namespace mw
