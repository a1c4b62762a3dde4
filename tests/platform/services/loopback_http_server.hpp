#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one thread, one connection at a time, every
// answer closes its connection. The handler decides each answer (status, body, a delay).
// Stop() frees the port; Start(port) can bring the server back on the same port.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };
    struct Reply {
        int status = 200;
        std::string body = "{}";
        double delaySeconds = 0.0;  // wait before answering (a slow server)
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Listens on `port` (0: any free port). False when the port cannot be bound.
    bool Start(uint16_t port = 0);
    void Stop();
    bool running() const { return listenFd_ >= 0; }

    uint16_t port() const { return port_; }
    std::string Url(const std::string& path) const;

    // Every request answered or being answered so far, in arrival order.
    std::vector<Request> requests() const;
    size_t requestCount() const;
    void SetHandler(Handler handler);

private:
    void Serve();
    void HandleConnection(int fd);

    mutable std::mutex mutex_;
    Handler handler_;
    std::vector<Request> requests_;
    std::atomic<bool> stop_{false};
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace testing_support
