// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A real HTTP server on 127.0.0.1, one connection at a time, answering every request
// with the same raw bytes, or never answering, or sending a body of many megabytes.
class LocalHttpServer {
  public:
    enum class Mode { Answer, NeverAnswer, Flood };

    explicit LocalHttpServer(std::string response, Mode mode = Mode::Answer, std::size_t floodBytes = 0)
        : response_(std::move(response)), mode_(mode), floodBytes_(floodBytes)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("no local port for the test server");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer()
    {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    QString url(const QString &path = QStringLiteral("/qirvan.com.lastversion.txt")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }
    // The request heads received, in order.
    std::vector<std::string> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t bytesSent() const { return sent_; }
    // How long the last connection lasted, from its accept to its close; none before the
    // first one ends. Measured here, it leaves out what the client does around it.
    std::optional<std::chrono::milliseconds> lastConnectionLasted() const
    {
        std::lock_guard lock(mutex_);
        return lasted_;
    }

  private:
    bool wait(int fd, short events) const
    {
        pollfd p{fd, events, 0};
        while (!stop_) {
            if (::poll(&p, 1, 20) > 0)
                return true;
        }
        return false;
    }
    bool sendAll(int fd, const char *data, std::size_t size)
    {
        while (size > 0) {
            if (!wait(fd, POLLOUT))
                return false;
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent_ += std::size_t(n);
            data += n;
            size -= std::size_t(n);
        }
        return true;
    }
    void serve()
    {
        while (wait(listener_, POLLIN)) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            const auto accepted = std::chrono::steady_clock::now();
            handle(fd);
            ::close(fd);
            std::lock_guard lock(mutex_);
            lasted_ =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - accepted);
        }
    }
    void handle(int fd)
    {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (!wait(fd, POLLIN))
                return;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            head.append(buffer, std::size_t(n));
        }
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(head);
        }
        switch (mode_) {
        case Mode::NeverAnswer:
            // Hold the connection until the client gives up.
            while (wait(fd, POLLIN) && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
            return;
        case Mode::Flood: {
            if (!sendAll(fd, response_.data(), response_.size()))
                return;
            const std::string chunk(64 * 1024, '9');
            for (std::size_t left = floodBytes_; left > 0;) {
                const std::size_t n = std::min(left, chunk.size());
                if (!sendAll(fd, chunk.data(), n))
                    return;
                left -= n;
            }
            return;
        }
        case Mode::Answer:
            if (sendAll(fd, response_.data(), response_.size()))
                ::shutdown(fd, SHUT_WR);
            // Let the client close first, so it never meets a reset.
            while (wait(fd, POLLIN) && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
            return;
        }
    }

    std::string response_;
    Mode mode_;
    std::size_t floodBytes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> sent_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::optional<std::chrono::milliseconds> lasted_;
    std::thread thread_;
};
