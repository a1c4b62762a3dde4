/*
 * Checks when the process opens the curl library: not for services without servers, nor for making
 * a client, but at the first request, after which it stays open. That state belongs to the whole
 * process, so each case runs in a child process and reports through its exit code.
 */
#include "platform/services/curl_library.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/services/desktop_services.hpp"
#include "platform/services/http_client.hpp"
#include "platform/services/service_test_support.hpp"

using engine::services::CurlLibrary;

namespace {

// Runs in a process of its own: the "threadsafe" style starts the test binary again for this
// case alone, so a library opened by other cases of the same run does not count.
void ExpectInFreshProcess(void (*body)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body is a plain function pointer, so the lambdas passed in cannot capture anything.
    // Reaching the end exits with 0, which is what counts as success.
    EXPECT_EXIT(
        {
            body();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Used in the child instead of EXPECT macros: their failures would not change the exit code of 0,
// while this ends the child with 1 and a reason on stderr.
void Fail(const char* why) {
    std::fputs(why, stderr);
    std::exit(1);
}

}  // namespace

TEST(CurlLibraryDeathTest, TheDesktopServicesWithoutServersLeaveItClosed) {
    ExpectInFreshProcess([] {
        testing_support::TempFolder folder("curl-closed");
        engine::services::DesktopServiceOptions options;
        options.dataFolder = folder.path();
        std::string problems;
        options.settings = engine::services::ParseServiceSettings("{}", problems);
        auto services = engine::services::DesktopServices::Create(options);
        services->set()->remoteConfig->Fetch(0.0, [](engine::services::FetchStatus) {});
        // Shutting down comes before the check, so that a library opened during cleanup would be
        // noticed too.
        services.reset();
        if (CurlLibrary::IsOpen()) Fail("opened although nothing was sent");
    });
}

TEST(CurlLibraryDeathTest, TheFirstRequestOpensItAndItStaysOpen) {
    ExpectInFreshProcess([] {
        auto dispatcher = std::make_shared<engine::services::MainThreadDispatcher>();
        bool answered = false;
        {
            engine::services::HttpClient client(dispatcher);
            if (CurlLibrary::IsOpen()) Fail("opened by making a client");
            engine::services::HttpRequest request;
            request.url = "http://127.0.0.1:9/";  // the discard port: refused at once
            request.connectTimeoutSeconds = 1.0;
            engine::services::HttpResponse response;
            client.Send(request, [&](const engine::services::HttpResponse& r) {
                response = r;
                answered = true;
            });
            testing_support::DrainUntil(*dispatcher, [&] { return answered; });
            if (!answered) Fail("no answer");
            // A refused connection is a fine answer here, as the request had to get through the
            // library to be refused.
            if (response.error == "the HTTP library could not start") Fail("the library did not open");
        }
        // The client is gone by now, so the library does not depend on a living client to stay
        // open.
        if (!CurlLibrary::IsOpen()) Fail("closed after the request");
        const CurlLibrary* first = CurlLibrary::Get();
        if (!first || first != CurlLibrary::Get()) Fail("a second copy");
        if (!engine::services::IsHttpUrl("https://example.org/x")) Fail("addresses are not read");
    });
}
