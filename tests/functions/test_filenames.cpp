// Unit file names, %FILE, %GETENV and %EXECPATH, called as the evaluator calls them.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/unit.h"
#include "base/unit_manager.h"
#include "functions/test_support.h"
#include "platform/resources.h"

namespace zota::test {
namespace {

// Fixture that sets up the unit tables only if nothing else in the process has done so, and then
// releases only what it set up. All its tests share these tables, so a file name given to TESTUNIT
// stays in force until the next FileSet.
class FileNameFunctionTest : public FunctionFamilyTest {
 protected:
  static void SetUpTestSuite() {
    ownUnits_ = TheUnits().Manager == nullptr;
    if (ownUnits_) SetupUnits();
  }
  static void TearDownTestSuite() {
    if (ownUnits_) ReleaseUnits();
  }
  static inline bool ownUnits_ = false;
  static std::string Part(int opcode, const char* unit) {
    return Text(Call(opcode, {Lab(unit)}));
  }
};

TEST_F(FileNameFunctionTest, PartsOfUnitFileNames) {
  struct Case {
    const char* file;
    const char* name, *path, *root, *extension;
  };
  // The root ends at the first dot of the last component and the extension starts after the last
  // dot, so model.out.txt gives model and txt, and the middle part appears in neither. A dot in a
  // folder name does not count. The full name comes back as it was set, while the folder is
  // normalised.
  const Case cases[] = {
      {"/data/run/model.out.txt", "/data/run/model.out.txt", "/data/run", "model", "txt"},
      {"/data/run.d/model", "/data/run.d/model", "/data/run.d", "model", ""},  // no extension
      {"/data/./run/../x.csv", "/data/./run/../x.csv", "/data", "x", "csv"},
  };
  for (const Case& c : cases) {
    UNIT::FileSet("TESTUNIT", c.file, 0);
    // The unit is looked up in lower, mixed and upper case in turn, so the lookup must ignore
    // case.
    EXPECT_EQ(Part(kOpUnitFn, "testunit"), c.name);
    EXPECT_EQ(Part(kOpUnitFnPath, "TestUnit"), c.path) << c.file;
    EXPECT_EQ(Part(kOpUnitFnRoot, "TESTUNIT"), c.root) << c.file;
    EXPECT_EQ(Part(kOpUnitFnExt, "TESTUNIT"), c.extension) << c.file;
  }
  UNIT::FileSet("TESTUNIT", "plain.dat", 0);
  // A name without a folder is taken relative to the current directory.
  EXPECT_EQ(Part(kOpUnitFnPath, "TESTUNIT"), std::filesystem::current_path().string());
  EXPECT_EQ(CallError(kOpUnitFn, {Lab("NOSUCHUNIT")}), 1804);
  // A name a STRING cannot hold is refused, not cut.
  UNIT::FileSet("TESTUNIT", ("/tmp/" + std::string(300, 'a')).c_str(), 0);
  // The name has 5 + 300 = 305 characters.
  EXPECT_EQ(CallError(kOpUnitFn, {Lab("TESTUNIT")}), 1803);
}

TEST_F(FileNameFunctionTest, FolderThroughSymbolicLink) {
  // This must be a writable array, because mkdtemp replaces the X characters in place.
  char folder[] = "/tmp/zota_unitfn_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path real = std::filesystem::path(folder) / "real";
  std::filesystem::create_directory(real);
  std::filesystem::create_directory_symlink(real, std::filesystem::path(folder) / "link");
  // The file f.txt is never created, so the folder must be resolved without the file being there.
  UNIT::FileSet("TESTUNIT", (std::string(folder) + "/link/f.txt").c_str(), 0);
  // The expected path is made canonical too, since /tmp may itself be a symbolic link on some
  // systems.
  EXPECT_EQ(Part(kOpUnitFnPath, "TESTUNIT"), std::filesystem::canonical(real).string());
  std::filesystem::remove_all(folder);
}

TEST_F(FileNameFunctionTest, FileUnitBinding) {
  // The function returns the name of the unit it binds, so its result can be passed on wherever a
  // unit is wanted.
  EXPECT_EQ(Text(Call(kOpFile, {Str("/tmp/results.txt")})), "%FILE");
  EXPECT_EQ(Part(kOpUnitFn, "%FILE"), "/tmp/results.txt");
  EXPECT_EQ(Text(Call(kOpFile, {Str("")})), "%FILE");
  EXPECT_EQ(Part(kOpUnitFn, "%file"), "");
}

TEST_F(FileNameFunctionTest, EnvironmentAndResources) {
  setenv("ZOTA_FN_TEST", "value 1", 1);
  EXPECT_EQ(Text(Call(kOpGetEnv, {Str("ZOTA_FN_TEST")})), "value 1");
  setenv("ZOTA_FN_TEST", std::string(400, 'v').c_str(), 1);
  // A long environment value is cut to 255 characters, unlike a long file name, which raises error
  // 1803.
  EXPECT_EQ(Text(Call(kOpGetEnv, {Str("ZOTA_FN_TEST")})).size(), 255u);
  unsetenv("ZOTA_FN_TEST");
  EXPECT_EQ(Text(Call(kOpGetEnv, {Str("ZOTA_FN_TEST")})), "");
  EXPECT_EQ(Text(Call(kOpGetEnv, {Str("")})), "");
  EXPECT_EQ(Text(Call(kOpExecPath, {})), ResourcePath());
}

TEST_F(FileNameFunctionTest, ThroughTheEvaluator) {
  // Cleared again here so that the result depends neither on the caller's environment nor on the
  // order of the tests.
  unsetenv("ZOTA_FN_TEST");
  EVALSTACKTYPE r{};
  const std::string missing = Evaluate(kTypeString, "%GETENV(\"ZOTA_FN_TEST\")", &r);
  if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
  EXPECT_EQ(Text(r), "");
}

}  // namespace
}  // namespace zota::test
