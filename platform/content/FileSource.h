#pragma once
// Read access to content files, so the browser build can serve them from
// memory while desktop reads the disk.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Error.h"
#include "platform/engine/Limits.h"

namespace mw {

class FileSource {
public:
    virtual ~FileSource() = default;
    virtual Result<std::string> Read(const std::string& path) const = 0;
    // Every file under `dir` (recursively) whose name ends in `suffix`, as
    // full paths, sorted so loading order never depends on the file system.
    virtual Result<std::vector<std::string>> List(const std::string& dir, const std::string& suffix) const = 0;
    virtual bool Exists(const std::string& path) const = 0;
    // Whether `path` (which exists) really lies inside the folder `root`,
    // symbolic links followed. Sources without links have nothing to follow.
    virtual bool Inside(const std::string& root, const std::string& path) const {
        (void)root, (void)path;
        return true;
    }
};

// Reads refuse a file larger than `maxFileBytes`; listing refuses a symbolic
// link that leads out of the folder listed.
class DiskFiles : public FileSource {
public:
    explicit DiskFiles(std::size_t maxFileBytes = limits::kContentFileBytes, const char* what = "a content file")
        : maxFileBytes_(maxFileBytes), what_(what) {}
    Result<std::string> Read(const std::string& path) const override;
    Result<std::vector<std::string>> List(const std::string& dir, const std::string& suffix) const override;
    bool Exists(const std::string& path) const override;
    bool Inside(const std::string& root, const std::string& path) const override;

private:
    std::size_t maxFileBytes_;
    const char* what_;
};

// Files held in memory, keyed by full path ("content/levels/a.json"). Reads
// refuse a file over the same limit as on disk.
class MemoryFiles : public FileSource {
public:
    void Add(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }
    // A file that is there but not held here (an image the page serves
    // beside the content): content may name it; it is neither read nor listed.
    void AddPresent(std::string path) { present_.insert(std::move(path)); }
    Result<std::string> Read(const std::string& path) const override;
    Result<std::vector<std::string>> List(const std::string& dir, const std::string& suffix) const override;
    bool Exists(const std::string& path) const override { return files_.count(path) > 0 || present_.count(path) > 0; }

private:
    std::map<std::string, std::string> files_;
    std::set<std::string> present_;
};

}  // namespace mw
