/*
 * Turns a font's character map into the set of code points it has a glyph for, and UTF-8 text into
 * code points that can be looked up in such a set. FontCharacters finds the map's table, picks one
 * Unicode subtable and passes its offset to Format4 or Format12, which fill the set. Offsets and
 * counts come from the font's own bytes, so a range has to pass Has before U16 or U32 reads from
 * it.
 */
#include "frontends/tools/strings/FontCharacters.h"

namespace mw::tools {
namespace {

struct Bytes {
    std::string_view b;
    // Compares n with what is left after `at`, because at + n could wrap round for a huge offset
    // and pass the test.
    bool Has(size_t at, size_t n) const { return at <= b.size() && n <= b.size() - at; }
    // Big-endian, as fonts store numbers: bytes 01 02 give 258. No bounds check here; the caller
    // asks Has first.
    uint32_t U16(size_t at) const {
        return static_cast<uint32_t>(static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]));
    }
    uint32_t U32(size_t at) const { return U16(at) << 16 | U16(at + 2); }
};

bool Format4(const Bytes& f, size_t at, std::set<uint32_t>& out) {
    if (!f.Has(at, 14)) return false;
    const size_t segs = f.U16(at + 6) / 2;
    // Four parallel arrays follow the header, with two padding bytes after the first. Checking the
    // last one below covers the others, since they lie before it.
    const size_t ends = at + 14, starts = ends + segs * 2 + 2, deltas = starts + segs * 2, ranges = deltas + segs * 2;
    if (!f.Has(ranges, segs * 2)) return false;
    for (size_t i = 0; i < segs; ++i) {
        const uint32_t end = f.U16(ends + i * 2), start = f.U16(starts + i * 2);
        const uint32_t delta = f.U16(deltas + i * 2), range = f.U16(ranges + i * 2);
        // 0xFFFF is no character; the closing segment of the table uses it.
        for (uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
            uint32_t glyph = 0;
            if (range == 0) {
                // The sum wraps at 16 bits, which is how a delta lowers a number: 0x41 + 0xFFE3 is
                // 0x10024, so glyph 0x24.
                glyph = (c + delta) & 0xFFFF;
            } else {
                // The range offset counts from its own position in the array, not from the start
                // of the table. Glyph 0 there means missing, so delta must not be added to it.
                const size_t g = ranges + i * 2 + range + (c - start) * 2;
                if (!f.Has(g, 2)) return false;
                glyph = f.U16(g);
                if (glyph) glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph) out.insert(c);
        }
    }
    return true;
}

bool Format12(const Bytes& f, size_t at, std::set<uint32_t>& out) {
    if (!f.Has(at, 16)) return false;
    const uint32_t groups = f.U32(at + 12);
    if (!f.Has(at + 16, static_cast<size_t>(groups) * 12)) return false;
    for (uint32_t i = 0; i < groups; ++i) {
        const size_t g = at + 16 + static_cast<size_t>(i) * 12;
        const uint32_t start = f.U32(g), end = f.U32(g + 4), glyph = f.U32(g + 8);
        // The upper limit also ends the loop below: with an end of 0xFFFFFFFF, c would wrap to 0
        // and never pass it.
        if (end < start || end > 0x10FFFF) return false;
        for (uint32_t c = start; c <= end; ++c)
            if (glyph + (c - start)) out.insert(c);
    }
    return true;
}

}  // namespace

Result<std::set<uint32_t>> FontCharacters(std::string_view ttf, const std::string& file) {
    const Bytes f{ttf};
    if (!f.Has(0, 12)) return Fail("is not a TrueType font", "", file);
    const size_t tables = f.U16(4);
    size_t cmap = 0;
    for (size_t i = 0; i < tables && f.Has(12 + i * 16, 16); ++i)
        if (ttf.substr(12 + i * 16, 4) == "cmap") cmap = f.U32(12 + i * 16 + 8);
    if (!cmap || !f.Has(cmap, 4)) return Fail("has no character map (cmap)", "", file);
    // The widest Unicode map it has: format 12 covers all planes, format 4 the first.
    size_t best = 0;
    uint32_t bestFormat = 0;
    for (size_t i = 0, n = f.U16(cmap + 2); i < n && f.Has(cmap + 4 + i * 8, 8); ++i) {
        const uint32_t platform = f.U16(cmap + 4 + i * 8), encoding = f.U16(cmap + 6 + i * 8);
        const size_t at = cmap + f.U32(cmap + 8 + i * 8);
        if (!f.Has(at, 2) || !(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
        const uint32_t format = f.U16(at);
        // The first format 12 subtable wins and is never replaced; a format 4 one counts only
        // while nothing has been picked.
        if ((format == 12 && bestFormat != 12) || (format == 4 && bestFormat == 0)) best = at, bestFormat = format;
    }
    std::set<uint32_t> out;
    const bool read = bestFormat == 12 ? Format12(f, best, out) : bestFormat == 4 && Format4(f, best, out);
    if (!read) return Fail("has no Unicode character map this reader knows (format 4 or 12)", "", file);
    return out;
}

std::u32string CodePoints(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Sequence length from the lead byte's high bits; 0 for a byte that cannot start one.
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: for C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29
        // is U+00E9.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = ok && (d & 0xC0) == 0x80;
            cp = cp << 6 | (d & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only one byte is skipped, so E2 41 42 gives U+FFFD, A, B and no
        // good letter is swallowed.
        i += ok ? static_cast<size_t>(n) : 1;
    }
    return out;
}

}  // namespace mw::tools
