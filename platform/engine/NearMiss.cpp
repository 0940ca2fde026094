/*
 * Picks the known name nearest to a misspelt one by edit distance and wraps it in a hint to append
 * to an error message. Both sides are lowercased for the comparison, while the hint keeps the
 * known name's own spelling.
 */
#include "platform/engine/NearMiss.h"

#include <algorithm>
#include <cctype>

namespace mw {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Edits apart, a swap of two neighbours counting as one.
size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Turning "ab" into "ba" costs d[0][0] + 1 = 1 here instead of the 2 that plain
            // replacements give.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::string NearMiss(std::string_view name, const std::vector<std::string>& known) {
    const std::string n = Lower(name);
    std::string best;
    // The limit is exclusive: names of up to 5 letters allow 1 edit, and 9 letters allow 3.
    size_t bestDistance = std::max<size_t>(1, n.size() / 3) + 1;
    for (const std::string& k : known) {
        size_t d = Distance(n, Lower(k));
        // Strictly less, so of two equally close names the earlier one in `known` wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& known) {
    std::string near = NearMiss(name, known);
    return near.empty() ? "" : "; did you mean '" + near + "'?";
}

}  // namespace mw
