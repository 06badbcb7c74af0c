#pragma once

#include <QByteArray>
#include <QString>

struct HttpTimeouts {
    long connectMs = 10'000;
    long totalMs = 30'000;
};

// A plain, blocking HTTP GET on libcurl. Follows no redirects and speaks only
// http and https. Any status outside 2xx, a refused connection or a time-out
// raises EHttpError; a silent server is cut off by the time-outs.
class HttpClient {
public:
    using Timeouts = HttpTimeouts;
    // A page is a few tens of kilobytes; a body beyond this is not a page.
    static constexpr qsizetype MaxBodyBytes = 32 * 1024 * 1024;

    explicit HttpClient(Timeouts timeouts = {}) : timeouts_(timeouts) {}

    QByteArray Get(const QString& url) const;

private:
    Timeouts timeouts_;
};
