/*
 * Performs HTTP requests with libcurl on a worker thread and hands each response to the
 * dispatcher, which runs the completion. Send queues the work, and Transport carries it out on a
 * single curl handle that it opens with the first request and reuses. The curl callbacks limit the
 * size of the body and end a transfer when the worker is stopping. The address helpers use curl's
 * own parser, so they need the library to be available too.
 */
#include "platform/services/http_client.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>

#include "platform/services/curl_library.hpp"

namespace engine::services {

namespace {

// Shared with OnData during one transfer. The overflow flag lets Perform tell a body over the
// limit from other write errors.
struct Receive {
    std::string* body;
    size_t limit;
    bool overflow = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Receive*>(user);
    const size_t n = size * count;
    // The limit itself is still allowed: with a limit of 10 and 8 bytes held, 2 more fit, while 3
    // more are refused whole.
    if (r->body->size() + n > r->limit) {
        r->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    r->body->append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* stopping = static_cast<const std::atomic<bool>*>(user);
    // A non-zero result makes curl abort, so a stop doesn't have to wait for the transfer's
    // timeout.
    return stopping->load() ? 1 : 0;
}

long Millis(double seconds) {
    // The lower bound matters because curl doesn't take 0 as "at once": a total timeout of 0 means
    // no limit. Here 0 becomes 50 ms, and 1000 seconds become 600000 ms.
    return static_cast<long>(std::clamp(seconds, 0.05, 600.0) * 1000.0);
}

}  // namespace

std::string HttpResponse::Describe() const {
    // Any completed exchange is described by its status, so a 404 reads "HTTP 404"; the error text
    // serves only transfers that failed.
    if (transferred) return fmt::format("HTTP {}", status);
    return error.empty() ? std::string("no response") : error;
}

struct HttpClient::Transport {
    const CurlLibrary* curl = nullptr;  // opened by the first request
    CURL* easy = nullptr;
    ~Transport() {
        // A handle exists only after curl was set, so the pointer needs no check of its own.
        if (easy) curl->easy_cleanup(easy);
    }

    HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>& stopping) {
        HttpResponse response;
        // Nothing is remembered about a failure, so the next request tries to start the library
        // again.
        if (!curl) curl = CurlLibrary::Get();
        if (curl && !easy) easy = curl->easy_init();
        if (!easy) {
            response.error = "the HTTP library could not start";
            return response;
        }
        // Checked after the library has started, since IsHttpUrl also returns false without it and
        // the error would wrongly blame the address.
        if (!IsHttpUrl(request.url)) {
            response.error = "not an http or https address";
            return response;
        }
        curl->easy_reset(easy);  // keeps the connection cache, so a collector's connection is reused
        Receive receive{&response.body, request.maxResponseBytes};
        char errorText[CURL_ERROR_SIZE] = {};
        curl_slist* headers = nullptr;
        for (const auto& h : request.headers) headers = curl->slist_append(headers, h.c_str());

        curl->easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed, so their targets need the same restriction as the first address.
        curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl->easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
        // Keeps curl from using signals for its timeouts, which is unsuitable off the main thread.
        curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(request.timeoutSeconds));
        curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
        curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnData);
        curl->easy_setopt(easy, CURLOPT_WRITEDATA, &receive);
        // Progress reports are off by default; without this line OnProgress would not be called
        // and a stop could not interrupt a transfer.
        curl->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
        // curl takes a plain void pointer, hence the cast; OnProgress only reads the flag.
        curl->easy_setopt(easy, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stopping));
        curl->easy_setopt(easy, CURLOPT_USERAGENT, "ramblewick/" RAMBLEWICK_VERSION);
        if (headers) curl->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        if (request.method == HttpRequest::Method::Post) {
            curl->easy_setopt(easy, CURLOPT_POST, 1L);
            // curl keeps this pointer without copying, so the body must stay unchanged until the
            // transfer ends. The explicit size lets it contain zero bytes.
            curl->easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                              static_cast<curl_off_t>(request.body.size()));
        }

        const CURLcode code = curl->easy_perform(easy);
        if (code == CURLE_OK) {
            // HTTP error statuses arrive here too, because curl treats them as completed
            // transfers. Callers have to look at the status.
            response.transferred = true;
            curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        } else if (receive.overflow) {
            // curl itself reports only a write error here, so the flag is tested before the
            // general case to give the real reason.
            response.error = fmt::format("response larger than {} bytes", request.maxResponseBytes);
            response.body.clear();
        } else {
            // curl may leave the buffer empty, in which case its general text for the code is
            // used. The partial body is dropped so that it can't pass for a full one.
            response.error = errorText[0] ? std::string(errorText) : std::string(curl->easy_strerror(code));
            response.body.clear();
        }
        // The handle keeps pointers to these; clear them before they go out of scope.
        curl->easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
        curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
        curl->slist_free_all(headers);
        return response;
    }
};

HttpClient::HttpClient(std::shared_ptr<MainThreadDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)), transport_(std::make_unique<Transport>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::Send(HttpRequest request, Completion onComplete) {
    worker_.Post([this, request = std::move(request), onComplete = std::move(onComplete)]() mutable {
        HttpResponse response = transport_->Perform(request, worker_.stopping());
        // On this path onComplete is never called, so callers can't count on an answer once the
        // client is stopping.
        if (worker_.stopping()) return;  // the owner is going away: nobody to tell
        dispatcher_->Post([onComplete = std::move(onComplete), response = std::move(response)] {
            if (onComplete) onComplete(response);
        });
    });
}

std::string RedactedUrl(const std::string& url) {
    // This text is also the answer when the library is unavailable or the address doesn't parse.
    std::string out = "(invalid address)";
    const CurlLibrary* curl = CurlLibrary::Get();
    if (!curl) return out;
    CURLU* u = curl->url();
    if (u && curl->url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        curl->url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl->url_get(u, CURLUPART_HOST, &host, 0);
        curl->url_get(u, CURLUPART_PORT, &port, 0);
        // Only scheme, host and an explicitly given port are kept. User names, passwords, paths
        // and queries, which may hold keys, stay out of the logs. The port is null when the
        // address names none.
        if (scheme && host) out = fmt::format("{}://{}{}{}", scheme, host, port ? ":" : "", port ? port : "");
        curl->free_text(scheme);
        curl->free_text(host);
        curl->free_text(port);
    }
    curl->url_cleanup(u);
    return out;
}

bool IsHttpUrl(const std::string& url) {
    const CurlLibrary* curl = CurlLibrary::Get();
    if (!curl) return false;
    CURLU* u = curl->url();
    bool ok = false;
    // Parsing the whole address also rejects malformed ones that a comparison of the prefix would
    // let through.
    if (u && curl->url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        curl->url_get(u, CURLUPART_SCHEME, &scheme, 0);
        ok = scheme && (std::string_view(scheme) == "http" || std::string_view(scheme) == "https");
        curl->free_text(scheme);
    }
    curl->url_cleanup(u);
    return ok;
}

}  // namespace engine::services
