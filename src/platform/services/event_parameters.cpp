/*
 * Keeps event parameters in the order their names first appeared and converts them to text or
 * JSON. Names are found by a linear scan, and both conversions visit the variant so that each type
 * gets its own form.
 */
#include "platform/services/event_parameters.hpp"

#include <type_traits>

namespace engine::services {

void EventParameters::Set(const std::string& name, ParameterValue value) {
    for (auto& [n, v] : entries_)
        if (n == name) {
            // Setting a, b and then a again leaves a first with its new value.
            v = std::move(value);
            return;
        }
    entries_.emplace_back(name, std::move(value));
}

const ParameterValue* EventParameters::Find(const std::string& name) const {
    // The returned pointer goes into the list, so a later Set that adds an entry may invalidate
    // it.
    for (const auto& [n, v] : entries_)
        if (n == name) return &v;
    return nullptr;
}

std::string ToText(const ParameterValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Booleans need their own branch, as to_string would turn them into "1" or "0". The
            // last branch serves the two integer types.
            if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, EnumMember>)
                return v.name;
            else
                return std::to_string(v);
        },
        value);
}

std::vector<std::pair<std::string, std::string>> ToTextParameters(const EventParameters& parameters) {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(parameters.size());
    for (const auto& [name, value] : parameters.entries()) out.emplace_back(name, ToText(value));
    return out;
}

Json ToJson(const EventParameters& parameters) {
    // Starts as an object, so no parameters give {} and not null.
    Json out = Json::object();
    for (const auto& entry : parameters.entries())
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Only the member's name is sent; its number is dropped.
                if constexpr (std::is_same_v<T, EnumMember>)
                    out[entry.first] = v.name;
                else
                    out[entry.first] = v;
            },
            entry.second);
    return out;
}

}  // namespace engine::services
