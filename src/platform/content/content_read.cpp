/*
 * Reads one optional JSON member as a C++ type, with the caller's fallback for whatever cannot be
 * used. ReadMemberOr finds the member, Convert checks its kind and range, and Expected words the
 * log line when Convert refuses. Integers out of range are refused, whereas floats out of range
 * become infinity and count as read.
 */
#include "platform/content/content_read.hpp"

#include <cstdint>
#include <limits>

#include "platform/core/log.hpp"

namespace engine {

namespace {

template <class T>
const char* Expected() {
    // bool is tested first because std::is_integral_v<bool> is true; Convert keeps the same order.
    if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (std::is_same_v<T, std::string>)
        return "a string";
    else if constexpr (std::is_integral_v<T>)
        return "a whole number";
    else
        return "a number";
}

template <class T>
bool Convert(const Json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // Unsigned values go first because is_number_integer() accepts them too, and one above the
        // int64_t maximum would not survive the signed read below. For T = int, 3000000000 exceeds
        // 2147483647 and is refused here.
        if (j.is_number_unsigned()) {
            const uint64_t v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(v);
            return true;
        }
        // 2.0 is stored as a floating-point number, so an integer member refuses it although its
        // value is whole.
        if (!j.is_number_integer()) return false;
        const int64_t v = j.get<int64_t>();
        if (v < static_cast<int64_t>(std::numeric_limits<T>::lowest()) ||
            v > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return NumberAsFloat(j, out);
    } else {
        if (!j.is_number()) return false;
        out = j.get<double>();
        return true;
    }
}

}  // namespace

float DoubleAsFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The range is checked while the value is still a double: 1e39 becomes infinity and -1e39
    // negative infinity. NaN fails both comparisons and passes through the cast as NaN.
    return v > kMax ? kInf : v < -kMax ? -kInf : static_cast<float>(v);
}

bool NumberAsFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    out = DoubleAsFloat(j.get<double>());
    return true;
}

template <class T>
T ReadMemberOr(const Json& object, std::string_view key, T fallback, std::string_view where) {
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    T value{};
    // A member that is present but null is not treated as absent: Convert takes null for no type,
    // so it is logged before the fallback is returned.
    if (Convert(*it, value)) return value;
    log::Error("{}: \"{}\" should be {}, not {}; using the default", where, key, Expected<T>(),
               std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && it->is_number()
                   ? "a number out of range"
                   : it->type_name());
    return fallback;
}

// The template's body is visible only here, so these instantiations are what callers link against;
// using another T needs a line here and a matching branch in Convert.
template bool ReadMemberOr<bool>(const Json&, std::string_view, bool, std::string_view);
template int ReadMemberOr<int>(const Json&, std::string_view, int, std::string_view);
template int64_t ReadMemberOr<int64_t>(const Json&, std::string_view, int64_t, std::string_view);
template float ReadMemberOr<float>(const Json&, std::string_view, float, std::string_view);
template double ReadMemberOr<double>(const Json&, std::string_view, double, std::string_view);
template std::string ReadMemberOr<std::string>(const Json&, std::string_view, std::string, std::string_view);

}  // namespace engine
