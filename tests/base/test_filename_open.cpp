// Opening the file a panel returned: statuses, and the question before a file is replaced.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "base/filename_open.h"
#include "platform/files.h"
#include "base/user_interface_test_support.h"

namespace zota {
namespace {

// The reply and the counter are file-level variables because the interface hook is a plain
// function and cannot reach the fixture.
LOGICAL answer = FALSE;
int asked = 0;
LOGICAL Answer(const char*, LOGICAL) {
  ++asked;
  return answer;
}
// Swallows alerts, so an open that is meant to fail does not disturb the run.
void Quiet(const char*) {}

// Each test gets its own temporary folder and an interface with scripted answers. ui must stay
// declared before installed, which is built from it.
class FileNameOpenTest : public ::testing::Test {
 protected:
  std::string folder;
  testing::TestUserInterface ui;
  testing::InstalledInterface installed{ui};

  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/zota-fno-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    // The result is copied to folder only after it succeeded.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    ui.yesNo = Answer;
    ui.alert = Quiet;
    asked = 0;
  }
  // rmdir removes only an empty folder, so a test that creates a file under another name has to
  // remove it here as well.
  void TearDown() override {
    std::remove((folder + "/old.txt").c_str());
    std::remove((folder + "/new.txt").c_str());
    rmdir(folder.c_str());
  }
  void Write(const char* name, const char* text) {
    FILE* f = std::fopen((folder + "/" + name).c_str(), "w");
    std::fputs(text, f);
    std::fclose(f);
  }
  // Returns -1 for a missing file, which keeps it apart from an empty one with size 0.
  long Size(const char* name) {
    FILE* f = std::fopen((folder + "/" + name).c_str(), "r");
    if (f == nullptr) return -1;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
  }
};

TEST_F(FileNameOpenTest, StatusesOfExistingAndNewFiles) {
  Write("old.txt", "keep me");
  struct Case {
    const char* name;
    ACCESSCODE access;
    int status;
  };
  // Writing without create keeps the contents, so old.txt still has its 7 bytes afterwards, while
  // the created file has 0. Statuses above 0 come with an open stream that the caller must close;
  // the others leave the pointer null.
  const Case cases[] = {
      {"old.txt", 0, kFileOpenRead},
      {"old.txt", kAccessWrite, kFileOpenExisting},
      {"missing.txt", 0, kFileOpenCancelled},
      {"new.txt", kAccessWrite | kAccessCreate, kFileOpenNew},
  };
  for (const Case& c : cases) {
    FILE* stream = nullptr;
    EXPECT_EQ(FileNameOpen(&stream, c.name, folder.c_str(), c.access, FALSE), c.status) << c.name;
    EXPECT_EQ(stream != nullptr, c.status > 0) << c.name;
    if (stream != nullptr) std::fclose(stream);
  }
  EXPECT_EQ(Size("old.txt"), 7);
  EXPECT_EQ(Size("new.txt"), 0);
  // The last argument was FALSE in these calls, so no question may have been asked.
  EXPECT_EQ(asked, 0);
}

TEST_F(FileNameOpenTest, ReplacingAsksFirstAndNoKeepsTheFile) {
  Write("old.txt", "keep me");
  FILE* stream = nullptr;
  answer = FALSE;
  // A "no" counts as cancelled: no stream is handed out and the 7 bytes are still there, so the
  // question has to come before the file is opened for writing.
  EXPECT_EQ(FileNameOpen(&stream, "old.txt", folder.c_str(), kAccessWrite | kAccessCreate, TRUE),
            kFileOpenCancelled);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Size("old.txt"), 7);

  answer = TRUE;
  // After a "yes" the replaced file is reported as new, and it is empty because nothing is written
  // before it is closed.
  EXPECT_EQ(FileNameOpen(&stream, "old.txt", folder.c_str(), kAccessWrite | kAccessCreate, TRUE),
            kFileOpenNew);
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
  EXPECT_EQ(Size("old.txt"), 0);
  // LastFileName itself may be passed back in, as the panel does.
  stream = nullptr;
  // No folder is passed here, so the remembered name has to be enough to find the file.
  EXPECT_EQ(FileNameOpen(&stream, LastFileName, nullptr, 0, FALSE), kFileOpenRead);
  std::fclose(stream);
}

}  // namespace
}  // namespace zota
