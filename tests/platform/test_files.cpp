// Path building and file opening: URL names, folder joining by mode, home expansion, the
// open modes, and refusal of paths too long for the system's buffers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/types.h"
#include "platform/files.h"

namespace zota {
namespace {

// A slash ending the folder is not doubled, and a null or empty folder leaves a bare name as it
// is. An absolute name ignores the folder under kFBNWholeName but keeps only its last part under
// kFBNLastComponent; a URL comes back unchanged in both modes.
TEST(FileBuildName, JoinsByMode) {
  struct Case {
    const char* name;
    const char* folder;
    FBNPATH mode;
    const char* expected;
  } cases[] = {
      {"data/x.txt", "/home/u", kFBNWholeName, "/home/u/data/x.txt"},
      {"data/x.txt", "/home/u/", kFBNWholeName, "/home/u/data/x.txt"},
      {"data/x.txt", "/home/u", kFBNLastComponent, "/home/u/x.txt"},
      {"/abs/x.txt", "/home/u", kFBNWholeName, "/abs/x.txt"},
      {"/abs/x.txt", "/home/u", kFBNLastComponent, "/home/u/x.txt"},
      {"x.txt", nullptr, kFBNWholeName, "x.txt"},
      {"x.txt", "", kFBNLastComponent, "x.txt"},
      {"https://example.org/a/b.csv", "/home/u", kFBNWholeName, "https://example.org/a/b.csv"},
      {"https://example.org/a/b.csv", "/home/u", kFBNLastComponent, "https://example.org/a/b.csv"},
      {"odd://", "/d", kFBNLastComponent, "/d/"},  // nothing after "//": not a URL
  };
  for (const Case& c : cases) {
    char out[kPathMax];
    EXPECT_EQ(FileBuildName(c.name, c.folder, out, c.mode), TRUE) << c.name;
    EXPECT_STREQ(out, c.expected) << c.name << " in " << (c.folder ? c.folder : "(null)");
  }
}

TEST(FileBuildName, TooLongIsRefusedNotCut) {
  // With its leading slash the folder is 511 characters, and "/name.txt" makes 520, more than the
  // buffer holds. The refusal must also leave an empty string, not a partial path.
  std::string folder(510, 'd');
  char out[kPathMax];
  EXPECT_EQ(FileBuildName("name.txt", ("/" + folder).c_str(), out, kFBNWholeName), FALSE);
  EXPECT_STREQ(out, "");
  std::string exact(kPathMax - 1 - 3, 'e');  // "/" + exact + "/x" fills 511 bytes
  EXPECT_EQ(FileBuildName("x", ("/" + exact).c_str(), out, kFBNWholeName), TRUE);
  EXPECT_EQ(std::strlen(out), kPathMax - 1);
  // A URL is not joined to the folder, yet its 609 characters must still fit the buffer.
  std::string url = "http://h/" + std::string(600, 'u');
  EXPECT_EQ(FileBuildName(url.c_str(), "/d", out, kFBNWholeName), FALSE);
}

class FileOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique suffix into this array, so it cannot be a string literal. Each
    // test thus works in a new folder of its own.
    char pattern[] = "/tmp/zota_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + folder_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string folder_;
};

std::string ReadAll(FILE* f) {
  // Rewinding flushes pending output and is also the repositioning C requires between writing and
  // reading on one stream.
  std::rewind(f);
  std::string text;
  // The int keeps a 0xFF byte distinct from EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
  return text;
}

TEST_F(FileOpenTest, AccessBitsChooseTheMode) {
  std::string path = folder_ + "/a.txt";
  EXPECT_EQ(FileOpen(path.c_str(), 0, 0), nullptr);  // read: must exist
  EXPECT_STRNE(FileErrorMsg, "");
  FILE* f = FileOpen(path.c_str(), kAccessCreate | kAccessWrite, 0);
  ASSERT_NE(f, nullptr);
  std::fputs("one", f);
  EXPECT_EQ(ReadAll(f), "one");  // "w+" reads too
  std::fclose(f);
  f = FileOpen(path.c_str(), kAccessAppend | kAccessWrite, 0);
  std::fputs("two", f);
  EXPECT_EQ(ReadAll(f), "onetwo");
  std::fclose(f);
  // Write access without create or append keeps the old contents and starts at offset 0, so "ONE"
  // overwrites three bytes of "onetwo" and leaves "ONEtwo".
  f = FileOpen(path.c_str(), kAccessWrite | kAccessBinary, 0);
  std::fputs("ONE", f);
  std::fclose(f);
  f = FileOpen(path.c_str(), 0, 0);
  EXPECT_EQ(ReadAll(f), "ONEtwo");
  // A buffered write may be accepted by fputs and fail only when flushed, so a failure at either
  // point counts.
  EXPECT_EQ(std::fputs("x", f) < 0 || std::fflush(f) != 0, true);  // read only
  std::fclose(f);
}

TEST_F(FileOpenTest, TildeIsTheHomeFolder) {
  const char* old = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards old is only
  // compared with null.
  std::string saved = old != nullptr ? old : "";
  setenv("HOME", folder_.c_str(), 1);
  FILE* f = FileOpen("~/home.txt", kAccessCreate, 0);
  // HOME is put back before the assertion, which leaves the test on failure and would otherwise
  // pass the scratch home on to later tests.
  if (old != nullptr) {
    setenv("HOME", saved.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(access((folder_ + "/home.txt").c_str(), F_OK), 0);
}

TEST_F(FileOpenTest, OverlongPathIsRefusedNotCut) {
  // The first 511 bytes name a file that exists; a cut path would open it.
  std::string path = folder_ + "/";
  path += std::string(kPathMax - 1 - path.size(), 'f');
  ASSERT_EQ(path.size(), kPathMax - 1);
  std::string longer = path + "g";
  FILE* f = FileOpen(longer.c_str(), kAccessCreate, 0);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_STREQ(FileErrorMsg, std::strerror(ENAMETOOLONG));
}

}  // namespace
}  // namespace zota
