/*
 * Fills a table of libcurl function pointers at run time, so callers reach the library only
 * through CurlLibrary::Get. Get hands Open to OpenedOnce, and IsOpen asks the same holder without
 * opening anything.
 */
#include "platform/services/curl_library.hpp"

#include "platform/core/log.hpp"
#include "platform/core/shared_library.hpp"

namespace engine::services {

namespace {

constexpr const char* kNothingSent = "HTTP: nothing is sent";

const CurlLibrary* Open() {
    // Static because callers keep the returned pointer and call through it long after this
    // function has ended.
    static SharedLibrary so;
    static CurlLibrary lib;
    decltype(&curl_global_init) globalInit = nullptr;
    // The chain stops at the first name that fails, and a partly filled table is never handed out.
    const bool complete =
        so.Open("libcurl.so.4", kNothingSent) && so.Resolve("curl_global_init", globalInit) &&
        so.Resolve("curl_easy_init", lib.easy_init) && so.Resolve("curl_easy_cleanup", lib.easy_cleanup) &&
        so.Resolve("curl_easy_reset", lib.easy_reset) && so.Resolve("curl_easy_setopt", lib.easy_setopt) &&
        so.Resolve("curl_easy_perform", lib.easy_perform) &&
        so.Resolve("curl_easy_getinfo", lib.easy_getinfo) &&
        so.Resolve("curl_easy_strerror", lib.easy_strerror) &&
        so.Resolve("curl_slist_append", lib.slist_append) &&
        so.Resolve("curl_slist_free_all", lib.slist_free_all) && so.Resolve("curl_url", lib.url) &&
        so.Resolve("curl_url_set", lib.url_set) && so.Resolve("curl_url_get", lib.url_get) &&
        so.Resolve("curl_url_cleanup", lib.url_cleanup) && so.Resolve("curl_free", lib.free_text);
    if (!complete) return nullptr;
    // Global set-up has to come before any other libcurl call, so the table is returned only after
    // it succeeded.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        log::Error("libcurl.so.4 could not set itself up; {}", kNothingSent);
        return nullptr;
    }
    return &lib;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    return OpenedOnce<CurlLibrary>::Get(&Open);
}

bool CurlLibrary::IsOpen() {
    return OpenedOnce<CurlLibrary>::IsOpen();
}

}  // namespace engine::services
