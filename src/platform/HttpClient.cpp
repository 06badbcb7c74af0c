#include "platform/HttpClient.h"

#include "platform/Exception.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

struct Response {
    QByteArray body;
    QByteArray statusLine;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<Response*>(user);
    const size_t bytes = size * count;
    if (response->body.size() + qsizetype(bytes) > HttpClient::MaxBodyBytes) {
        response->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    response->body.append(data, qsizetype(bytes));
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<Response*>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // Every response (also a 100 Continue) starts with its status line; keep the last.
    if (line.startsWith("HTTP/"))
        response->statusLine = line;
    return size * count;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

QByteArray HttpClient::Get(const QString& url) const {
    InitCurlOnce();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw EHttpError(QStringLiteral("HTTP client could not be created"));

    Response response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.connectMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeouts_.totalMs);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &response);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(h);
    if (response.tooLarge)
        throw EHttpError(QStringLiteral("Response body larger than %1 bytes").arg(MaxBodyBytes));
    if (code != CURLE_OK) {
        QString message = QString::fromUtf8(curl_easy_strerror(code));
        if (errorBuffer[0])
            message += QStringLiteral(": ") + QString::fromUtf8(errorBuffer).trimmed();
        throw EHttpError(message);
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        const QString line = QString::fromLatin1(response.statusLine);
        throw EHttpError(line.isEmpty() ? QStringLiteral("HTTP status %1").arg(status) : line);
    }
    return response.body;
}
