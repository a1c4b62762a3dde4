#pragma once
// Where the game keeps its data: the preference database and the log file.
// $XDG_DATA_HOME/ramblewick (default ~/.local/share/ramblewick), or --data-dir.

#include <memory>
#include <string>

#include "platform/app/data_folder_lock.hpp"
#include "platform/storage/preference_store.hpp"

namespace engine {

struct DataFolder {
    std::string path;
    bool writable = false;
    std::string problem;  // why it is not writable

    std::string PreferencesFile() const { return path + "/preferences.sqlite3"; }
    std::string LogFile() const { return path + "/ramblewick.log"; }
};

// Picks the folder, creates it and checks that it can be written.
DataFolder ResolveDataFolder(const std::string& overrideDir);

// Takes the folder's lock (see data_folder_lock.hpp) before anything in it is opened. Held by
// another game: `inUse`, and the caller stops. A lock that cannot be made at all turns the
// folder unwritable for this run, so nothing is saved where another game might be saving.
DataFolderLock::Attempt ClaimDataFolder(DataFolder& folder);

// Opens the log file and the preference store in the folder. An unwritable folder is reported
// once, with its path, and the game goes on with an in-memory store.
std::shared_ptr<IPreferenceStore> OpenDataFolder(const DataFolder& folder);

}  // namespace engine
