#pragma once
// Level and flag dictionaries: maps from a kind to a level (absent reads as 0) or to a flag
// (absent reads as false). Reading never inserts a key. Entries keep the order in which their
// keys were first written, which is the order the saved record lists them in.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "economy/kinds.hpp"

namespace Tollerby {

template <class K, class V, V Default>
class DefaultBaseDict {
public:
    using key_type = K;
    using mapped_type = V;
    using Entry = std::pair<K, V>;

    // The value of `key`, or the default when absent; the key set is left unchanged.
    V Get(K key) const {
        for (const auto& [k, v] : entries_)
            if (k == key) return v;
        return Default;
    }
    V operator[](K key) const { return Get(key); }
    // Adds `key` or replaces its value.
    void Set(K key, V value) {
        for (auto& [k, v] : entries_)
            if (k == key) {
                v = value;
                return;
            }
        entries_.emplace_back(key, value);
    }
    bool ContainsKey(K key) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [key](const Entry& e) { return e.first == key; });
    }
    bool Remove(K key) {
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.first == key; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // A copy of the keys, for walks that write back while they go.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries_.size());
        for (const auto& e : entries_) keys.push_back(e.first);
        return keys;
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const DefaultBaseDict&) const = default;

private:
    std::vector<Entry> entries_;
};

// Map from K to a signed 32-bit level; an absent key reads as 0.
template <class K>
using Default0BaseDict = DefaultBaseDict<K, int32_t, 0>;
// Map from K to a flag; an absent key reads as false.
template <class K>
using DefaultFalseBaseDict = DefaultBaseDict<K, bool, false>;

// The saved dictionaries: named types with no members of their own.
class UpgradeDictionary : public Default0BaseDict<UpgradeKind> {};
class InGameUpgradeDictionary : public Default0BaseDict<InGameUpgradeKind> {};
class SupporterCountDictionary : public Default0BaseDict<SupporterKind> {};
class SupporterUpgradeDictionary : public Default0BaseDict<SupporterKind> {};
class TutorialDictionary : public DefaultFalseBaseDict<TutorialKind> {};

}  // namespace Tollerby
