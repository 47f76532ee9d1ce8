// DATA(FORMAT=FRED) as a user runs it, "zotapro RUN", against the fixture server: series
// with their own calendars, unknown ids reported as not found, failed requests and damaged
// replies as errors naming their cause, what
// is sent (ids cut to 32 characters, every value one encoded value, nothing without names
// or without a key), and the key kept out of everything a run leaves.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/zotapro/batch_run_support.h"
#include "online_test_support.h"

namespace zota {
namespace {

using testing::BatchOutcome;
using testing::FixtureServer;
using testing::RunBatchProgram;
using testing::ScratchFolder;
using testing::ScratchHome;

constexpr const char* kKey = "K3yOfTheTestZ0ta9f1e";

const char* const kRoutes =
    "/fred/series?series_id=A 200 fred/series_a.xml\n"
    "/fred/series/observations?series_id=A 200 fred/obs_a.xml\n"
    "/fred/series?series_id=LOWERCASE 200 fred/series_lowercase.xml\n"
    "/fred/series/observations?series_id=lowercase 200 fred/obs_lowercase.xml\n"
    "/fred/series?series_id=C 200 fred/series_c.xml\n"
    "/fred/series/observations?series_id=C 200 fred/obs_c.xml\n"
    "/fred/series?series_id=SEMI 200 fred/series_semi.xml\n"
    "/fred/series/observations?series_id=SEMI 200 fred/obs_semi.xml\n"
    "/fred/series?series_id=ODD 200 fred/series_odd.xml\n"
    "/fred/series/observations?series_id=ODD 200 fred/obs_odd.xml\n"
    "/fred/series?series_id=NOOBS 200 fred/series_noobs.xml\n"
    "/fred/series/observations?series_id=NOOBS 500\n"
    "/fred/series?series_id=BUSY 429\n"
    "/fred/series?series_id=EMPTY 200 fred/empty.xml\n"
    "/fred/series?series_id=D 400 fred/not_found.xml\n"
    "/fred/series?series_id=E 400 fred/not_found.xml\n"
    "/fred/series?series_id=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345 400 fred/not_found.xml\n"
    "/fred/series?series_id=X%26API_KEY%3D1 400 fred/not_found.xml\n"
    "/fred/series?series_id=NOFINAL 200 fred/series_nofinal.xml\n"
    "/fred/series/observations?series_id=NOFINAL 200 fred/obs_nofinal.xml\n"
    "/fred/series?series_id=ONELINE 200 fred/series_oneline.xml\n"
    "/fred/series/observations?series_id=ONELINE 200 fred/obs_oneline.xml\n"
    "/fred/series?series_id=HALF 200 fred/series_half.xml\n"
    "/fred/series/observations?series_id=HALF 200 fred/obs_half.xml\n"
    "/fred/series?series_id=SHORT 200 fred/series_short.xml\n"
    "/fred/series/observations?series_id=SHORT short fred/obs_a.xml\n"
    "/fred/series?series_id=LONG 200 fred/series_long.xml\n"
    "/fred/series/observations?series_id=LONG 200 fred/obs_long.xml\n"
    "/fred/series?series_id=DATES 200 fred/series_dates.xml\n"
    "/fred/series/observations?series_id=DATES 200 fred/obs_dates.xml\n";

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The request lines for one kind of request.
std::vector<std::string> Requests(const FixtureServer& server, const std::string& path) {
  std::vector<std::string> found;
  for (const std::string& line : server.Log())
    if (line.find("GET " + path + "?") == 0) found.push_back(line);
  return found;
}

class FREDPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Ready());
    home_.Preferences({{"FRED", kKey}, {"FREDBASE", server_.Base()}});
  }
  BatchOutcome Run(const std::string& program) { return RunBatchProgram(folder_, program); }
  FixtureServer server_{kRoutes};
  ScratchHome home_;
  ScratchFolder folder_;
};

