// Settings tables and list values over the preferences store, and the recent files and
// folders kept in it.
#include "base/prefers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/preferences.h"

namespace zota {
namespace {

// A preferences file of the test's own, read into the store; the environment put back after.
class PrefersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs the writable buffer that data() gives.
    std::string pattern = (std::filesystem::temp_directory_path() / "zota-prefers-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The text is copied at once, because the pointer from getenv may no longer hold the old value
    // after the setenv below.
    if (old != nullptr) kept_ = old;
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    // The reload has to follow setenv: the store is then filled from the empty new folder and not
    // from the user's own settings.
    ASSERT_TRUE(PreferencesReload());
  }
  // The variable goes back first, so that the reload drops the test's values and takes up the
  // usual file again; the folder is removed last.
  void TearDown() override {
    if (kept_) setenv("XDG_CONFIG_HOME", kept_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    PreferencesReload();
    std::filesystem::remove_all(folder_);
  }
  // Writes the file and reads it again, as a later run of the program would.
  void Restart() {
    // Whatever a test finds after this has been through the file. A failed assertion here leaves
    // only this helper, and the test itself runs on.
    ASSERT_TRUE(PreferencesWrite());
    ASSERT_TRUE(PreferencesReload());
  }
  std::string folder_;
  // Empty when the variable was not set at all, which TearDown must tell apart from a variable set
  // to an empty text.
  std::optional<std::string> kept_;
};

// The caller deletes the list. Its element size must stay that of int32_t, because Items reads the
// elements through that type.
EMemoryHandle* IntList() { return EMemoryHandle::Create(sizeof(int32_t), kPermanent); }

std::vector<int32_t> Items(EMemoryHandle* list) {
  std::vector<int32_t> items;
  for (long i = 0; i < long(list->count); ++i) items.push_back(*static_cast<int32_t*>(list->Address(i)));
  return items;
}

// The five keys are the count under n_, the first item under the plain name, and one numbered key
// for each of the three items.
TEST_F(PrefersTest, AListOfThreeIsFiveKeysAndReadsBackTheSame) {
  int32_t value = 7;
  const APPLCONFIGINFO record = {"WIDTHS", &value, IntegerIn, IntegerOut, sizeof value};
  EMemoryHandle* list = IntList();
  for (int32_t v : {10, 20, 30}) list->AddOneStruct(&v);
  EnumPut(&record, list);
  Restart();
  for (const char* key : {"n_WIDTHS", "WIDTHS", "0_WIDTHS", "1_WIDTHS", "2_WIDTHS"}) {
    EXPECT_TRUE(PreferenceGet(key).has_value()) << key;
  }
  EXPECT_EQ(PreferenceGet("n_WIDTHS"), std::optional<std::string>("3"));
  // The plain key repeats item 0, so a reader that knows nothing of lists still finds a usable
  // single value.
  EXPECT_EQ(PreferenceGet("WIDTHS"), std::optional<std::string>("10"));
  EMemoryHandle* back = IntList();
  EnumRead(&record, back);
  EXPECT_EQ(Items(back), (std::vector<int32_t>{10, 20, 30}));
  // A shorter list rewrites the count and leaves the higher keys.
  list->Adjust(1);
  EnumPut(&record, list);
  EXPECT_EQ(PreferenceGet("n_WIDTHS"), std::optional<std::string>("1"));
  // Numbered keys can therefore be left over from a longer list, and a reader has to go by the
  // count: here 1, although 2_WIDTHS still holds 30.
  EXPECT_TRUE(PreferenceGet("2_WIDTHS").has_value());
  delete list;
  delete back;
}

TEST_F(PrefersTest, ACountOfZeroOrAPlainKeyOrNothingGiveTheirLists) {
  int32_t value = 7;
  const APPLCONFIGINFO record = {"DEPTH", &value, IntegerIn, IntegerOut, sizeof value};
  // The default is the record's own value, 7. In the gap case the count is 3 but 1_DEPTH is
  // missing, so reading stops after item 0 and the 3 under 2_DEPTH is never reached. With a count
  // of 0 the plain key's 4 is passed over too.
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> stored;
    std::vector<int32_t> items;
  } cases[] = {
      {"nothing stored: the default", {}, {7}},
      {"count 0: the default", {{"n_DEPTH", "0"}, {"DEPTH", "4"}}, {7}},
      {"a value from before lists: one item", {{"DEPTH", "4"}}, {4}},
      {"a gap ends the list", {{"n_DEPTH", "3"}, {"0_DEPTH", "1"}, {"2_DEPTH", "3"}}, {1}},
      {"a count that is no number: the default", {{"n_DEPTH", "many"}, {"0_DEPTH", "1"}}, {7}},
  };
  for (const auto& c : cases) {
    // The store lives on from case to case, so the keys an earlier case may have set are cleared
    // first.
    for (const char* key : {"n_DEPTH", "DEPTH", "0_DEPTH", "1_DEPTH", "2_DEPTH"}) PreferenceRemove(key);
    for (const auto& [key, text] : c.stored) PreferenceSet(key, text);
    // The record points at this variable for its default, so it is set again in case the last read
    // wrote to it.
    value = 7;
    EMemoryHandle* list = IntList();
    EnumRead(&record, list);
    EXPECT_EQ(Items(list), c.items) << c.what;
    delete list;
  }
}

TEST_F(PrefersTest, TablesKeepDefaultsForMissingOrBadValuesAndValuesWhole) {
  int32_t count = 5;
  double scale = 1;
  char name[16] = "none";
  std::string folder = "/old";
  // The row with an empty name ends the table. FOLDER gives a size of 0 because a std::string
  // grows as needed, while NAME must fit its 16 bytes with the terminator.
  const APPLCONFIGINFO table[] = {
      {"COUNT", &count, IntegerIn, IntegerOut, sizeof count},
      {"SCALE", &scale, RealIn, RealOut, sizeof scale},
      {"NAME", name, StringIn, StringOut, sizeof name},
      {"FOLDER", &folder, TextIn, TextOut, 0},
      {"", nullptr, nullptr, nullptr, 0},
  };
  const std::string longFolder = "/" + std::string(600, 'f');
  PreferenceSet("COUNT", "twelve");
  PreferenceSet("SCALE", "12.5");
  PreferenceSet("NAME", std::string(40, 'n'));  // longer than its storage: refused, not cut
  PreferenceSet("FOLDER", longFolder);
  Fetch(table);
  // "twelve" is no number, so the 5 from before the fetch stays; one bad row does not keep the
  // rows after it from being read.
  EXPECT_EQ(count, 5);
  EXPECT_EQ(scale, 12.5);
  EXPECT_STREQ(name, "none");
  EXPECT_EQ(folder, longFolder);
  count = 9;
  Save(table);
  Restart();
  // Cleared so that the 9 checked below can only have come out of the file.
  count = 0;
  Fetch(table);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(PreferenceGet("FOLDER"), std::optional<std::string>(longFolder));
  struct stat info;
  ASSERT_EQ(stat(PreferencesPath().c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries. What is left must be read and
  // write for the owner and nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// In a German locale the C library's own number functions use a comma: strtod would stop at the
// point and give 12, and printf would write "12,5". The stored form must not follow the locale.
TEST_F(PrefersTest, ARealReadsWithAPointInADecimalCommaLocale) {
  const std::string locales = folder_ + "/locales";
  std::filesystem::create_directory(locales);
  const std::string make = "localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot make de_DE.UTF-8 here";
  // The C library looks here for locales, so this has to be set before setlocale is asked for the
  // new one.
  setenv("LOCPATH", locales.c_str(), 1);
  // Kept as a copy, since a later setlocale call may overwrite the text that the pointer refers
  // to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  double scale = 1;
  const APPLCONFIGINFO table[] = {{"SCALE", &scale, RealIn, RealOut, sizeof scale}, {"", nullptr, nullptr, nullptr, 0}};
  PreferenceSet("SCALE", "12.5");
  Fetch(table);
  std::string written;
  RealOut(written, &scale);
  // The locale belongs to the whole process, so it is put back before the checks and the tests
  // that follow.
  std::setlocale(LC_ALL, before.c_str());
  unsetenv("LOCPATH");
  EXPECT_EQ(scale, 12.5);
  EXPECT_EQ(written, "12.5");
}

TEST_F(PrefersTest, RecentItemsRoundTripWholeAndMalformedEntriesAreDropped) {
  RecentLists lists;
  const std::string longPath = "/" + std::string(499, 'p');
  // With the leading "/" this is 500 characters, and it must come back uncut.
  lists.MRURegister("/data/old.zot", 101);
  lists.MRURegister(longPath.c_str(), 3);
  lists.MRUInsertDirectory("/data/", -1);
  // The result tells whether there was something to write, so an immediate second save gives
  // false.
  ASSERT_TRUE(EnvironmentSave(lists));
  EXPECT_FALSE(EnvironmentSave(lists));  // nothing new
  // MRU3 has no number and comma in front and is dropped. MRU4 is not there at all, yet MRU5 is
  // still read: unlike a settings list, a gap does not end this one. MRUDIR2 has a number but an
  // empty path.
  PreferenceSet("MRU3", "not a recent file");
  PreferenceSet("MRU5", "3,/data/after/a/gap.zpf");
  PreferenceSet("MRUDIR2", "0,");
  Restart();
  // The path registered last takes the first key, and its type, 3, stands before the comma.
  EXPECT_EQ(PreferenceGet("MRU1"), std::optional<std::string>("3," + longPath));
  EXPECT_EQ(PreferenceGet("MRUDIR1"), std::optional<std::string>("0,/data"));
  RecentLists back;
  EnvironmentFetch(back);
  ASSERT_EQ(back.Files().size(), 3u);
  EXPECT_EQ(back.Files()[0].path, longPath);
  EXPECT_EQ(int(back.Files()[0].type), 3);
  EXPECT_EQ(back.Files()[1].path, "/data/old.zot");
  EXPECT_EQ(int(back.Files()[1].type), 101);
  EXPECT_EQ(back.Files()[2].path, "/data/after/a/gap.zpf");
  EXPECT_EQ(back.Directories(), std::vector<std::string>{"/data"});
}

TEST(RecentLists, NewestFirstNineAtMostPathsExact) {
  RecentLists lists;
  // Ten are registered and nine are kept, so the list runs from /f10 down to /f2 and /f1 has
  // dropped out.
  for (int i = 1; i <= 10; ++i) lists.MRURegister(("/f" + std::to_string(i)).c_str(), 3);
  ASSERT_EQ(lists.Files().size(), 9u);
  EXPECT_EQ(lists.Files().front().path, "/f10");
  EXPECT_EQ(lists.Files().back().path, "/f2");  // the oldest went
  // Registering again moves up and takes the new type; case makes another file.
  lists.MRURegister("/f5", 101);
  EXPECT_EQ(lists.Files().front().path, "/f5");
  EXPECT_EQ(int(lists.Files().front().type), 101);
  EXPECT_EQ(lists.Files().size(), 9u);
  RecentLists cased;
  cased.MRURegister("a/B", 3);
  cased.MRURegister("a/b", 3);
  EXPECT_EQ(cased.Files().size(), 2u);

  RecentLists folders;
  folders.MRUInsertDirectory("/x/", -1);
  // The trailing "/" is taken off before comparing, so both spellings are one folder and the list
  // does not grow.
  folders.MRUInsertDirectory("/x", -1);
  EXPECT_EQ(folders.Directories(), std::vector<std::string>{"/x"});
  folders.MRUInsertDirectory("/", -1);
  EXPECT_EQ(folders.Directories().front(), "/");  // the root keeps its "/"
  for (const char* d : {"/d3", "/d2", "/d1", "/d0"}) folders.MRUInsertDirectory(d, -1);
  ASSERT_EQ(folders.Directories()[3], "/d3");
  // Before this call the order is /d0, /d1, /d2, /d3, /, /x. Selecting index 3 returns /d3 and
  // moves it to the front, while the others keep their order.
  EXPECT_EQ(folders.MRUDirectorySelect(3), "/d3");
  EXPECT_EQ(folders.Directories(), (std::vector<std::string>{"/d3", "/d0", "/d1", "/d2", "/", "/x"}));
  EXPECT_EQ(folders.MRUDirectorySelect(40), "");  // past the list: nothing registered
  EXPECT_EQ(folders.Directories().size(), 6u);
}

}  // namespace
}  // namespace zota
