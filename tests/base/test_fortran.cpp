// FORTRAN formats: descriptors, groups and their links, literals, errors, and the start
// of a pass over a group.
#include <gtest/gtest.h>

#include <string>

#include "base/fortran.h"
#include "base/memory.h"
#include "base/raised_error.h"

namespace zota {
namespace {

using testing::RaisedError;

// Each descriptor as code, then width.decimals*repeat, e.g. "F10.2*1".
std::string Describe(const Fortran& f) {
  std::string out;
  // Only the first count entries are described. For both parentheses of a group the printed width
  // is the nesting depth and the decimals are the distance to the partner: in "(3(F8.3))" the
  // inner pair sits at indices 1 and 3, giving 2.2.
  for (int i = 0; i < f.count; ++i) {
    const FORTRANDESCRIPTOR& d = f.descriptors[i];
    out += d.code;
    out += std::to_string(d.width) + "." + std::to_string(d.decimals) + "*" + std::to_string(d.repeat);
    if (d.text != nullptr) out += "'" + std::string(d.text) + "'";
    out += " ";
  }
  return out;
}

struct FormatCase {
  const char* text;
  const char* descriptors;
  int firstData;  // index of the current descriptor after parsing
};

TEST(FortranFormat, Descriptors) {
  TempScope scope;
  const FormatCase cases[] = {
      {"(2X,F10.2,I5)", "(1.4*1 X2.0*1 F10.2*1 I5.0*1 )1.4*1 ", 2},
      {"(3(F8.3))", "(1.4*1 (2.2*3 F8.3*1 )2.2*1 )1.4*1 ", 2},
      {"('Total',I6)", "(1.3*1 H5.0*1'Total' I6.0*1 )1.3*1 ", 2},
      {" ( 2 x , f 10. 2 ,a3 ) ", "(1.4*1 X2.0*1 F10.2*1 A3.0*1 )1.4*1 ", 2},
      {"(5HHello,BN,bz,/,:,E12.4,\"q\")",
       "(1.8*1 H5.0*1'Hello' B0.0*1 B1.0*1 /0.0*1 :0.0*1 E12.4*1 H1.0*1'q' )1.8*1 ", 6},
      {"(X,0I2,G9.3)", "(1.4*1 X0.0*1 I2.0*1 G9.3*1 )1.4*1 ", 2},
  };
  for (const FormatCase& c : cases) {
    Fortran f;
    f.ParseFormat(c.text);
    EXPECT_EQ(Describe(f), c.descriptors) << c.text;
    // Parsing leaves current on the first descriptor that transfers data. In the fifth case that
    // is index 6, E12.4, after the parenthesis, literal, B, slash and colon entries.
    EXPECT_EQ(f.current - f.descriptors, c.firstData) << c.text;
  }
}

struct ErrorCase {
  const char* text;
  int number;
};

// The numbers separate the causes: 1822 for a format without a data descriptor, 1824 for an H
// count that is zero or exceeds the text left, 1825 for a malformed descriptor, 1826 for missing
// or unbalanced parentheses, and 102 for an unclosed quote.
TEST(FortranFormat, Errors) {
  TempScope scope;
  const ErrorCase cases[] = {
      {"(F10)", 1825},    {"(F3.5)", 1825},  {"(2X)", 1822},     {"", 1826},
      {"(F8.3", 1826},    {"((F8.3)", 1826}, {"(F8.3))", 1826},  {"(F8.3)(I5)", 1826},
      {"F8.3", 1826},     {"(I)", 1825},     {"(Q5)", 1825},     {"(BX,I5)", 1825},
      {"(0HX,I5)", 1824}, {"(9Hab)", 1824},  {"('open,I5)", 102}, {"(-2X,I5)", 1825},
      {"(I5,3", 1825},    {"(F99999.2)", 1825}, {"(F1.0))((I5)", 1826},
  };
  for (const ErrorCase& c : cases) {
    // A new object per case keeps the state of a failed parse out of the next one.
    Fortran f;
    EXPECT_EQ(RaisedError([&] { f.ParseFormat(c.text); }), c.number) << c.text;
  }
}

TEST(FortranFormat, ActivateStartsAPassOverTheGroup) {
  TempScope scope;
  Fortran f;
  f.ParseFormat("(2(3(I5),F6.1),A2)");
  // ( ( ( I ) F ) A )
  f.current = f.descriptors;
  // Parsing has already moved current to the data, so it was set back to the outer parenthesis.
  // Activation walks through all three openings and stops at I5, index 3.
  f.ActivateFormat();
  EXPECT_EQ(f.current->code, 'I');
  EXPECT_EQ(f.outerEnd, f.descriptors + f.count - 1);
  EXPECT_EQ(f.descriptors[0].remaining, -1);  // one pass of the outer group counted
  EXPECT_EQ(f.descriptors[1].remaining, 1);   // 2 passes, one counted
  EXPECT_EQ(f.descriptors[2].remaining, 2);   // 3 passes, one counted
  EXPECT_EQ(f.descriptors[3].remaining, 1);
  EXPECT_EQ(f.descriptors[7].remaining, 1);
}

}  // namespace
}  // namespace zota
