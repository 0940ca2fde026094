// The events file's number format: ShortestNumber must write exactly what
// std::to_chars(first, last, double) writes, which the desktop build still has.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/services/ShortestNumber.h"

namespace mw {
namespace {

std::string ToChars(double d) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

double FromBits(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Checks many values at once and names the first few that differ.
class Sweep {
public:
    void Check(double d) {
        ++checked_;
        std::string got = ShortestNumber(d);
        std::string want = ToChars(d);
        if (got == want) return;
        ++failed_;
        if (first_.size() < 10) first_.push_back(want + " written as " + got);
    }
    void Expect() const {
        std::string list;
        for (const auto& f : first_) list += "\n  " + f;
        EXPECT_EQ(failed_, 0) << "of " << checked_ << " values:" << list;
        EXPECT_GT(checked_, 0);
    }

private:
    int checked_ = 0;
    int failed_ = 0;
    std::vector<std::string> first_;
};

TEST(ShortestNumberTest, HandPickedValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100.0, "100"},
        {12345.678, "12345.678"},
        {1e15, "1e+15"},
        {1e16, "1e+16"},
        {1e21, "1e+21"},
        {1e23, "1e+23"},
        {1e-7, "1e-07"},
        {1.5e-7, "1.5e-07"},
        {123456789012345678.0, "123456789012345680"},
        {9007199254740992.0, "9007199254740992"},  // 2^53
        // A whole number in fixed form is exact, not its shortest digits padded.
        {1152921504606846976.0, "1152921504606846976"},  // 2^60
        {5e-324, "5e-324"},
        {DBL_MIN, "2.2250738585072014e-308"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {-DBL_MAX, "-1.7976931348623157e+308"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {static_cast<double>(16777216.0f), "16777216"},
        // Where fixed and scientific meet: one digit, then several.
        {1e4, "10000"},
        {1e5, "1e+05"},
        {1e-3, "0.001"},
        {1e-4, "1e-04"},
        {1.234e8, "123400000"},  // as long as "1.234e+08": fixed wins
        {1.234e9, "1.234e+09"},
        {1.234e-4, "0.0001234"},  // as long as "1.234e-04": fixed wins
        {1.234e-5, "1.234e-05"},
        {1.2345678901234567e21, "1234567890123456774144"},
        {1.2345678901234567e22, "1.2345678901234568e+22"},
        // Powers of two whose nearest 16-digit decimal misses the narrower gap
        // below them, while the 16-digit one above reads back.
        {std::ldexp(1.0, -1017), "7.120236347223045e-307"},
        {std::ldexp(1.0, -957), "8.209073602596753e-289"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {-nan, "-nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortestNumber(c.value), c.text);
        EXPECT_EQ(ToChars(c.value), c.text);  // the table itself is what to_chars writes
    }
}

TEST(ShortestNumberTest, RandomBitPatterns) {
    std::mt19937_64 random(20261223);
    Sweep sweep;
    for (int i = 0; i < 100000; ++i) sweep.Check(FromBits(random()));
    sweep.Expect();
}

TEST(ShortestNumberTest, SmallIntegersOverPowersOfTen) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int64_t> integer(-10000000, 10000000);
    std::uniform_int_distribution<int> power(-12, 24);
    Sweep sweep;
    for (int i = 0; i < 60000; ++i) {
        int p = power(random);
        double d = static_cast<double>(integer(random));
        sweep.Check(p < 0 ? d / std::pow(10.0, -p) : d * std::pow(10.0, p));
    }
    sweep.Expect();
}

// The game's own numbers are floats widened to double.
TEST(ShortestNumberTest, FloatsWidened) {
    std::mt19937 random(42);
    std::uniform_real_distribution<float> ordinary(-2000.0f, 2000.0f);
    Sweep sweep;
    for (int i = 0; i < 50000; ++i) {
        uint32_t bits = static_cast<uint32_t>(random());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        sweep.Check(static_cast<double>(f));
        sweep.Check(static_cast<double>(ordinary(random)));
    }
    sweep.Expect();
}

TEST(ShortestNumberTest, PowersOfTwoAndTheirNeighbours) {
    Sweep sweep;
    for (int k = -1074; k <= 1023; ++k) {
        double d = std::ldexp(1.0, k);
        sweep.Check(d);
        sweep.Check(std::nextafter(d, 0.0));
        sweep.Check(std::nextafter(d, HUGE_VAL));
    }
    sweep.Expect();
}

// Every digit count at every exponent near where fixed turns to scientific.
TEST(ShortestNumberTest, DigitCountsAroundTheNotationBoundary) {
    std::mt19937_64 random(99);
    Sweep sweep;
    for (int digits = 1; digits <= 17; ++digits) {
        for (int exp = -12; exp <= 26; ++exp) {
            for (int i = 0; i < 6; ++i) {
                std::string text(1, static_cast<char>('1' + random() % 9));
                for (int k = 1; k < digits; ++k) text += static_cast<char>('0' + random() % 10);
                text = text.substr(0, 1) + "." + text.substr(1) + "e" + std::to_string(exp);
                double d = std::strtod(text.c_str(), nullptr);
                sweep.Check(d);
                sweep.Check(-d);
            }
        }
    }
    sweep.Expect();
}

}  // namespace
}  // namespace mw
