#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A real HTTP server on 127.0.0.1 at a free port, for the duration of a test.
class TestServer {
public:
    TestServer() : server_holder_(std::make_unique<httplib::Server>()) {}
    // An https server with the given certificate and key (PEM files).
    TestServer(const std::string& certificate, const std::string& key)
        : server_holder_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())), scheme_("https") {}
    ~TestServer() { Stop(); }

    httplib::Server& Routes() { return server_; }

    void Start() {
        // Recorded before the answer goes out, so a test sees it once the client returns.
        server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            std::lock_guard lock(mutex_);
            requests_.push_back(request.target);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server_.set_post_routing_handler([this](const httplib::Request&, httplib::Response& response) {
            bodyBytes_ += qint64(response.body.size());
        });
        // Headers and body go out at once, as from any production server;
        // otherwise the body waits for the client's delayed acknowledgement.
        server_.set_tcp_nodelay(true);
        // Each client keeps up to six connections open, each holding a thread
        // of the server until it idles out: room for several clients at once.
        server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Stop() {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    int Port() const { return port_; }
    QString Url(const QString& path) const {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(QString::fromLatin1(scheme_)).arg(port_).arg(path);
    }
    // The bytes of the bodies answered so far.
    qint64 BodyBytes() const { return bodyBytes_; }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::unique_ptr<httplib::Server> server_holder_;
    httplib::Server& server_ = *server_holder_;
    const char* scheme_ = "http";
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::atomic<qint64> bodyBytes_ = 0;
};

// A loopback port that was free a moment ago and has no listener now.
inline int UnusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}
