// The online data service's key: empty unless the user gives one, the preference "FRED"
// read from the user's file, the environment overriding it for batch runs, refused rather
// than cut when too long.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/preferences.h"
#include "datafiles/fred_key.h"

namespace zota {
namespace {

TEST(FREDKey, FromThePreferencesUnlessTheEnvironmentGivesOne) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zota-fred-key-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern;
  std::filesystem::create_directories(folder + "/zota");
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = oldConfig != nullptr ? oldConfig : "";
  const char* oldKey = std::getenv("ZOTA_FRED_KEY");
  const std::string savedKey = oldKey != nullptr ? oldKey : "";
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  unsetenv("ZOTA_FRED_KEY");

  std::filesystem::remove(folder + "/zota/zotapro.conf");
  ASSERT_TRUE(PreferencesReload());
  EXPECT_EQ(FREDKey(), "");  // no built-in value
  std::ofstream(folder + "/zota/zotapro.conf") << "FRED=fromfile\n";
  ASSERT_TRUE(PreferencesReload());
  EXPECT_EQ(FREDKey(), "fromfile");
  setenv("ZOTA_FRED_KEY", "fromenv", 1);
  EXPECT_EQ(FREDKey(), "fromenv");
  unsetenv("ZOTA_FRED_KEY");

  const std::string longest(kFREDKeyLength, 'a');
  EXPECT_TRUE(SetFREDKey(longest));
  EXPECT_FALSE(SetFREDKey(longest + "b"));
  EXPECT_EQ(FREDKey(), longest);
  EXPECT_TRUE(SetFREDKey(""));
  EXPECT_EQ(FREDKey(), "");

  if (oldConfig != nullptr) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  if (oldKey != nullptr) setenv("ZOTA_FRED_KEY", savedKey.c_str(), 1);
  PreferencesReload();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zota
