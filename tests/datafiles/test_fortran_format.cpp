// FORTRAN formats: fields cut at their columns (with the implied point of w.d), a "/"
// within an observation, the format resumed at its last group, and the writer's columns.
#include <gtest/gtest.h>

#include "base/devices_memory.h"
#include "data_test_support.h"
#include "datafiles/text/fortran_format.h"

namespace zota {
namespace {

using testing::CollectTarget;
using testing::RaisedError;
using testing::VectorSource;

CollectTarget ReadWith(const char* format, const std::string& text, long series) {
  MEMORYUNIT unit("F");
  unit.Write(text.data(), 1, text.size());
  unit.Rewind();
  DataFortran reader;
  reader.SetUnit(&unit);
  reader.ExtraSpecs(format);
  CollectTarget target;
  for (long k = 1; k <= series; ++k) target.requested.push_back("S" + std::to_string(k));
  reader.labelsWanted = FALSE;
  reader.Process(&target);
  return target;
}

TEST(FortranFormat, FieldsGroupsAndNewLines) {
  // Columns: 2 skipped, F5.2 (no point: two implied decimals), I3.
  CollectTarget a = ReadWith("(2X,F5.2,I3)", "xx  125  7\nxx1.5  -12\n", 2);
  EXPECT_EQ(a.Values("S1", 2), (std::vector<double>{1.25, 1.5}));
  EXPECT_EQ(a.Values("S2", 2), (std::vector<double>{7, -12}));

  // A "/" reads the observation's second value from the next line; D exponents read.
  CollectTarget b = ReadWith("(F6.1,/,E10.3)", "   1.5\n 2.0D+02\n   2.5\n  -3.5E-1\n", 2);
  EXPECT_EQ(b.Values("S1", 2), (std::vector<double>{1.5, 2.5}));
  EXPECT_EQ(b.Values("S2", 2), (std::vector<double>{200, -0.35}));

  // After the first pass the format resumes at its last group: the I4 is read once.
  CollectTarget c = ReadWith("(I4,2(F4.1))", "1999 1.0 2.0\n 3.0 4.0\n", 2);
  EXPECT_EQ(c.Values("S1", 2), (std::vector<double>{1999, 3.0}));
  EXPECT_EQ(c.Values("S2", 2), (std::vector<double>{1.0, 4.0}));
}

TEST(FortranFormat, WriterColumnsAndBadFormats) {
  DATEINFO undated;
  VectorSource source;
  source.series = {{"A", undated, {1.5, missing}, {}}, {"B", undated, {-2, 1e9}, {}}};
  MEMORYUNIT unit("OUT");
  CopyFortran writer;
  writer.unit = &unit;
  writer.ExtraSpecs("(F6.2,1X,I4)");
  writer.Process(&source);
  EXPECT_EQ(std::string(unit.Data(), unit.Size()), "  1.50   -2\r\n    NA ****\r\n");

  for (const char* bad : {"F6.2", "(2X)", "(F6.2", "(Q5)"}) {
    SCOPED_TRACE(bad);
    CopyFortran w;
    EXPECT_NE(RaisedError([&] { w.ExtraSpecs(bad); }), 0);
  }
}

}  // namespace
}  // namespace zota
