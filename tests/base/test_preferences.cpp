// The preferences file: where it lives, what its lines become, values kept whole, the file
// owner-only from the first byte, numbers read alike in every locale, and the program's
// shared store over it.
#include "base/preferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/io_test_support.h"

namespace zota {
namespace {

// A scratch folder and an environment variable set for the test, both put back after it.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zota-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    Keep("XDG_CONFIG_HOME");
    Keep("HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : kept_) {
      if (value.has_value()) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    PreferencesReload();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  void Keep(const char* name) {
    const char* value = std::getenv(name);
    kept_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }
  std::string folder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

TEST_F(PreferencesTest, PathFollowsTheConfigFolderRules) {
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
  EXPECT_EQ(PreferencesPath(), "/xdg/config/zota/zotapro.conf");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(PreferencesPath(), "/home/someone/.config/zota/zotapro.conf");
  // An empty or relative folder would name a different file in every working folder.
  for (const char* ignored : {"", "relative/config"}) {
    setenv("XDG_CONFIG_HOME", ignored, 1);
    EXPECT_EQ(PreferencesPath(), "/home/someone/.config/zota/zotapro.conf") << ignored;
  }
}

TEST_F(PreferencesTest, LinesSplitAtTheFirstEqualsAndTheRestIsKept) {
  PreferenceFile file;
  file.Parse("# a comment\r\nFRED=abc\nPATH=/a=b/c \n\nMRU1=0,/x\nnot an entry\n=orphan\nFRED=def\n");
  ASSERT_NE(file.Find("FRED"), nullptr);
  EXPECT_EQ(*file.Find("FRED"), "def");          // the last value, in the first place
  EXPECT_EQ(*file.Find("PATH"), "/a=b/c ");      // whole: an "=" and a trailing blank kept
  EXPECT_EQ(file.Find("fred"), nullptr);         // keys are exact
  EXPECT_EQ(file.Keys(), (std::vector<std::string>{"FRED", "PATH", "MRU1"}));
  EXPECT_EQ(file.Text(), "# a comment\nFRED=def\nPATH=/a=b/c \n\nMRU1=0,/x\nnot an entry\n=orphan\n");

  struct Refused {
    const char* key;
    const char* value;
  };
  for (const Refused& bad : {Refused{"", "x"}, Refused{"A=B", "x"}, Refused{"A\nB", "x"}, Refused{"A", "x\ny"},
                             Refused{"A", "x\r"}}) {
    EXPECT_FALSE(file.Set(bad.key, bad.value)) << bad.key << " " << bad.value;
  }
  EXPECT_EQ(file.Keys().size(), 3u);
  EXPECT_TRUE(file.Remove("PATH"));
  EXPECT_FALSE(file.Remove("PATH"));
}

TEST_F(PreferencesTest, WrittenOwnerOnlyWithLongValuesWholeAndReadBack) {
  const std::string path = folder_ + "/config/zota/zotapro.conf";
  const std::string longPath = "/" + std::string(600, 'p');
  const mode_t oldMask = umask(0);  // even a permissive umask makes no readable file
  PreferenceFile file;
  ASSERT_TRUE(file.Set("MRU1", "101," + longPath));
  ASSERT_TRUE(file.Set("FRED", "secret"));
  ASSERT_TRUE(file.Write(path));
  umask(oldMask);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  ASSERT_EQ(stat((folder_ + "/config/zota").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u);

  // A file someone made readable becomes owner-only when written again.
  chmod(path.c_str(), 0644);
  ASSERT_TRUE(file.Write(path));
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  PreferenceFile again;
  ASSERT_TRUE(again.Read(path));
  ASSERT_NE(again.Find("MRU1"), nullptr);
  EXPECT_EQ(*again.Find("MRU1"), "101," + longPath);
  EXPECT_EQ(testing::ScratchFolder::Read(path), "MRU1=101," + longPath + "\nFRED=secret\n");

  PreferenceFile missing;
  EXPECT_TRUE(missing.Read(folder_ + "/none.conf"));  // no file yet: an empty store
  EXPECT_TRUE(missing.Keys().empty());
  EXPECT_FALSE(missing.Read(folder_));                 // a folder is not a file
}

TEST_F(PreferencesTest, NumbersReadTheSameInADecimalCommaLocale) {
  // The locale is made here, as few machines have it installed.
  const std::string locales = folder_ + "/locales";
  std::filesystem::create_directory(locales);
  const std::string make = "localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot make de_DE.UTF-8 here";
  Keep("LOCPATH");
  setenv("LOCPATH", locales.c_str(), 1);
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  ASSERT_EQ(std::atof("12,5"), 12.5);  // the locale really reads a decimal comma

  double real = 0;
  EXPECT_TRUE(PreferenceReal("12.5", real));
  EXPECT_EQ(real, 12.5);
  EXPECT_FALSE(PreferenceReal("12,5", real));
  EXPECT_EQ(PreferenceRealText(0.1), "0.1");
  long whole = 7;
  EXPECT_TRUE(PreferenceInteger(" 42 ", whole));
  EXPECT_EQ(whole, 42);
  for (const char* bad : {"", "4x", "x", "1.5", "99999999999999999999"}) {
    EXPECT_FALSE(PreferenceInteger(bad, whole)) << bad;
    EXPECT_EQ(whole, 42) << bad;
  }
  std::setlocale(LC_ALL, before.c_str());
}

TEST_F(PreferencesTest, SharedStoreReadsTheUsersFileAndWritesItBack) {
  setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  std::filesystem::create_directories(folder_ + "/zota");
  std::ofstream(folder_ + "/zota/zotapro.conf") << "OECDDIRECTORY=/data/oecd\n# kept\n";
  ASSERT_TRUE(PreferencesReload());
  EXPECT_EQ(PreferenceGet("OECDDIRECTORY"), std::optional<std::string>("/data/oecd"));
  EXPECT_EQ(PreferenceGet("FRED"), std::nullopt);
  ASSERT_TRUE(PreferenceSet("FRED", "k"));
  ASSERT_TRUE(PreferencesWrite());
  EXPECT_EQ(testing::ScratchFolder::Read(folder_ + "/zota/zotapro.conf"), "OECDDIRECTORY=/data/oecd\n# kept\nFRED=k\n");
  // A change not written is dropped by a reload.
  ASSERT_TRUE(PreferenceRemove("FRED"));
  ASSERT_TRUE(PreferencesReload());
  EXPECT_EQ(PreferenceGet("FRED"), std::optional<std::string>("k"));
}

// Something other than a regular file in the file's place (a FIFO would hold the program at
// start for a writer, a device of endless zeros would never end) gives the defaults.
TEST_F(PreferencesTest, OnlyARegularFileIsRead) {
  setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  const std::string path = folder_ + "/zota/zotapro.conf";
  struct Case {
    const char* what;
    int (*make)(const char*);
  };
  const Case cases[] = {
      {"fifo", [](const char* p) { return mkfifo(p, 0600); }},
      {"zeros device", [](const char* p) { return mknod(p, S_IFCHR | 0600, makedev(1, 5)); }},
      {"folder", [](const char* p) { return mkdir(p, 0700); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder_ + "/zota");
    std::filesystem::create_directories(folder_ + "/zota");
    ASSERT_EQ(c.make(path.c_str()), 0) << c.what;
    PreferenceFile file;
    EXPECT_FALSE(file.Read(path)) << c.what;
    EXPECT_TRUE(file.Keys().empty()) << c.what;
    EXPECT_FALSE(PreferencesReload()) << c.what;
    EXPECT_EQ(PreferenceGet("FRED"), std::nullopt) << c.what;
  }
}

}  // namespace
}  // namespace zota
