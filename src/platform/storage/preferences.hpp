#pragma once
// The process's preference store. The app installs the SQLite store at start-up; until then
// (and in tests that install nothing) an in-memory store answers.

#include <memory>

#include "platform/storage/preference_store.hpp"

namespace engine {

IPreferenceStore& Preferences();
void SetPreferences(std::shared_ptr<IPreferenceStore> store);

}  // namespace engine
