#include "platform/HttpClient.h"

#include "platform/Exception.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>
#include <algorithm>

namespace {

QList<QSslCertificate>& ExtraTrustedCertificates() {
    static QList<QSslCertificate> certificates;
    return certificates;
}

// "HTTP/1.1 404 Not Found", as the server's status line reads.
QString StatusLine(const QNetworkReply& reply, int status) {
    const bool http2 = reply.attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
    const QString reason =
        QString::fromLatin1(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    QString line = (http2 ? QStringLiteral("HTTP/2 ") : QStringLiteral("HTTP/1.1 ")) + QString::number(status);
    if (!reason.isEmpty())
        line += u' ' + reason;
    return line;
}

QString TooLargeMessage(qint64 maxBytes) {
    return QStringLiteral("Response body larger than %1 bytes").arg(maxBytes);
}

bool& LoopbackOnly() {
    static bool loopbackOnly = false;
    return loopbackOnly;
}

bool IsLoopback(const QString& host) {
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

} // namespace

// ---------------------------------------------------------------- HttpReply

HttpReply::~HttpReply() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

QByteArray HttpReply::TakeBody() {
    if (!finished_)
        throw EHttpError(QStringLiteral("The request has not finished"));
    if (!error_.isEmpty())
        throw EHttpError(error_);
    return std::exchange(body_, QByteArray());
}

void HttpReply::Start(QNetworkReply* reply, const HttpTimeouts& timeouts, qint64 maxBytes) {
    reply_ = reply;
    maxBytes_ = maxBytes;
    // Precise: a coarse timer may fire up to 5 % early and cut off a server
    // that is still within its time.
    for (QTimer* timer : {&idle_, &total_}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    idle_.setInterval(timeouts.idleMs);
    total_.setInterval(timeouts.totalMs);
    connect(&idle_, &QTimer::timeout, this, [this, ms = timeouts.idleMs] {
        Finish(QStringLiteral("Timeout: the server sent nothing for %1 ms").arg(ms));
    });
    connect(&total_, &QTimer::timeout, this, [this, ms = timeouts.totalMs] {
        Finish(QStringLiteral("Timeout: the answer took longer than %1 ms").arg(ms));
    });
    // The network thread reads no further ahead than this, so a body beyond
    // the limit is stopped while it arrives.
    reply->setReadBufferSize(256 * 1024);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        idle_.start();
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes_)
            Finish(TooLargeMessage(maxBytes_));
    });
    connect(reply, &QNetworkReply::readyRead, this, &HttpReply::OnReadyRead);
    connect(reply, &QNetworkReply::finished, this, &HttpReply::OnReplyFinished);
    idle_.start();
    total_.start();
}

void HttpReply::OnReadyRead() {
    idle_.start();
    body_.append(reply_->readAll());
    if (body_.size() > maxBytes_)
        Finish(TooLargeMessage(maxBytes_));
}

void HttpReply::OnReplyFinished() {
    QNetworkReply& reply = *reply_;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    status_ = status.isValid() ? status.toInt() : 0;
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        Finish(StatusLine(reply, status.toInt()));
    else if (reply.error() != QNetworkReply::NoError)
        Finish(reply.errorString());
    else {
        OnReadyRead();
        Finish(QString());
    }
}

// Ends the request, with the given failure or none when it is empty, and tells
// the receiver from the event loop, so that it may release this object at once.
void HttpReply::Finish(const QString& message) {
    if (finished_)
        return;
    finished_ = true;
    error_ = message;
    if (!error_.isEmpty())
        body_.clear();
    idle_.stop();
    total_.stop();
    if (reply_) {
        // This may run inside one of the reply's own signals: it is released,
        // and its connection closed, from the event loop.
        reply_->disconnect(this);
        reply_->deleteLater();
        reply_ = nullptr;
    }
    QMetaObject::invokeMethod(this, &HttpReply::Finished, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- HttpClient

QString AddressForMessages(const QString& url) {
    // An address is a line or two; a settings file may hold anything.
    constexpr qsizetype kLongest = 300;
    const QUrl address(url);
    const QString shown =
        address.isValid() && !address.userInfo().isEmpty() ? address.toString(QUrl::RemoveUserInfo) : url;
    return shown.size() <= kLongest ? shown : shown.left(kLongest) + QStringLiteral("…");
}

HttpClient::HttpClient(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

HttpClient::~HttpClient() = default;

std::unique_ptr<HttpReply> HttpClient::Get(const QString& url, qint64 maxBodyBytes) {
    std::unique_ptr<HttpReply> answer(new HttpReply);
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    // Qt would also open file:, qrc: and data: addresses; the settings file names only web pages.
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
        answer->Finish(QStringLiteral("Unsupported protocol \"%1\" in %2: only http and https are spoken")
                           .arg(address.scheme(), AddressForMessages(url)));
        return answer;
    }
    if (!address.isValid() || address.host().isEmpty()) {
        answer->Finish(QStringLiteral("Malformed address: %1").arg(AddressForMessages(url)));
        return answer;
    }
    // The addresses are a folder from the settings and a file in it: a "." or
    // ".." segment (also percent-encoded) would lead somewhere else.
    const QStringList segments = address.path(QUrl::FullyDecoded).split(u'/');
    if (segments.contains(QStringLiteral("..")) || segments.contains(QStringLiteral("."))) {
        answer->Finish(
            QStringLiteral("Address with a \".\" or \"..\" segment refused: %1").arg(AddressForMessages(url)));
        return answer;
    }
    if (LoopbackOnly() && !IsLoopback(address.host())) {
        answer->Finish(QStringLiteral("Refused in tests: %1 is not on this machine").arg(AddressForMessages(url)));
        return answer;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Only a test's own certificate is ever added; the TLS backend is loaded
    // for https addresses alone.
    if (scheme == QStringLiteral("https") && !ExtraTrustedCertificates().isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(ExtraTrustedCertificates());
        request.setSslConfiguration(tls);
    }
    answer->Start(manager_->get(request), Timeouts, std::min(maxBodyBytes, MaxBodyBytes));
    return answer;
}

void HttpClient::SetExtraTrustedCertificatesForTesting(const QList<QSslCertificate>& certificates) {
    ExtraTrustedCertificates() = certificates;
}

void HttpClient::SetLoopbackOnlyForTesting(bool loopbackOnly) {
    LoopbackOnly() = loopbackOnly;
}

void ReleaseReply(std::unique_ptr<HttpReply>& reply, QObject* receiver) {
    if (!reply)
        return;
    reply->disconnect(receiver);
    if (reply->IsFinished())
        reply.release()->deleteLater();
    else
        reply.reset();
}
