// Editing a native data file from programs: the edit cycle and what a reopened file shows,
// the refusals, exact round trips of values, comments and calendars, damaged files (refused,
// never changed by reading) and saves that fail without losing the file or the changes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/raised_error.h"
#include "instructions/data/dedit.h"
#include "tests/language/interpreter/batch_file_fixture.h"

namespace zota {
namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The unit OUTPUT, left alone, is a file of that name in the working folder: the edit
// messages go to a recorder instead, so a run leaves nothing behind.
class OutputRecorder : public testing::RecordingDevice {
 public:
  int CompatibleWith(ACCESSCODE) override { return 0; }
};

class DeditFileTest : public testing::BatchFileTest {
 protected:
  void SetUp() override {
    BatchFileTest::SetUp();
    output_ = TheUnits().Manager->Lookup("OUTPUT", 1)->Resolved();
    savedDevice_ = output_->device;
    output_->device = &recorder_;
  }
  void TearDown() override {
    DeditDestroy();
    output_->device = savedDevice_;
    BatchFileTest::TearDown();
  }
  UNIT* output_ = nullptr;
  UNITDEVICE* savedDevice_ = nullptr;
  OutputRecorder recorder_;
  std::string Path(const char* name) { return folder_.File(name); }
  // The program with every "@" replaced by the path of the scratch file f.zot.
  int64_t RunOn(std::string program) {
    for (size_t at = program.find('@'); at != std::string::npos; at = program.find('@'))
      program.replace(at, 1, Path("f.zot"));
    return Run(program);
  }
  // What the program wrote to the unit L (CATALOG and PRTDATA with UNIT=L).
  std::string Listed(const std::string& program) {
    const std::string out = Path("out.txt");
    std::filesystem::remove(out);
    const int64_t code = RunOn("OPEN L " + out + "\n" + program + "CLOSE L\n");
    EXPECT_EQ(code, 0) << program << shown;
    return Bytes(out);
  }
};

TEST_F(DeditFileTest, StoreSaveReopenAndCatalog) {
  ASSERT_EQ(RunOn("CALENDAR(Q) 2000 1\nALLOCATE 2001:4\nSET X = T\nSET GDPA = 2*T\n"
                  "SET GDPB = 3\nSET Y = T*T\nSET Z = 1\n"
                  "DEDIT(NEW) @\nSTORE X GDPA\nSAVE\nDEDIT @\n"),
            0)
      << shown;
  EXPECT_TRUE(Holds(shown, "f.zot\", 2 series")) << shown;
  // INQUIRE(DSERIES) gives a stored series' entries; a name not on the file is 1830.
  EXPECT_EQ(Listed("INQUIRE(DSERIES=GDPA) A B\nDISPLAY(UNIT=L) A B\n"), "1 8\n");
  EXPECT_EQ(RunOn("INQUIRE(DSERIES=NOSUCH) A B\n"), 1830);
  std::string listed = Listed("STORE GDPB Y Z\nCATALOG(UNIT=L)\n");
  // Four names a line.
  EXPECT_EQ(listed, "X                 GDPA              GDPB              Y\nZ\n");
  EXPECT_EQ(Listed("CATALOG(UNIT=L,LIKE=\"GDP*\")\n"), "GDPA              GDPB\n");
  EXPECT_EQ(Listed("CATALOG(UNIT=L,LIKE=\"?\")\n"), "X                 Y                 Z\n");
  listed = Listed("CATALOG(UNIT=L,FULL)\n");
  EXPECT_TRUE(Holds(listed, "GDPA              2000:01          - 2001:04           Quarterly\n\n"))
      << listed;
  // Saved: a new edit of the file finds all five, in the order they were stored.
  ASSERT_EQ(RunOn("SAVE\nDEDIT @\n"), 0) << shown;
  EXPECT_TRUE(Holds(shown, "f.zot\", 5 series")) << shown;
  listed = Listed("CATALOG(UNIT=L)\n");
  EXPECT_TRUE(Holds(listed, "X                 GDPA              GDPB")) << listed;
}

TEST_F(DeditFileTest, Refusals) {
  const struct {
    const char* program;
    int64_t code;
  } cases[] = {
      {"SAVE\n", 1829},
      {"DEDIT(NEW) @\nQUIT\nSAVE\n", 1829},
      {"DEDIT(NEW) @\nQUIT\nQUIT\n", 1829},
      {"DEDIT(NEW) @\nINCLUDE X\nINCLUDE X\n", 1831},
      {"DEDIT(NEW) @\nSTORE X Y\nRENAME X Y\n", 1831},
      {"DEDIT(NEW) @\nRENAME X Y\n", 1830},
      {"DEDIT(NEW) @\nSTORE X\nRENAME X 9X\n", 113},
      {"DEDIT(NEW) @\nUPDATE X\n", 1830},
      {"DEDIT(NEW) @\nDELETE X\n", 1830},
      {"DEDIT(NEW) @\nINCLUDE NOSUCH\n", 1841},
      {"DEDIT(NEW) @\nPRTDATA(FORMAT=PRN)\n", 1843},
      {"DEDIT(NEW) @\nSTORE(CONVERT=FAME)\n", 1843},
      {"CALENDAR(A) 2000\nDEDIT(NEW) @\nSTORE X\nUPDATE X 2001\n", 1846},
  };
  ASSERT_EQ(RunOn("ALLOCATE 5\nSET X = T\nSET Y = 1\n"), 0) << shown;
  for (const auto& c : cases) {
    EXPECT_EQ(RunOn(c.program), c.code) << c.program << shown;
    DeditDestroy();
  }
}

TEST_F(DeditFileTest, RenameCommentsUpdateAndDelete) {
  const std::string listed = Listed("CALENDAR(A) 2000\nALLOCATE 2004:1\nSET X = T\nSET Y = 10*T\nSET W = 5\n"
                  "DEDIT(NEW) @\nSTORE X Y\nSAVE\n"
                  // Its own name with COM changes only the comment.
                  "RENAME(COMMENT=\"growth\") X\n"
                  "RENAME Y V 1\nthe second series\n"
                  // Appended at the end, then extended before the first entry.
                  "UPDATE X\n6 7\nNA\n"
                  "UPDATE X 1998 1 1998 1\n-1\n"
                  // Stored and deleted before any save: no trace of it.
                  "INCLUDE W\nDELETE W\nSAVE\nCATALOG(UNIT=L,FULL)\nPRTDATA(UNIT=L)\n");
  ASSERT_EQ(RunOn("DEDIT @\n"), 0) << shown;
  EXPECT_TRUE(Holds(shown, "f.zot\", 2 series")) << shown;
  EXPECT_TRUE(Holds(listed, "X                 1998:01          - 2007:01           Annual\n"
                           "growth\n"))
      << listed;
  EXPECT_TRUE(Holds(listed, "V                 2000:01          - 2004:01           Annual\n"
                           "the second series\n"))
      << listed;
  EXPECT_TRUE(Holds(listed, "-1 NA 1 2 3\n4 5 6 7 NA\n")) << listed;
  EXPECT_FALSE(Holds(listed, "SERIES W")) << listed;
}

TEST_F(DeditFileTest, StoreUnderAMaskAndFromAFile) {
  folder_.Write("in.csv", "A,B\n1.5,2\n2.5,NA\n3.5,4\n");
  const std::string listed =
      Listed("ALLOCATE 6\nSET X = T\nSMPL(SERIES=T<>3) 1 6\nDEDIT(NEW) @\nSTORE X\n"
             "SMPL\nOPEN DATA " + Path("in.csv") + "\nSTORE(CONVERT=CSV,ORG=COL)\n"
             "PRTDATA(UNIT=L)\n");
  // Five entries of the six, undated.
  EXPECT_TRUE(Holds(listed, "SERIES X\nCALENDAR 0")) << listed;
  EXPECT_TRUE(Holds(listed, "COUNT 5\n1 2 4 5 6\n")) << listed;
  EXPECT_TRUE(Holds(listed, "SERIES A\n")) << listed;
  EXPECT_TRUE(Holds(listed, "1.5 2.5 3.5\n")) << listed;
  EXPECT_TRUE(Holds(listed, "2 NA 4\n")) << listed;
}

TEST_F(DeditFileTest, StoreFromAFileChoosesSeries) {
  folder_.Write("in.csv", "A,B,C\n1,2,3\n4,5,6\n");
  const std::string open = "OPEN DATA " + Path("in.csv") + "\n";
  // Only the series already on the file are refreshed; a pattern takes only its names.
  const std::string listed = Listed("ALLOCATE 2\nSET A = 0\nDEDIT(NEW) @\nSTORE A\n" + open +
                                    "STORE(CONVERT=CSV,ORG=COL,REFRESH)\nCATALOG(UNIT=L)\n" + open +
                                    "STORE(CONVERT=CSV,ORG=COL,LIKE=\"C*\",MISSING=6)\n"
                                    "PRTDATA(UNIT=L) C\n");
  EXPECT_TRUE(Holds(listed, "A\n")) << listed;
  EXPECT_FALSE(Holds(listed, "B")) << listed;
  // The missing-value code turns 6 into NA.
  EXPECT_TRUE(Holds(listed, "SERIES C\n")) << listed;
  EXPECT_TRUE(Holds(listed, "3 NA\n")) << listed;
}

TEST_F(DeditFileTest, PrintedDataReadsBack) {
  ASSERT_EQ(RunOn("CALENDAR(M) 1999 11\nALLOCATE 6\nSET X = 1.0/T\nDEDIT(NEW) @\nSTORE X\n"
                  "OPEN COPY " + Path("x.csv") + "\nPRTDATA(FORMAT=CSV)\nCLOSE COPY\n"),
            0)
      << shown;
  const std::string text = Bytes(Path("x.csv"));
  EXPECT_TRUE(Holds(text, "0.3333333333333333")) << text;
  EXPECT_TRUE(Holds(text, "X")) << text;
}

// Everything written comes back exactly: values bit for bit, missing values, series that
// fill a data record exactly or by one more, long series, full-length comments, calendars.
TEST_F(DeditFileTest, RoundTrips) {
  const std::string path = Path("r.zot");
  std::vector<DATEINFO> calendars(6);
  calendars[1].dateClass = kCalendarPerYear;
  calendars[1].periods = 4;
  calendars[1].startYear = 1990;
  calendars[1].startPeriod = 3;
  calendars[2].dateClass = kCalendarPerYear;
  calendars[2].periods = 12;
  calendars[3].dateClass = kCalendarPerWeek;
  calendars[3].periods = 5;
  calendars[3].baseDay = DATEINFO::YMDToJulian(2001, 1, 1);
  calendars[4].dateClass = kCalendarDaysPer;
  calendars[4].periods = 7;
  calendars[4].baseDay = DATEINFO::YMDToJulian(2001, 1, 1);
  calendars[5] = calendars[1];
  calendars[5].panelForm = kPanelIndividuals;
  calendars[5].block = 8;
  const std::vector<int64_t> counts = {1, 31, 32, 62, 100000, 40};
  const std::string comment(80, 'c');
  DeditFile(path.c_str(), true, false);
  for (size_t i = 0; i < counts.size(); ++i) {
    const std::string name = "S" + std::to_string(i);
    DeditSeries* e = CurrentDedit->WriteCheck(name.c_str(), counts[i]);
    for (int64_t k = 0; k < counts[i]; ++k) e->values[size_t(k)] = (k % 7 == 3) ? missing : 1.0 / double(k + 3) - 1e-300 * double(k);
    e->SetDates(calendars[i]);
    e->commentCount = 2;
    e->SetComment(0, comment.c_str());
    e->SetComment(1, "second");
  }
  ASSERT_EQ(testing::RaisedError([] { CurrentDedit->Save(); }), 0);
  DeditFile(path.c_str(), false, false);
  ASSERT_EQ(CurrentDedit->entries.size(), counts.size());
  for (size_t i = 0; i < counts.size(); ++i) {
    DeditSeries& e = *CurrentDedit->entries[i];
    SCOPED_TRACE(e.name);
    std::vector<double> values;
    CurrentDedit->LoadValues(e, values);
    ASSERT_EQ(int64_t(values.size()), counts[i]);
    for (int64_t k = 0; k < counts[i]; ++k) {
      const double want = (k % 7 == 3) ? missing : 1.0 / double(k + 3) - 1e-300 * double(k);
      ASSERT_EQ(std::memcmp(&values[size_t(k)], &want, sizeof want), 0) << k;
    }
    EXPECT_STREQ(e.comments[0], comment.c_str());
    EXPECT_STREQ(e.comments[1], "second");
    EXPECT_EQ(e.dates.dateClass, calendars[i].dateClass);
    EXPECT_EQ(e.dates.periods, calendars[i].periods);
    EXPECT_EQ(e.dates.startYear, calendars[i].startYear);
    EXPECT_EQ(e.dates.startPeriod, calendars[i].startPeriod);
    EXPECT_EQ(e.dates.baseDay, calendars[i].baseDay);
    EXPECT_EQ(e.dates.panelForm, calendars[i].panelForm);
    EXPECT_EQ(e.dates.block, calendars[i].block);
  }
  // A save without changes leaves the file alone; a replacement keeps its place.
  const std::string before = Bytes(path);
  CurrentDedit->Save();
  EXPECT_EQ(Bytes(path), before);
  CurrentDedit->WriteCheck("S2", 3)->values = {1, 2, 3};
  CurrentDedit->Save();
  DeditFile(path.c_str(), false, false);
  EXPECT_STREQ(CurrentDedit->entries[2]->name, "S2");
  EXPECT_EQ(CurrentDedit->entries[2]->count, 3);
}

// A valid file of two series, and damage done to its bytes.
std::string DamagedBy(std::string bytes, int which) {
  auto put32 = [&bytes](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes[at + size_t(k)] = char((v >> (8 * k)) & 0xFF);
  };
  const uint32_t firstDirectory = uint32_t(uint8_t(bytes[12])) | uint32_t(uint8_t(bytes[13])) << 8;
  const size_t directory = size_t(firstDirectory - 1) * 256;
  const uint32_t firstData = uint32_t(uint8_t(bytes[directory + 8])) |
                             uint32_t(uint8_t(bytes[directory + 9])) << 8;
  switch (which) {
    case 0: return bytes.substr(0, 100);                   // truncated
    case 1: bytes[0] = 'X'; return bytes;                  // not a native file
    case 2: bytes[3] = '3'; return bytes;                  // version 3
    case 3: put32(12, 9999); return bytes;                 // directory link out of range
    case 4: put32(directory + 4, firstDirectory); return bytes;  // directory cycle
    case 5: put32(8, 9999); return bytes;                  // record count past the file
    case 6: bytes[directory + 88] = 3; return bytes;       // three comment lines
    case 7: put32(directory + 80, 0x7FFFFFFF); return bytes;  // values past the file
    case 8: put32(size_t(firstData - 1) * 256 + 4, firstData); return bytes;  // data cycle
    case 9: put32(size_t(firstData - 1) * 256 + 4, 0); return bytes;  // chain cut short
    default: return bytes;
  }
}

TEST_F(DeditFileTest, DamagedFilesAreRefusedAndLeftAsTheyAre) {
  const std::string path = Path("f.zot");
  DeditFile(path.c_str(), true, false);
  for (const char* name : {"A", "B"}) {
    DeditSeries* e = CurrentDedit->WriteCheck(name, 70);
    for (size_t k = 0; k < 70; ++k) e->values[k] = double(k);
  }
  CurrentDedit->Save();
  DeditDestroy();
  const std::string good = Bytes(path);
  // A file shorter than its header says (cut, or a record count past its end) is refused
  // for its length before anything of it is read.
  const int64_t expected[] = {1833, 1827, 1827, 1827, 1828, 1833, 1827, 1827, 1828, 1828};
  for (int which = 0; which < 10; ++which) {
    SCOPED_TRACE(which);
    const std::string bad = DamagedBy(good, which);
    Put(path, bad);
    // Damage in a data chain shows when the values are read.
    const int64_t code = RunOn(which >= 8 ? "DEDIT @\nPRTDATA\n" : "DEDIT @\n");
    EXPECT_EQ(code, expected[which]) << shown;
    EXPECT_EQ(Bytes(path), bad);
    DeditDestroy();
  }
}

TEST_F(DeditFileTest, AFailedSaveKeepsTheFileAndTheChanges) {
  ASSERT_EQ(RunOn("ALLOCATE 4\nSET X = T\nDEDIT(NEW) @\nSTORE X\nSAVE\n"), 0) << shown;
  const std::string saved = Bytes(Path("f.zot"));
  // An illegal name: nothing written, the change still pending.
  EXPECT_EQ(RunOn("INCLUDE 1X X\nSAVE\n"), 113) << shown;
  EXPECT_EQ(Bytes(Path("f.zot")), saved);
  EXPECT_TRUE(CurrentDedit->changed);
  EXPECT_EQ(RunOn("DELETE 1X\nSET Y = 2\nSTORE Y\n"), 0) << shown;
  // The file cannot be replaced: its name is taken by a folder for the moment.
  std::filesystem::rename(Path("f.zot"), Path("keep.zot"));
  std::filesystem::create_directories(Path("f.zot/inner"));
  EXPECT_NE(RunOn("SAVE\n"), 0) << shown;
  EXPECT_TRUE(CurrentDedit->changed);
  std::filesystem::remove_all(Path("f.zot"));
  std::filesystem::rename(Path("keep.zot"), Path("f.zot"));
  EXPECT_EQ(Bytes(Path("f.zot")), saved);
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
    EXPECT_FALSE(Holds(entry.path().filename().string(), ".save-")) << entry.path();
  ASSERT_EQ(RunOn("SAVE\nDEDIT @\n"), 0) << shown;
  EXPECT_TRUE(Holds(shown, "f.zot\", 2 series")) << shown;
}

TEST_F(DeditFileTest, VersionThreeIsNotWrittenAndNewReplacesOnlyOnSave) {
  ASSERT_EQ(RunOn("ALLOCATE 4\nSET X = T\nDEDIT(NEW) @\nSTORE X\nSAVE\n"), 0) << shown;
  const std::string saved = Bytes(Path("f.zot"));
  // NEW over an existing file: the old file stands until SAVE.
  ASSERT_EQ(RunOn("DEDIT(NEW) @\n"), 0) << shown;
  EXPECT_EQ(Bytes(Path("f.zot")), saved);
  ASSERT_EQ(RunOn("SAVE\nDEDIT @\n"), 0) << shown;
  EXPECT_TRUE(Holds(shown, "f.zot\", 0 series")) << shown;
  // Declining the conversion of a version-3 file saves nothing and keeps the changes.
  EXPECT_EQ(RunOn("DEDIT(NEW,V3) @\nSTORE X\nSAVE\n"), 1931) << shown;
  EXPECT_TRUE(CurrentDedit->changed);
  EXPECT_EQ(Bytes(Path("f.zot")).size(), 256u);
}

TEST_F(DeditFileTest, RangeOfASeriesOnTheFile) {
  ASSERT_EQ(RunOn("CALENDAR(Q) 2000 1\nALLOCATE 2002:4\nSET X 2000:3 2001:2 = T\n"
                  "DEDIT(NEW) @\nSTORE X\n"),
            0)
      << shown;
  int64_t start = 0, end = 0;
  CurrentDedit->HookRange("x", start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 6);
  EXPECT_EQ(testing::RaisedError([&] { CurrentDedit->HookRange("NOSUCH", start, end); }), 1830);
}

}  // namespace
}  // namespace zota
