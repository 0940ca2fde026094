/*
 * Writes a tool's output file and checks, before a run, that its outputs spoil none of its inputs.
 * CheckOutputs compares each output by file identity with the inputs, the content folders and the
 * outputs before it, and CheckOutputFolders looks for the folders. Open then picks the landing
 * place and a temporary file beside it, the caller writes through file(), and Commit flushes,
 * syncs, closes and renames. An empty temporary_ means the file is written in place, and
 * committed_ tells the destructor whether the temporary file may go.
 */
#include "frontends/host/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>  // error_code calls only

#include "platform/backends/sqlite/SqliteStore.h"  // DefaultStorePath
#include "platform/services/EventLog.h"            // DefaultEventsPath

namespace mw {
namespace fs = std::filesystem;

namespace {

// The folder part of a path, with "." for a bare name: "a/out.json" gives "a", "out.json" gives
// ".". An empty string would make the stat calls on it fail.
std::string FolderOf(const std::string& path) {
    const std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

}  // namespace

std::string PartialPath(const std::string& path) { return path + ".partial"; }

Result<std::unique_ptr<OutputFile>> OutputFile::Open(const std::string& path, const std::string& what) {
    auto out = std::unique_ptr<OutputFile>(new OutputFile());
    out->path_ = out->target_ = path;
    out->what_ = what;
    if (path.empty()) return Fail("no file named for " + what);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // The link stays; the file it names is replaced.
        std::error_code ec;
        const fs::path real = fs::weakly_canonical(path, ec);
        if (!ec) out->target_ = real.string();
    }
    if (::stat(out->target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Fail("cannot write " + what + ": it is a folder", "", path);
        // A device or pipe has no old content to keep, so it is opened directly. temporary_ stays
        // empty here, and by that Commit skips the sync and the rename, and the destructor the
        // unlink.
        if (!S_ISREG(st.st_mode)) {
            out->file_ = std::fopen(out->target_.c_str(), "wb");
            if (!out->file_) return Fail("cannot write " + what + ": " + std::strerror(errno), "", path);
            return out;
        }
    }
    const std::string folder = FolderOf(out->target_);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Fail("cannot write " + what + ": the folder " + folder + " does not exist", "", path);
    out->temporary_ = PartialPath(out->target_);
    // The old file's permissions carry over to the new one.
    mode_t mode = 0666;
    if (::stat(out->target_.c_str(), &st) == 0) mode = st.st_mode & 07777;
    // O_TRUNC empties a temporary file left by an interrupted run, so its bytes cannot trail
    // behind the new ones.
    const int fd = ::open(out->temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return Fail("cannot write " + what + ": " + std::strerror(errno), "", out->temporary_);
    out->file_ = ::fdopen(fd, "wb");
    if (!out->file_) {
        ::close(fd);
        ::unlink(out->temporary_.c_str());
        return Fail("cannot write " + what + ": " + std::strerror(errno), "", out->temporary_);
    }
    return out;
}

// Also runs after a Commit that failed: committed_ is then still false, so the temporary file is
// removed and the target keeps its old content.
OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

// A second call after success does nothing. After a failure file_ is null, so a further call fails
// too and never renames an incomplete file.
Status OutputFile::Commit() {
    if (committed_) return Ok();
    if (!file_) return Fail("cannot write " + what_, "", path_);
    // Cleared so that a stale code from some other call is not reported. When an earlier write set
    // the stream's error flag but the flush itself succeeds, errno can stay 0 and the message
    // falls back to "write failed".
    errno = 0;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    // On disk before the name moves: a crash then leaves the old file or the new, never an empty one.
    if (ok && !temporary_.empty()) ok = ::fsync(::fileno(file_)) == 0;
    // Taken before fclose, which may set errno itself; the first failure is the one worth naming.
    const int flushError = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok || !closed) {
        const int e = flushError ? flushError : errno;
        return Fail("cannot write " + what_ + ": " + (e ? std::strerror(e) : "write failed"), "", path_);
    }
    if (!temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return Fail("cannot write " + what_ + ": " + std::strerror(errno), "", path_);
    committed_ = true;
    return Ok();
}

// Setting committed_ is what keeps the destructor from unlinking the temporary file; nothing is
// renamed.
void OutputFile::KeepPartial() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    committed_ = true;
}

Status WriteOutputFile(const std::string& path, std::string_view bytes, const std::string& what) {
    auto out = OutputFile::Open(path, what);
    if (!out) return out.error();
    // The count fwrite returns is not needed here: a short write sets the stream's error flag,
    // which Commit tests with ferror.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), (*out)->file());
    return (*out)->Commit();
}

void AddStoreInputs(RunFiles& files, const std::string& option, const std::string& path) {
    if (path.empty()) return;
    files.inputs.push_back({option, path});
    // The side files carry the same option, so a clash with "save.db-wal" is reported under the
    // option that named "save.db".
    for (const char* side : {"-wal", "-shm", "-journal"}) files.inputs.push_back({option, path + side});
}

RunFiles ReportFiles(const std::string& storePath, const std::string& contentDir, const std::string& jsonPath) {
    RunFiles files;
    AddStoreInputs(files, "--store", storePath);
    files.contentFolders.push_back(contentDir);
    files.outputs.push_back({"--json", jsonPath});
    return files;
}

namespace {

// A file as itself where it exists, else as its normalised absolute path.
struct Identity {
    bool exists = false;
    bool regular = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
};

// stat follows symbolic links, so a link and its target get the same device and inode.
// weakly_canonical resolves the part of the path that exists and normalises the rest, which gives
// a usable path for a file not yet made.
Identity IdentityOf(const std::string& path) {
    Identity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.regular = S_ISREG(st.st_mode);
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (!ec) p = fs::weakly_canonical(p, ec);
    id.path = ec ? fs::path(path).lexically_normal().string() : p.lexically_normal().string();
    return id;
}

// Device and inode also catch hard links, whose paths differ. If just one of the two exists they
// are compared by path.
bool SameFile(const Identity& a, const Identity& b) {
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    return a.path == b.path;
}

// The character after the prefix must be a slash: "/a/content/x" is inside "/a/content",
// "/a/content2/x" is not. A folder that itself ends in a slash, such as "/", needs no further one.
bool Inside(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
    return folder.back() == '/' || path[folder.size()] == '/';
}

}  // namespace

Status CheckOutputs(const RunFiles& files) {
    std::vector<RunFile> inputs = files.inputs;
    if (files.protectPlayerData) {
        RunFiles player;
        AddStoreInputs(player, "the player's own save", DefaultStorePath());
        player.inputs.push_back({"the player's own events file", DefaultEventsPath()});
        inputs.insert(inputs.end(), player.inputs.begin(), player.inputs.end());
    }
    std::vector<std::pair<const RunFile*, Identity>> earlier;
    for (const RunFile& out : files.outputs) {
        if (out.path.empty()) continue;
        const Identity o = IdentityOf(out.path);
        // Nothing to spoil in /dev/null or a pipe.
        if (o.exists && !o.regular) continue;
        // The temporary name is truncated on Open, so an input of that name would be lost even
        // though the output itself is another file.
        const Identity partial = IdentityOf(PartialPath(out.path));
        auto refuse = [&](const std::string& what) {
            return Fail(out.option + " names " + what + "; not overwriting it (name another file)", "", out.path);
        };
        for (const RunFile& in : inputs) {
            if (in.path.empty()) continue;
            const Identity i = IdentityOf(in.path);
            if (SameFile(o, i)) {
                // Options that begin with "--" are worded as inputs of this run; other texts, like
                // "the player's own save", are already a phrase for the message.
                if (in.option.rfind("--", 0) == 0) return refuse("the same file as " + in.option + ", an input of this run");
                return refuse(in.option);
            }
            if (SameFile(partial, i)) return refuse("a file whose temporary " + PartialPath(out.path) + " is " + in.option);
        }
        for (const std::string& folder : files.contentFolders) {
            const Identity f = IdentityOf(folder);
            if (o.exists && Inside(o.path, f.path)) return refuse("a file of the content folder " + folder);
        }
        for (const auto& [other, id] : earlier)
            if (SameFile(o, id)) return refuse("the same file as " + other->option);
        // Keeps a pointer into files.outputs, which is const here and outlives the loop. Each pair
        // of outputs is compared once, when the later one is reached.
        earlier.push_back({&out, o});
    }
    return Ok();
}

Status CheckOutputFolders(const RunFiles& files) {
    for (const RunFile& out : files.outputs) {
        if (out.path.empty()) continue;
        struct stat st {};
        // An output that already exists has its folder, so only new names need the check.
        if (::stat(out.path.c_str(), &st) == 0) continue;
        const std::string folder = FolderOf(out.path);
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return Fail(out.option + ": the folder " + folder + " does not exist", "", out.path);
    }
    return Ok();
}

}  // namespace mw
