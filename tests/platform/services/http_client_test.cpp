#include "platform/services/http_client.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/services/loopback_http_server.hpp"
#include "platform/services/service_test_support.hpp"

using engine::services::HttpClient;
using engine::services::HttpRequest;
using engine::services::HttpResponse;
using engine::services::MainThreadDispatcher;
using testing_support::LoopbackHttpServer;

namespace {

struct HttpFixture : ::testing::Test {
    std::shared_ptr<MainThreadDispatcher> dispatcher = std::make_shared<MainThreadDispatcher>();
    HttpClient client{dispatcher};

    std::optional<HttpResponse> SendAndWait(HttpRequest request, double limitSeconds = 10.0) {
        std::optional<HttpResponse> result;
        std::thread::id completedOn;
        client.Send(std::move(request), [&](const HttpResponse& r) {
            result = r;
            completedOn = std::this_thread::get_id();
        });
        testing_support::DrainUntil(
            *dispatcher, [&] { return result.has_value(); }, limitSeconds);
        if (result) {
            EXPECT_EQ(completedOn, std::this_thread::get_id()) << "completions run on the draining thread";
        }
        return result;
    }
};

}  // namespace

TEST_F(HttpFixture, PostsTheBodyWithItsHeadersAndReadsTheAnswer) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        return LoopbackHttpServer::Reply{201, "echo:" + r.body};
    });
    ASSERT_TRUE(server.Start());
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = server.Url("/in?x=1");
    request.body = R"({"a":1})";
    request.headers = {"Content-Type: application/json", "X-Test: yes"};
    const auto response = SendAndWait(request);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->accepted());
    EXPECT_EQ(response->status, 201);
    EXPECT_EQ(response->body, R"(echo:{"a":1})");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/in?x=1");
    EXPECT_EQ(seen[0].headers.at("x-test"), "yes");
}

TEST_F(HttpFixture, ACompletionWaitsForTheMainThreadToDrain) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::Reply{}; });
    ASSERT_TRUE(server.Start());
    bool done = false;
    HttpRequest request;
    request.url = server.Url("/");
    client.Send(request, [&](const HttpResponse&) { done = true; });
    // Wait for the transfer itself, without draining: the completion must not run by itself.
    ASSERT_TRUE(testing_support::StepUntil([] {}, [&] { return dispatcher->pendingCount() == 1; }));
    EXPECT_FALSE(done);
    dispatcher->Drain();
    EXPECT_TRUE(done);
}

TEST_F(HttpFixture, FailuresAreReportedNotThrown) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        if (r.path == "/slow") return LoopbackHttpServer::Reply{200, "{}", 30.0};
        if (r.path == "/big") return LoopbackHttpServer::Reply{200, std::string(4096, 'x')};
        return LoopbackHttpServer::Reply{503, "busy"};
    });
    ASSERT_TRUE(server.Start());

    struct Case {
        const char* what;
        std::string url;
        size_t maxBytes;
        bool transferred;
        long status;
    };
    const uint16_t closedPort = [] {
        LoopbackHttpServer probe([](const auto&) { return LoopbackHttpServer::Reply{}; });
        probe.Start();
        return probe.port();  // freed when the probe stops
    }();
    const Case cases[] = {
        {"server error", server.Url("/busy"), 1 << 20, true, 503},
        {"slow server: the time-out ends the wait", server.Url("/slow"), 1 << 20, false, 0},
        {"answer larger than allowed", server.Url("/big"), 1024, false, 0},
        {"nobody listening", "http://127.0.0.1:" + std::to_string(closedPort) + "/", 1 << 20, false, 0},
        {"not an http address", "file:///etc/passwd", 1 << 20, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequest request;
        request.url = c.url;
        request.timeoutSeconds = 0.5;
        request.connectTimeoutSeconds = 0.5;
        request.maxResponseBytes = c.maxBytes;
        // The limit is far below the slow server's 30 s: only the time-out can end that wait.
        const auto response = SendAndWait(request, 10.0);
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->accepted());
        EXPECT_EQ(response->transferred, c.transferred);
        EXPECT_EQ(response->status, c.status);
        if (!c.transferred) {
            EXPECT_FALSE(response->error.empty());
            EXPECT_TRUE(response->body.empty());
        }
    }
}

TEST(HttpClientShutdown, DestroyingTheClientAbortsTheTransferAndDropsItsCompletion) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::Reply{200, "{}", 30.0}; });
    ASSERT_TRUE(server.Start());
    auto dispatcher = std::make_shared<MainThreadDispatcher>();
    bool called = false;
    {
        HttpClient client(dispatcher);
        HttpRequest request;
        request.url = server.Url("/slow");
        request.timeoutSeconds = 60;
        client.Send(request, [&](const HttpResponse&) { called = true; });
        ASSERT_TRUE(testing_support::StepUntil([] {}, [&] { return server.requestCount() == 1; }));
    }  // must return well before the 60 s time-out: the transfer is aborted
    dispatcher->Drain();
    EXPECT_FALSE(called);
}

TEST(RedactedUrl, KeepsOnlySchemeHostAndPort) {
    EXPECT_EQ(engine::services::RedactedUrl("https://user:secret@collector.example:8443/v1/in?key=abc"),
              "https://collector.example:8443");
    EXPECT_EQ(engine::services::RedactedUrl("http://127.0.0.1/x"), "http://127.0.0.1");
    EXPECT_EQ(engine::services::RedactedUrl("::not a url::"), "(invalid address)");
}
