#include "platform/services/ShortestNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mw {
namespace {

// 17 significant digits always read back as the same double.
constexpr int kMaxDigits = 17;

// d[0].d[1]...d[n-1] × 10^exp, as characters.
struct Decimal {
    char d[kMaxDigits];
    int n;
    int exp;
};

// Reads the digits of snprintf's "%.*e" (n of them).
Decimal FromExponentForm(const char* s, int n) {
    Decimal v{};
    v.n = n;
    v.d[0] = s[0];
    if (n > 1) std::memcpy(v.d + 1, s + 2, static_cast<size_t>(n - 1));
    v.exp = std::atoi(s + (n > 1 ? n + 2 : 2));
    return v;
}

double Read(const Decimal& v) {
    char buf[kMaxDigits + 8];
    int k = 0;
    buf[k++] = v.d[0];
    if (v.n > 1) {
        buf[k++] = '.';
        std::memcpy(buf + k, v.d + 1, static_cast<size_t>(v.n - 1));
        k += v.n - 1;
    }
    buf[k++] = 'e';
    int e = v.exp;
    if (e < 0) {
        buf[k++] = '-';
        e = -e;
    }
    if (e >= 100) buf[k++] = static_cast<char>('0' + e / 100);
    if (e >= 10) buf[k++] = static_cast<char>('0' + e / 10 % 10);
    buf[k++] = static_cast<char>('0' + e % 10);
    buf[k] = '\0';
    return std::strtod(buf, nullptr);
}

// The next p-digit decimal above.
Decimal Up(Decimal v) {
    int i = v.n - 1;
    while (i >= 0 && v.d[i] == '9') v.d[i--] = '0';
    if (i < 0) {
        v.d[0] = '1';
        ++v.exp;
    } else {
        ++v.d[i];
    }
    return v;
}

// a rounded to p digits, from its 17 correctly rounded ones. Rounding those
// again is only unsafe when what is cut off reads exactly 5000...; then
// snprintf rounds a itself.
Decimal Rounded(double a, const Decimal& full, int p) {
    if (p == full.n) return full;
    bool half = full.d[p] == '5';
    for (int i = p + 1; i < full.n && half; ++i) half = full.d[i] == '0';
    if (half) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, a);
        return FromExponentForm(buf, p);
    }
    Decimal v = full;
    v.n = p;
    return full.d[p] >= '5' ? Up(v) : v;
}

// The p-digit decimal nearest a that reads back as a, if there is one. When
// the nearest lies below a and does not, the one above still may: a power
// of two has a narrower gap below it. The gap above is never the narrower.
bool Pick(double a, const Decimal& full, int p, Decimal& out) {
    Decimal r = Rounded(a, full, p);
    double back = Read(r);
    if (back != a) {
        if (back > a) return false;
        r = Up(r);
        if (Read(r) != a) return false;
    }
    out = r;
    return true;
}

}  // namespace

std::string ShortestNumber(double d) {
    const bool negative = std::signbit(d);
    std::string out = negative ? "-" : "";
    if (std::isnan(d)) return out + "nan";
    if (std::isinf(d)) return out + "inf";
    if (d == 0) return out + "0";
    const double a = std::fabs(d);

    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", kMaxDigits - 1, a);
    const Decimal full = FromExponentForm(buf, kMaxDigits);
    // Whether some p-digit decimal reads back grows with p: search for the
    // least. Most numbers need all or nearly all of the 17 digits, or few.
    Decimal best = full;
    int hi = kMaxDigits;
    while (hi > 1 && full.d[hi - 1] == '0') --hi;
    best.n = hi;
    int lo = 1;
    for (int tries = 0; tries < 2 && lo < hi; ++tries) {
        Decimal v;
        if (!Pick(a, full, hi - 1, v)) {
            lo = hi;
            break;
        }
        best = v;
        --hi;
    }
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        Decimal v;
        if (Pick(a, full, mid, v)) {
            best = v;
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }

    int n = best.n;
    while (n > 1 && best.d[n - 1] == '0') --n;
    const int x = best.exp;
    const int ax = x < 0 ? -x : x;
    const int scientific = n + (n > 1 ? 1 : 0) + 2 + (ax >= 100 ? 3 : 2);
    const int fixed = x >= n - 1 ? x + 1 : x >= 0 ? n + 1 : n + 1 - x;
    if (fixed <= scientific) {
        if (x >= n - 1) {
            // A whole number is written exactly, not as its digits padded with zeros.
            std::snprintf(buf, sizeof buf, "%.0f", a);
            out += buf;
        } else if (x >= 0) {
            out.append(best.d, static_cast<size_t>(x + 1));
            out += '.';
            out.append(best.d + x + 1, static_cast<size_t>(n - x - 1));
        } else {
            out += "0.";
            out.append(static_cast<size_t>(-x - 1), '0');
            out.append(best.d, static_cast<size_t>(n));
        }
        return out;
    }
    out += best.d[0];
    if (n > 1) {
        out += '.';
        out.append(best.d + 1, static_cast<size_t>(n - 1));
    }
    out += x < 0 ? "e-" : "e+";
    if (ax >= 100) out += static_cast<char>('0' + ax / 100);
    out += static_cast<char>('0' + ax / 10 % 10);
    out += static_cast<char>('0' + ax % 10);
    return out;
}

}  // namespace mw
