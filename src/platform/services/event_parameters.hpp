#pragma once
// Parameters of an analytics event: an ordered list of named values. Setting a name that is
// already there replaces its value in place, so the order is the order names first appeared.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/content/json.hpp"

namespace engine::services {

// A member of an enumeration: sent by its name.
struct EnumMember {
    std::string name;
    int32_t value = 0;
    bool operator==(const EnumMember&) const = default;
};

using ParameterValue = std::variant<int32_t, int64_t, bool, std::string, EnumMember>;

class EventParameters {
public:
    using Entry = std::pair<std::string, ParameterValue>;

    void Set(const std::string& name, ParameterValue value);
    // Room for `count` entries in all, so that setting them does not grow the list step by step.
    void Reserve(size_t count) { entries_.reserve(count); }
    const ParameterValue* Find(const std::string& name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

// The text form of a value, as text-only services receive it: numbers in decimal, booleans as
// "True"/"False", enumeration members by name.
std::string ToText(const ParameterValue& value);
// Name and text form of each entry, in order.
std::vector<std::pair<std::string, std::string>> ToTextParameters(const EventParameters& parameters);
// A JSON object keeping each value's type (enumeration members as their names).
Json ToJson(const EventParameters& parameters);

}  // namespace engine::services
