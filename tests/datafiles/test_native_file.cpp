// The native data file: editing operations, records reused from the free chain, copying
// between files, and damaged files, which are refused with 1827, 1828 or 1833 (a length
// other than the header's) and left as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <functional>

#include "base/devices_memory.h"
#include "base/memory.h"
#include "base/user_interface_test_support.h"
#include "data_test_support.h"
#include "datafiles/containers/zota_file.h"

namespace zota {
namespace {

using testing::CollectTarget;
using testing::RaisedError;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::VectorSource;
using testing::WriteFile;

DATEINFO Monthly() {
  DATEINFO c;
  c.dateClass = kCalendarPerYear;
  c.periods = 12;
  c.startYear = 1995;
  return c;
}

std::vector<double> Ramp(int n, double scale) {
  std::vector<double> v;
  for (int k = 0; k < n; ++k) v.push_back(scale * (k + 1));
  return v;
}

// A file of two series: 40 values (two data records) and 31 (exactly one).
std::string MakeFile(ScratchFolder& folder, const std::string& name) {
  VectorSource source;
  source.series = {{"LONG", Monthly(), Ramp(40, 1.5), {"comment"}},
                   {"SHORT", Monthly(), Ramp(31, -2), {}}};
  const std::string path = folder.File(name);
  WriteFile(path, 101, source);
  return path;
}

std::vector<uint32_t> Names(ZOTACore& core, std::vector<std::string>* names) {
  std::vector<uint32_t> chain = core.Directory();
  for (uint32_t r : chain) {
    core.DirectSwitch(r);
    names->push_back(core.direct.name);
  }
  return chain;
}

TEST(NativeFile, LayoutOfANewFile) {
  ScratchFolder folder;
  const std::string bytes = ScratchFolder::Read(MakeFile(folder, "a.zot"));
  // Base, two directory records, 2 + 1 data records.
  ASSERT_EQ(bytes.size(), 6 * kRecordSize);
  EXPECT_EQ(bytes.substr(0, 4), "ZOT4");
  EXPECT_EQ(bytes[4], 2);  // series count
  EXPECT_EQ(bytes[8], 6);  // highest record
  EXPECT_EQ(bytes.substr(kRecordSize + 16, 16), "LONG            ");
}

TEST(NativeFile, EditDeleteAppendAndCopy) {
  ScratchFolder folder;
  const std::string path = MakeFile(folder, "edit.zot");
  {
    UNIT unit("DEDIT");
    ASSERT_TRUE(unit.ResourceOpen("f", path.c_str(), kAccessWrite | kAccessBinary, 101));
    ZOTACore core;
    ASSERT_TRUE(core.FromExistingUnit(&unit));
    std::vector<std::string> names;
    std::vector<uint32_t> chain = Names(core, &names);
    ASSERT_EQ(names, (std::vector<std::string>{"LONG", "SHORT"}));
    core.DirectSwitch(chain[0]);
    core.DirectDelete();  // three records go to the free chain
    core.DirectSetPosition(0);
    std::strcpy(core.direct.name, "NEW");
    core.direct.dates = Monthly();
    const std::vector<double> fresh = Ramp(62, 0.25);
    core.DataSave(int64_t(fresh.size()), fresh.data());
    core.BaseSave();
    EXPECT_EQ(core.base.highest, 6u);  // reused, not appended
  }
  CollectTarget target;
  ReadFile(path, 101, target);
  EXPECT_EQ(target.order, (std::vector<std::string>{"SHORT", "NEW"}));
  EXPECT_EQ(target.Values("NEW", 62), Ramp(62, 0.25));
  EXPECT_EQ(target.Values("SHORT", 31), Ramp(31, -2));

  // Copying into a new file in memory.
  UNIT source("SRC");
  ASSERT_TRUE(source.ResourceOpen("f", path.c_str(), kAccessBinary, 101));
  ZOTACore from;
  ASSERT_TRUE(from.FromExistingUnit(&source));
  MEMORYUNIT memory("COPY");
  ZOTACore to;
  to.InitNewFile(&memory, FALSE);
  from.CopyTo(&to);
  ZOTACore again;
  ASSERT_TRUE(again.FromExistingUnit(&memory));
  std::vector<std::string> names;
  Names(again, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"SHORT", "NEW"}));
  std::vector<double> values;
  again.ReadValues(values);
  EXPECT_EQ(values, Ramp(62, 0.25));
}

