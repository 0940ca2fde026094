#pragma once
// What the tools write (recordings, events, pictures, reports): first under
// a temporary name beside the file ("FILE.partial"), moved over the file only
// when complete, so a failed or interrupted write never leaves half a file
// under the name nor spoils the one that was there. A missing folder is an
// error naming it (no folder is made). An existing file that is not a regular
// one (/dev/null, a pipe) is written in place.
//
// CheckOutputs refuses, before anything is touched, an output that names an
// input of the same run (the save, a script, a recording, a content file) or
// the player's own save and events, comparing the files themselves (device
// and inode) where they exist, else their normalised paths.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Error.h"

namespace mw {

class OutputFile {
public:
    // `what` names the file in messages ("the recording").
    static Result<std::unique_ptr<OutputFile>> Open(const std::string& path, const std::string& what);
    // Not committed: the temporary file goes, the named file stays as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* file() { return file_; }
    const std::string& path() const { return path_; }
    // Where the bytes go until Commit.
    const std::string& temporaryPath() const { return temporary_; }

    // Writes everything out and moves it into place; a write that failed on
    // the way (a full disk, a file size limit) fails here, naming the file.
    Status Commit();
    // Closes the file and leaves what was written under the temporary name
    // (a recording cut short by a failed write is still worth replaying).
    void KeepPartial();

private:
    OutputFile() = default;

    std::FILE* file_ = nullptr;
    std::string path_;       // the name asked for
    std::string target_;     // where it lands (a symbolic link's target)
    std::string temporary_;  // empty: written in place
    std::string what_;
    bool committed_ = false;
};

// The temporary name of `path`.
std::string PartialPath(const std::string& path);

// The whole of `bytes`, atomically as above.
Status WriteOutputFile(const std::string& path, std::string_view bytes, const std::string& what);

// A file a run reads or writes, with the option that named it ("--store").
struct RunFile {
    std::string option;
    std::string path;
};

struct RunFiles {
    std::vector<RunFile> inputs;
    std::vector<std::string> contentFolders;  // every file under them is an input
    std::vector<RunFile> outputs;
    // The player's own save (with its journal files) and events count as
    // inputs: no tool writes over them.
    bool protectPlayerData = true;
};

// The save at `path` and the files SQLite keeps beside it.
void AddStoreInputs(RunFiles& files, const std::string& option, const std::string& path);

// What a tool that reads a store and a content folder and writes a --json
// report (explore, look) reads and writes.
RunFiles ReportFiles(const std::string& storePath, const std::string& contentDir, const std::string& jsonPath);

// Fails with "OUTPUT: --record names the same file as --store ..." when an
// output would overwrite an input or another output of the run.
Status CheckOutputs(const RunFiles& files);
// Fails when the folder of an output does not exist: said before a long run,
// not after it.
Status CheckOutputFolders(const RunFiles& files);

}  // namespace mw
