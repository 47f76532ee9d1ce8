// The rules the online requests are held to: certificates checked against the system's
// store or the CAFILE preference, no redirect from https to http, no key-bearing request in
// plain http off this machine, and the key absent from everything a run leaves but the
// owner-only preferences file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/zotapro/batch_run_support.h"
#include "online/fred_request.h"
#include "online_test_support.h"
#include "platform/internet.h"

namespace zota {
namespace {

using testing::BatchOutcome;
using testing::FixtureServer;
using testing::RunBatchProgram;
using testing::ScratchFolder;
using testing::ScratchHome;

constexpr const char* kKey = "Zk9LeakProbe4471qx";

const char* const kSeriesA =
    "/fred/series?series_id=A 200 fred/series_a.xml\n"
    "/fred/series/observations?series_id=A 200 fred/obs_a.xml\n";

TEST(OnlineSecurity, CertificatesAreCheckedAndTheCAFileTrusted) {
  FixtureServer tls(kSeriesA, true);
  ASSERT_TRUE(tls.Ready());
  ScratchHome home;
  ScratchFolder folder;
  const std::string program = "CALENDAR(M) 1990:1\nDATA(FORMAT=FRED) / A\nPRINT 1990:12 1990:12 A\n";
  home.Preferences({{"FRED", kKey}, {"FREDBASE", tls.Base(true)}});
  BatchOutcome run = RunBatchProgram(folder, program);
  // A refused certificate is an error naming the host and the library's reason.
  EXPECT_EQ(run.status, 1) << run.listing;
  EXPECT_NE(run.listing.find("## The request to " + tls.Base(true) + "/fred/series?series_id=A&api_key=**** failed: "),
            std::string::npos)
      << run.listing;
  EXPECT_NE(run.listing.find("certificate"), std::string::npos) << run.listing;
  EXPECT_EQ(tls.Log().size(), 0u);  // the handshake failed: no request was made

  home.Preferences({{"FRED", kKey}, {"FREDBASE", tls.Base(true)}, {"CAFILE", tls.Certificate()}});
  run = RunBatchProgram(folder, program);
  EXPECT_EQ(run.listing.find("not found"), std::string::npos) << run.listing << run.err;
  EXPECT_NE(run.listing.find("12.5"), std::string::npos) << run.listing;
}

TEST(OnlineSecurity, NoDowngradeToPlainHttp) {
  FixtureServer plain(kSeriesA);
  ASSERT_TRUE(plain.Ready());
  // The service answers the observations with a redirect to a plain http address.
  FixtureServer tls("/fred/series?series_id=A 200 fred/series_a.xml\n"
                    "/fred/series/observations?series_id=A 302:" + plain.Base() +
                        "/fred/series/observations?series_id=A\n",
                    true);
  ASSERT_TRUE(tls.Ready());
  ScratchHome home;
  home.Preferences({{"FRED", kKey}, {"FREDBASE", tls.Base(true)}, {"CAFILE", tls.Certificate()}});
  ScratchFolder folder;
  const BatchOutcome run = RunBatchProgram(folder, "DATA(FORMAT=FRED) / A\n");
  EXPECT_EQ(run.status, 1) << run.listing;
  EXPECT_NE(run.listing.find("observations?series_id=A&api_key=**** failed: "), std::string::npos) << run.listing;
  EXPECT_TRUE(tls.WaitFor("observations?series_id=A&", 0));
  EXPECT_EQ(plain.Log().size(), 0u);  // the redirect was not followed

  // A key-bearing address in plain http to another host is refused before any connection:
  // the reason is the rule, not a name that could not be looked up.
  EInternet internet;
  UseServiceRules(internet);
  EXPECT_FALSE(internet.OpenPage("http://fred.example.invalid/fred/series?series_id=A&api_key=k", TRUE));
  EXPECT_NE(std::string(internet.FailureText()).find("plain http is refused"), std::string::npos)
      << internet.FailureText();
  for (const char* refused : {"ftp://127.0.0.1/x", "file:///etc/passwd", "http://10.1.2.3/x"}) {
    EXPECT_FALSE(internet.OpenPage(refused, TRUE)) << refused;
  }
  EXPECT_TRUE(internet.OpenPage((plain.Base() + "/fred/series?series_id=A").c_str(), TRUE));
}

// Every regular file under folder, but the one left out, read whole.
std::vector<std::pair<std::string, std::string>> FilesUnder(const std::string& folder, const std::string& except) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path() == except) continue;
    files.emplace_back(entry.path().string(), ScratchFolder::Read(entry.path().string()));
  }
  return files;
}

TEST(OnlineSecurity, TheKeyNeverLeaks) {
  FixtureServer plain("/fred/series?series_id=GONE 404\n"
                      "/fred/series?series_id=A 200 fred/series_a.xml\n"
                      "/fred/series/observations?series_id=A 500\n");
  FixtureServer tls(kSeriesA, true);
  ASSERT_TRUE(plain.Ready() && tls.Ready());
  ScratchHome home;
  ScratchFolder folder;
  std::vector<BatchOutcome> runs;
  // A 404, a 500 on the observations, and a peer whose certificate is refused: each an
  // error that names the address with the key masked.
  home.Preferences({{"FRED", kKey}, {"FREDBASE", plain.Base()}});
  runs.push_back(RunBatchProgram(folder, "DATA(FORMAT=FRED) / G<<\"GONE\"\n", "plain.zpf"));
  runs.push_back(RunBatchProgram(folder, "DATA(FORMAT=FRED) / A\n", "plain500.zpf"));
  home.Preferences({{"FRED", kKey}, {"FREDBASE", tls.Base(true)}});
  runs.push_back(RunBatchProgram(folder, "DATA(FORMAT=FRED) / A\n", "tls.zpf"));

  ASSERT_TRUE(plain.WaitFor(kKey, 0));  // the key was sent, to the server it is for
  for (const BatchOutcome& run : runs) {
    EXPECT_EQ(run.status, 1) << run.listing;
    EXPECT_NE(run.listing.find("api_key=**** failed: "), std::string::npos) << run.listing;
    for (const std::string* text : {&run.listing, &run.out, &run.err})
      EXPECT_EQ(text->find(kKey), std::string::npos) << *text;
  }
  for (const auto& [path, bytes] : FilesUnder(home.Folder().Path(), home.ConfigFile()))
    EXPECT_EQ(bytes.find(kKey), std::string::npos) << path;
  for (const auto& [path, bytes] : FilesUnder(folder.Path(), ""))
    EXPECT_EQ(bytes.find(kKey), std::string::npos) << path;
  struct stat info;
  ASSERT_EQ(stat(home.ConfigFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace zota
