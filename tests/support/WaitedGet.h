#pragma once

#include "observation/PageReader.h"
#include "platform/Exception.h"
#include "platform/HttpClient.h"

#include <QEventLoop>
#include <memory>

// A test has no loop of its own to return to: it waits for the answer in a
// local one. The program never waits like this.
inline std::unique_ptr<HttpReply> GetAndWaitForReply(HttpClient& client, const QString& url) {
    std::unique_ptr<HttpReply> answer = client.Get(url);
    QEventLoop loop;
    QObject::connect(answer.get(), &HttpReply::Finished, &loop, &QEventLoop::quit);
    // Finished always comes from the event loop, so it cannot have been missed.
    loop.exec();
    return answer;
}

// The body, or EHttpError with the reply's error.
inline QByteArray GetAndWait(const QString& url) {
    HttpClient client;
    const std::unique_ptr<HttpReply> answer = GetAndWaitForReply(client, url);
    if (!answer->Ok())
        throw EHttpError(answer->Error());
    return answer->TakeBody();
}

// Reads the page at url into the collection, as the refresh does with its answer.
inline void ReadPageAt(TDisComfs& comfs, const QString& url) {
    HttpClient client;
    const std::unique_ptr<HttpReply> answer = GetAndWaitForReply(client, url);
    comfs.ReadAnswer(*answer);
}
