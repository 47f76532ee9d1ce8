// OS, MENU and reads of KEYBOARD in batch runs, and the stored settings a batch run follows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/zotapro/batch_run_support.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

// Each run reads the settings from a folder of the test's own, never the user's.
class ShellEscapePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    saved_ = old != nullptr ? old : "";
    hadOld_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_) setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  void Store(const std::string& text) {
    std::filesystem::create_directories(config_.File("zota"));
    config_.Write("zota/zotapro.conf", text);
  }

  ScratchFolder config_;
  std::string saved_;
  bool hadOld_ = false;
};

TEST_F(ShellEscapePrograms, OsCapturesRefusesAndDetaches) {
  ScratchFolder folder;
  const BatchOutcome o = RunBatchProgram(folder,
                                         "OS \"echo captured-line\"\n"
                                         "OS \"no-such-command-zz\"\n"
                                         "DISPLAY \"after\"\n"
                                         "OS\n");
  EXPECT_NE(o.listing.find("captured-line\n"), std::string::npos) << o.listing;
  EXPECT_NE(o.listing.find("###Can't run no-such-command-zz"), std::string::npos) << o.listing;
  EXPECT_NE(o.listing.find("OS: missing command"), std::string::npos) << o.listing;
  EXPECT_NE(o.listing.find("\nafter\n"), std::string::npos) << o.listing;

  // Detached: the run does not wait for the command, which still runs.
  const auto start = std::chrono::steady_clock::now();
  const BatchOutcome d = RunBatchProgram(folder, "OS(NOWAIT) \"sleep 3; touch late\"\nDISPLAY \"done\"\n");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(d.status, 0) << d.listing;
  EXPECT_LT(seconds, 2.5);
  EXPECT_NE(d.listing.find("done"), std::string::npos) << d.listing;
  // A detached command needs room for the " &" that puts it in the background: a longer
  // one is refused whole, never cut and run.
  const std::string detached = "OS(NOWAIT) \"" + std::string(254, 'y') + "\"\n";
  EXPECT_NE(RunBatchProgram(folder, detached).listing.find("longer than 253 characters"), std::string::npos);
}

TEST_F(ShellEscapePrograms, MenuTakesNoChoiceAndKeyboardEndsWithItsInput) {
  const BatchOutcome menu = RunBatchProgram(
      "{\nMENU \"pick\"\nCHOICE \"one\"\nDISPLAY \"chose one\"\nCHOICE \"two\"\nDISPLAY \"chose two\"\nEND\n"
      "DISPLAY \"status\" %MENUSTATUS\n}\n");
  EXPECT_EQ(menu.status, 0) << menu.listing;
  EXPECT_EQ(menu.listing.find("\nchose"), std::string::npos) << menu.listing;
  EXPECT_NE(menu.listing.find("status 0"), std::string::npos) << menu.listing;

  // A read of KEYBOARD with nothing more to read ends instead of waiting.
  ScratchFolder folder;
  folder.Write("prog.zpf", "DECLARE REAL X\nREAD(UNIT=KEYBOARD) X\n");
  const std::string command = "cd '" + folder.Path() + "' && timeout 20 '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN prog.zpf < /dev/null > run.out 2> run.err";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_NE(WEXITSTATUS(raw), 124) << "the read waited";
  EXPECT_NE(ReadWholeFile(folder.File("prog.lst")).find("## The data ended"), std::string::npos);
}

TEST_F(ShellEscapePrograms, StoredSettingsShapeTheRun) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder.File("lib"));
  std::filesystem::create_directories(folder.File("mine"));
  folder.Write("lib/mylib.src", "procedure hello\ndisplay \"from the library\"\nend\n");
  folder.Write("mine/other.src", "procedure other\ndisplay \"from a search folder\"\nend\n");
  Store("BATCH=txt\nPROC=" + folder.File("lib/mylib.src") + "\nn_SEARCH=2\n0_SEARCH=/nonexistent\n1_SEARCH=" +
        folder.File("mine") + "\n");
  folder.Write("prog.zpf", "@hello\n@other\n");
  const std::string command = "cd '" + folder.Path() + "' && '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN prog.zpf > run.out 2> run.err";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadWholeFile(folder.File("prog.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder.File("prog.lst")));
  const std::string listing = ReadWholeFile(folder.File("prog.txt"));
  EXPECT_NE(listing.find("\nfrom the library"), std::string::npos) << listing;
  EXPECT_NE(listing.find("\nfrom a search folder"), std::string::npos) << listing;

  // A stored value beyond its limit is refused: the default stays.
  Store("BATCH=" + std::string(13, 'e') + "\n");
  RunBatchProgram(folder, "DISPLAY 1\n");
  EXPECT_TRUE(std::filesystem::exists(folder.File("prog.lst")));
}

}  // namespace
}  // namespace zota::testing
