#include "platform/HttpClient.h"

#include "platform/Exception.h"
#include "support/TestServer.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>

namespace {

const std::string CertificateFile = SULTRIX_FIXTURES_DIR "/tls-cert.pem";
const std::string KeyFile = SULTRIX_FIXTURES_DIR "/tls-key.pem";

// Waits on the event loop for the answer; fails the test past the limit.
QString OutcomeOf(HttpReply& answer, int limitMs = 10'000) {
    if (!QTest::qWaitFor([&] { return answer.IsFinished(); }, limitMs))
        return QStringLiteral("<still under way>");
    return answer.Ok() ? QStringLiteral("ok:") + QString::fromUtf8(answer.Body()) : answer.Error();
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Routes().Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<td>ok</td>\r\n", "text/html; charset=UTF-8");
        });
        server.Routes().Get("/moved",
                            [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/page"); });
        server.Routes().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        // Answers after a moment, or never: one route per place and file.
        server.Routes().Get(R"(/late/(\w+))", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content("late", "text/plain");
        });
        server.Routes().Get(R"(/silent/(\w+))", [this](const httplib::Request&, httplib::Response& res) {
            WaitUntilReleased();
            res.set_content("late", "text/plain");
        });
        server.Routes().Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            WaitUntilReleased();
            res.set_content("late", "text/plain");
        });
        // One byte every 50 ms: never silent, never done. (Binary content
        // types, so that the server does not compress and hold back the bytes.)
        server.Routes().Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return !released && sink.write("x", 1);
            });
        });
        // Streams without a length until the client stops reading.
        server.Routes().Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                static const std::string block(64 * 1024, 'x');
                if (!sink.write(block.data(), block.size()))
                    return false;
                streamed += block.size();
                return true;
            });
        });
        server.Routes().Get("/huge-length", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Length", std::to_string(HttpClient::MaxBodyBytes + 1));
            res.set_content_provider(size_t(HttpClient::MaxBodyBytes + 1), "application/octet-stream",
                                     [](size_t, size_t, httplib::DataSink& sink) { return sink.write("x", 1); });
        });
        server.Start();
    }
    void TearDown() override { released = true; }

    void WaitUntilReleased() {
        for (int i = 0; i < 200 && !released; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }

    QString Outcome(const QString& url, HttpTimeouts timeouts = {}) {
        client.Timeouts = timeouts;
        const std::unique_ptr<HttpReply> answer = client.Get(url);
        return OutcomeOf(*answer);
    }

    TestServer server;
    HttpClient client;
    std::atomic<bool> released = false;
    std::atomic<size_t> streamed = 0;
};

TEST_F(HttpClientTest, GivesTheBodyOrTheStatusLine) {
    struct Case {
        const char* path;
        QString outcome;
        int status;
    };
    const Case cases[] = {
        {"/page", QStringLiteral("ok:<td>ok</td>\r\n"), 200},
        {"/missing", QStringLiteral("HTTP/1.1 404 Not Found"), 404},
        {"/broken", QStringLiteral("HTTP/1.1 500 Internal Server Error"), 500},
        // No redirect is followed: the 3xx itself is the failure.
        {"/moved", QStringLiteral("HTTP/1.1 302 Found"), 302},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<HttpReply> answer = client.Get(server.Url(QString::fromLatin1(c.path)));
        EXPECT_EQ(OutcomeOf(*answer), c.outcome) << c.path;
        EXPECT_EQ(answer->Status(), c.status) << c.path;
    }
    const std::vector<std::string> requests = server.Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/page"), 1);
}

TEST_F(HttpClientTest, AnswersComeOnTheEventLoopWhileItKeepsRunning) {
    // Both requests wait at the server; the caller's loop keeps serving its timers.
    const std::unique_ptr<HttpReply> first = client.Get(server.Url("/silent"));
    const std::unique_ptr<HttpReply> second = client.Get(server.Url("/page"));
    EXPECT_FALSE(first->IsFinished());
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    EXPECT_EQ(OutcomeOf(*second), QStringLiteral("ok:<td>ok</td>\r\n"));
    QTest::qWait(100);
    EXPECT_FALSE(first->IsFinished());
    EXPECT_GE(ticks, 5);
    released = true;
    EXPECT_EQ(OutcomeOf(*first), QStringLiteral("ok:late"));
}

