#pragma once
// One running game per data folder. Two games saving into one preference store would overwrite
// each other's progress every ten seconds, so the second one is told and stops before it opens
// anything there.
//
// The lock is an flock on "ramblewick.lock" in the folder, held for the life of the object. The
// kernel drops it when the process ends in any way (a crash, SIGKILL, a power cut), so a killed
// game never leaves a stale lock behind; the pid written into the file only serves the message.
// The descriptor is close-on-exec, so a mail program or browser the game starts never inherits
// (and keeps) the lock.

#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    struct Attempt {
        std::unique_ptr<DataFolderLock> lock;  // null when not taken
        bool inUse = false;                    // another game holds it
        std::string problem;                   // why not taken: whom it is held by, or what failed
    };
    // Takes the folder's lock if no other game holds it. Never blocks.
    static Attempt Acquire(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static std::string FileIn(const std::string& folder) { return folder + "/ramblewick.lock"; }

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
