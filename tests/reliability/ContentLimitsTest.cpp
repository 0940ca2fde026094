// Content past a limit, or content the game would only half load, is refused
// by the loader with the file, the place and the limit, and lint refuses it
// in the same words: oversized files and folders, JSON too deep, too wide or
// too long, control characters in strings, images missing or reached through
// a link out of the folder, content files linked in from outside.
#include <gtest/gtest.h>
#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // truncate

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frontends/tools/lint/Lint.h"
#include "platform/content/Content.h"
#include "platform/content/JsonReader.h"
#include "platform/engine/Limits.h"
#include "tests/support/RunMeanwhile.h"

namespace mw {
namespace {

namespace fs = std::filesystem;
using test::RunMeanwhile;
using test::ToolTempDir;

std::string N(std::size_t n) { return std::to_string(n); }

// "" when it loads, else "file: where: reason".
std::string LoadError(const FileSource& files, const std::string& root) {
    // The error's own text already carries file, place and limit, so the tests compare it whole;
    // the empty string for success lets one expected-text column cover both outcomes.
    auto content = Content::Load(files, root);
    return content ? "" : content.error().ToString();
}

// Paths are given with the "content/" prefix because the load starts at the root "content".
// Nothing touches the disk, so inputs of many megabytes stay cheap.
std::string LoadFromMemory(const std::vector<std::pair<std::string, std::string>>& files) {
    MemoryFiles memory;
    for (const auto& [path, text] : files) memory.Add(path, text);
    return LoadError(memory, "content");
}

// A JSON array of n zeros.
std::string Zeros(std::size_t n) {
    std::string out = "[";
    // The comma goes before every item but the first, so Zeros(3) is "[0,0,0]" and Zeros(0) is
    // "[]".
    for (std::size_t i = 0; i < n; ++i) out += i ? ",0" : "0";
    return out + "]";
}

// The load is a function so that a row's large input is built only when the row runs and is gone
// before the next one.
struct MemoryCase {
    const char* name;
    std::function<std::string()> load;
    std::string expected;
};

TEST(ContentLimitsTest, ContentPastALimitIsRefusedWithFilePlaceAndLimit) {
    // Expected texts are built from the limit constants, so changing a limit needs no edit here.
    // In the row EscapeInAKey the expected literal is split after \x1b, because a hex escape would
    // otherwise take the following "b" as another digit.
    const MemoryCase cases[] = {
        {"FileOverLimit",
         [] { return LoadFromMemory({{"content/big.json", std::string(limits::kContentFileBytes + 1, ' ')}}); },
         "content/big.json: larger than the limit of " + N(limits::kContentFileBytes) + " bytes for a content file"},
        {"TooManyFiles",
         [] {
             std::vector<std::pair<std::string, std::string>> files;
             // Counting up to and including the limit makes exactly one file too many. Each is
             // valid and holds no records, so the number of files is the only thing to refuse, and
             // the error names the folder instead of a file.
             for (std::size_t i = 0; i <= limits::kContentFiles; ++i)
                 files.push_back({"content/f" + N(i) + ".json", R"({"records": []})"});
             return LoadFromMemory(files);
         },
         "content: " + N(limits::kContentFiles + 1) + " content files, more than the limit of " + N(limits::kContentFiles)},
        {"FolderOverTotal",
         [] {
             // Files each within their own limit that add up to more.
             const std::size_t each = limits::kContentFileBytes - 16;
             std::vector<std::pair<std::string, std::string>> files;
             // The text is 14 characters, each - 16 spaces and a brace, which keeps every file
             // under its own limit. The loop ends with index total / each, the file expected to
             // cross the total. That name holds only if the highest number is read last; sorted as
             // text, f10 comes before f2.
             for (std::size_t i = 0; i * each <= limits::kContentTotalBytes; ++i)
                 files.push_back({"content/f" + N(i) + ".json", R"({"records": [])" + std::string(each - 16, ' ') + "}"});
             return LoadFromMemory(files);
         },
         "content/f" + N(limits::kContentTotalBytes / (limits::kContentFileBytes - 16)) +
             ".json: the content folder grows past the limit of " + N(limits::kContentTotalBytes) + " bytes with this file"},
        {"NestedTooDeep",
         [] {
             return LoadFromMemory({{"content/deep.json", "{\"records\":\n" + std::string(limits::kJsonDepth + 1, '[') +
                                                              std::string(limits::kJsonDepth + 1, ']') + "}"}});
         },
         "content/deep.json: line 2, column " + N(limits::kJsonDepth) + ": nested more than " + N(limits::kJsonDepth) +
             " levels deep"},
        {"ArrayTooLong",
         [] { return LoadFromMemory({{"content/wide.json", R"({"records": [{"points": )" + Zeros(limits::kJsonItems + 1) + "}]}"}}); },
         "content/wide.json: /records/0/points: more than " + N(limits::kJsonItems) + " items in one array, the limit"},
        {"ObjectTooWide",
         [] {
             // Also shows that repeated keys are not looked for by a walk over
             // every member (that took the square of the members).
             std::string members;
             // Gives one member over the limit, written as "k0":0,"k1":0 and so on. The keys all
             // differ, so the refusal can't come from the check for repeated keys.
             for (std::size_t i = 0; i <= limits::kJsonItems; ++i) members += (i ? ",\"k" : "\"k") + N(i) + "\":0";
             return LoadFromMemory({{"content/wide.json", R"({"records": [{)" + members + "}]}"}});
         },
         "content/wide.json: /records/0: more than " + N(limits::kJsonItems) + " members in one object, the limit"},
        {"RepeatedKeyInAWideObject",
         [] {
             std::string members;
             // Every member ends in a comma because one more, the second "k7", follows. The two
             // stand almost a thousand members apart, so comparing neighbours would not find the
             // repeat.
             for (std::size_t i = 0; i < 1000; ++i) members += "\"k" + N(i) + "\":0,";
             return LoadFromMemory({{"content/wide.json", R"({"records": [{)" + members + R"("k7": 1}]})"}});
         },
         "content/wide.json: /records/0/k7: the key \"k7\" appears twice"},
        {"StringTooLong",
         [] {
             return LoadFromMemory({{"content/long.json", R"({"records": [{"type": "Sprite", "id": ")" +
                                                              std::string(limits::kStringBytes + 1, 'a') + "\"}]}"}});
         },
         "content/long.json: /records/0/id: a string of " + N(limits::kStringBytes + 1) + " bytes, more than the limit of " +
             N(limits::kStringBytes)},
        {"TooManyValuesOverAllFiles",
         [] {
             // Each file well within its limits; together past the folder's.
             std::vector<std::pair<std::string, std::string>> files;
             // Counting the zeros alone already passes the total, so there are enough files. For
             // the expected place, take 10 items and a total of 100: a file holds 12 values, 8
             // files hold 96, and 4 remain. The ninth file's object, two arrays and zero 0 use
             // those up, so zero 1 is refused, which is 4 - 3. A remainder below 3 would break
             // this formula, as the crossing would fall before the zeros of "v".
             for (std::size_t i = 0; i * (limits::kJsonItems - 1) <= kJsonValues; ++i)
                 files.push_back({"content/f" + N(i) + ".json", R"({"records": [], "v": )" + Zeros(limits::kJsonItems - 1) + "}"});
             return LoadFromMemory(files);
         },
         // A file holds its object, two arrays and the zeros.
         "content/f" + N(kJsonValues / (limits::kJsonItems + 2)) + ".json: /v/" +
             N(kJsonValues % (limits::kJsonItems + 2) - 3) + ": more than " + N(kJsonValues) + " values, the limit"},
        {"NulInALine",
         [] { return LoadFromMemory({{"content/l.json", R"({"records": [{"dialogues": [{"dialogue": "Day \u0000 three"}]}]})"}}); },
         "content/l.json: /records/0/dialogues/0/dialogue: a control character (U+0000) in a string; only newline and "
         "tab may be written"},
        {"EscapeInAKey",
         [] { return LoadFromMemory({{"content/l.json", "{\"records\": [{\"a\\u001bb\": 1}]}"}}); },
         "content/l.json: /records/0/a\x1b" "b: a control character (U+001B) in a key; only newline and tab may be written"},
        {"NewlineAndTabAreFine",
         [] { return LoadFromMemory({{"content/l.json", R"({"records": [{"type": "Sprite", "id": "Day\tthree\nfour"}]})"}}); },
         ""},
    };
    // EXPECT instead of ASSERT lets the remaining rows run after one fails.
    for (const MemoryCase& c : cases) EXPECT_EQ(c.load(), c.expected) << c.name;
}

// A small content folder on disk: one sprite with its image.
class DiskContent {
public:
    DiskContent() {
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the string is the
        // folder's real path only after it succeeds.
        std::string pattern = (fs::temp_directory_path() / "mw-content-limits-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        Write("content/art.json", R"({"records": [{"type": "Sprite", "id": "pic", "image": "art/pic.png"}]})");
        // These three bytes are no real image, yet the row AsIs must load: loading checks that the
        // file is there, not that it can be decoded.
        Write("content/art/pic.png", "png");
        // A valid file with an id of its own, so that when a link brings it in, the link is the
        // only reason to refuse it.
        Write("outside/elsewhere.json", R"({"records": [{"type": "Sprite", "id": "other"}]})");
        Write("outside/pic.png", "png");
    }
    ~DiskContent() {
        // The error_code overload keeps a failed clean-up from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool ok() const { return !dir_.empty(); }
    std::string root() const { return dir_ + "/content"; }
    std::string Path(const std::string& rel) const { return dir_ + "/" + rel; }
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories(fs::path(Path(rel)).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when Write returns.
        std::ofstream(Path(rel), std::ios::binary | std::ios::trunc) << text;
    }
    // The target is stored as written and resolved from the folder holding the link, not from the
    // working directory: "../../outside/pic.png" in content/art climbs to the temporary folder and
    // then enters outside.
    void Link(const std::string& target, const std::string& rel) const {
        std::error_code ec;
        // create_symlink fails when the name is taken, so an existing file such as pic.png has to
        // go first.
        fs::remove(Path(rel), ec);
        fs::create_symlink(target, Path(rel));
    }

private:
    std::string dir_;
};

struct DiskCase {
    const char* name;
    std::function<void(const DiskContent&)> change;
    const char* file;  // relative to the temporary folder; "" when it loads
    const char* rest;  // after "file: "
};

TEST(ContentLimitsTest, TheLoaderRefusesOnDiskWhatLintRejectsInTheSameWords) {
    const DiskCase cases[] = {
        {"AsIs", [](const DiskContent&) {}, "", ""},
        {"ThreeGigabyteFile",
         [](const DiskContent& d) {
             d.Write("content/huge.json", "");
             // Extending with truncate sets the size without writing the data. 3 GiB is 3221225472
             // bytes, more than a signed 32-bit size can hold. This row's message spells out
             // 16777216, so it must be changed together with kContentFileBytes. A failing ASSERT
             // leaves only this lambda.
             ASSERT_EQ(truncate(d.Path("content/huge.json").c_str(), 3ll << 30), 0);
         },
         "content/huge.json", "larger than the limit of 16777216 bytes for a content file"},
        {"ImageMissing", [](const DiskContent& d) { fs::remove(d.Path("content/art/pic.png")); }, "content/art.json",
         "/records/0/image: no file 'art/pic.png' in the content folder"},
        {"ImageLinkedFromOutside", [](const DiskContent& d) { d.Link("../../outside/pic.png", "content/art/pic.png"); },
         "content/art.json", "/records/0/image: 'art/pic.png' leads out of the content folder through a symbolic link"},
        {"ImageLinkedInside",
         [](const DiskContent& d) {
             d.Write("content/art/real.png", "png");
             // The target resolves to content/art/real.png, so the link stays inside: links as
             // such are accepted.
             d.Link("real.png", "content/art/pic.png");
         },
         "", ""},
        {"ContentFileLinkedFromOutside", [](const DiskContent& d) { d.Link("../outside/elsewhere.json", "content/more.json"); },
         "content/more.json", "leads out of the content folder through a symbolic link"},
        {"FolderLinkedFromOutside", [](const DiskContent& d) { d.Link("../outside", "content/more"); }, "content/more",
         "leads out of the content folder through a symbolic link"},
    };
    for (const DiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so one row's change can't affect the next.
        DiskContent d;
        ASSERT_TRUE(d.ok());
        c.change(d);
        DiskFiles files;
        // The temporary path differs from run to run, so the full message can only be put together
        // here. An empty file name means the content must load.
        const std::string expected = *c.file ? d.Path(c.file) + ": " + c.rest : "";
        EXPECT_EQ(LoadError(files, d.root()), expected);
        const tools::LintReport lint = tools::LintContent(files, d.root());
        if (expected.empty()) {
            EXPECT_EQ(lint.errors(), 0) << lint.ToText();
        } else {
            // Must stop the test here, since front() on an empty list of findings is undefined.
            ASSERT_GT(lint.errors(), 0);
            // Only the first finding is compared: it must be the loader's text behind lint's
            // "error: " prefix.
            EXPECT_EQ(lint.findings.front().ToString(), "error: " + expected) << lint.ToText();
        }
    }
}

// What the loader refuses, `run` and `snapshot` refuse too: they stop with
// the error before playing instead of warning when they draw.
TEST(ContentLimitsTest, RunAndSnapshotStopAtAMissingImage) {
    ToolTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string content = dir.path() + "/content";
    // The story is copied so that the broken sprite is added to the copy and the fixture stays as
    // it is.
    fs::copy(std::string(MW_SOURCE_DIR) + "/tests/fixtures/small-story", content, fs::copy_options::recursive);
    std::ofstream(content + "/art.json") << R"({"records": [{"type": "Sprite", "id": "gone", "image": "art/gone.png"}]})";
    const std::string store = dir.path() + "/store.sqlite";
    const std::string message = content + "/art.json: /records/0/image: no file 'art/gone.png' in the content folder";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", "--content", content, "--store", store, "--seconds", "1"},
          // Without a store a snapshot starts from nothing saved.
          std::vector<std::string>{"snapshot", "--content", content, "--at", "1", "--out", dir.path() + "/shot.png"}}) {
        SCOPED_TRACE(args[0]);
        const test::ToolRun r = RunMeanwhile(args);
        EXPECT_NE(r.status, 0);
        // A nonzero status with no signal means the tool chose to stop and did not crash.
        EXPECT_EQ(r.signal, 0);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // Snapshot must fail before it writes its picture; for run, which is given no such path,
        // this check is no more than a formality.
        EXPECT_FALSE(fs::exists(dir.path() + "/shot.png"));
    }
}

}  // namespace
}  // namespace mw
