// DATA(FORMAT=FRED) as a user runs it, "zotapro RUN", against the fixture server: series
// with their own calendars, unknown ids and failed requests reported as not found, what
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
    "/fred/series?series_id=EMPTY 200 fred/empty.xml\n";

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

TEST_F(FREDPrograms, FailuresAndOddFrequencies) {
  const BatchOutcome run = Run(
      "CALENDAR(M) 1990:1\nALLOCATE 1991:12\n"
      "DATA(FORMAT=FRED) / N<<\"NOOBS\" Z<<\"BUSY\" Y<<\"EMPTY\" S<<\"SEMI\"\n"
      "PRINT / S\nPRINT / N\n"
      "CALENDAR\nDATA(FORMAT=FRED) 1 3 O<<\"ODD\"\nPRINT / O\n");
  EXPECT_EQ(run.status, 0) << run.listing << run.err;
  // Observations that cannot be had: the series is not found, never a series of NAs.
  EXPECT_EQ(Count(run.listing, "Series NOOBS not found"), 1u) << run.listing;
  EXPECT_NE(run.err.find("Can't Open Page"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("api_key=****"), std::string::npos) << run.err;
  EXPECT_EQ(run.listing.find("NA"), std::string::npos) << run.listing;
  // 429 fails as 404 does; a reply without the series element is not found either.
  EXPECT_EQ(Count(run.listing, "Series BUSY not found"), 1u) << run.listing;
  EXPECT_EQ(Count(run.listing, "Series EMPTY not found"), 1u) << run.listing;
  // Twice a year: the July values stand in July.
  EXPECT_NE(run.listing.find("1990:07"), std::string::npos) << run.listing;
  // An unknown code is named and read undated, in the reply's order.
  EXPECT_EQ(Count(run.listing, "frequency code X"), 1u) << run.listing;
  EXPECT_NE(run.listing.find("9"), std::string::npos) << run.listing;
}

}  // namespace
}  // namespace zota