TEST(NativeFile, ExistingStreamsAreCheckedFirst) {
  ScratchFolder folder;
  const std::string good = MakeFile(folder, "s.zot");
  ZOTACore core;
  ASSERT_EQ(core.ExistingFile(std::fopen(good.c_str(), "rb")), 1);
  EXPECT_EQ(core.base.seriesCount, 2u);
  static std::string alert;
  {
    testing::TestUserInterface ui;
    ui.alert = [](const char* text) { alert = text; };
    testing::InstalledInterface installed(ui);
    ZOTACore other;
    EXPECT_EQ(other.ExistingFile(std::fopen(folder.Write("t.txt", "plain text\n").c_str(), "rb")), 0);
  }
  EXPECT_EQ(alert, "File is not ZOTA format");
}

void Put32(std::string& bytes, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) bytes[at + size_t(k)] = char((v >> (8 * k)) & 0xFF);
}

TEST(NativeFile, DamagedFilesAreRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    int message;
  };
  // Records: 1 base, 2 LONG's directory, 3 and 4 its values, 5 SHORT's directory, 6.
  const size_t dir1 = kRecordSize;
  const Case cases[] = {
      {"empty file", [](std::string& b) { b.clear(); }, 1827},
      {"header cut short", [](std::string& b) { b.resize(100); }, 1833},
      {"truncated", [](std::string& b) { b.resize(300); }, 1833},
      {"one byte past the last record", [](std::string& b) { b += 'x'; }, 1833},
      {"a record past the last", [](std::string& b) { b += std::string(kRecordSize, '\0'); }, 1833},
      {"wrong signature", [](std::string& b) { b[0] = 'X'; }, 1827},
      {"version 3", [](std::string& b) { b[3] = '3'; }, 1827},
      {"absurd series count", [](std::string& b) { Put32(b, 4, 1000000000); }, 1827},
      {"highest past the end", [](std::string& b) { Put32(b, 8, 99); }, 1833},
      {"cyclic directory chain", [](std::string& b) { Put32(b, 4 * kRecordSize + 4, 2); }, 1828},
      {"directory link past the end", [=](std::string& b) { Put32(b, dir1 + 4, 77); }, 1827},
      {"data record past the end", [=](std::string& b) { Put32(b, dir1 + 8, 4000); }, 1827},
      {"absurd value count", [=](std::string& b) { Put32(b, dir1 + 84, 0x10000); }, 1827},
      {"too many comments", [=](std::string& b) { b[dir1 + 88] = 7; }, 1827},
      {"bad calendar", [=](std::string& b) { b[dir1 + 32 + 12] = 9; }, 1827},
      {"broken data chain", [](std::string& b) { Put32(b, 2 * kRecordSize + 4, 0); }, 1828},
      {"cyclic data chain", [](std::string& b) { Put32(b, 2 * kRecordSize + 4, 3); }, 1828},
  };
  ScratchFolder folder;
  const std::string good = ScratchFolder::Read(MakeFile(folder, "good.zot"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    c.damage(bytes);
    const std::string path = folder.Write("bad.zot", bytes);
    CollectTarget target;
    EXPECT_EQ(RaisedError([&] { ReadFile(path, 101, target); }), c.message);
    EXPECT_EQ(ScratchFolder::Read(path), bytes);
  }
}

// A huge file whose header names a few records is refused from those records alone: the
// rest is never read (a sparse file here, so the test costs no disk).
TEST(NativeFile, OnlyTheRecordsTheHeaderNamesAreRead) {
  ScratchFolder folder;
  const std::string path = MakeFile(folder, "huge.zot");
  ASSERT_EQ(truncate(path.c_str(), off_t(2) << 30), 0);
  const int64_t before = EMemoryManager::BytesInUse();
  CollectTarget target;
  EXPECT_EQ(RaisedError([&] { ReadFile(path, 101, target); }), 1833);
  EXPECT_LT(EMemoryManager::BytesInUse() - before, int64_t(1) << 20);
}

}  // namespace
}  // namespace zota