TEST_F(FREDPrograms, SeriesOnTheirCalendarsAndUnknownIdsNamed) {
  const BatchOutcome run = Run(
      "CALENDAR(M) 1990:1\nALLOCATE 1992:12\n"
      "DATA(FORMAT=FRED) / A B<<\"lowercase\" C D E\n"
      "PRINT 1990:1 1990:12 A B\nCALENDAR(A) 1990\nDATA(FORMAT=FRED) 1990:1 1992:1 C2<<\"C\"\nPRINT / C2\n");
  EXPECT_EQ(run.status, 0) << run.listing << run.err;
  // The monthly series by its dates: the observations before and after its range, and the
  // one without a value, are not read as values.
  EXPECT_NE(run.listing.find("1990:01"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("1.5"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("12.5"), std::string::npos) << run.listing;
  EXPECT_EQ(run.listing.find("999"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("2 observations of A are dated outside the dates the service gives for it and are dropped, "
                             "the first at 1989-12-01"),
            std::string::npos)
      << run.listing;
  // The quarterly series lands on its quarters' months; the annual one on its years.
  EXPECT_NE(run.listing.find("103"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("-1000"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("3.25"), std::string::npos) << run.listing;
  // Two unknown ids: two warnings, three series.
  EXPECT_EQ(Count(run.listing, "Series D not found"), 1u) << run.listing;
  EXPECT_EQ(Count(run.listing, "Series E not found"), 1u) << run.listing;
  EXPECT_EQ(Count(run.listing, "not found"), 2u) << run.listing;
  // Asked for in capitals, answered in lower case: the observations go by the answer's id.
  EXPECT_EQ(Requests(server_, "/fred/series/observations").size(), 4u);
  EXPECT_TRUE(server_.WaitFor("observations?series_id=lowercase&", 0));
}

TEST_F(FREDPrograms, WhatIsSent) {
  // A 40-character id goes out cut to 32; an id holding "&" and "=" is one encoded value.
  BatchOutcome run = Run("DATA(FORMAT=FRED) / L<<\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD\" "
                         "X<<\"X&api_key=1\"\n");
  EXPECT_EQ(run.status, 0) << run.listing << run.err;
  EXPECT_TRUE(server_.WaitFor("GET /fred/series?series_id=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345&api_key=", 0));
  EXPECT_TRUE(server_.WaitFor("GET /fred/series?series_id=X%26API_KEY%3D1&api_key=" + std::string(kKey) + " ", 0));
  EXPECT_EQ(Count(run.listing, "not found"), 2u) << run.listing;

  // No names: nothing is sent and nothing said.
  const size_t before = server_.Log().size();
  run = Run("DATA(FORMAT=FRED)\nDISPLAY \"after\"\n");
  EXPECT_EQ(run.status, 0) << run.listing << run.err;
  EXPECT_EQ(run.listing.find("##"), std::string::npos) << run.listing;
  EXPECT_EQ(server_.Log().size(), before);

  // No key: nothing is sent; one line says where the key goes, then each series is named.
  home_.Preferences({{"FREDBASE", server_.Base()}});
  run = Run("DATA(FORMAT=FRED) / A C\n");
  EXPECT_EQ(server_.Log().size(), before);
  EXPECT_EQ(Count(run.listing, "No FRED key is set"), 1u) << run.listing;
  EXPECT_NE(run.listing.find(home_.ConfigFile()), std::string::npos) << run.listing;
  EXPECT_EQ(Count(run.listing, "not found"), 2u) << run.listing;
}

TEST_F(FREDPrograms, OddFrequencies) {
  const BatchOutcome run = Run(
      "CALENDAR(M) 1990:1\nALLOCATE 1991:12\n"
      "DATA(FORMAT=FRED) / Y<<\"EMPTY\" S<<\"SEMI\"\n"
      "PRINT / S\n"
      "CALENDAR\nDATA(FORMAT=FRED) 1 3 O<<\"ODD\"\nPRINT / O\n");
  EXPECT_EQ(run.status, 0) << run.listing << run.err;
  // A well-formed reply without the series element is not found, as the service's own
  // error document is.
  EXPECT_EQ(Count(run.listing, "Series EMPTY not found"), 1u) << run.listing;
  // Twice a year: the July values stand in July.
  EXPECT_NE(run.listing.find("1990:07"), std::string::npos) << run.listing;
  // An unknown code is named and read undated, in the reply's order.
  EXPECT_EQ(Count(run.listing, "frequency code X"), 1u) << run.listing;
  EXPECT_NE(run.listing.find("9"), std::string::npos) << run.listing;
}

// A request that brings no usable reply is an error that stops the run and names the
// address (the key masked) and the cause; never a series "not found" or one of NAs.
TEST_F(FREDPrograms, FailedRequestsAreErrorsNamingTheirCause) {
  const struct {
    const char* id;
    const char* cause;
  } cases[] = {
      {"NOOBS", "/fred/series/observations?series_id=NOOBS&api_key=**** failed: the server answered with HTTP status 500"},
      {"BUSY", "/fred/series?series_id=BUSY&api_key=**** failed: the server answered with HTTP status 429"},
      {"NOROUTE", "/fred/series?series_id=NOROUTE&api_key=**** failed: the server answered with HTTP status 404"},
      {"HALF", "The reply to " },
      {"SHORT", "/fred/series/observations?series_id=SHORT&api_key=**** failed: "},
  };
  for (const auto& c : cases) {
    const BatchOutcome run =
        Run(std::string("CALENDAR(M) 1990:1\nDATA(FORMAT=FRED) / Z<<\"") + c.id + "\"\nDISPLAY \"after\"\n");
    EXPECT_EQ(run.status, 1) << c.id << run.listing;
    EXPECT_NE(run.listing.find(c.cause), std::string::npos) << c.id << run.listing;
    EXPECT_EQ(run.listing.find("not found"), std::string::npos) << c.id << run.listing;
    EXPECT_EQ(run.listing.find("\nafter\n"), std::string::npos) << c.id << run.listing;
    EXPECT_EQ(run.listing.find(kKey), std::string::npos) << c.id << run.listing;
  }
  // No server at the address: the library's reason.
  home_.Preferences({{"FRED", kKey}, {"FREDBASE", "http://127.0.0.1:1"}});
  const BatchOutcome run = Run("DATA(FORMAT=FRED) / A\n");
  EXPECT_EQ(run.status, 1) << run.listing;
  EXPECT_NE(run.listing.find("## The request to http://127.0.0.1:1/fred/series?series_id=A&api_key=**** failed: "),
            std::string::npos)
      << run.listing;
}

// The reply is read as XML, not by lines: its layout does not matter, a reply cut short is
// refused, and a value that is not a number whole is NA with a warning.
TEST_F(FREDPrograms, RepliesAreReadAsXML) {
  BatchOutcome run = Run("CALENDAR(M) 1990:1\nALLOCATE 1990:12\n"
                         "DATA(FORMAT=FRED) / N<<\"NOFINAL\" O<<\"ONELINE\"\n"
                         "SSTATS / %VALID(N)>>NN %VALID(O)>>NO N>>SN O>>SO\nDISPLAY \"counts\" NN NO SN SO\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  EXPECT_NE(run.listing.find("counts 12.00000 12.00000 84.00000 84.00000"), std::string::npos) << run.listing;
  run = Run("CALENDAR(M) 1990:1\nALLOCATE 1990:12\nDATA(FORMAT=FRED) / L<<\"LONG\"\n"
            "SSTATS / %VALID(L)>>NL\nDISPLAY \"counts\" NL L(3)\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  EXPECT_NE(run.listing.find("counts 11.00000 NA"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("1 values of LONG are not numbers and are read as NA, the first 1111"), std::string::npos)
      << run.listing;
  EXPECT_NE(run.listing.find("... at 1990-03-01"), std::string::npos) << run.listing;
  // An observation whose date is no date, lies outside the series' dates, or repeats one, is
  // not dropped or replaced unsaid.
  run = Run("CALENDAR(M) 1990:1\nALLOCATE 1990:4\nDATA(FORMAT=FRED) / D<<\"DATES\"\nDISPLAY \"dates\" D(1) D(2) D(3) D(4)\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  EXPECT_NE(run.listing.find("dates 1.00000 4.00000 NA 6.00000"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("2 observations of DATES have no readable date and are dropped, the first at 1990-13-45"),
            std::string::npos)
      << run.listing;
  EXPECT_NE(run.listing.find("2 observations of DATES are dated outside the dates the service gives for it and are "
                             "dropped, the first at 1989-12-01"),
            std::string::npos)
      << run.listing;
  EXPECT_NE(run.listing.find("1 observations of DATES repeat an earlier date, whose value the later one replaces, the "
                             "first at 1990-02-01"),
            std::string::npos)
      << run.listing;
  run = Run("CALENDAR(M) 1990:1\nDATA(FORMAT=FRED) / H<<\"HALF\"\n");
  EXPECT_EQ(run.status, 1) << run.listing;
  EXPECT_NE(run.listing.find("observations?series_id=HALF&api_key=**** is not whole or not well-formed XML"),
            std::string::npos)
      << run.listing;
}

}  // namespace
}  // namespace zota
