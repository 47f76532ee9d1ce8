// The internet object against a one-shot local HTTP server: a page is fetched whole, an
// HTTP failure is a failure, and a redirect may not lead to a local file.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/types.h"
#include "platform/internet.h"
#include "local_http_server.h"

namespace zota {
namespace {

// Answers one request on a loopback port with a fixed response.
class OneShotServer {
 public:
  // Port 0 in the zeroed address asks the kernel for a free port, and getsockname tells which one
  // it chose. Listening starts before the thread does, so a client may connect as soon as the
  // constructor returns.
  explicit OneShotServer(std::string response) : response_(std::move(response)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, 1);
    thread_ = std::thread([this] { Serve(); });
  }
  ~OneShotServer() {
    // Ends an accept still waiting when no client ever connected, so that join returns; the
    // descriptor is closed after the thread is done with it.
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  std::string Url(const char* path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  // The request is read but not examined, so the response is the same for any path or method. Only
  // one connection is accepted: a client that followed a redirect back here would get no second
  // answer.
  void Serve() {
    int client = accept(listener_, nullptr, nullptr);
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
  // The 11 bytes are "hello", a CR LF pair and "page"; the line break inside the body must come
  // through unchanged. The space in the requested path must not make the fetch fail.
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
    // A failed request must leave no page behind, so a caller cannot take an error reply for data.
    EXPECT_EQ(page.pageLength, 0);
  }
  {
    OneShotServer server(
        "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n"
        "Connection: close\r\n\r\n");
    EInternet page;
    EXPECT_FALSE(page.OpenPage(server.Url("/").c_str(), FALSE));
    EXPECT_EQ(page.pageLength, 0);
    // The server's own address does not contain "file", so finding it in the reason ties the
    // failure to the redirect's target rather than to a lost connection.
    EXPECT_NE(std::string(page.FailureText()).find("file"), std::string::npos)
        << page.FailureText();
  }
}

// A server that accepts and never answers ends the request after the stall time; a reply
// past the cap fails it, whatever the body would have been.
TEST(Internet, AStalledServerTimesOutAndALongReplyIsCut) {
  // A bare listening socket is used because OneShotServer would answer.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  ASSERT_EQ(listen(listener, 1), 0);  // the kernel completes the handshake; nobody answers
  {
    EInternet page;
    page.stallSeconds = 1;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(page.OpenPage(("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/").c_str(), FALSE));
    // The stall time is 1 second; the wide margin up to 20 allows for a slow machine while still
    // catching a request that hangs. The reason is checked as well, since a refused connection
    // would also fail quickly.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));
    EXPECT_NE(std::string(page.FailureText()).find("Less than 100 bytes/sec"), std::string::npos) << page.FailureText();
  }
  close(listener);

  const std::string body(100000, 'x');
  OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" + body);
  EInternet page;
  // The body is 100 times the cap. The request must fail outright with length 0, not succeed with
  // the first 1000 bytes.
  page.replyCap = 1000;
  EXPECT_FALSE(page.OpenPage(server.Url("/big").c_str(), FALSE));
  EXPECT_EQ(page.pageLength, 0);
  EXPECT_STREQ(page.FailureText(), "the reply is larger than 1000 bytes");
}

}  // namespace
}  // namespace zota

namespace zota {
namespace {

using testing::HttpOk;
using testing::HttpRedirect;
using testing::LocalHttpServer;

TEST(InternetPost, HeaderStaysWithTheHostItWasWrittenFor) {
  // Redirected to the same host the header goes along; to another host it is dropped.
  LocalHttpServer other({HttpOk("elsewhere")});
  LocalHttpServer server({HttpRedirect(307, "/again"), HttpRedirect(302, other.Url("localhost", "/x"))});
  EInternet post;
  ASSERT_TRUE(post.OpenbyPost(server.Url("127.0.0.1", "/start").c_str(), "X-Token: secret",
                              "a=1&b=2", FALSE))
      << post.FailureText();
  EXPECT_EQ(std::string(post.page.data(), size_t(post.pageLength)), "elsewhere");
  const auto first = server.Requests();
  ASSERT_EQ(first.size(), 2u);
  for (const std::string& request : first) {
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // request begins with "POST ".
    EXPECT_EQ(request.rfind("POST ", 0), 0u) << request;  // 307 posts again
    EXPECT_NE(request.find("X-Token: secret"), std::string::npos) << request;
    EXPECT_NE(request.find("a=1&b=2"), std::string::npos) << request;
  }
  const auto second = other.Requests();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].rfind("GET /x", 0), 0u) << second[0];  // 302 fetches
  EXPECT_EQ(second[0].find("X-Token"), std::string::npos) << second[0];
}

TEST(InternetPost, RefusedRedirectsAndAddresses) {
  {
    // One response for the first request and one for each redirect that may be followed, all
    // redirecting again. The client therefore runs into its own limit and not into a server with
    // nothing left to say.
    std::vector<std::string> loop(size_t(EInternet::kMaxRedirects) + 1, HttpRedirect(307, "/loop"));
    LocalHttpServer server(loop);
    EInternet post;
    EXPECT_FALSE(post.OpenbyPost(server.Url("127.0.0.1", "/loop").c_str(), nullptr, "x", FALSE));
    EXPECT_NE(std::string(post.FailureText()).find("redirects"), std::string::npos);
  }
  {
    // The first address is acceptable here; it is the redirect's target that must be refused,
    // leaving no page.
    LocalHttpServer server({HttpRedirect(302, "file:///etc/passwd")});
    EInternet post;
    EXPECT_FALSE(post.OpenbyPost(server.Url("127.0.0.1", "/").c_str(), nullptr, "x", FALSE));
    EXPECT_EQ(post.pageLength, 0);
  }
  // No server is needed, as these addresses must fail by their scheme. OpenbyPost is tried with
  // its default settings, while OpenPage has webOnly set before the call. Each address gets new
  // objects, so no result depends on an earlier failure.
  for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "sftp://h/x"}) {
    EInternet post;
    EXPECT_FALSE(post.OpenbyPost(address, nullptr, "x", FALSE)) << address;
    EInternet get;
    get.webOnly = true;
    EXPECT_FALSE(get.OpenPage(address, FALSE)) << address;
  }
}

}  // namespace
}  // namespace zota
