// File types: the shipped tables, FORMAT classification, capability words, panel lists
// and extension checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/filetype.h"
#include "base/raised_error.h"

namespace zota {
namespace {

using testing::RaisedError;

TEST(FileTypeTable, TotalsMatchThePublishedTables) {
  // Sums over the tables act as a check figure: adding or dropping a row, or changing one code,
  // alters a total. Whoever changes a table on purpose has to adjust the totals below as well.
  long nameCodes = 0;
  for (const FORMATNAMEROW& row : kFormatNames) nameCodes += row.code;
  long specCodes = 0, words = 0;
  for (const FORMATSPECROW& row : kFormatSpecs) {
    specCodes += row.code;
    words += row.word1 + row.word2 + row.word3;
  }
  long panelCodes = 0;
  for (const FILEPANELROW& row : kFilePanelTypes) panelCodes += row.type;
  long pairs = 0;
  // The factor 1000 gives the two halves different weight, so swapping a type with its panel type
  // changes the sum.
  for (const FILETYPEPAIR& row : kFileTypePairs) pairs += row.type * 1000 + row.panelType;
  // With the row of the SVG pictures graphs are saved as (207, words 4, a panel row "svg"),
  // and the metafile type's panel row (206), which the graph saves now write.
  EXPECT_EQ(nameCodes, 4195);
  EXPECT_EQ(specCodes, 5336 + 207);
  EXPECT_EQ(words, 3073 + 4);
  EXPECT_EQ(panelCodes, 4735 + 207);
  EXPECT_EQ(pairs, 2313932);
  // Every key but "JSO" names a described type.
  std::vector<std::string> undescribed;
  for (const FORMATNAMEROW& row : kFormatNames) {
    if (FILEFTYPE(row.code).Description() == nullptr) undescribed.push_back(row.key);
  }
  EXPECT_EQ(undescribed, std::vector<std::string>{"JSO"});
}

// The named format codes the readers and writers are registered under are the codes their
// FORMAT keys classify to.
TEST(FileTypeTable, NamedFormatCodesMatchTheirKeys) {
  const struct {
    const char* key;
    int code;
  } kNamed[] = {
      {"ZOT", kFileTypeZOT}, {"POR", kFileTypePOR},   {"FAM", kFileTypeFAM}, {"CRS", kFileTypeCRS},
      {"CIT", kFileTypeCIT}, {"HAV", kFileTypeHAV},   {"FRED", kFileTypeFRED}, {"JSO", kFileTypeJSO},
      {"PRN", kFileTypePRN}, {"CSV", kFileTypeCSV},   {"TSD", kFileTypeTSD}, {"DIF", kFileTypeDIF},
      {"XLS", kFileTypeXLS}, {"XLSX", kFileTypeXLSX}, {"WKS", kFileTypeWKS}, {"DBF", kFileTypeDBF},
      {"HTM", kFileTypeHTM}, {"TEX", kFileTypeTEX},   {"XML", kFileTypeXML}, {"WF1", kFileTypeWF1},
      {"DTA", kFileTypeDTA}, {"ODB", kFileTypeODB},   {"RTF", kFileTypeRTF}, {"MAT", kFileTypeMAT},
  };
  for (const auto& row : kNamed) {
    // kFileTypeNone is the default handed in, so a key that fell back to it would show as a
    // mismatch with its named code.
    EXPECT_EQ(int(FILEFTYPE::FormatClassify(row.key, kFileTypeNone)), row.code) << row.key;
  }
}

struct ClassifyCase {
  const char* name;
  int code;  // 0: error 1843 expected
};

TEST(FileTypeClassify, KeysAndFortranFormats) {
  // Blanks, tabs and the 0xA0 blank after a key are ignored, and so is case. Longer words such as
  // "Xlsx2007" still match their key, but "XL" is too short for one. An opening bracket after
  // blanks is enough for a Fortran format, code 143, even with nothing behind it.
  const ClassifyCase cases[] = {
      {"xlsx", 126}, {"XLSX ", 126},   {"Xlsx2007", 126}, {"(2F10.2)", 143}, {"WK3", 127},
      {"wk4", 127},  {"WRK", 127},     {"DRI", 106},      {"CIT", 106},      {"FREE", 141},
      {"FRED", 108}, {"Excel", 125},   {"wk1", 127},      {"csv\t", 122},    {"prn\xA0", 121},
      {"   (F5.2)", 143}, {"JSON", 109}, {"XL", 0},       {"", 0},           {"   ", 0},
      {"QQQQ", 0},   {"(", 143},
  };
  for (const ClassifyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // If nothing is raised and nothing assigned, -99 shows up, since it is not a code in the
    // table.
    int code = -99;
    const int raised = RaisedError([&] { code = FILEFTYPE::FormatClassify(c.name, 141); });
    if (c.code == 0) {
      EXPECT_EQ(raised, 1843);
    } else {
      EXPECT_EQ(raised, 0);
      EXPECT_EQ(code, c.code);
    }
  }
  // A null name means no format was given and yields the default, whereas an empty or blank name
  // is error 1843.
  EXPECT_EQ(FILEFTYPE::FormatClassify(nullptr, 141), 141);
  // The error routine must cope with a name of 400 characters and still raise its normal error.
  EXPECT_EQ(RaisedError([] { FILEFTYPE::FormatClassifyError(std::string(400, 'x').c_str()); }), 1843);
}

// A caller's own list of keys that counts how often it is asked for.
class GraphFormats : public FORMATLOOKUP {
 public:
  int asked = 0;
  std::vector<Lookup> Formats() override {
    ++asked;
    return {{"LAN", 202}, {"POR", 203}, {"JPEG", 212}, {"ZGFZ", 214}};
  }
};

TEST(FileTypeClassify, CallersListIsAskedOncePerPass) {
  GraphFormats graph;
  // The key may be the beginning of a longer word, so "LANDSCAPE" is found through "LAN", and
  // "portrait" through "POR" whatever its case.
  EXPECT_EQ(FILEFTYPE::FormatClassify("LANDSCAPE", graph, 214), 202);
  EXPECT_EQ(FILEFTYPE::FormatClassify("portrait", graph, 214), 203);
  graph.asked = 0;
  EXPECT_EQ(FILEFTYPE::FormatClassify("jpeg", graph, 214), 212);
  // The list is fetched once and then searched, not fetched again for each of its keys.
  EXPECT_EQ(graph.asked, 1);
  EXPECT_EQ(FILEFTYPE::FormatClassify(nullptr, graph, 214), 214);
  graph.asked = 0;
  EXPECT_EQ(RaisedError([&] { FILEFTYPE::FormatClassify("(F5.2)", graph, 214); }), 1843);
  // An unknown name goes through two passes before the error, so the list is asked for twice. A
  // Fortran format, valid without a caller's list, is refused here.
  EXPECT_EQ(graph.asked, 2);
}

TEST(FileTypeSpecs, WordsAndTheBinaryBit) {
  const FORMATSPECS binary = FILEFTYPE(142).Specs();
  EXPECT_EQ(binary.word1, 0x7);
  EXPECT_EQ(binary.word2, 0x4);
  EXPECT_EQ(binary.word3, 0x6);
  // Counted from bit 32, where word3 begins, bit 34 is its 0x4 bit. Type 142 has word3 0x6, so the
  // bit is set. Type 122 has 0x2000000007, where word3 is 0x20, so it is clear.
  EXPECT_EQ(FILEFTYPE(142).Specs64() >> 34 & 1, 1u);
  EXPECT_EQ(FILEFTYPE(126).Specs64() >> 34 & 1, 1u);
  EXPECT_EQ(FILEFTYPE(122).Specs64() >> 34 & 1, 0u);
  EXPECT_EQ(FILEFTYPE(122).Specs64(), 0x2000000007u);
  EXPECT_STREQ(FILEFTYPE(126).Description(), "Excel");
  // A named format without a row, and panel-only types, are user errors, not stops.
  for (int code : {109, 1, 5, 132, 208, 0}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(RaisedError([&] { FILEFTYPE(code).Specs(); }), 1843);
    EXPECT_EQ(FILEFTYPE(code).Description(), nullptr);
  }
}

TEST(FileTypeSpecs, PanelTypeLists) {
  const std::vector<std::vector<int>> expected = {{2, 1, -1}, {1, -1}, {4, 1, -1}, {126, 1, -1}};
  const int types[] = {141, 3, 4, 126};
  for (size_t i = 0; i < expected.size(); ++i) {
    // The FILEFTYPE is a temporary that is gone after this statement, so the returned list must
    // not be stored inside it.
    const FILEFTYPE* list = FILEFTYPE(types[i]).FileTypes();
    std::vector<int> got;
    // At most three entries are read, so a list without its closing -1 fails the comparison and
    // the loop still ends.
    for (int k = 0; k < 3; ++k) {
      got.push_back(list[k]);
      if (list[k] == -1) break;
    }
    EXPECT_EQ(got, expected[i]) << types[i];
  }
}

struct ExtensionCase {
  int type;
  const char* extension;
  LOGICAL compatible;
};

TEST(FileTypeSpecs, CompatibleExtensions) {
  // Case and a leading dot are ignored, but the whole extension has to match: "pdfx" and "wk" are
  // refused. A type may accept several extensions, as 127 and 129 do, and type 0 takes anything.
  // Types 5 and 208 have an accepted extension although Specs raises 1843 for them.
  const ExtensionCase cases[] = {
      {0, "anything", TRUE}, {207, "svg", TRUE},  {207, "wmf", FALSE}, {209, "pdf", TRUE},  {209, ".pdf", TRUE},
      {209, "PDF", TRUE},    {209, "png", FALSE}, {209, nullptr, FALSE}, {209, "pdfx", FALSE},
      {127, "wk1", TRUE},    {127, "wks", TRUE},  {127, "wk", FALSE},  {129, "html", TRUE},
      {129, "htm", TRUE},    {142, "dat", TRUE},  {142, "", TRUE},     {214, "zgf", FALSE},
      {5, "prg", TRUE},      {208, "pict", TRUE},
  };
  for (const ExtensionCase& c : cases) {
    EXPECT_EQ(FILEFTYPE(c.type).IsCompatibleExtension(c.extension), c.compatible)
        << c.type << " " << (c.extension ? c.extension : "(null)");
  }
}

}  // namespace
}  // namespace zota
