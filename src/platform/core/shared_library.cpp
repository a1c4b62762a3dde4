#include "platform/core/shared_library.hpp"

#include "platform/core/log.hpp"

namespace engine {

bool SharedLibrary::Open(const char* soname, const char* purpose) {
    soname_ = soname;
    purpose_ = purpose;
    // Never closed: libraries with global state (the HTTP library's) cannot be set up twice.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        log::Error("{} could not be opened ({}); {}", soname, why ? why : "unknown", purpose);
    }
    return handle_ != nullptr;
}

void* SharedLibrary::Find(const char* name) {
    if (!handle_) return nullptr;
    void* f = dlsym(handle_, name);
    if (!f) {
        log::Error("{} has no {}; {}", soname_, name, purpose_);
        handle_ = nullptr;
    }
    return f;
}

}  // namespace engine
