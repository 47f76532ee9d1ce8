// Replies that come too slowly or are too long to keep, as batch runs meet them: a trickle
// fails every service request and URL unit at the deadline the preference NETDEADLINE sets,
// naming it, or at the stall time when it runs under the speed floor; a reply HTTP throws
// away is not held in memory on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/zotapro/batch_run_support.h"
#include "online_test_support.h"
#include "platform/internet.h"

namespace zota {
namespace {

using testing::FixtureServer;
using testing::ScratchFolder;
using testing::ScratchHome;

const char* const kRoutes =
    "/fred/series?series_id=DRIP 200 fred/series_drip.xml\n"
    "/fred/series/observations?series_id=DRIP drip:2 fred/obs_a.xml\n"
    "/drip drip:2 fred/obs_a.xml\n"
    "/huge huge:1073741824\n";

struct TimedRun {
  int status = -1;
  std::string listing;
  double seconds = 0;
  long peakKilobytes = 0;
};

// prog.zpf run as a user runs it, ended after 60 s, its peak memory measured.
TimedRun RunTimed(const ScratchFolder& folder, const std::string& program) {
  folder.Write("prog.zpf", program);
  const auto start = std::chrono::steady_clock::now();
  const std::string command = "cd '" + folder.Path() + "' && /usr/bin/time -v -o time.txt timeout 60 '" +
                              zota::TestBinaryDir() + "/bin/zotapro' RUN prog.zpf > run.out 2> run.err";
  const int raw = std::system(command.c_str());
  TimedRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.listing = testing::ReadWholeFile(folder.File("prog.lst"));
  std::ifstream time(folder.File("time.txt"));
  for (std::string line; std::getline(time, line);) {
    const std::string label = "Maximum resident set size (kbytes): ";
    if (const size_t at = line.find(label); at != std::string::npos) run.peakKilobytes = std::atol(line.c_str() + at + label.size());
  }
  return run;
}

class SlowReplies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Ready());
    home_.Preferences({{"FRED", "k"}, {"FREDBASE", server_.Base()}, {"NETDEADLINE", "3"}});
  }
  FixtureServer server_{kRoutes};
  ScratchHome home_;
  ScratchFolder folder_;
};

// Two bytes a second keep a transfer alive for ever under a stall rule alone.
TEST_F(SlowReplies, ATrickleEndsAtTheDeadlineNamingIt) {
  const std::string drip = server_.Base() + "/drip";
  const struct {
    const char* what;
    std::string program, address;
    int status;
  } cases[] = {
      {"FRED", "CALENDAR(M) 1990:1\nDATA(FORMAT=FRED) / D<<\"DRIP\"\nDISPLAY \"after\"\n",
       server_.Base() + "/fred/series/observations?series_id=DRIP&api_key=****", 1},
      {"URL unit", "OPEN DATA \"" + drip + "\"\nDATA(FORMAT=PRN) / A\nDISPLAY \"after\"\n", drip, 1},
      {"HTTP", "HTTP(URL=\"" + drip + "\")\nDISPLAY \"after\"\n", drip, 0},
  };
  for (const auto& c : cases) {
    const TimedRun run = RunTimed(folder_, c.program);
    EXPECT_EQ(run.status, c.status) << c.what << run.listing;
    EXPECT_LT(run.seconds, 30) << c.what;
    EXPECT_NE(run.listing.find("The request to " + c.address +
                               " failed: the request took longer than the 3 seconds it may (preference NETDEADLINE)"),
              std::string::npos)
        << c.what << run.listing;
    EXPECT_EQ(run.listing.find("\nafter\n") != std::string::npos, c.status == 0) << c.what << run.listing;
  }
}

// Steady bytes under the speed floor fail at the stall time, long before the deadline.
TEST_F(SlowReplies, ATrickleUnderTheFloorStalls) {
  EInternet page;
  page.stallSeconds = 2;
  page.deadlineSeconds = 100;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(page.OpenPage((server_.Base() + "/drip").c_str(), FALSE));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_NE(std::string(page.FailureText()).find("Less than 100 bytes/sec"), std::string::npos) << page.FailureText();
}

// A gigabyte HTTP does not keep: the run's peak stays far below it (the sanitizer's own
// memory included).
TEST_F(SlowReplies, ADiscardedReplyIsNotHeld) {
  home_.Preferences({{"NETDEADLINE", "60"}});
  const TimedRun run = RunTimed(folder_, "HTTP(URL=\"" + server_.Base() + "/huge\")\nDISPLAY \"after\"\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  EXPECT_EQ(run.listing.find("##"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("\nafter\n"), std::string::npos) << run.listing;
  EXPECT_GT(run.peakKilobytes, 0);
  EXPECT_LT(run.peakKilobytes, 400 * 1024) << run.peakKilobytes;
}

}  // namespace
}  // namespace zota
