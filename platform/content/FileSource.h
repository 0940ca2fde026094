#pragma once
// Read access to content files, so the browser build can serve them from
// memory while desktop reads the disk.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Error.h"

namespace mw {

class FileSource {
public:
    virtual ~FileSource() = default;
    virtual Result<std::string> Read(const std::string& path) const = 0;
    // Every file under `dir` (recursively) whose name ends in `suffix`, as
    // full paths, sorted so loading order never depends on the file system.
    virtual Result<std::vector<std::string>> List(const std::string& dir, const std::string& suffix) const = 0;
    virtual bool Exists(const std::string& path) const = 0;
};

class DiskFiles : public FileSource {
public:
    Result<std::string> Read(const std::string& path) const override;
    Result<std::vector<std::string>> List(const std::string& dir, const std::string& suffix) const override;
    bool Exists(const std::string& path) const override;
};

// Files held in memory, keyed by full path ("content/levels/a.json").
class MemoryFiles : public FileSource {
public:
    void Add(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }
    Result<std::string> Read(const std::string& path) const override;
    Result<std::vector<std::string>> List(const std::string& dir, const std::string& suffix) const override;
    bool Exists(const std::string& path) const override { return files_.count(path) > 0; }

private:
    std::map<std::string, std::string> files_;
};

}  // namespace mw
