#include "platform/HttpClient.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// What a failure says, in the language installed: the window shows it.
class Text {
    Q_DECLARE_TR_FUNCTIONS(HttpClient)
};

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
    return Text::tr("応答が大きすぎます（%1 バイトを超えています）").arg(maxBytes);
}

bool& LoopbackOnly() {
    static bool loopbackOnly = false;
    return loopbackOnly;
}

bool IsLoopback(const QString& host) {
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

} // namespace

// ---------------------------------------------------------------- HttpTransfer

// One address on its way, for every reply that waits for it.
class HttpTransfer : public QObject {
public:
    HttpTransfer(HttpClient& client, QString url, QString host, qint64 maxBytes, const HttpRequestClass& requestClass,
                 quint64 sequence)
        : client_(client), url_(std::move(url)), host_(std::move(host)), maxBytes_(maxBytes),
          priority_(requestClass.priority), owner_(requestClass.owner), freshMs_(requestClass.freshMs),
          background_(requestClass.background), sequence_(sequence) {
        // Precise: a coarse timer may fire up to 5 % early and cut off a server
        // that is still within its time.
        for (QTimer* timer : {&idle_, &total_, &queued_}) {
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
        }
    }
    ~HttpTransfer() override { DropNetworkReply(); }

    void Queue(int queuedMs) {
        queued_.setInterval(queuedMs);
        connect(&queued_, &QTimer::timeout, this, [this, queuedMs] {
            Finish(Text::tr("送れませんでした：%1 への接続が %2 ms 空きませんでした（前の要求の応答がまだです）")
                       .arg(host_)
                       .arg(queuedMs));
        });
        queued_.start();
    }

    void Join(HttpReply* reply, const HttpRequestClass& requestClass) {
        replies_.append(reply);
        // A request the shown place needs too goes at the shown place's turn,
        // and one it needs now is no longer background.
        if (!sent_ && std::pair(requestClass.priority, requestClass.background) < std::pair(priority_, background_)) {
            priority_ = requestClass.priority;
            owner_ = requestClass.owner;
            background_ = requestClass.background;
        }
        freshMs_ = std::max(freshMs_, requestClass.freshMs);
    }

    // Its asker is now the shown place: it waits no longer behind the watched ones.
    void Raise(const QString& owner) {
        if (!sent_ && priority_ > 0 && owner_ == owner) {
            priority_ = 0;
            owner_.clear();
        }
    }

    // Nobody waits any longer: no timer may end it later, and the network lets it go.
    void Cancel() {
        finished_ = true;
        idle_.stop();
        total_.stop();
        queued_.stop();
        DropNetworkReply();
    }

    void Orphan() {
        for (HttpReply* reply : std::exchange(replies_, {}))
            reply->transfer_ = nullptr;
    }

    // False when no reply waits any longer.
    bool Leave(HttpReply* reply) {
        replies_.removeOne(reply);
        return !replies_.isEmpty();
    }

