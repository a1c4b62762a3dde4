#pragma once
// libcurl, opened the first time a request is sent or an address is read. A game that talks to
// no server (the default, and every headless run) never maps it: with the TLS, crypto and
// directory libraries it brings along and its global set-up, that is about 8 MB of resident
// memory. The library stays open for the rest of the process, like libcurl's global state.

#include <curl/curl.h>

namespace engine::services {

struct CurlLibrary {
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_free) free_text = nullptr;

    // Any thread. Opens the library and runs its global set-up once; null (with one developer
    // error line) when it cannot be opened or lacks a function.
    static const CurlLibrary* Get();
    // Whether Get has opened it in this process.
    static bool IsOpen();
};

}  // namespace engine::services