TEST_F(HttpClientTest, ASilentOrSlowServerIsCutOff) {
    struct Case {
        const char* path;
        HttpTimeouts timeouts;
        const char* reason;
        int cutOffMs; // not a moment before
    };
    const Case cases[] = {
        {"/silent", {300, 5000}, "時間切れ：サーバーから 300 ms 何も届きませんでした", 300},
        {"/trickle", {300, 600}, "時間切れ：応答に 600 ms より長くかかりました", 600},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(Outcome(server.Url(QString::fromLatin1(c.path)), c.timeouts), QString::fromUtf8(c.reason));
        EXPECT_GE(clock.elapsed(), c.cutOffMs) << c.path;
        EXPECT_LT(clock.elapsed(), 1500) << c.path;
    }
}

TEST_F(HttpClientTest, ABodyOverTheLimitIsRefusedWhileItArrives) {
    const QString tooLarge = QStringLiteral("応答が大きすぎます（33554432 バイトを超えています）");
    EXPECT_EQ(Outcome(server.Url("/endless")).toStdString(), tooLarge.toStdString());
    // The client stopped reading soon after the limit, not at the end of a body.
    QTest::qWait(200);
    EXPECT_LT(streamed.load(), size_t(HttpClient::MaxBodyBytes) + 16 * 1024 * 1024);
    EXPECT_EQ(Outcome(server.Url("/huge-length")), tooLarge);
}

TEST_F(HttpClientTest, ARefusedConnectionFails) {
    const int port = UnusedLoopbackPort();
    ASSERT_GT(port, 0);
    EXPECT_EQ(Outcome(QStringLiteral("http://127.0.0.1:%1/page").arg(port)), QStringLiteral("Connection refused"));
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    QFile local(QStringLiteral(SULTRIX_FIXTURES_DIR "/today.html"));
    ASSERT_TRUE(local.exists());
    for (const QString& url : {QStringLiteral("file://") + local.fileName(), QStringLiteral("qrc:/x"),
                               QStringLiteral("data:text/plain,hello"), QStringLiteral("ftp://127.0.0.1/x")})
        EXPECT_TRUE(Outcome(url).startsWith(QStringLiteral("Unsupported protocol"))) << url.toStdString();
}

