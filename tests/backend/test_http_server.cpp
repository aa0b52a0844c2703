// The service over real HTTP on a loopback port: the same answers, and the library's own refusals.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "BackendTestSupport.h"
#include "backend/ApiError.h"
#include "backend/HttpServer.h"
#include "backend/Limits.h"

namespace backend {
namespace {

// Puts a real HttpServer in front of the service and talks to it with an HTTP client, to check
// what the transport adds: headers, the caller's address and refusals. SetUp binds the port first
// and then runs the server in its own thread, while the test body acts as the client. TearDown
// undoes this in reverse, because the server works on a reference to the service and the thread on
// the server.
class HttpServerTest : public testing::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // The base SetUp may skip the test. The pointers then stay null and the thread is never
        // started, which TearDown allows for.
        if (IsSkipped()) return;
        service_ = NewService();
        server_ = std::make_unique<HttpServer>(*service_, 4);
        // Bind runs on this thread, so port_ is set before the server thread starts and before a
        // client reads it.
        port_ = server_->Bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->Run(); });
    }
    void TearDown() override {
        // Stop makes Run return; without it the join would wait for ever. Only then may the server
        // go, and after it the service it refers to.
        if (server_) server_->Stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
        service_.reset();
        StorageTest::TearDown();
    }

    std::unique_ptr<Service> service_;
    std::unique_ptr<HttpServer> server_;
    std::thread thread_;
    int port_ = 0;
};
TG_STORAGE_SUITE(HttpServerTest);

// Dereferences the result, so the caller must first assert that an answer came.
nlohmann::json ErrorOf(const httplib::Result& result) {
    return nlohmann::json::parse(result->body)["error"];
}

TEST_P(HttpServerTest, AnswersArriveAsJsonWithTheCallersAddress) {
    httplib::Client client("127.0.0.1", port_);
    auto login = client.Post("/v1/login/device", R"({"deviceId":"phone-1"})", "application/json");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200) << login->body;
    EXPECT_EQ(login->get_header_value("Content-Type"), "application/json; charset=utf-8");
    const auto body = nlohmann::json::parse(login->body);

    const httplib::Headers auth = {
        {"Authorization", "Bearer " + body["sessionToken"].get<std::string>()}};
    auto link =
        client.Post("/v1/account/devices", auth, R"({"deviceId":"phone-2"})", "application/json");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->status, 200) << link->body;
    // Reads the store directly, which works because server and test share one process. The client
    // connected over loopback, so that is the address the link must be recorded with.
    const auto audit = service_->GetStore().ReadLinkAudit("phone-2");
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0].peer, "127.0.0.1");

    auto wrongMethod = client.Delete("/v1/health");
    ASSERT_TRUE(wrongMethod);
    EXPECT_EQ(wrongMethod->status, 405);
    EXPECT_EQ(wrongMethod->get_header_value("Allow"), "GET");
    EXPECT_EQ(ErrorOf(wrongMethod)["code"], codes::kMethodNotAllowed);
}

TEST_P(HttpServerTest, OversizeAndMalformedBodiesGetTheReport) {
    httplib::Client client("127.0.0.1", port_);
    // One byte over the cap and nothing but spaces, which is not valid JSON either; the answer
    // must be about the size.
    const std::string big(kMaxBodyBytes + 1, ' ');
    auto oversize = client.Post("/v1/login/device", big, "application/json");
    ASSERT_TRUE(oversize);
    EXPECT_EQ(oversize->status, 413);
    EXPECT_EQ(ErrorOf(oversize)["code"], codes::kBodyTooLarge);

    auto malformed = client.Post("/v1/login/device", "{\"deviceId\"", "application/json");
    ASSERT_TRUE(malformed);
    EXPECT_EQ(malformed->status, 400);
    EXPECT_EQ(ErrorOf(malformed)["code"], codes::kMalformedJson);
}

}  // namespace
}  // namespace backend
