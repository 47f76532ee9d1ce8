// The internet object against a one-shot local HTTP server: a page is fetched whole, an
// HTTP failure is a failure, and a redirect may not lead to a local file.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "base/types.h"
#include "framework/platform/internet.h"

namespace zota {
namespace {

// Answers one request on a loopback port with a fixed response.
class OneShotServer {
 public:
  explicit OneShotServer(std::string response) : response_(std::move(response)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port passed to bind is 0 and the system picks a free one;
    // getsockname then reads back the number that Url needs.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, 1);
    // Started last, once the socket is listening and the members Serve reads are set. A client
    // that connects before the thread reaches accept waits in the backlog.
    thread_ = std::thread([this] { Serve(); });
  }
  ~OneShotServer() {
    // Wakes an accept still blocked because no request came; otherwise join would wait forever.
    // The descriptor is closed only after the join, so Serve never uses a closed one.
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  std::string Url(const char* path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void Serve() {
    int client = accept(listener_, nullptr, nullptr);
    // Also the way out when the destructor shuts the listener down before a client connects.
    if (client < 0) return;
    char request[4096];
    (void)recv(client, request, sizeof request, 0);
    (void)send(client, response_.data(), response_.size(), MSG_NOSIGNAL);
    close(client);
  }

  std::string response_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(Internet, FetchesAWholePage) {
  // The body is 5 + 2 + 4 = 11 bytes, matching Content-Length, and its inner line break must come
  // through unchanged.
  OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\nhello\r\npage");
  EInternet page;
  ASSERT_TRUE(page.OpenPage(server.Url("/a b").c_str(), FALSE)) << page.FailureText();
  EXPECT_EQ(std::string(page.page.data(), size_t(page.pageLength)), "hello\r\npage");
}

TEST(Internet, HttpErrorsAndForbiddenRedirectsFail) {
  {
    OneShotServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EInternet page;
    EXPECT_FALSE(page.OpenPage(server.Url("/missing").c_str(), FALSE));
    EXPECT_EQ(page.pageLength, 0);
  }
  {
    OneShotServer server(
        "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n"
        "Connection: close\r\n\r\n");
    EInternet page;
    EXPECT_FALSE(page.OpenPage(server.Url("/").c_str(), FALSE));
    EXPECT_EQ(page.pageLength, 0);
    // The failure text has to mention the file scheme, so a failure with an unrelated message does
    // not pass.
    EXPECT_NE(std::string(page.FailureText()).find("file"), std::string::npos)
        << page.FailureText();
  }
}

}  // namespace
}  // namespace zota