// A page or base from the settings never climbs out of its folder, and a
// password in an address never reaches a message.
TEST_F(HttpClientTest, DotSegmentsAreRefusedAndMessagesHideUserInformation) {
    for (const char* path : {"/jp/amedas_h/../../etc/passwd", "/bosai/amedas/%2e%2e/x", "/a/./b"}) {
        EXPECT_TRUE(Outcome(server.Url(QString::fromLatin1(path))).startsWith(QStringLiteral("Address with a")))
            << path;
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(Outcome(server.Url("/page/..x")), QStringLiteral("HTTP/1.1 404 Not Found")); // a name, not a segment
    const QString secret = QStringLiteral("ftp://user:secret@127.0.0.1/x");
    EXPECT_FALSE(Outcome(secret).contains(QStringLiteral("secret")));
    EXPECT_EQ(AddressForMessages(QStringLiteral("http://user:secret@host/bosai/")),
              QStringLiteral("http://host/bosai/"));
    EXPECT_EQ(AddressForMessages(QStringLiteral("http://host/") + QString(5000, u'a')).size(), 301);
}

TEST_F(HttpClientTest, ADestroyedRequestIsAbortedAndNeverAnswers) {
    int answers = 0;
    {
        const std::unique_ptr<HttpReply> answer = client.Get(server.Url("/page"));
        QObject::connect(answer.get(), &HttpReply::Finished, [&] { ++answers; });
    }
    QTest::qWait(200);
    EXPECT_EQ(answers, 0);
}

// The queue: one address once, the shown place first, a hung place holding
// back no other, timeouts from sending, and an unsent request said as such.
TEST_F(HttpClientTest, AnAddressOnItsWayOrFreshIsAskedOnce) {
    const HttpRequestClass nationwide{1, QStringLiteral("44132"), 60'000};
    const std::unique_ptr<HttpReply> first =
        client.Get(server.Url("/late/issue"), HttpClient::MaxBodyBytes, nationwide);
    const std::unique_ptr<HttpReply> second =
        client.Get(server.Url("/late/issue"), HttpClient::MaxBodyBytes, {1, QStringLiteral("62078"), 60'000});
    // Given up by one asker, the request still answers the other.
    std::unique_ptr<HttpReply> third = client.Get(server.Url("/late/issue"));
    third.reset();
    EXPECT_EQ(OutcomeOf(*first), QStringLiteral("ok:late"));
    EXPECT_EQ(OutcomeOf(*second), QStringLiteral("ok:late"));
    const std::unique_ptr<HttpReply> fresh =
        client.Get(server.Url("/late/issue"), HttpClient::MaxBodyBytes, nationwide);
    EXPECT_EQ(OutcomeOf(*fresh), QStringLiteral("ok:late"));
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/late/issue"});
    EXPECT_EQ(client.SentCount(), 1);
    // Without leave to reuse an answer, the file is asked again.
    const std::unique_ptr<HttpReply> again = client.Get(server.Url("/late/issue"));
    EXPECT_EQ(OutcomeOf(*again), QStringLiteral("ok:late"));
    EXPECT_EQ(server.Requests().size(), 2U);

    // A file not out yet is not asked again by the next place; a server error is.
    for (const auto& [path, status] :
         {std::pair{"/missing", "404"}, {"/missing", "404"}, {"/broken", "500"}, {"/broken", "500"}})
        EXPECT_TRUE(OutcomeOf(*client.Get(server.Url(path), HttpClient::MaxBodyBytes, nationwide))
                        .contains(QLatin1String(status)));
    const std::vector<std::string> asked = server.Requests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/missing"), 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/broken"), 2);
}

TEST_F(HttpClientTest, AHungPlaceHoldsBackNeitherTheShownPlaceNorAnother) {
    std::vector<std::unique_ptr<HttpReply>> hung;
    for (const char* path : {"/silent/a1", "/silent/a2", "/silent/a3", "/silent/a4", "/silent/a5"})
        hung.push_back(client.Get(server.Url(path), HttpClient::MaxBodyBytes, {1, QStringLiteral("hung")}));
    const std::unique_ptr<HttpReply> other =
        client.Get(server.Url("/late/other"), HttpClient::MaxBodyBytes, {1, QStringLiteral("other")});
    const std::unique_ptr<HttpReply> shown = client.Get(server.Url("/late/shown"));
    EXPECT_EQ(OutcomeOf(*other, 3000), QStringLiteral("ok:late"));
    EXPECT_EQ(OutcomeOf(*shown, 3000), QStringLiteral("ok:late"));
    // The hung place had two requests on their way; the rest never left the queue.
    std::vector<std::string> asked = server.Requests();
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"/late/other", "/late/shown", "/silent/a1", "/silent/a2"}));
    for (const auto& reply : hung)
        EXPECT_FALSE(reply->IsFinished());
}

// What the shown place can be shown without holds few connections: the
// shown place's own requests and a watched place's go by a hung one, and a
// request the shown place needs now lifts a waiting background one.
TEST_F(HttpClientTest, TheShownPlacesBackgroundHoldsOnlyAFewSlots) {
    HttpRequestClass background;
    background.background = true;
    std::vector<std::unique_ptr<HttpReply>> hung;
    for (const char* path : {"/silent/y1", "/silent/y2", "/silent/y3", "/late/y4"})
        hung.push_back(client.Get(server.Url(path), HttpClient::MaxBodyBytes, background));
    const std::unique_ptr<HttpReply> watched =
        client.Get(server.Url("/late/watched"), HttpClient::MaxBodyBytes, {1, QStringLiteral("44132")});
    const std::unique_ptr<HttpReply> today = client.Get(server.Url("/late/today"));
    EXPECT_EQ(OutcomeOf(*watched, 3000), QStringLiteral("ok:late"));
    EXPECT_EQ(OutcomeOf(*today, 3000), QStringLiteral("ok:late"));
    std::vector<std::string> asked = server.Requests();
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"/late/today", "/late/watched", "/silent/y1", "/silent/y2"}));

    const std::unique_ptr<HttpReply> needed = client.Get(server.Url("/late/y4"));
    EXPECT_EQ(OutcomeOf(*needed, 3000), QStringLiteral("ok:late"));
    EXPECT_EQ(OutcomeOf(*hung[3], 3000), QStringLiteral("ok:late"));
    EXPECT_FALSE(hung[2]->IsFinished());
}

