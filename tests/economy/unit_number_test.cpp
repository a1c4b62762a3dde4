/*
 * Checks how amounts become short texts such as 12.34K and grouped ones such as 1,234,567. The
 * separators come from a culture kept in the current world, so the fixture sets one before each
 * test and some tests replace it. ToUnitString is tested for doubles and for whole numbers, whose
 * two routes must agree, and FormatOptionalDecimals is tested on its own for rounding and dropped
 * zeros.
 */
#include "economy/unit_number.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/core/world.hpp"

namespace Tollerby {
namespace {

class UnitNumberTest : public ::testing::Test {
protected:
    // Runs after the world member is built, so the culture has a place to go. Fixing point and
    // comma keeps the expected texts independent of the machine's locale.
    void SetUp() override { UnitNumber::SetCulture({".", ","}); }
    engine::World world;  // holds the culture a test sets
};

struct AmountCase {
    double amount;
    const char* text;
};

TEST_F(UnitNumberTest, ShortTextsOfAmounts) {
    // The unit is chosen before rounding, so 999,999 becomes 999.999 and then 1000K, not 1M.
    // Decimals shrink as the scaled value grows: 1.234567 keeps three, 12.345 two and 150 one.
    // Beyond the last unit the number just grows, as in 1000b.
    const AmountCase cases[] = {
        {0, "0"},         {-5, "0"},           {0.7, "0"},        {1, "1"},
        {1.5, "2"},  // half away from zero, not to even
        {2.5, "3"},       {999, "999"},        {1000, "1000"},    {9999, "9999"},
        {10000, "10K"},  // 10 is not above 10: three optional decimals, none shown
        {10500, "10.5K"}, {12340, "12.34K"},   {12345, "12.35K"},  // 12.345 reads as written and rounds up
        {100000, "100K"}, {100001, "100K"},                        // above 100: one decimal, rounded away
        {150000, "150K"}, {999999, "1000K"},                       // 999.999 to one decimal
        {1e6, "1M"},      {1234567, "1.235M"}, {1.5e9, "1.5B"},   {2.25e12, "2.25T"},
        {1e15, "1a"},     {1e18, "1b"},        {1e21, "1000b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitNumber::ToUnitString(c.amount), c.text) << "amount " << c.amount;
}

TEST_F(UnitNumberTest, WholeAmountsGoThroughTheirDoubleValue) {
    EXPECT_EQ(UnitNumber::ToUnitString(int64_t{12340}), "12.34K");
    EXPECT_EQ(UnitNumber::ToUnitString(std::numeric_limits<int64_t>::max()), "9.223b");
    // Negative amounts show as 0, so even the lowest value needs no sign or unit.
    EXPECT_EQ(UnitNumber::ToUnitString(std::numeric_limits<int64_t>::min()), "0");
}

// Whole amounts under a billion are written from the integer; they must read exactly as their
// double value does, at every rounding and unit boundary and with either separator.
TEST_F(UnitNumberTest, WholeAmountsUnderABillionReadAsTheirDoubleValue) {
    std::vector<int64_t> amounts;
    for (int64_t n = -3; n <= 120000; ++n) amounts.push_back(n);
    // The stride is 17 short of a million, so the low digits shift from one sample to the next.
    for (int64_t n = 120000; n < 1200000000; n += 999983) amounts.push_back(n);
    // Takes 2,401 neighbours around each edge. Those around a billion lie on both sides of the
    // point where the integer route ends.
    for (int64_t edge : {100000, 1000000, 10000000, 100000000, 1000000000})
        for (int64_t d = -1200; d <= 1200; ++d) amounts.push_back(edge + d);
    // Pairs around a rounding step: 99,995 is 99.995K and rounds up to 100K, while 99,994 stays
    // 99.99K.
    for (int64_t n :
         {99995, 99994, 999950, 999949, 9999500, 9999499, 10005000, 10004999, 99999999, 999999999})
        amounts.push_back(n);
    for (const char* separator : {".", ","}) {
        UnitNumber::SetCulture({separator, separator[0] == '.' ? "," : "."});
        // An assert stops at the first mismatch instead of reporting thousands.
        for (int64_t n : amounts)
            ASSERT_EQ(UnitNumber::ToUnitString(n), UnitNumber::ToUnitString(static_cast<double>(n)))
                << "amount " << n << " with '" << separator << "'";
    }
}

TEST_F(UnitNumberTest, ValuesThatAreNotAmountsShowNothingEarned) {
    EXPECT_EQ(UnitNumber::ToUnitString(std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ(UnitNumber::ToUnitString(std::numeric_limits<double>::quiet_NaN()), "0");
}

TEST_F(UnitNumberTest, OptionalDecimalsDropTrailingZerosAndSeparator) {
    // Zero gives an empty text here, unlike ToUnitString, which shows "0". Halves round away from
    // zero on both sides, so -2.5 gives -3.
    struct Case {
        double value;
        int decimals;
        const char* text;
    } const cases[] = {
        {12.5, 1, "12.5"}, {12.04, 1, "12"},     {12.05, 1, "12.1"},
        {9.9996, 3, "10"}, {1.0005, 3, "1.001"}, {0.25, 1, ".3"},  // "#" placeholders show no leading zero
        {0, 3, ""},        {0.4, 0, ""},         {-2.5, 0, "-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitNumber::FormatOptionalDecimals(c.value, c.decimals), c.text)
            << c.value << " with " << c.decimals << " decimals";
}

TEST_F(UnitNumberTest, DecimalSeparatorIsTheCulture) {
    UnitNumber::SetCulture({",", "."});
    EXPECT_EQ(UnitNumber::ToUnitString(12340.0), "12,34K");
    EXPECT_EQ(UnitNumber::ToUnitString(1.5e9), "1,5B");
    EXPECT_EQ(UnitNumber::ToUnitString(10000.0), "10K");
}

TEST_F(UnitNumberTest, GroupedWholeNumbers) {
    // The lowest 64-bit value has no positive counterpart in its type, so plain negation before
    // grouping would overflow.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},          {999, "999"},
        {1000, "1,000"},   {1234567, "1,234,567"},
        {-1234, "-1,234"}, {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(UnitNumber::ToGroupedString(n), text);
    // This separator takes several bytes in UTF-8, so it has to be handled as a string, not as one
    // char.
    UnitNumber::SetCulture({",", "\u202F"});
    EXPECT_EQ(UnitNumber::ToGroupedString(1234567), "1\u202F234\u202F567");
}

TEST_F(UnitNumberTest, LocaleWithoutSeparatorsGivesPointAndComma) {
    const char* old = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    // LC_ALL outranks the other locale variables. The C locale has a point but an empty group
    // separator, so the comma expected below is a fallback.
    setenv("LC_ALL", "C", 1);
    const NumberCulture culture = NumberCulture::FromUserLocale();
    if (old) {
        setenv("LC_ALL", saved.c_str(), 1);
    } else {
        // A variable that was unset is removed again, since an empty value would not be the same
        // state for later tests.
        unsetenv("LC_ALL");
    }
    EXPECT_EQ(culture.decimalSeparator, ".");
    EXPECT_EQ(culture.groupSeparator, ",");
}

}  // namespace
}  // namespace Tollerby
