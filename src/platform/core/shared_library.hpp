#pragma once
// Opening a shared library while the game runs, for the ones only some runs need (the HTTP
// library, the sound mixer): a run that never needs one never maps it, with all the libraries
// it brings along. What is opened stays open for the rest of the process.

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

namespace engine {

class SharedLibrary {
public:
    // Opens `soname` (the name of its binary interface, such as "libcurl.so.4", which the
    // runtime package alone provides). False, with one developer error line naming `purpose`,
    // when it cannot be opened.
    bool Open(const char* soname, const char* purpose);
    // Finds a function; false (with one developer error line) when the library lacks it, which
    // makes every later Resolve fail too.
    template <class Fn>
    bool Resolve(const char* name, Fn*& out) {
        out = reinterpret_cast<Fn*>(Find(name));
        return out != nullptr;
    }

private:
    void* Find(const char* name);

    void* handle_ = nullptr;
    std::string soname_, purpose_;
};

// The process's one table of a library's functions (`Api`), filled by `open` the first time
// any thread asks; null when that failed. Like the library, it stays for the process.
template <class Api>
class OpenedOnce {
public:
    static const Api* Get(const Api* (*open)()) {
        std::call_once(once_, [open] {
            api_ = open();
            opened_ = api_ != nullptr;
        });
        return api_;
    }
    static bool IsOpen() { return opened_.load(); }

private:
    static inline std::once_flag once_;
    static inline const Api* api_ = nullptr;
    static inline std::atomic<bool> opened_{false};
};

}  // namespace engine
