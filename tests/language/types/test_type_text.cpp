// Type texts: the descriptor's spelling, and reading types and argument lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "language/types/type_table.h"
#include "type_test_support.h"

namespace zota {
namespace {

using testing::Describe;
using testing::FreshTable;
using testing::ParseArguments;
using testing::ParseType;
using testing::RaisedMessage;

// Ties a type code to the exact text the descriptor must give for it. The text does not identify
// the code: 2 and 59 both spell REAL, while 34, 39, 57 and 64 all spell ANY.
struct Spelling {
  ETYPECODE code;
  const char* text;
};

// The texts listed beside codes 0 to 64 of the fixed table.
const Spelling kListedTexts[] = {
    {0, "VOID"},
    {1, "INTEGER"},
    {2, "REAL"},
    {3, "COMPLEX"},
    {4, "LABEL"},
    {5, "STRING"},
    {6, "EQUATION"},
    {7, "MODEL"},
    {8, "PARMSETSCALAR"},
    {9, "REGRESSION"},
    {10, "DLM"},
    {11, "REPORT"},
    {12, "MEMORYBLOCK"},
    {13, "CONSTANT[INTEGER]"},
    {14, "FRML[REAL]"},
    {15, "VECTOR[REAL]"},
    {16, "RECTANGULAR[REAL]"},
    {17, "SYMMETRIC[REAL]"},
    {18, "VECTOR[COMPLEX]"},
    {19, "RECTANGULAR[COMPLEX]"},
    {20, "VECTOR[LABEL]"},
    {21, "VECTOR[STRING]"},
    {22, "VECTOR[INTEGER]"},
    {23, "RECTANGULAR[INTEGER]"},
    {24, "SERIES[REAL]"},
    {25, "SERIES[COMPLEX]"},
    {26, "SERIES[LABEL]"},
    {27, "SERIES[INTEGER]"},
    {28, "VECTOR[RECTANGULAR[REAL]]"},
    {29, "VECTOR[RECTANGULAR[COMPLEX]]"},
    {30, "VECTOR[SERIES[REAL]]"},
    {31, "RECTANGULAR[SERIES[REAL]]"},
    {32, "SERIES[VECTOR[REAL]]"},
    {33, "SERIES[SYMMETRIC[REAL]]"},
    {34, "ANY"},
    {35, "FRML[ANY]"},
    {36, "SERIES[ANY]"},
    {37, "MATRIX[REAL]"},
    {38, "MATRIX[COMPLEX]"},
    {39, "ANY"},
    {40, "INTEGER"},
    {41, "VOID"},
    {42, "Variable/Array Element[INTEGER]"},
    {43, "Variable/Array Element[REAL]"},
    {44, "VOID"},
    {45, "SERIES[REAL]"},
    {46, "Formula[REAL]"},
    {47, "Variable/Array Element[REAL]"},
    {48, "Variable/Array Element[INTEGER]"},
    {49, "SERIES[REAL]"},
    {50, "SERIES[COMPLEX]"},
    {51, "Element/Array[INTEGER]"},
    {52, "Element/Array[REAL]"},
    {53, "EQUATION"},
    {54, "EQUATION"},
    {55, "VECTOR[EQUATION]"},
    {56, "Element/Array[LABEL]"},
    {57, "ANY"},
    {58, "Formula[ANY]"},
    {59, "REAL"},
    {60, "INTEGER"},
    {61, "Element/Array[ANY]"},
    {62, "REAL/Real Array/Constraint"},
    {63, "Element/Array[REAL/Real Array/Constraint]"},
    {64, "ANY"},
};

TEST(TypeDescriptor, ListedTextsOfTheFirstCodes) {
  auto table = FreshTable();
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, and the streamed code tells
  // which row failed.
  for (const Spelling& s : kListedTexts) EXPECT_EQ(Describe(*table, s.code), s.text) << s.code;
}

// Every fixed code spells as some text that fits the smaller of the callers' buffers,
// except a few long signatures, which must then end in "...".
TEST(TypeDescriptor, EveryFixedCodeHasAText) {
  auto table = FreshTable();
  for (long code = 0; code < kBasicTypeCount; ++code) {
    const std::string text = Describe(*table, code);
    EXPECT_FALSE(text.empty()) << code;
    // The limit is strict because the terminating zero also needs a place in the buffer of
    // kDescriptorSize bytes that Describe passes.
    EXPECT_LT(text.size(), ETypeTable::kDescriptorSize) << code;
  }
}

// These codes refer to other rows, so the descriptor must follow them. Code 85 has REAL as its
// element and cell 84 as its extra; 84 holds REAL twice, which gives FUNCTION(REAL,REAL)-->REAL.
// Code 423 shows that nested alternatives come out as one flat list joined by "or".
TEST(TypeDescriptor, SignaturesAlternativesAndArrays) {
  auto table = FreshTable();
  const Spelling cases[] = {
      {67, "FUNCTION(REAL,ANY,ANY)-->ANY"},
      {88, "FUNCTION(VOID)-->INTEGER"},
      {83, "FUNCTION(REAL)-->REAL"},
      {85, "FUNCTION(REAL,REAL)-->REAL"},
      {198, "MATRIX[SERIES[REAL]]"},
      {200, "MATRIX[SERIES[REAL]] or MATRIX[INTEGER]"},
      {220, "PACKED[REAL]"},
      {242, "SYMMETRIC[COMPLEX]"},
      {354, "HASH[ANY]"},
      {398, "LIST[ANY]"},
      {411, "CONSTANT[VOID]"},
      {422, "EQUATION or FRML[REAL]"},
      {423, "MODEL or EQUATION or FRML[REAL]"},
      {76, "POINTER[ANY]"},
      {453, "HASH[RECTANGULAR[REAL]]"},
      {470, "SERIES[RECTANGULAR[REAL]]"},
  };
  for (const Spelling& s : cases) EXPECT_EQ(Describe(*table, s.code), s.text) << s.code;
}

TEST(TypeDescriptor, OverloadSetsAndNoType) {
  auto table = FreshTable();
  // The set is built in two steps, since it needs the code of its first member. That member wraps
  // signature 83, whose text appears, while its extra value 12 leaves no trace in the text.
  const ETYPECODE first = table->Install(kKindOverload, 83, 12);
  const ETYPECODE set = table->Install(kKindOverloads, first, 85);
  EXPECT_EQ(Describe(*table, set), "FUNCTION(REAL)-->REAL or FUNCTION(REAL,REAL)-->REAL");
  EXPECT_EQ(Describe(*table, table->Install(kKindNone, 0, 0)), "");
  // Install accepts a kind the descriptor has no spelling for, here 40, so such a row must give an
  // empty text. A negative code has no row at all and reads the same way.
  EXPECT_EQ(Describe(*table, table->Install(40, 1, 1)), "");
  EXPECT_EQ(Describe(*table, -5), "");
}

// Callers pass buffers of 128 or 256 bytes; a longer text is cut and marked.
TEST(TypeDescriptor, LongTextsAreCutToTheBuffer) {
  auto table = FreshTable();
  ETYPECODE type = kTypeReal;
  // Thirty levels spell as 30 times "VECTOR[", then REAL, then 30 brackets: 210 + 4 + 30 = 244
  // characters. That is too long for kDescriptorSize but would fit in big, so an overrun stays
  // inside the array and can be detected.
  for (int i = 0; i < 30; ++i) type = table->Install(kKindVector, type, 0);
  char big[300];
  // The filler makes a stray write visible: the byte just past kDescriptorSize must still be 'x'
  // after the call.
  std::memset(big, 'x', sizeof big);
  // With no size given, the descriptor must assume kDescriptorSize, even though this buffer is
  // larger.
  table->TypeDescriptor(type, big);
  EXPECT_EQ(std::strlen(big), ETypeTable::kDescriptorSize - 1);
  EXPECT_EQ(big[ETypeTable::kDescriptorSize], 'x');
  EXPECT_EQ(std::string(big).substr(0, 14), "VECTOR[VECTOR[");
  // The cut text has 127 characters, so its last three, from index 124, are the dots.
  EXPECT_EQ(std::string(big).substr(124), "...");

  char small[10];
  table->TypeDescriptor(type, small, sizeof small);
  // Ten bytes leave nine characters: six of the text and three dots, followed by the terminating
  // zero.
  EXPECT_STREQ(small, "VECTOR...");
  // A text that fits gets no dots, and it fully replaces what the buffer held before.
  table->TypeDescriptor(kTypeReal, small, sizeof small);
  EXPECT_STREQ(small, "REAL");
  // One byte has room for the terminating zero alone, so the dots must be dropped too.
  char tiny[1] = {'x'};
  table->TypeDescriptor(type, tiny, sizeof tiny);
  EXPECT_EQ(tiny[0], '\0');
}

// A row naming its own code or a higher one can only be corrupt; it must not send the
// descriptor round in circles.
TEST(TypeDescriptor, ForwardReferencesAreSpelledAsNothing) {
  auto table = FreshTable();
  // New codes follow the count, so this is the code the next new triple will get. It has to be
  // read before the installs below.
  const ETYPECODE next = table->Count();
  // This row names the code that b is about to receive, and b names a, so the two form a loop.
  // From b the descriptor may go down to a, but a's element is higher than a itself and is left
  // blank, which gives VECTOR[VECTOR[]].
  const ETYPECODE a = table->Install(kKindVector, next + 1, 0);
  const ETYPECODE b = table->Install(kKindVector, a, 0);
  EXPECT_EQ(a, next);
  EXPECT_EQ(Describe(*table, b), "VECTOR[VECTOR[]]");
  EXPECT_EQ(Describe(*table, table->Install(kKindVector, next + 50, 0)), "VECTOR[]");
}

struct ParseCase {
  const char* text;
  ETYPECODE code;
};

// A bare word stands for a complete type: SERIES means a REAL series, also inside brackets, so
// VECTOR[SERIES] is 30. Letter case does not matter. In a function type the result comes first, in
// brackets, and a star after an argument passes it by address.
TEST(DeclareTypeValue, WordsAndBracketedTypes) {
  auto table = FreshTable();
  const ParseCase cases[] = {
      {"RLIST", kTypeVectorInteger},  {"TABLE", kTypeRectangularInteger},
      {"POLY", 39},                   {"VECTOR[RECT]", 28},
      {"SERIES", kTypeSeriesReal},    {"SERIESX", kTypeSeriesReal},
      {"VECTOR[INTEGER]", 22},        {"real", kTypeReal},
      {"ANY", kTypeAny},              {"INTEGER", kTypeInteger},
      {"PARMSET", kTypeParmset},      {"CVECTOR", kTypeVectorComplex},
      {"LSERIES", kTypeSeriesLabel},  {"FRML", kTypeFrmlReal},
      {"FRML[ANY]", kTypeFrmlAny},    {"MATRIX[REAL]", kTypeMatrixReal},
      {"HASH[ANY]", kTypeHashAny},    {"LIST[ANY]", kTypeListAny},
      {"CONSTANT[INTEGER]", kTypeConstantInteger},
      {"VECTOR[SERIES]", 30},         {"SERIES[VECT]", 32},
      {"SYMM[COMPLEX]", 242},         {"PTR[ANY]", 76},
      {"FUNCTION[REAL](REAL)", 466},  {"FUNCTION[INTEGER]()", 88},
      {"FUNC[REAL](ANY)", 455},       {"FUNCTION[REAL](VECTOR*)", 473},
      {"FUNCTION[REAL](VECTOR*,SYMMETRIC*)", 475},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(ParseType(*table, c.text), c.code) << c.text;
  EXPECT_EQ(table->Count(), kBasicTypeCount);  // all of them are fixed codes
}

TEST(DeclareTypeValue, LeavesTheCharacterAfterTheType) {
  auto table = FreshTable();
  // The guard is held here instead of calling ParseType, which detaches the source on return; the
  // test still has to read from the source after the parse.
  testing::ParseFrom from(*table, "VECTOR[REAL] x");
  EXPECT_EQ(table->DeclareTypeValue(), kTypeVectorReal);
  // The parser stops right after the closing bracket and does not skip the blank, so the caller
  // sees the text exactly from there.
  EXPECT_EQ(from.Source().CharGetNext(), ' ');
  EXPECT_EQ(from.Source().CharGetNext(), 'x');
}

TEST(DeclareTypeValue, FunctionTypeWithArgumentsByValueAndByAddress) {
  auto table = FreshTable();
  const ETYPECODE type = ParseType(*table, "FUNCTION[REAL](INTEGER,REAL*)");
  // An argument is an annotated row with the passing mode as element and the type as extra. Since
  // Install returns the existing code for a known triple, these calls look up what the parse has
  // already built.
  const ETYPECODE byValue = table->Install(kKindAnnotated, kModeValue, kTypeInteger);
  const ETYPECODE byAddress = table->Install(kKindAnnotated, kModeAddress, kTypeReal);
  EXPECT_EQ(byValue, 60);
  EXPECT_EQ(byAddress, 47);
  const ETYPECODE list = table->Install(kKindArgument, byValue, byAddress);
  EXPECT_EQ(type, table->Install(kKindFunction, kTypeReal, list));
  EXPECT_EQ(Describe(*table, type),
            "FUNCTION(INTEGER,Variable/Array Element[REAL])-->REAL");
}

// No arguments give VOID and a single one is its annotated code itself, without a cell. From two
// on, the last two share the innermost cell, so (REAL,INTEGER,INTEGER) is 59 followed by the cell
// of 60 and 60.
TEST(FunctionArgTypeValue, ListsBuiltFromTheRight) {
  auto table = FreshTable();
  EXPECT_EQ(ParseArguments(*table, "()"), kTypeVoid);
  EXPECT_EQ(ParseArguments(*table, "(REAL)"), 59);
  EXPECT_EQ(ParseArguments(*table, "(REAL,INTEGER*)"), table->Install(kKindArgument, 59, 48));
  EXPECT_EQ(ParseArguments(*table, "(REAL,INTEGER,INTEGER)"),
            table->Install(kKindArgument, 59, table->Install(kKindArgument, 60, 60)));
}

TEST(FunctionArgTypeValue, HundredArgumentsAndNoMore) {
  auto table = FreshTable();
  std::string list = "(REAL";
  for (int i = 1; i < ETypeTable::kMaxArguments; ++i) list += ",REAL";
  const ETYPECODE hundred = ParseArguments(*table, (list + ")").c_str());
  ETYPECODE walk = hundred;
  // The count starts at one because the last cell's extra is an argument, not another cell. Three
  // arguments, for example, make two cells, and 1 + 2 gives 3.
  int count = 1;
  while (table->Kind(walk) == kKindArgument) {
    ++count;
    walk = table->Extra(walk);
  }
  EXPECT_EQ(count, ETypeTable::kMaxArguments);
  // One argument more than the limit is refused with the same message number as a missing comma or
  // parenthesis.
  EXPECT_EQ(RaisedMessage([&] { ParseArguments(*table, (list + ",REAL)").c_str()); }), 120);
}

// Each text is refused with its message and arguments; a failed parse keeps the types it
// had already installed and adds no others.
TEST(DeclareTypeValue, MalformedTextsRaiseTheirMessages) {
  auto table = FreshTable();
  // While this object lives, message texts consist of the number and the arguments, which is what
  // the expected strings below contain. Without it the comparison of texts would have nothing to
  // match.
  testing::ArgumentMessages messages;
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"XYZ", "109 XYZ"},
      {"RE", "109 RE"},
      {" REAL", "103"},
      {"[REAL]", "103"},
      {"_REAL", "103"},
      {"VECTOR[REAL", "110"},
      {"VECTOR[REAL)", "110"},
      {"XYZ[REAL]", "108 XYZ"},
      {"POINTER[ANY]", "108 POINTER"},  // the keyword is PTR
      {"VECTOR[XYZ]", "109 XYZ"},
      {"FUNCTION[REAL]", "120 )"},
      {"FUNCTION[REAL]REAL", "120 )"},
      {"FUNCTION[REAL](REAL;REAL)", "120 ,"},
      {"FUNCTION[REAL](REAL", "120 ,"},
      {"FUNCTION[REAL](REAL,)", "103"},
  };
  for (const Case& c : cases) {
    const int64_t number = RaisedMessage([&] { ParseType(*table, c.text); });
    // atoi stops at the first character that is not a digit, so "109 XYZ" yields 109 and one
    // string serves both checks.
    EXPECT_EQ(number, std::atoi(c.message)) << c.text;
    EXPECT_EQ(testing::CapturedMessage(), c.message) << c.text;
  }
  // Types completed before an error, such as the REAL in "VECTOR[REAL", are found among the fixed
  // codes, so the count must not change.
  EXPECT_EQ(table->Count(), kBasicTypeCount);
}

// Nesting is bounded so that a hostile text cannot exhaust the machine stack.
TEST(DeclareTypeValue, DeepNestingIsRefused) {
  auto table = FreshTable();
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "VECTOR[";
  // The text has neither an innermost type nor closing brackets, so getting 133 shows that the
  // depth check acts before the parser reaches the end.
  EXPECT_EQ(RaisedMessage([&] { ParseType(*table, text.c_str()); }), 133);
  std::string fine;
  // Twenty levels must still be accepted. The test therefore places the limit between 20 and 5000
  // without fixing its exact value.
  for (int i = 0; i < 20; ++i) fine += "VECTOR[";
  fine += "REAL";
  for (int i = 0; i < 20; ++i) fine += "]";
  EXPECT_EQ(table->Kind(ParseType(*table, fine.c_str())), kKindVector);
}

TEST(DeclareTypeValue, NamedTypesComeBeforeKeywords) {
  auto table = FreshTable();
  table->NameType("series2", kTypeSymmetricReal);
  // A name equal to a keyword takes over the bare word, so VECTOR now reads as LABEL. With
  // brackets the keyword still applies, and VECTOR[INTEGER] keeps its usual code.
  table->NameType("VECTOR", kTypeLabel);
  table->NameType("AVERYLONGTYPENAMEINDEED", kTypeComplex);
  const ParseCase cases[] = {
      {"SERIES2", kTypeSymmetricReal},
      {"series2", kTypeSymmetricReal},
      {"SERIESX", kTypeSeriesReal},
      {"SERIES", kTypeSeriesReal},
      {"VECTOR", kTypeLabel},
      {"VECTOR[INTEGER]", kTypeVectorInteger},
      {"AVERYLONGTYPENAMEINDEED", kTypeComplex},
      {"AVERYLONGTYPENAMEX", kTypeComplex},  // both read as their first 16 characters
  };
  for (const ParseCase& c : cases) EXPECT_EQ(ParseType(*table, c.text), c.code) << c.text;
}

}  // namespace
}  // namespace zota
