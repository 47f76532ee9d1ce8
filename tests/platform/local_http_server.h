// A loopback HTTP server for tests: answers each connection with the next of its fixed
// responses and keeps every request it was sent.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zota::testing {

// One thread works through the response list in order, one response for each connection, and ends
// after the last, so a test must list as many responses as it expects connections. While it runs,
// requests_ is the state it changes that the test's thread also reads, which is why mutex_ guards
// it.
class LocalHttpServer {
 public:
  explicit LocalHttpServer(std::vector<std::string> responses) : responses_(std::move(responses)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so the kernel picks a free one and getsockname
    // reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, 4);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() {
    // Shutting the listener down wakes an accept still waiting when fewer connections came than
    // responses; without it join would hang. The descriptor is closed only once the thread has
    // stopped using it.
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  int Port() const { return port_; }
  std::string Url(const std::string& host, const char* path) const {
    return "http://" + host + ":" + std::to_string(port_) + path;
  }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  // The head, and as many body bytes as its Content-Length gives.
  static std::string ReadRequest(int client) {
    std::string request;
    char buffer[4096];
    size_t wanted = std::string::npos;
    for (;;) {
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, size_t(got));
      const size_t end = request.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      if (wanted == std::string::npos) {
        size_t length = 0;
        const size_t at = request.find("Content-Length: ");
        // The position check keeps the same text inside a body from counting as the header; 16 is
        // the length of "Content-Length: ". Without the header the body length stays 0.
        if (at != std::string::npos && at < end) length = std::stoul(request.substr(at + 16));
        // With the blank line found at offset 100 and a 7-byte body, reading stops at 100 + 4 + 7
        // = 111 bytes.
        wanted = end + 4 + length;
      }
      if (request.size() >= wanted) break;
    }
    return request;
  }
  void Serve() {
    for (const std::string& response : responses_) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      const std::string request = ReadRequest(client);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the answer goes out, so a client that has its reply finds its request in
        // Requests().
        requests_.push_back(request);
      }
      (void)send(client, response.data(), response.size(), MSG_NOSIGNAL);
      close(client);
    }
  }

  std::vector<std::string> responses_;
  std::vector<std::string> requests_;
  std::mutex mutex_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

inline std::string HttpOk(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

inline std::string HttpRedirect(int code, const std::string& location) {
  return "HTTP/1.1 " + std::to_string(code) + " Moved\r\nLocation: " + location +
         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

}  // namespace zota::testing
