/*
 * Keeps preferences in two maps, one for texts and one for integers, so a key can hold one of each
 * and setting one leaves the other alone. Nothing reaches a disk, and both setters always succeed.
 */
#include "platform/storage/preference_store.hpp"

namespace engine {

std::optional<std::string> MemoryPreferenceStore::GetString(const std::string& key) const {
    auto it = strings_.find(key);
    // A stored empty text is still returned as a value; only an absent key gives nullopt.
    if (it == strings_.end()) return std::nullopt;
    return it->second;
}
std::optional<int64_t> MemoryPreferenceStore::GetInt(const std::string& key) const {
    auto it = ints_.find(key);
    if (it == ints_.end()) return std::nullopt;
    return it->second;
}
bool MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    strings_[key] = value;
    return true;
}
bool MemoryPreferenceStore::SetInt(const std::string& key, int64_t value) {
    ints_[key] = value;
    return true;
}
bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return strings_.count(key) != 0 || ints_.count(key) != 0;
}
void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    // Erased from both maps, or HasKey would still find the other value.
    strings_.erase(key);
    ints_.erase(key);
}
void MemoryPreferenceStore::DeleteAll() {
    strings_.clear();
    ints_.clear();
}

}  // namespace engine
