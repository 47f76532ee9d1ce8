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
#include "datafiles/writer.h"

namespace zota {
namespace {

using testing::CollectTarget;
using testing::MemorySeries;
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

// Chains an editor rewrote in freed records run down through them, and jump to the end of
// the file when those run out: a reader walking such chains past its window of records
// still reads every value.
TEST(NativeFile, ChainsRewrittenInFreedRecordsReadBack) {
  ScratchFolder folder;
  const int kLong = 31 * 5000;
  VectorSource source;
  source.series = {{"A", Monthly(), Ramp(31 * 3, 1), {}}, {"B", Monthly(), Ramp(kLong, 2), {}}};
  const std::string path = folder.File("edited.zot");
  WriteFile(path, 101, source);
  {
    UNIT unit("DEDIT");
    ASSERT_TRUE(unit.ResourceOpen("f", path.c_str(), kAccessWrite | kAccessBinary, 101));
    ZOTACore core;
    ASSERT_TRUE(core.FromExistingUnit(&unit));
    const std::vector<uint32_t> chain = core.Directory();
    const struct {
      uint32_t deleted;
      const char* name;
      std::vector<double> values;
    } edits[] = {{chain[0], "C", Ramp(kLong + 7, -1)}, {chain[1], "D", Ramp(kLong, 0.5)}};
    for (const auto& e : edits) {
      core.DirectSwitch(e.deleted);
      core.DirectDelete();
      core.DirectSetPosition(0);
      std::strcpy(core.direct.name, e.name);
      core.direct.dates = Monthly();
      core.DataSave(int64_t(e.values.size()), e.values.data());
    }
    core.BaseSave();
  }
  CollectTarget target;
  ReadFile(path, 101, target);
  EXPECT_EQ(target.order, (std::vector<std::string>{"C", "D"}));
  EXPECT_EQ(target.Values("C", kLong + 7), Ramp(kLong + 7, -1));
  EXPECT_EQ(target.Values("D", kLong), Ramp(kLong, 0.5));
}

// The file a core's own saves make of the series, as an editor saving new series makes it.
std::string CoreWritten(ScratchFolder& folder, const std::vector<MemorySeries>& series, long start) {
  const std::string path = folder.File("core.zot");
  UNIT unit("CORE");
  if (!unit.ResourceOpen("f", path.c_str(), testing::kWriteNew | kAccessBinary, 101)) throw 1803;
  ZOTACore core;
  core.InitNewFile(&unit, FALSE);
  std::vector<double> values;
  for (const MemorySeries& s : series) {
    CopiedSeries copied;
    copied.info.dates = s.dates;
    copied.info.outputStart = start;
    copied.info.outputEnd = long(s.values.size());
    copied.values.assign(s.values.begin() + std::min<long>(start - 1, long(s.values.size())), s.values.end());
    core.DirectSetPosition(0);
    std::strcpy(core.direct.name, s.name.c_str());
    core.direct.dates = StoredCalendar(copied, values);
    core.direct.commentCount = int16_t(s.comments.size());
    for (size_t k = 0; k < s.comments.size(); ++k) std::strcpy(core.direct.comments[k], s.comments[k].c_str());
    core.DataSave(int64_t(values.size()), values.data());
  }
  core.BaseSave();
  unit.UnitDelete();
  return ScratchFolder::Read(path);
}

// COPY writes a new file straight from the series, in large blocks: its bytes are those the
// core's record-by-record saves give, and DATA reads every value back, chains past the
// reader's window and day maps included.
TEST(NativeFile, NewFilesAreTheBytesTheCoreWrites) {
  static double days[] = {0, 10950, 10953, 10960, 10961, 10990};
  DATEINFO mapped;
  mapped.dateClass = kCalendarMapped;
  mapped.map = days;
  mapped.mapCount = 5;
  DATEINFO panel = Monthly();
  panel.panelForm = kPanelIndividuals;
  panel.block = 4;
  struct Shape {
    const char* name;
    std::vector<MemorySeries> series;
    long start;
  };
  const Shape shapes[] = {
      {"counts at a record's edges",
       {{"NONE", Monthly(), {}, {}},
        {"ONE", Monthly(), Ramp(1, 3), {"first comment", "second comment"}},
        {"S30", Monthly(), Ramp(30, 1), {}},
        {"S31", Monthly(), Ramp(31, 1), {"c"}},
        {"S32", Monthly(), Ramp(32, -1), {}},
        {"S63", Monthly(), Ramp(63, 0.5), {}}},
       1},
      // 4096 records of 31 values fill the writer's block; the reader's window holds as many.
      {"past one block", {{"LONG", Monthly(), Ramp(4096 * 31 + 40, 0.1), {}}, {"AFTER", Monthly(), Ramp(5, 2), {}}}, 1},
      {"a day map", {{"DAYS", mapped, Ramp(5, 7), {}}}, 1},
      {"a later start", {{"LATER", Monthly(), Ramp(40, 2), {}}}, 3},
      {"a panel from a later entry", {{"PANEL", panel, Ramp(12, 1), {}}}, 3},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    ScratchFolder folder;
    VectorSource source;
    source.series = shape.series;
    source.start = shape.start;
    const std::string path = folder.File("new.zot");
    WriteFile(path, 101, source);
    const std::string bytes = ScratchFolder::Read(path);
    EXPECT_TRUE(bytes == CoreWritten(folder, shape.series, shape.start)) << bytes.size();
    CollectTarget target;
    ReadFile(path, 101, target);
    ASSERT_EQ(target.order.size(), shape.series.size());
    for (const MemorySeries& s : shape.series) {
      if (s.values.empty() || shape.start > 1) continue;
      EXPECT_EQ(target.Values(s.name, long(s.values.size())), s.values) << s.name;
    }
  }
}

}  // namespace
}  // namespace zota
