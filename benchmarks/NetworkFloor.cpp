// The floor of Qt's HTTP stack under start-up: a bare QCoreApplication that
// downloads the given paths, all asked at once as the program asks them, with
// one QNetworkAccessManager and the program's redirect policy, and quits when
// the last has come. With --none it quits without asking any: the difference
// of the two, under callgrind, is what the downloads alone cost, whoever
// makes them.
// Usage: bench_network_floor BASE_URL [--none] < paths (one per line, "/…")
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_network_floor BASE_URL [--none] < paths\n");
        return 2;
    }
    const QString base = QString::fromLocal8Bit(argv[1]);
    const bool none = argc > 2 && std::string(argv[2]) == "--none";
    QStringList paths;
    for (std::string line; std::getline(std::cin, line);)
        if (!line.empty())
            paths.append(QString::fromStdString(line));
    QNetworkAccessManager manager;
    if (none || paths.isEmpty())
        return 0;
    qsizetype left = paths.size();
    qint64 bytes = 0;
    int failed = 0;
    for (const QString& path : paths) {
        QNetworkRequest request(QUrl(base + path));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = manager.get(request);
        QObject::connect(reply, &QNetworkReply::finished, &app, [&, reply] {
            bytes += reply->readAll().size();
            failed += reply->error() == QNetworkReply::NoError ? 0 : 1;
            reply->deleteLater();
            if (--left == 0)
                app.quit();
        });
    }
    app.exec();
    std::fprintf(stderr, "downloaded %lld files, %lld bytes, %d failed\n", qlonglong(paths.size()), qlonglong(bytes),
                 failed);
    return failed == 0 ? 0 : 1;
}
