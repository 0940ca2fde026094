/*
 * Tests the reader of the web page's content bundle by building bundles byte by byte and parsing
 * them. U32 and Entry write the primitive pieces, Bundle joins them into a whole file, and Parse
 * hands the reader its own copy. One test reads files back and loads content through the reader;
 * the other feeds it broken bundles and compares the reported file, offset and message.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The page's front end is not part of the native build; its bundle reader
// needs nothing but the core, so it is compiled into the tests here.
#include "frontends/web/BundleFiles.cpp"
#include "platform/content/Content.h"

namespace mw::web {
namespace {

std::string U32(uint32_t n) {
    // Lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00. The braces build the string from a
    // list of characters, so zero bytes are kept as content.
    return {char(n & 0xff), char(n >> 8 & 0xff), char(n >> 16 & 0xff), char(n >> 24 & 0xff)};
}
std::string Entry(const std::string& s) { return U32(uint32_t(s.size())) + s; }

struct File {
    std::string path, data;
};

// The layout bundle-content.mjs writes.
std::string Bundle(const std::vector<File>& files, const std::vector<std::string>& images = {}) {
    // The header takes 16 bytes: the mark, the version, the file count and the image count, four
    // each. The first entry therefore starts at offset 16.
    std::string out = "MWCB" + U32(1) + U32(uint32_t(files.size())) + U32(uint32_t(images.size()));
    for (const File& f : files) out += Entry(f.path) + Entry(f.data);
    // Images carry a path but no data, which is why they can be found but not read.
    for (const std::string& i : images) out += Entry(i);
    return out;
}

Result<std::unique_ptr<BundleFiles>> Parse(const std::string& bytes) {
    // The extra byte keeps the request above zero for the empty bundle, where malloc could return
    // null. The size passed to the parser leaves it out.
    char* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
    std::memcpy(copy, bytes.data(), bytes.size());
    return BundleFiles::Parse(BundleFiles::Bytes(copy), bytes.size());
}

const char* kScene = R"({"scene": "main", "objects": [{"name": "Vinnie"}]})";

TEST(BundleFilesTest, ContentLoadsStraightFromTheBundle) {
    auto bundle = Parse(Bundle({{"content/scene.json", kScene},
                                {"content/levels/b.json", R"({"records": []})"},
                                {"content/levels/a.json", R"({"records": []})"},
                                {"content/notes/readme.txt", "Vinnie: Hi."},
                                {"config/services.json", "{}"}},
                               {"content/images/door.png"}));
    ASSERT_TRUE(bundle.ok()) << bundle.error().ToString();
    const BundleFiles& files = **bundle;
    EXPECT_EQ(*files.Read("content/notes/readme.txt"), "Vinnie: Hi.");
    // The bundle holds b before a, so this also checks that the list comes back sorted.
    EXPECT_EQ(*files.List("content/levels", ".json"),
              (std::vector<std::string>{"content/levels/a.json", "content/levels/b.json"}));
    // Counts the scene and the two levels: subfolders are included, the text file and the config
    // folder are not. A trailing slash on the folder is accepted.
    EXPECT_EQ(files.List("content/", ".json")->size(), 3u);
    EXPECT_TRUE(files.Exists("content/images/door.png"));  // served beside: there, but never read
    EXPECT_FALSE(files.Read("content/images/door.png").ok());
    EXPECT_FALSE(files.Exists("content/levels"));
    EXPECT_EQ(files.Read("content/nothing.json").error().file, "content/nothing.json");

    auto content = Content::Load(files, "content");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    EXPECT_TRUE((*content)->scene());
}

// Every malformed bundle is refused, naming the bundle and the byte where it breaks.
TEST(BundleFilesTest, MalformedBundlesNameTheOffset) {
    // Its layout gives the offsets below: header 0 to 15, path length 16 to 19, the 14 bytes of
    // the path 20 to 33, data length 34 to 37, data 38 and 39, 40 bytes in all.
    const std::string good = Bundle({{"content/a.json", "{}"}});
    struct Case {
        const char* name;
        std::string bytes;
        // Where the broken field starts, not where the bytes run out: cut to 18 bytes, the bundle
        // fails at 16, where the path length begins. A length that reaches too far is reported at
        // the length itself.
        const char* offset;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "offset 0", "not a content bundle"},
        {"another file", "{\"files\": {}}", "offset 0", "not a content bundle"},
        {"cut in the header", good.substr(0, 10), "offset 8", "ends inside its header"},
        {"a later version", "MWCB" + U32(2) + U32(0) + U32(0), "offset 4", "version 2"},
        {"too many files", "MWCB" + U32(1) + U32(1u << 31) + U32(0), "offset 8", "over the limit"},
        {"cut in a path length", good.substr(0, 18), "offset 16", "ends inside file 1's path length"},
        {"an empty path", "MWCB" + U32(1) + U32(1) + U32(0) + Entry("") + Entry("{}"), "offset 16", "empty path"},
        {"a path past the end", "MWCB" + U32(1) + U32(1) + U32(0) + U32(1000) + "content/a.json", "offset 16",
         "runs past the end (1000 bytes, 14 left)"},
        {"a NUL in a path", Bundle({{std::string("content/a\0.json", 15), "{}"}}), "offset 20", "NUL"},
        {"data past the end", good.substr(0, good.size() - 1), "offset 34", "content/a.json runs past the end"},
        {"cut in a data length", good.substr(0, 36), "offset 34", "ends inside the length of content/a.json"},
        {"a file twice", Bundle({{"content/a.json", "{}"}, {"content/a.json", "[]"}}), "offset 40",
         "content/a.json a second time"},
        {"a missing image", "MWCB" + U32(1) + U32(0) + U32(1), "offset 16", "ends inside image 1's path length"},
        {"bytes left over", good + "xyz", "offset 40", "3 bytes after the last entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bundle = Parse(c.bytes);
        // Has to be an assertion that stops the test, because the lines after it read the error,
        // which a successful result does not have.
        ASSERT_FALSE(bundle.ok());
        EXPECT_EQ(bundle.error().file, "content.bin");
        EXPECT_EQ(bundle.error().where, c.offset);
        EXPECT_NE(bundle.error().message.find(c.says), std::string::npos) << bundle.error().message;
    }
    // The guards are not too strict: the same bundle whole, and one with nothing in it, read.
    EXPECT_TRUE(Parse(good).ok());
    // With no files and no images the bundle is just its 16-byte header.
    EXPECT_TRUE(Parse(Bundle({})).ok());
}

}  // namespace
}  // namespace mw::web
