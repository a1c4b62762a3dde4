#include "platform/services/curl_library.hpp"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "platform/core/log.hpp"

namespace engine::services {

namespace {

// The name of the library's binary interface, not of the development link: the runtime
// package alone provides it.
constexpr const char* kSoname = "libcurl.so.4";

std::atomic<bool> opened{false};

bool Resolve(void* handle, const char* name, auto& out) {
    out = reinterpret_cast<std::remove_reference_t<decltype(out)>>(dlsym(handle, name));
    if (!out) log::Error("HTTP: {} has no {}; nothing is sent", kSoname, name);
    return out != nullptr;
}

const CurlLibrary* Open() {
    // Kept open on purpose: libcurl's global state cannot be set up twice in a process.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        log::Error("HTTP: {} could not be opened ({}); nothing is sent", kSoname, why ? why : "unknown");
        return nullptr;
    }
    static CurlLibrary lib;
    decltype(&curl_global_init) globalInit = nullptr;
    const bool complete =
        Resolve(handle, "curl_global_init", globalInit) && Resolve(handle, "curl_easy_init", lib.easy_init) &&
        Resolve(handle, "curl_easy_cleanup", lib.easy_cleanup) &&
        Resolve(handle, "curl_easy_reset", lib.easy_reset) &&
        Resolve(handle, "curl_easy_setopt", lib.easy_setopt) &&
        Resolve(handle, "curl_easy_perform", lib.easy_perform) &&
        Resolve(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
        Resolve(handle, "curl_easy_strerror", lib.easy_strerror) &&
        Resolve(handle, "curl_slist_append", lib.slist_append) &&
        Resolve(handle, "curl_slist_free_all", lib.slist_free_all) && Resolve(handle, "curl_url", lib.url) &&
        Resolve(handle, "curl_url_set", lib.url_set) && Resolve(handle, "curl_url_get", lib.url_get) &&
        Resolve(handle, "curl_url_cleanup", lib.url_cleanup) && Resolve(handle, "curl_free", lib.free_text);
    if (!complete) return nullptr;
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        log::Error("HTTP: {} could not set itself up; nothing is sent", kSoname);
        return nullptr;
    }
    opened = true;
    return &lib;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    // The process's one copy, like the library itself; the once flag makes the first use from
    // the main thread and a transfer thread at the same moment safe.
    static std::once_flag once;
    static const CurlLibrary* lib = nullptr;
    std::call_once(once, [] { lib = Open(); });
    return lib;
}

bool CurlLibrary::IsOpen() {
    return opened.load();
}

}  // namespace engine::services
