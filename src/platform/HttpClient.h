#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

struct HttpTimeouts {
    // No byte for this long (also while connecting) ends the request.
    int idleMs = 10'000;
    // The whole answer must have arrived within this.
    int totalMs = 30'000;
};

// One GET under way. Finished is emitted once, on the event loop, when the
// answer is complete or the request has failed; destroying the object aborts
// the request and nothing is emitted after that.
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
    // The body, or EHttpError with Error() as its message.
    QByteArray TakeBody();

signals:
    void Finished();

private:
    friend class HttpClient;
    HttpReply() = default;
    void Start(QNetworkReply* reply, const HttpTimeouts& timeouts, qint64 maxBytes);
    void OnReadyRead();
    void OnReplyFinished();
    void Finish(const QString& failure);

    QPointer<QNetworkReply> reply_;
    QTimer idle_;
    QTimer total_;
    QString error_;
    QByteArray body_;
    int status_ = 0;
    qint64 maxBytes_ = 0;
    bool finished_ = false;
};

// HTTP GET on Qt's network module, asynchronous on the calling thread's event
// loop. Speaks only http and https, follows no redirect (a 3xx is a failure
// named by its status line, as is any status outside 2xx), cuts a silent or
// slow server off and refuses a body beyond MaxBodyBytes while it arrives.
// Certificates are always verified against the system's store.
class HttpClient : public QObject {
    Q_OBJECT
public:
    // A page is a few tens of kilobytes; a body beyond this is not a page.
    // A request may set a smaller cap that fits what it asks for.
    static constexpr qint64 MaxBodyBytes = 32 * 1024 * 1024;

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    HttpTimeouts Timeouts;

    std::unique_ptr<HttpReply> Get(const QString& url, qint64 maxBodyBytes = MaxBodyBytes);

    // Trusted in addition to the system's store. Only tests that serve TLS
    // with a certificate of their own need this; verification stays on.
    static void SetExtraTrustedCertificatesForTesting(const QList<QSslCertificate>& certificates);
    // Every request to a host other than this machine fails at once: a test
    // that forgets to point a service at its loopback server never goes out.
    static void SetLoopbackOnlyForTesting(bool loopbackOnly);

private:
    QNetworkAccessManager* manager_;
};

// The address as messages and the log may show it: without a user name or
// password it may carry.
QString AddressForMessages(const QString& url);

// Lets go of a reply and of receiver's connections to it. A finished reply may
// be the one whose signal runs the caller, so it goes from the event loop; one
// still under way is aborted at once.
void ReleaseReply(std::unique_ptr<HttpReply>& reply, QObject* receiver);
