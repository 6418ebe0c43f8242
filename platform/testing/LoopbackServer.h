#pragma once
// A web server of the test's own on the loopback address that answers every request with a
// small page and counts what reached it, so that a test can tell that nothing did.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
  public:
    // Listens on 127.0.0.1 at a port the system picks.
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by Path.
    std::string Url(const std::string& path = "/") const;
    // The first line of each request that reached the server, or a note of a connection that
    // sent none.
    std::vector<std::string> Requests() const;

  private:
    void Serve();

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> quit_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
