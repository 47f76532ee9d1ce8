// The zip layer, the zip-held JSON container and the keyed JSON members: round trips,
// saves that fail without harm, and damaged or hostile archives.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/io_test_support.h"
#include "datafiles/containers/json_zip.h"
#include "datafiles/containers/zip_archive.h"

namespace zota {
namespace {

using testing::ScratchFolder;

std::string Archive(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZipArchive zip;
  for (const auto& [name, data] : entries) EXPECT_TRUE(zip.Add(name, data));
  std::string bytes;
  EXPECT_TRUE(zip.Finish(bytes));
  return bytes;
}

// Patches a 32-bit field of the first local header and of the first central directory
// entry (the two places an entry's CRC and sizes are recorded).
void Patch(std::string& bytes, size_t localOffset, size_t centralOffset, uint32_t value) {
  const size_t local = bytes.find("PK\3\4");
  const size_t central = bytes.find("PK\1\2");
  ASSERT_NE(local, std::string::npos);
  ASSERT_NE(central, std::string::npos);
  std::memcpy(&bytes[local + localOffset], &value, 4);
  std::memcpy(&bytes[central + centralOffset], &value, 4);
}

TEST(ZipArchive, EntriesRoundTripAndAreFoundByExactName) {
  std::string big(3 << 20, 'x');
  for (size_t k = 0; k < big.size(); k += 7) big[k] = char('a' + k % 26);
  ZipArchive zip;
  ASSERT_EQ(zip.OpenBytes(Archive({{"Json", "{\"a\":1}"}, {"dir/big.bin", big}, {"empty", ""}})),
            ZipArchive::kRead);
  EXPECT_EQ(zip.Names(), (std::vector<std::string>{"Json", "dir/big.bin", "empty"}));
  std::string text;
  EXPECT_EQ(zip.Read("dir/big.bin", text), ZipArchive::kRead);
  EXPECT_EQ(text, big);
  EXPECT_EQ(zip.Read("empty", text), ZipArchive::kRead);
  EXPECT_EQ(text, "");
  EXPECT_EQ(zip.Read("json", text), ZipArchive::kBadEntry);  // names compare with case
  EXPECT_EQ(zip.OpenBytes("not a zip at all"), ZipArchive::kNotZip);
}

// Damaged and hostile archives: each refused with a status (and a reason) at once.
TEST(ZipArchive, HostileArchivesAreRefusedQuickly) {
  struct Case {
    const char* what;
    std::string bytes;
    int open, read;
  };
  std::string bomb = Archive({{"Json", std::string(1 << 20, 0)}});
  Patch(bomb, 22, 24, uint32_t(300) << 20);  // claims more than the cap
  std::string liar = Archive({{"Json", std::string(1 << 20, 0)}});
  Patch(liar, 22, 24, 10);  // claims ten bytes, inflates to a megabyte
  std::string crc = Archive({{"Json", "{\"a\": 1}"}});
  Patch(crc, 14, 16, 0x12345678);
  std::string many;
  {
    ZipArchive zip;
    for (int k = 0; k <= int(ZipArchive::kEntryCountLimit); ++k) zip.Add("e" + std::to_string(k), "");
    ASSERT_TRUE(zip.Finish(many));
  }
  std::string truncated = Archive({{"Json", std::string(5000, 'q')}});
  truncated.erase(60, 200);
  const Case cases[] = {
      {"entry past the size cap", bomb, ZipArchive::kRead, ZipArchive::kBadEntry},
      {"entry that inflates past its size", liar, ZipArchive::kRead, ZipArchive::kBadEntry},
      {"CRC mismatch", crc, ZipArchive::kRead, ZipArchive::kBadEntry},
      {"too many entries", many, ZipArchive::kBadEntry, ZipArchive::kBadEntry},
      {"bytes cut from the middle", truncated, ZipArchive::kNotZip, ZipArchive::kBadEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    ZipArchive zip;
    const int opened = zip.OpenBytes(c.bytes);
    EXPECT_EQ(opened, c.open);
    std::string text;
    if (opened == ZipArchive::kRead) {
      std::string why;
      EXPECT_EQ(zip.Read("Json", text, &why), c.read);
      EXPECT_FALSE(why.empty());
    }
    EXPECT_TRUE(text.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

struct GraphFile : JSONZip {
  const char* FileSignature() override { return "ZOTAZGFZ"; }
};

TEST(JSONZip, DocumentsRoundTripAndStatusesTellWhatFailed) {
  ScratchFolder folder;
  GraphFile file;
  Json::Value document;
  document["filetype"] = file.FileSignature();
  document["version"] = 11.0;
  document["graph"]["series"].append(1.5);
  const std::string path = folder.File("g.zgfz");
  ASSERT_EQ(file.ToZip(path.c_str(), document), 1);
  Json::Value back;
  EXPECT_EQ(file.FromZip(path.c_str(), back), JSONZip::kRead);
  EXPECT_EQ(back, document);
  // The entry holds the library's default text: indented with tabs.
  ZipArchive zip;
  ASSERT_EQ(zip.OpenBytes(ScratchFolder::Read(path)), ZipArchive::kRead);
  std::string text;
  ASSERT_EQ(zip.Read("Json", text), ZipArchive::kRead);
  EXPECT_NE(text.find("\n\t\""), std::string::npos);

  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  const struct {
    const char* what;
    std::string bytes;
    int status;
  } cases[] = {
      {"not a zip", "plain text", JSONZip::kNotZip},
      {"entry missing", Archive({{"Other", "{}"}}), JSONZip::kBadEntry},
      {"entry named with a case", Archive({{"JSON", "{}"}}), JSONZip::kBadEntry},
      {"traversing names", Archive({{"../Json", "{}"}, {"/Json", "{}"}}), JSONZip::kBadEntry},
      {"not JSON", Archive({{"Json", "{\"a\": }"}}), JSONZip::kBadEntry},
      {"nested 10^5 deep", Archive({{"Json", deep}}), JSONZip::kBadEntry},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    Json::Value value;
    EXPECT_EQ(file.FromZip(folder.Write("bad.zgfz", c.bytes).c_str(), value), c.status);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  Json::Value none;
  EXPECT_EQ(file.FromZip(folder.File("absent.zgfz").c_str(), none), JSONZip::kCannotOpen);
  // Nothing of the traversing names reached the folder's parent.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()).parent_path() / "Json"));
}

TEST(JSONZip, AFailedSaveKeepsThePreviousFile) {
  ScratchFolder folder;
  GraphFile file;
  Json::Value first;
  first["graph"] = "first";
  const std::string path = folder.File("keep.zgfz");
  ASSERT_EQ(file.ToZip(path.c_str(), first), 1);
  const std::string before = ScratchFolder::Read(path);
  // A folder the save cannot write into: the temporary file cannot be made.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  Json::Value second;
  second["graph"] = "second";
  const int saved = file.ToZip(path.c_str(), second);
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
  if (saved == 0) {  // root may write anywhere; then the save simply succeeds
    EXPECT_EQ(ScratchFolder::Read(path), before);
  }
  EXPECT_EQ(file.ToZip(folder.File("no/such/folder/x.zgfz").c_str(), second), 0);
  // The last step cannot replace the target (a folder holding a file): the save fails at
  // the end, the target is as it was and the temporary file is gone.
  std::filesystem::create_directory(folder.File("taken.zgfz"));
  folder.Write("taken.zgfz/inside", "kept");
  EXPECT_EQ(file.ToZip(folder.File("taken.zgfz").c_str(), second), 0);
  EXPECT_EQ(ScratchFolder::Read(folder.File("taken.zgfz/inside")), "kept");
  // Nothing but the file itself is left in the folder.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST(JSONDataMember, KeyedOperationsFollowTheBlankRule) {
  JSONDataMember member;
  member.CreateMember();
  member.PutKeyedContent("title  ", "Report");          // trailing blanks trimmed
  member.PutKeyedContent("info.author", "someone");      // the first level is made
  member.PutKeyedContent("info.note", "");               // absent: the blank is written
  member.PutKeyedContent("missing.note", "   ");         // absent first level: nothing
  member.PutKeyedContent("size", 2.5);
  EXPECT_EQ((*member.root)["title"].asString(), "Report");
  EXPECT_EQ((*member.root)["info"]["author"].asString(), "someone");
  EXPECT_TRUE((*member.root)["info"].isMember("note"));
  EXPECT_FALSE(member.root->isMember("missing"));
  EXPECT_EQ((*member.root)["size"].asDouble(), 2.5);
  member.PutKeyedContent("info.note", nullptr);          // present: a blank removes it
  member.PutKeyedContent("title", " ");
  EXPECT_FALSE((*member.root)["info"].isMember("note"));
  EXPECT_FALSE(member.root->isMember("title"));
  member.RemoveKeyedContent("info.author");
  EXPECT_TRUE((*member.root)["info"].empty());

  EXPECT_FALSE(member.KeyedContentArray("lists.members"));
  ASSERT_NE(member.current, nullptr);
  member.current->append("x");
  EXPECT_TRUE(member.KeyedContentArray("lists.members"));
  EXPECT_EQ(member.current->size(), 1u);
  // A value of another kind is neither overwritten nor made current.
  EXPECT_FALSE(member.KeyedContentArray("size"));
  EXPECT_EQ(member.current, nullptr);
  EXPECT_EQ((*member.root)["size"].asDouble(), 2.5);
  member.PutKeyedContent("size.inner", "text");
  EXPECT_EQ((*member.root)["size"].asDouble(), 2.5);

  EXPECT_TRUE(member.LoadKeyedMember("lists.members"));
  EXPECT_EQ(member.loaded.size(), 1u);
  EXPECT_FALSE(member.LoadKeyedMember("nothing.here"));
  EXPECT_FALSE(member.LoadKeyedMember(std::string(300, 'k').c_str()));
}

}  // namespace
}  // namespace zota
