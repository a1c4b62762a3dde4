#pragma once
// Short texts for large amounts: thousands become "K", then "M", "B", "T", "a" and "b".
// The decimal and group separators are the user's locale's ("." and "," when it has none).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Tollerby {

// The separators of the number texts.
struct NumberCulture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";

    // The separators of the user's locale (LC_ALL / LC_NUMERIC / LANG).
    static NumberCulture FromUserLocale();
};

class UnitNumber {
public:
    UnitNumber() = delete;

    // (power of ten, unit), largest first; the thousands unit "K" is handled after these.
    static const std::pair<double, std::string_view> units[5];

    static std::string ToUnitString(int64_t n);
    static std::string ToUnitString(double n);
    // The scaled number with up to 1, 2 or 3 decimals (above 100, above 10, else), then the unit.
    static std::string ToUnitStringUsingUnfactored(double unfactor, std::string_view symbol);

    // "{0:N0}": a whole number with group separators ("1,234,567").
    static std::string ToGroupedString(int64_t n);

    // A custom numeric format with `maxDecimals` optional decimals ("#.###" is 3): rounded half
    // away from zero at the last shown place, trailing zeros and a trailing separator dropped,
    // no leading zeros (0 gives "").
    static std::string FormatOptionalDecimals(double value, int maxDecimals);

    // The culture used: the current world's if one was set (tests set their own), else the
    // user's locale's, read once.
    static const NumberCulture& Culture();
    // Sets the current world's culture.
    static void SetCulture(NumberCulture culture);
};

}  // namespace Tollerby