TEST_F(HttpClientTest, TheShownPlaceTakesTheFirstFreeSlotOfABusyHost) {
    std::vector<std::unique_ptr<HttpReply>> busy;
    for (int i = 0; i < HttpClient::HostSlots; ++i)
        busy.push_back(client.Get(server.Url(QStringLiteral("/silent/busy%1").arg(i))));
    const std::unique_ptr<HttpReply> watched =
        client.Get(server.Url("/late/watched"), HttpClient::MaxBodyBytes, {1, QStringLiteral("44132")});
    const std::unique_ptr<HttpReply> shown = client.Get(server.Url("/late/shown"));
    busy.back().reset();
    EXPECT_EQ(OutcomeOf(*shown, 3000), QStringLiteral("ok:late"));
    EXPECT_FALSE(watched->IsFinished());
    const std::vector<std::string> asked = server.Requests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/late/watched"), 0);

    // Another watched place is shown now: its waiting request goes at the
    // shown place's turn, ahead of one asked before it, when a slot frees.
    busy.push_back(client.Get(server.Url(QStringLiteral("/silent/busy%1").arg(HttpClient::HostSlots))));
    const std::unique_ptr<HttpReply> raised =
        client.Get(server.Url("/late/raised"), HttpClient::MaxBodyBytes, {1, QStringLiteral("62078")});
    client.Raise(QStringLiteral("62078"));
    busy[0].reset();
    EXPECT_EQ(OutcomeOf(*raised, 3000), QStringLiteral("ok:late"));
    EXPECT_FALSE(watched->IsFinished());
    const std::vector<std::string> then = server.Requests();
    EXPECT_EQ(std::count(then.begin(), then.end(), "/late/watched"), 0);
}

TEST_F(HttpClientTest, TimeoutsCountFromSendingAndAnUnsentRequestSaysSo) {
    client.Timeouts = {300, 5000, 60'000};
    const HttpRequestClass place{1, QStringLiteral("hung")};
    const std::unique_ptr<HttpReply> first = client.Get(server.Url("/silent/b1"), HttpClient::MaxBodyBytes, place);
    const std::unique_ptr<HttpReply> second = client.Get(server.Url("/silent/b2"), HttpClient::MaxBodyBytes, place);
    const std::unique_ptr<HttpReply> third = client.Get(server.Url("/silent/b3"), HttpClient::MaxBodyBytes, place);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(OutcomeOf(*first), QStringLiteral("時間切れ：サーバーから 300 ms 何も届きませんでした"));
    EXPECT_FALSE(third->IsFinished());
    // The third was sent when a slot came free, and had its own 300 ms from then.
    EXPECT_EQ(OutcomeOf(*third), QStringLiteral("時間切れ：サーバーから 300 ms 何も届きませんでした"));
    EXPECT_GE(clock.elapsed(), 600);

    client.Timeouts = {5000, 5000, 250};
    const std::unique_ptr<HttpReply> c1 = client.Get(server.Url("/silent/c1"), HttpClient::MaxBodyBytes, place);
    const std::unique_ptr<HttpReply> c2 = client.Get(server.Url("/silent/c2"), HttpClient::MaxBodyBytes, place);
    const std::unique_ptr<HttpReply> c3 = client.Get(server.Url("/silent/c3"), HttpClient::MaxBodyBytes, place);
    const QString unsent = OutcomeOf(*c3);
    EXPECT_TRUE(unsent.startsWith(QStringLiteral("送れませんでした：http://127.0.0.1:"))) << unsent.toStdString();
    EXPECT_FALSE(unsent.contains(QStringLiteral("時間切れ")));
    const std::vector<std::string> asked = server.Requests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/silent/c3"), 0);
    EXPECT_FALSE(c1->IsFinished());
}

TEST(HttpClientTls, AnUntrustedCertificateFailsUntilTheTestTrustsIt) {
    TestServer tls(CertificateFile, KeyFile);
    tls.Routes().Get("/page",
                     [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    tls.Start();
    HttpClient client;
    const std::unique_ptr<HttpReply> untrusted = client.Get(tls.Url("/page"));
    const QString failure = OutcomeOf(*untrusted);
    EXPECT_TRUE(failure.contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) << failure.toStdString();

    QFile pem(QString::fromStdString(CertificateFile));
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    HttpClient::SetExtraTrustedCertificatesForTesting(QSslCertificate::fromData(pem.readAll()));
    // A new client: a manager remembers the failed handshake with that host.
    HttpClient trustingClient;
    const std::unique_ptr<HttpReply> trusted = trustingClient.Get(tls.Url("/page"));
    EXPECT_EQ(OutcomeOf(*trusted).toStdString(), "ok:secret");
    HttpClient::SetExtraTrustedCertificatesForTesting({});
}

} // namespace
