#include "platform/HttpClient.h"

#include "platform/Exception.h"
#include "support/TestServer.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Routes().Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<td>ok</td>\r\n", "text/html; charset=UTF-8");
        });
        server.Routes().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/page");
        });
        server.Routes().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server.Routes().Get("/stall", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        server.Start();
    }

    QString ErrorOf(const QString& url, HttpTimeouts timeouts = {}) {
        try {
            HttpClient(timeouts).Get(url);
        } catch (const EHttpError& e) {
            return e.Message();
        }
        return QStringLiteral("<no failure>");
    }

    TestServer server;
};

TEST_F(HttpClientTest, ReturnsTheBodyBytes) {
    EXPECT_EQ(HttpClient().Get(server.Url("/page")), QByteArray("<td>ok</td>\r\n"));
}

TEST_F(HttpClientTest, ErrorStatusesRaiseWithTheStatusLine) {
    EXPECT_EQ(ErrorOf(server.Url("/missing")), QStringLiteral("HTTP/1.1 404 Not Found"));
    EXPECT_EQ(ErrorOf(server.Url("/broken")), QStringLiteral("HTTP/1.1 500 Internal Server Error"));
}

TEST_F(HttpClientTest, FollowsNoRedirect) {
    EXPECT_EQ(ErrorOf(server.Url("/moved")), QStringLiteral("HTTP/1.1 302 Found"));
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpClientTest, AStallingServerIsCutOffByTheTotalTimeout) {
    const auto start = std::chrono::steady_clock::now();
    const QString message = ErrorOf(server.Url("/stall"), {1000, 300});
    EXPECT_TRUE(message.contains(QStringLiteral("Timeout"), Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
}

TEST_F(HttpClientTest, ARefusedConnectionRaises) {
    const int port = UnusedLoopbackPort();
    ASSERT_GT(port, 0);
    const QString message = ErrorOf(QStringLiteral("http://127.0.0.1:%1/page").arg(port));
    EXPECT_TRUE(message.contains(QStringLiteral("connect"), Qt::CaseInsensitive)) << message.toStdString();
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    const QString message = ErrorOf(QStringLiteral("file:///etc/passwd"));
    EXPECT_NE(message, QStringLiteral("<no failure>"));
}

} // namespace
