/*
 * The constructor opens the listening socket and starts a thread, which serves one connection at a
 * time until the destructor sets quit_. The thread and the test share requests_, guarded by
 * mutex_.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

LoopbackServer::LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the system pick one; getsockname then tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the loopback server cannot listen");
    port_ = ntohs(address.sin_port);
    // Started last, as Serve uses listener_ at once.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    quit_ = true;
    // Joined before the socket is closed, since Serve may still be using it.
    thread_.join();
    ::close(listener_);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackServer::Serve() {
    while (!quit_) {
        pollfd waiting{listener_, POLLIN, 0};
        // Wakes every 50 ms without a connection to look at quit_ again.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // The request line, as far as it came within a moment.
        std::string received;
        char buffer[2048];
        pollfd reading{client, POLLIN, 0};
        // The line may arrive in pieces; each piece is waited for at most a second.
        while (received.find('\n') == std::string::npos && ::poll(&reading, 1, 1000) > 0) {
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            received.append(buffer, static_cast<std::size_t>(n));
        }
        const std::size_t end = received.find_first_of("\r\n");
        {
            // Recorded before the answer goes out, so a client that has the page will find its
            // request in Requests().
            std::lock_guard lock(mutex_);
            requests_.push_back(end == std::string::npos ? "(a connection with no request)"
                                                         : received.substr(0, end));
        }
        // Content-Length counts the 13 characters of the body and must change with it; sizeof less
        // one leaves out the closing zero.
        static const char answer[] = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n"
                                     "Content-Length: 13\r\n\r\n<p>remote</p>";
        (void)!::write(client, answer, sizeof answer - 1);
        ::close(client);
    }
}
