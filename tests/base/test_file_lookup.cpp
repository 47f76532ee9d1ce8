// A file's type by its extension, and the file lists gathered from folders.
#include "base/file_lookup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zota {
namespace {

// Case is ignored and the last dot counts, so "two.dots.zpf" goes by "zpf". A dot in a folder name
// is not an extension. No extension, an unknown one and an empty path all give type 1.
TEST(FileQueryType, TheFirstRowWithTheExtensionNamesTheType) {
  const struct {
    const char* path;
    int type;
  } cases[] = {
      {"a.ZRFZ", 7},   {"x.txt", 2},       {"fig.eps", 202},   {"t.xml", 131},
      {"b.csv", 122},  {"/d/data.ZOT", 101}, {"noextension", 1}, {"a.unknown", 1},
      {"dir.d/file", 1}, {"two.dots.zpf", 3}, {"doc.pdf", 209}, {"", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(int(FileQueryType(c.path)), c.type) << c.path;
}

class CsvOnly : public FileList {
 public:
  LOGICAL MatchesPattern(const char* name) override {
    const std::string n = name;
    // A file named just ".csv" does not match, and the comparison is case-sensitive.
    return n.size() > 4 && n.substr(n.size() - 4) == ".csv" ? TRUE : FALSE;
  }
};

TEST(FileList, TakesMatchingFilesAndSubfoldersButNoLinkedFolder) {
  namespace fs = std::filesystem;
  // The process number keeps runs at the same time apart, and the removal that follows clears
  // anything left under the same name.
  const fs::path root = fs::temp_directory_path() / ("zota-filelist-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "sub" / "deeper");
  for (const char* name : {"a.csv", "b.txt", "sub/c.csv", "sub/deeper/d.csv"}) std::ofstream(root / name) << "x";
  fs::create_directory_symlink(root, root / "sub" / "loop");  // would never end if entered
  CsvOnly flat, deep;
  flat.GetMatchedFileNames(root.c_str(), FALSE);
  deep.GetMatchedFileNames(root.c_str(), TRUE);
  auto names = [](const FileList& list) {
    std::vector<std::string> out;
    for (long i = 0; i < long(list.count); ++i) out.push_back(list.Name(i));
    // Folders are listed in no fixed order, so the names are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(flat), std::vector<std::string>{(root / "a.csv").string()});
  EXPECT_EQ(names(deep), (std::vector<std::string>{(root / "a.csv").string(), (root / "sub/c.csv").string(),
                                                    (root / "sub/deeper/d.csv").string()}));
  CsvOnly none;
  // A missing folder leaves the list empty and is not an error, even with subfolders asked for.
  none.GetMatchedFileNames((root / "missing").c_str(), TRUE);
  EXPECT_EQ(none.count, 0);
  fs::remove_all(root);
}

}  // namespace
}  // namespace zota
