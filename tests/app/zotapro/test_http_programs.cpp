// HTTP in batch runs, against a server on the loopback address: a page is fetched, data
// are posted with their header line, other schemes are refused, and a failure is reported.
#include <gtest/gtest.h>

#include <string>

#include "data_program_support.h"
#include "platform/local_http_server.h"

namespace zota {
namespace {

using testing::HttpOk;
using testing::LocalHttpServer;
using testing::RunDataProgram;
using testing::ScratchFolder;

TEST(HttpPrograms, GetAndPost) {
  ScratchFolder folder;
  LocalHttpServer server({HttpOk("page"), HttpOk("posted")});
  const std::string get = server.Url("127.0.0.1", "/page?a=1");
  const std::string post = server.Url("127.0.0.1", "/form");
  const auto run = RunDataProgram(
      folder, "HTTP(URL=\"" + get + "\")\nHTTP(URL=\"" + post +
                  "\",HEA=\"X-Key: k1\",DAT=\"x=1&y=2\")\nDISPLAY \"done\"\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  EXPECT_EQ(run.listing.find("##"), std::string::npos) << run.listing;
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u) << run.listing;
  EXPECT_EQ(requests[0].rfind("GET /page?a=1 ", 0), 0u) << requests[0];
  EXPECT_EQ(requests[1].rfind("POST /form ", 0), 0u) << requests[1];
  EXPECT_NE(requests[1].find("X-Key: k1"), std::string::npos) << requests[1];
  EXPECT_NE(requests[1].find("\r\n\r\nx=1&y=2"), std::string::npos) << requests[1];
}

TEST(HttpPrograms, RefusalsAndFailures) {
  ScratchFolder folder;
  folder.Write("secret.txt", "local");
  const struct {
    const char* program;
    int status;
    const char* holds;
  } cases[] = {
      {"HTTP\nDISPLAY \"not reached\"\n", 1, "HTTP: missing URL"},
      {"HTTP(URL=\"file:///etc/passwd\")\nDISPLAY \"went on\"\n", 0, "The request to file:///etc/passwd failed"},
      {"HTTP(URL=\"ftp://127.0.0.1:1/x\")\n", 0, "The request to ftp://127.0.0.1:1/x failed"},
      {"HTTP(URL=\"http://127.0.0.1:1/\")\n", 0, "The request to http://127.0.0.1:1/ failed"},
  };
  for (const auto& c : cases) {
    const auto run = RunDataProgram(folder, c.program);
    EXPECT_EQ(run.status, c.status) << c.program << run.listing;
    EXPECT_NE(run.listing.find(c.holds), std::string::npos) << c.program << run.listing;
    EXPECT_EQ(run.listing.find("not reached\n"), std::string::npos) << run.listing;
  }
}

}  // namespace
}  // namespace zota
