#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <map>
#include <memory>

class QNetworkAccessManager;
class HttpClient;
class HttpTransfer;

struct HttpTimeouts {
    // No byte for this long (also while connecting) ends the request; counted
    // from when it is sent, not from when it was asked for.
    int idleMs = 10'000;
    // The whole answer must have arrived within this, once sent.
    int totalMs = 30'000;
    // A request still waiting for its turn this long is given up unsent.
    int queuedMs = 60'000;
};

// Who asks, so that the queue can put the place on screen first and keep a
// slow place from holding the others back.
struct HttpRequestClass {
    // Lower goes first: the shown place 0, a watched place 1.
    int priority = 0;
    // A watched place's requests (priority above 0) hold at most a few of a
    // host's slots at once, so one that hangs leaves the rest free.
    QString owner;
    // A successful answer, or a 404 (a file not out yet), is given again
    // without asking for this long: a nationwide file that every place needs
    // is asked for once.
    int freshMs = 0;
    // What the shown place can be shown without (yesterday's blocks): at the
    // shown place's turn it holds at most OwnerSlots, out of the watched
    // places' share, so a slow one keeps neither today nor another place waiting.
    bool background = false;
};

// One GET as its asker holds it. Finished is emitted once, on the event loop,
// when the answer is complete or the request has failed; destroying the object
// gives the request up (the transfer ends when nobody else waits for the same
// address) and nothing is emitted after that.
class HttpReply : public QObject {
    Q_OBJECT
public:
    ~HttpReply() override;

    bool IsFinished() const { return finished_; }
    bool Ok() const { return finished_ && error_.isEmpty(); }
    // Empty while under way and after success; otherwise what went wrong, e.g.
    // "HTTP/1.1 404 Not Found".
    const QString& Error() const { return error_; }
    // The HTTP status code once the headers came, 0 before or without them.
    int Status() const { return status_; }
    const QByteArray& Body() const { return body_; }
    // The body, once; empty unless Ok(), which says why in Error().
    QByteArray TakeBody();

signals:
    void Finished();

private:
    friend class HttpClient;
    friend class HttpTransfer;
    HttpReply() = default;
    void Finish(int status, const QString& failure, const QByteArray& body);

    QPointer<HttpClient> client_;
    HttpTransfer* transfer_ = nullptr;
    QString error_;
    QByteArray body_;
    int status_ = 0;
    bool finished_ = false;
};

// HTTP GET on Qt's network module, asynchronous on the calling thread's event
// loop. Speaks only http and https, follows no redirect (a 3xx is a failure
// named by its status line, as is any status outside 2xx), cuts a silent or
// slow server off and refuses a body beyond MaxBodyBytes while it arrives.
// Certificates are always verified against the system's store.
//
// Every request goes through one queue: an address already on its way (or
// freshly answered, where the asker allows) is not asked again; a host gets
// at most HostSlots requests at once, so each is really sent when it leaves
// the queue and its timeouts count from then; the lowest priority goes first,
// with ShownReserve slots kept for priority 0, and a watched place, or the
// shown place's background, holds at most OwnerSlots.
class HttpClient : public QObject {
    Q_OBJECT
public:
    // A page is a few tens of kilobytes; a body beyond this is not a page.
    // A request may set a smaller cap that fits what it asks for.
    static constexpr qint64 MaxBodyBytes = 32 * 1024 * 1024;
    // Qt opens at most six connections to a host: no more are sent at once,
    // so none waits inside Qt with its timers running.
    static constexpr int HostSlots = 6;
    static constexpr int ShownReserve = 2;
    static constexpr int OwnerSlots = 2;

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    HttpTimeouts Timeouts;

    std::unique_ptr<HttpReply> Get(const QString& url, qint64 maxBodyBytes = MaxBodyBytes,
                                   const HttpRequestClass& requestClass = {});

    // A watched place is shown: its requests still waiting go at the shown place's turn.
    void Raise(const QString& owner);

    // How many requests went to the network since the start, for tests and benchmarks.
    int SentCount() const { return sent_; }

    // Trusted in addition to the system's store. Only tests that serve TLS
    // with a certificate of their own need this; verification stays on.
    static void SetExtraTrustedCertificatesForTesting(const QList<QSslCertificate>& certificates);
    // Every request to a host other than this machine fails at once: a test
    // that forgets to point a service at its loopback server never goes out.
    static void SetLoopbackOnlyForTesting(bool loopbackOnly);

private:
    friend class HttpReply;
    friend class HttpTransfer;
    struct Fresh {
        QByteArray body;
        QString error;
        int status = 0;
        QElapsedTimer age;
        int freshMs = 0;
    };

    void Leave(HttpReply* reply);
    void Done(HttpTransfer* transfer);
    void Pump();
    void PumpSoon();
    bool MaySend(const HttpTransfer& transfer) const;
    void Send(HttpTransfer& transfer);

    QNetworkAccessManager* manager_;
    // By address: each asked once while on its way.
    std::map<QString, std::unique_ptr<HttpTransfer>> transfers_;
    std::map<QString, Fresh> fresh_;
    quint64 sequence_ = 0;
    int sent_ = 0;
    bool pumpQueued_ = false;
};

// The address as messages and the log may show it: without a user name or
// password it may carry.
QString AddressForMessages(const QString& url);
// A service's base address as a folder, ending in "/"; empty stays empty.
QString AsFolderAddress(const QString& base);

// Lets go of a reply and of receiver's connections to it. A finished reply may
// be the one whose signal runs the caller, so it goes from the event loop; one
// still under way is given up at once.
void ReleaseReply(std::unique_ptr<HttpReply>& reply, QObject* receiver);
