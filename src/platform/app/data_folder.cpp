/*
 * Chooses the data folder, claims it and opens what is kept in it, in that order. The steps share
 * one DataFolder: either of the first two can leave `writable` false with a reason in `problem`,
 * and OpenDataFolder then falls back to a store in memory.
 */
#include "platform/app/data_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"

namespace engine {

namespace fs = std::filesystem;

DataFolder ResolveDataFolder(const std::string& overrideDir) {
    DataFolder folder;
    // The first match wins: the override, an absolute XDG_DATA_HOME, a non-empty HOME, then a
    // folder under the working directory.
    if (!overrideDir.empty()) {
        folder.path = overrideDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        folder.path = std::string(xdg) + "/ramblewick";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder.path = std::string(home) + "/.local/share/ramblewick";
    } else {
        folder.path = "./ramblewick-data";
    }
    std::error_code ec;
    fs::create_directories(folder.path, ec);
    if (ec) {
        folder.problem = ec.message();
        return folder;
    }
    const fs::path probe = fs::path(folder.path) / ".write-test";
    {
        std::ofstream out(probe);
        out << "ok";
        if (!out) {
            folder.problem = "cannot write files there";
            return folder;
        }
    }
    // The stream's scope has ended, so the probe file is closed by now. A failed removal does not
    // make the folder unwritable.
    fs::remove(probe, ec);
    folder.writable = true;
    return folder;
}

DataFolderLock::Attempt ClaimDataFolder(DataFolder& folder) {
    // The empty attempt has neither `lock` nor `inUse` set, so an unwritable folder is not
    // mistaken for one another game holds.
    if (!folder.writable) return {};
    DataFolderLock::Attempt attempt = DataFolderLock::Acquire(folder.path);
    if (!attempt.lock && !attempt.inUse) {
        folder.writable = false;
        folder.problem = attempt.problem;
    }
    return attempt;
}

std::shared_ptr<IPreferenceStore> OpenDataFolder(const DataFolder& folder) {
    if (!folder.writable) {
        log::Error("data folder {} is not writable ({}); progress will not be kept after this run",
                   folder.path, folder.problem);
        return std::make_shared<MemoryPreferenceStore>();
    }
    log::OpenLogFile(folder.LogFile());
    std::string error;
    auto store = SqlitePreferenceStore::Open(folder.PreferencesFile(), &error);
    if (!store) {
        log::Error("preference store {} cannot be opened ({}); progress will not be kept after this run",
                   folder.PreferencesFile(), error);
        return std::make_shared<MemoryPreferenceStore>();
    }
    return store;
}

}  // namespace engine
