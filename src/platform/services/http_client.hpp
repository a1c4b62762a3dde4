#pragma once
// Small HTTP requests on a background thread (libcurl); each completion is posted back to the
// main thread through the dispatcher, so callers never see another thread.
//
// Only http and https addresses are followed. Every request has a bounded connect time and a
// bounded total time, and a bounded response size; destroying the client aborts the transfer in
// progress and drops the queued ones without calling them back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/background_worker.hpp"
#include "platform/services/main_thread_dispatcher.hpp"

namespace engine::services {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::string body;                  // Post only
    std::vector<std::string> headers;  // "Name: value"
    double timeoutSeconds = 10.0;
    double connectTimeoutSeconds = 5.0;
    size_t maxResponseBytes = 1 << 20;
};

struct HttpResponse {
    bool transferred = false;  // a response arrived (of any status)
    long status = 0;           // HTTP status code when transferred
    std::string body;
    std::string error;  // why nothing usable arrived; never contains the request's headers

    bool accepted() const { return transferred && status >= 200 && status < 300; }
    // Short text for developer lines: "HTTP 503" or the transport error.
    std::string Describe() const;
};

class HttpClient {
public:
    explicit HttpClient(std::shared_ptr<MainThreadDispatcher> dispatcher);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    using Completion = std::function<void(const HttpResponse&)>;
    // Main thread. Requests run one at a time in the order sent.
    void Send(HttpRequest request, Completion onComplete);

private:
    struct Transport;
    std::shared_ptr<MainThreadDispatcher> dispatcher_;
    std::unique_ptr<Transport> transport_;  // touched by the worker only
    BackgroundWorker worker_;               // last: joined before the transport goes
};

// "scheme://host:port" of an address, without user, password, path or query, for developer
// lines; "(invalid address)" when it does not parse.
std::string RedactedUrl(const std::string& url);
// True for a well-formed http:// or https:// address.
bool IsHttpUrl(const std::string& url);

}  // namespace engine::services
