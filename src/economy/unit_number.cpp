#include "economy/unit_number.hpp"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "game/game_state.hpp"
#include "platform/core/world.hpp"

namespace Tollerby {

const std::pair<double, std::string_view> UnitNumber::units[5] = {
    {18.0, "b"}, {15.0, "a"}, {12.0, "T"}, {9.0, "B"}, {6.0, "M"}};

namespace {

// Powers of ten of the unit table, exact as doubles.
double PowerOfTen(double power) {
    return std::pow(10.0, power);
}

}  // namespace

NumberCulture NumberCulture::FromUserLocale() {
    NumberCulture culture;
    // An empty name takes LC_ALL, LC_NUMERIC or LANG from the environment, as the user set them.
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return culture;
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    const char* group = nl_langinfo_l(THOUSEP, loc);
    if (radix && *radix) culture.decimalSeparator = radix;
    if (group && *group) {
        culture.groupSeparator = group;
    } else {
        // The locale groups nothing (the C locale): take the neutral separator that does not
        // clash with the decimal one.
        culture.groupSeparator = culture.decimalSeparator == "," ? "." : ",";
    }
    freelocale(loc);
    return culture;
}

const NumberCulture& UnitNumber::Culture() {
    // The user's locale is the process's environment, read once; it does not change while we run.
    static const NumberCulture fromLocale = NumberCulture::FromUserLocale();
    if (engine::World* world = engine::World::Current()) {
        const std::optional<NumberCulture>& chosen = GameState::Of(*world).numberCulture;
        if (chosen) return *chosen;
    }
    return fromLocale;
}

void UnitNumber::SetCulture(NumberCulture culture) {
    GameState::Current().numberCulture = std::move(culture);
}

std::string UnitNumber::FormatOptionalDecimals(double value, int maxDecimals) {
    if (!std::isfinite(value) || value == 0.0) return {};
    const bool negative = value < 0;
    // Doubles are first cut to 15 significant digits, as number texts always were; the
    // rounding below then works on those decimal digits, so 999.9995 rounds the way it reads.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // Digits before the separator: exponent + 1. Keep those plus maxDecimals.
    int keep = exponent + 1 + maxDecimals;
    if (keep < 0) return {};
    if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = digits[static_cast<size_t>(keep)] >= '5';  // half away from zero
        digits.resize(static_cast<size_t>(keep));
        if (roundUp) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<size_t>(i)] == '9') {
                    digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
                ++keep;
            }
        }
    }

    const int intDigits = exponent + 1;
    std::string integer, fraction;
    for (int i = 0; i < intDigits; ++i)
        integer.push_back(i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0');
    for (int i = intDigits; i < intDigits + maxDecimals; ++i) {
        if (i < 0) {
            fraction.push_back('0');
        } else {
            fraction.push_back(i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0');
        }
    }
    // "#" placeholders: no leading zeros, no trailing zeros, no trailing separator.
    const size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? std::string{} : integer.substr(firstNonZero);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

    std::string out;
    if (negative && (!integer.empty() || !fraction.empty())) out.push_back('-');
    out += integer;
    if (!fraction.empty()) out += Culture().decimalSeparator + fraction;
    return out;
}

std::string UnitNumber::ToUnitStringUsingUnfactored(double unfactor, std::string_view symbol) {
    const int decimals = unfactor > 100.0 ? 1 : unfactor > 10.0 ? 2 : 3;
    return FormatOptionalDecimals(unfactor, decimals) + std::string(symbol);
}

namespace {

void AppendDigits(std::string& out, uint64_t v) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, ec == std::errc() ? end : digits);
}

// An amount from 1 up to a billion, in whole integer arithmetic. Its scaled value has at most
// nine significant digits, which the double route's 15-digit cut keeps exactly, so rounding
// the integer half up at the last shown decimal gives the same text. The counters show such
// amounts whenever a coin lands, so this skips the printf of the general route.
std::string ShortUnitString(int64_t n) {
    std::string out;
    if (n < 10000) {
        AppendDigits(out, static_cast<uint64_t>(n));
        return out;
    }
    const bool millions = n >= 1000000;
    const int64_t unit = millions ? 1000000 : 1000;
    // Up to 1, 2 or 3 decimals: above 100 units, above 10, else.
    const int decimals = n > 100 * unit ? 1 : n > 10 * unit ? 2 : 3;
    int64_t shownPlace = unit;  // the amount of the last decimal shown
    for (int i = 0; i < decimals; ++i) shownPlace /= 10;
    int64_t shown = n / shownPlace;
    if ((n % shownPlace) * 2 >= shownPlace) ++shown;  // half away from zero
    const int64_t fractionPlace = unit / shownPlace;
    const int64_t whole = shown / fractionPlace;
    int64_t fraction = shown % fractionPlace;
    AppendDigits(out, static_cast<uint64_t>(whole));
    if (fraction != 0) {
        int width = decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        out += UnitNumber::Culture().decimalSeparator;
        const size_t at = out.size();
        AppendDigits(out, static_cast<uint64_t>(fraction));
        out.insert(at, static_cast<size_t>(width) - (out.size() - at), '0');
    }
    out += millions ? "M" : "K";
    return out;
}

}  // namespace

std::string UnitNumber::ToUnitString(int64_t n) {
    if (n >= 1 && n < 1000000000) return ShortUnitString(n);
    return ToUnitString(static_cast<double>(n));
}

std::string UnitNumber::ToUnitString(double n) {
    // No amount is infinite or not a number; such a value shows as nothing earned.
    if (!std::isfinite(n)) return "0";
    for (const auto& [power, unit] : units) {
        const double scale = PowerOfTen(power);
        if (n >= scale) return ToUnitStringUsingUnfactored(n / scale, unit);
    }
    if (n >= 10000.0) return ToUnitStringUsingUnfactored(n / 1000.0, "K");
    if (n >= 1.0) return FormatOptionalDecimals(n, 0);
    return "0";
}

std::string UnitNumber::ToGroupedString(int64_t n) {
    // Through the unsigned magnitude, so the most negative value has a text too.
    const bool negative = n < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const std::string plain = std::to_string(magnitude);
    const std::string& sep = Culture().groupSeparator;
    std::string out;
    if (negative) out.push_back('-');
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i > 0 && (plain.size() - i) % 3 == 0) out += sep;
        out.push_back(plain[i]);
    }
    return out;
}

}  // namespace Tollerby