    void Send(QNetworkReply* reply, const HttpTimeouts& timeouts) {
        sent_ = true;
        queued_.stop();
        reply_ = reply;
        idle_.setInterval(timeouts.idleMs);
        total_.setInterval(timeouts.totalMs);
        connect(&idle_, &QTimer::timeout, this, [this, ms = timeouts.idleMs] {
            Finish(Text::tr("時間切れ：サーバーから %1 ms 何も届きませんでした").arg(ms));
        });
        connect(&total_, &QTimer::timeout, this, [this, ms = timeouts.totalMs] {
            Finish(Text::tr("時間切れ：応答に %1 ms より長くかかりました").arg(ms));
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
        connect(reply, &QNetworkReply::readyRead, this, &HttpTransfer::OnReadyRead);
        connect(reply, &QNetworkReply::finished, this, &HttpTransfer::OnReplyFinished);
        idle_.start();
        total_.start();
    }

    const QString& Url() const { return url_; }
    const QString& Host() const { return host_; }
    const QString& Owner() const { return owner_; }
    int Priority() const { return priority_; }
    // The shown place's request that it can be shown without; a watched
    // place's are held by its own share already.
    bool ShownBackground() const { return priority_ == 0 && background_; }
    // Held out of the slots that are not kept for the shown place.
    bool Shared() const { return priority_ > 0 || background_; }
    int FreshMs() const { return freshMs_; }
    quint64 Sequence() const { return sequence_; }
    qint64 MaxBytes() const { return maxBytes_; }
    bool Sent() const { return sent_; }
    bool Finished() const { return finished_; }
    bool Succeeded() const { return finished_ && error_.isEmpty(); }
    const QString& Error() const { return error_; }
    int Status() const { return status_; }
    const QByteArray& Body() const { return body_; }

private:
    void OnReadyRead() {
        idle_.start();
        body_.append(reply_->readAll());
        if (body_.size() > maxBytes_)
            Finish(TooLargeMessage(maxBytes_));
    }

    void OnReplyFinished() {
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

    // Ends the transfer, with the given failure or none when it is empty, and
    // answers every reply that waits for it.
    void Finish(const QString& message) {
        if (finished_)
            return;
        finished_ = true;
        error_ = message;
        if (!error_.isEmpty())
            body_.clear();
        idle_.stop();
        total_.stop();
        queued_.stop();
        DropNetworkReply();
        const QList<HttpReply*> replies = std::exchange(replies_, {});
        for (HttpReply* reply : replies)
            reply->Finish(status_, error_, body_);
        client_.Done(this);
    }

    void DropNetworkReply() {
        if (!reply_)
            return;
        // This may run inside one of the reply's own signals: it is released,
        // and its connection closed, from the event loop.
        reply_->disconnect(this);
        if (!reply_->isFinished())
            reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }

    HttpClient& client_;
    const QString url_;
    const QString host_;
    const qint64 maxBytes_;
    int priority_;
    QString owner_;
    int freshMs_;
    bool background_;
    const quint64 sequence_;
    QList<HttpReply*> replies_;
    QPointer<QNetworkReply> reply_;
    QTimer idle_;
    QTimer total_;
    QTimer queued_;
    QString error_;
    QByteArray body_;
    int status_ = 0;
    bool sent_ = false;
    bool finished_ = false;
};

// ---------------------------------------------------------------- HttpReply

HttpReply::~HttpReply() {
    if (transfer_ && client_)
        client_->Leave(this);
}

QByteArray HttpReply::TakeBody() {
    return Ok() ? std::exchange(body_, QByteArray()) : QByteArray();
}

// Tells the receiver from the event loop, so that it may release this object at once.
void HttpReply::Finish(int status, const QString& failure, const QByteArray& body) {
    if (finished_)
        return;
    finished_ = true;
    transfer_ = nullptr;
    status_ = status;
    error_ = failure;
    body_ = failure.isEmpty() ? body : QByteArray();
    QMetaObject::invokeMethod(this, &HttpReply::Finished, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- HttpClient

QString AsFolderAddress(const QString& base) {
    const QString address = base.trimmed();
    return address.isEmpty() || address.endsWith(u'/') ? address : address + u'/';
}

QString AddressForMessages(const QString& url) {
    // An address is a line or two; a settings file may hold anything.
    constexpr qsizetype kLongest = 300;
    const QUrl address(url);
    const QString shown =
        address.isValid() && !address.userInfo().isEmpty() ? address.toString(QUrl::RemoveUserInfo) : url;
    return shown.size() <= kLongest ? shown : shown.left(kLongest) + QStringLiteral("…");
}

HttpClient::HttpClient(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

HttpClient::~HttpClient() {
    // Replies may outlive the client: none of them is answered or left from now on.
    for (const auto& held : transfers_)
        held.second->Orphan();
    transfers_.clear();
}

std::unique_ptr<HttpReply> HttpClient::Get(const QString& url, qint64 maxBodyBytes,
                                           const HttpRequestClass& requestClass) {
    std::unique_ptr<HttpReply> answer(new HttpReply);
    answer->client_ = this;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    // Qt would also open file:, qrc: and data: addresses; the settings file names only web pages.
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
        answer->Finish(0,
                       QStringLiteral("Unsupported protocol \"%1\" in %2: only http and https are spoken")
                           .arg(address.scheme(), AddressForMessages(url)),
                       {});
        return answer;
    }
    if (!address.isValid() || address.host().isEmpty()) {
        answer->Finish(0, Text::tr("アドレスの形が正しくありません：%1").arg(AddressForMessages(url)), {});
        return answer;
    }
    // The addresses are a folder from the settings and a file in it: a "." or
    // ".." segment (also percent-encoded) would lead somewhere else.
    const QStringList segments = address.path(QUrl::FullyDecoded).split(u'/');
    if (segments.contains(QStringLiteral("..")) || segments.contains(QStringLiteral("."))) {
        answer->Finish(
            0, QStringLiteral("Address with a \".\" or \"..\" segment refused: %1").arg(AddressForMessages(url)), {});
        return answer;
    }
    if (LoopbackOnly() && !IsLoopback(address.host())) {
        answer->Finish(0, QStringLiteral("Refused in tests: %1 is not on this machine").arg(AddressForMessages(url)),
                       {});
        return answer;
    }
    std::erase_if(fresh_, [](const auto& held) { return held.second.age.hasExpired(held.second.freshMs); });
    if (const auto held = fresh_.find(url);
        held != fresh_.end() && requestClass.freshMs > 0 && !held->second.age.hasExpired(requestClass.freshMs)) {
        answer->Finish(held->second.status, held->second.error, held->second.body);
        return answer;
    }
    auto& transfer = transfers_[url];
    if (!transfer) {
        const QString host = scheme + QStringLiteral("://") + address.host() + u':' +
                             QString::number(address.port(scheme == QStringLiteral("https") ? 443 : 80));
        transfer = std::make_unique<HttpTransfer>(*this, url, host, std::min(maxBodyBytes, MaxBodyBytes), requestClass,
                                                  ++sequence_);
        transfer->Queue(Timeouts.queuedMs);
    }
    answer->transfer_ = transfer.get();
    transfer->Join(answer.get(), requestClass);
    Pump();
    return answer;
}

void HttpClient::Raise(const QString& owner) {
    for (const auto& [url, transfer] : transfers_)
        transfer->Raise(owner);
    Pump();
}

// A reply given up before its answer: the transfer ends when nobody else waits for it.
void HttpClient::Leave(HttpReply* reply) {
    HttpTransfer* transfer = reply->transfer_;
    reply->transfer_ = nullptr;
    if (transfer->Leave(reply))
        return;
    const auto held = transfers_.find(transfer->Url());
    if (held == transfers_.end() || held->second.get() != transfer)
        return;
    std::unique_ptr<HttpTransfer> gone = std::move(held->second);
    transfers_.erase(held);
    gone->Cancel();
    gone.release()->deleteLater();
    PumpSoon();
}

void HttpClient::Done(HttpTransfer* transfer) {
    constexpr int kNotFound = 404;
    if ((transfer->Succeeded() || transfer->Status() == kNotFound) && transfer->FreshMs() > 0) {
        Fresh& fresh = fresh_[transfer->Url()];
        fresh.body = transfer->Body();
        fresh.error = transfer->Error();
        fresh.status = transfer->Status();
        fresh.freshMs = transfer->FreshMs();
        fresh.age.start();
    }
    const auto held = transfers_.find(transfer->Url());
    if (held != transfers_.end() && held->second.get() == transfer) {
        // It may be inside one of its own timers' or reply's signals.
        held->second.release()->deleteLater();
        transfers_.erase(held);
    }
    PumpSoon();
}

// A slot freed by a failure or a reply given up is filled from the event
// loop: the asker may give up the rest of its requests first, and those are
// then never sent.
void HttpClient::PumpSoon() {
    if (pumpQueued_)
        return;
    pumpQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pumpQueued_ = false;
            Pump();
        },
        Qt::QueuedConnection);
}

bool HttpClient::MaySend(const HttpTransfer& transfer) const {
    int host = 0;
    int shared = 0;
    int owner = 0;
    int background = 0;
    for (const auto& [url, other] : transfers_) {
        if (!other->Sent() || other->Finished() || other->Host() != transfer.Host())
            continue;
        ++host;
        if (other->Shared())
            ++shared;
        if (other->ShownBackground())
            ++background;
        else if (other->Priority() > 0 && other->Owner() == transfer.Owner())
            ++owner;
    }
    if (host >= HostSlots)
        return false;
    if (transfer.ShownBackground())
        return shared < HostSlots - ShownReserve && background < OwnerSlots;
    return transfer.Priority() == 0 || (shared < HostSlots - ShownReserve && owner < OwnerSlots);
}

// Sends what may go, lowest priority first, then in the order asked.
void HttpClient::Pump() {
    std::vector<HttpTransfer*> waiting;
    for (const auto& [url, transfer] : transfers_)
        if (!transfer->Sent() && !transfer->Finished())
            waiting.push_back(transfer.get());
    std::sort(waiting.begin(), waiting.end(), [](const HttpTransfer* a, const HttpTransfer* b) {
        return std::pair(a->Priority(), a->Sequence()) < std::pair(b->Priority(), b->Sequence());
    });
    for (HttpTransfer* transfer : waiting)
        if (MaySend(*transfer))
            Send(*transfer);
}

void HttpClient::Send(HttpTransfer& transfer) {
    const QUrl address(transfer.Url());
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Only a test's own certificate is ever added; the TLS backend is loaded
    // for https addresses alone.
    if (address.scheme().toLower() == QStringLiteral("https") && !ExtraTrustedCertificates().isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(ExtraTrustedCertificates());
        request.setSslConfiguration(tls);
    }
    ++sent_;
    transfer.Send(manager_->get(request), Timeouts);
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
