/*
 * Keeps the current store in a function-local static, built on first use; null brings back a fresh
 * in-memory one. References from Preferences() can dangle once SetPreferences swaps it.
 */
#include "platform/storage/preferences.hpp"

namespace engine {

namespace {
std::shared_ptr<IPreferenceStore>& Slot() {
    static std::shared_ptr<IPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    return store;
}
}  // namespace

IPreferenceStore& Preferences() {
    return *Slot();
}

void SetPreferences(std::shared_ptr<IPreferenceStore> store) {
    Slot() = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
}

}  // namespace engine
