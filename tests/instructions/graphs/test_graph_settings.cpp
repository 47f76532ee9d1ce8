// GRPARM, GSAVE and GRTEXT run as programs: the graph parameters and style tables they set,
// the automatic saves of finished graphs, and the texts placed on a page.
#include <algorithm>
#include <filesystem>

#include "base/devices_file.h"
#include "graphics/devices/sample_graph.h"
#include "graphics/devices/styles.h"
#include "graphics/graph_parameters.h"
#include "graphics/graph_saving.h"
#include "graphics/json_recorder.h"
#include "instructions/graphs/graph_common.h"
#include "instructions/program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

// Runs small programs that change the graph parameters, the style tables and the automatic save
// settings, then reads the results from the global state those instructions write to. That state
// outlives a single run, so SetUp starts each test from reset parameters and styles, and TearDown
// puts back the save settings and the default folder that it kept. Within one test nothing is
// undone between runs, so later checks can rely on what earlier programs set.
class GraphSettings : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(errorOpenFile((zota::TestResourceDir() + "/zotaerrs.msg").c_str()));
    ResetGraphParameters();
    ResetGraphStyles();
    saved_ = TheGraphSettings().autoSettings;
    std::strcpy(savedPath_, Folders().DefaultPath);
  }
  // Undoes the fixture's own changes first and hands over to the base class last, the reverse of
  // the order in SetUp.
  void TearDown() override {
    ResetGraphParameters();
    ResetGraphStyles();
    TheGraphSettings().autoSettings = saved_;
    std::strcpy(Folders().DefaultPath, savedPath_);
    errorOpenFile(nullptr);
    ProgramTest::TearDown();
  }
  GraphAutoSettings saved_;
  char savedPath_[kPathMax];
};

// Flag bits of a packed font code. They lie above the size, which is held to at most 127, and
// below the face number, which starts at bit 12: 24 points in bold is 0x118.
constexpr int kBold = 0x100, kItalic = 0x200;

// The definitions run one after another on the same tables, without a reset in between. The checks
// after the loop therefore see the four accepted definitions together.
TEST_F(GraphSettings, StyleDefinitionsAndTheirRefusals) {
  struct Case {
    const char* definition;
    const char* refusal;  // null: accepted
  };
  // The highest style number depends on the kind: 30 for lines but 29 for symbols, so SYMBOL_BW_29
  // is accepted and SYMBOL_COLOR_30 refused. Zero and a number with a trailing letter get the same
  // refusal as one that is too large. Keywords may be in lower case.
  const Case cases[] = {
      {"line_color_3=1,ff0000,2", nullptr},
      {"LINE_COLOR_5=0,00FF00,-3", nullptr},
      {"FILL_COLOR_4=6,FF0000", nullptr},
      {"SYMBOL_BW_29=3,0.5,1", nullptr},
      {"LINE_BW_31=0,0.5,1", "Needs Number>0 and <=30 as third part of style"},
      {"LINE_BW_0=0,0.5,1", "Needs Number>0 and <=30 as third part of style"},
      {"LINE_BW_3x=0,0.5,1", "Needs Number>0 and <=30 as third part of style"},
      {"SYMBOL_COLOR_30=1,FF0000,1", "Needs Number>0 and <=29 as third part of style"},
      {"FILL_COLOR_4=7,FF0000", "Fill pattern>=0 and <=6"},
      {"LINE_COLOR_2=8,FF0000,1", "Needs Line pattern>=0 and <=7"},
      {"LINE_COLOR_2=1,GG0000,1", "COLOR styles need RGB (hexadecimal) color"},
      {"FILL_BW_2=0,1.5", "BW styles need gray level >=0 and <=1"},
      {"SYMBOL_BW_4=3,0.5", "SYMBOL_BW_nn= needs pattern,gray,filled"},
      {"CURVE_BW_4=3,0.5", "Needs LINE|FILE|SYMBOL as first part of style"},
      {"LINE_GRAY_4=3,0.5,1", "Needs COLOR|BW as second part of style"},
      {"LINE", "should have form"},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, since the accepted definitions earlier in the table have already
    // changed the styles.
    const auto before = CurrentGraphStyles();
    const std::string out = Run((std::string("GRPARM(DEF=\"") + c.definition + "\")\n").c_str());
    if (c.refusal == nullptr) {
      EXPECT_EQ(ErrorCode, 0) << c.definition << out;
    } else {
      EXPECT_NE(ErrorCode, 0) << c.definition;
      EXPECT_NE(out.find(c.refusal), std::string::npos) << c.definition << "\n" << out;
      // A refused definition changes nothing.
      EXPECT_EQ(CurrentGraphStyles(), before) << c.definition;
    }
  }
  // The number in a definition is not the index in its table, and the offset differs by kind:
  // LINE_COLOR_3 is read from lines[4], FILL_COLOR_4 from fills[4] and SYMBOL_BW_29 from
  // symbols[28].
  const GraphStyles& s = *CurrentGraphStyles();
  // Red dotted lines 2 points thick in colour; the black-and-white rendering kept.
  EXPECT_EQ(s.lines[4].colourPattern, 1);
  EXPECT_EQ(s.lines[4].colourThickness, 2);
  // Definitions give colours as RRGGBB, but they are stored with red in the lowest byte: ff0000
  // becomes 0x0000FF.
  EXPECT_EQ(s.lines[4].colour, 0x0000FF);
  EXPECT_EQ(s.lines[4].bwPattern, 2);
  // LINE_COLOR_5 asked for a thickness of -3; a negative thickness is raised to 0, not refused.
  EXPECT_EQ(s.lines[6].colourThickness, 0);
  EXPECT_EQ(s.fills[4].colourPattern, 6);
  EXPECT_TRUE(s.symbols[28].bwFilled);
  EXPECT_EQ(ColorCode("FF7F00"), 0x007FFF);
  // Styles beyond the tables repeat them.
  EXPECT_EQ(ResolveLine(s, 45, true, 0).colour, ResolveLine(s, 15, true, 0).colour);
  EXPECT_EQ(ResolveFill(s, 31, true).colour, ResolveFill(s, 1, true).colour);
  // Symbols repeat after 29 entries, so 30 is 1 again, while the line and fill numbers compared
  // above lie 30 apart.
  EXPECT_EQ(ResolveSymbol(s, 30, true, false).colour, ResolveSymbol(s, 1, true, false).colour);
}

TEST_F(GraphSettings, FontsSizesAndSwitches) {
  struct Case {
    const char* program;
    int slot;
    int64_t code;
  };
  // The expected code holds the size in the low bits, then the bold and italic flags, then the
  // face number from bit 12. Sizes outside 4 to 127 are brought to the nearer limit: 200 gives 127
  // and 2 gives 4. The Times case needs FontFaceRegister to return the same number when the
  // program names that face again. An unknown element is passed over with its size, and the pairs
  // after it still count.
  const Case cases[] = {
      {"GRPARM HEADER 30\n", gfont::kHeader, 30},  // bold cleared
      {"GRPARM(BOL) HEADER 24\n", gfont::kHeader, 24 | kBold},
      {"GRPARM(ITA,BOL) KEYLABELS 200\n", gfont::kKeyLabels, 127 | kBold | kItalic},
      {"GRPARM FOOTER 2\n", gfont::kFooter, 4},
      {"GRPARM(FONT=\"Times\") AXISLABELS 12\n", gfont::kAxisLabels, 12 | (FontFaceRegister("Times") << 12)},
      {"GRPARM UNKNOWN 12 VLABEL 16\n", gfont::kVLabel, 16},
  };
  for (const Case& c : cases) {
    ResetGraphParameters();
    const std::string out = Run(c.program);
    ASSERT_EQ(ErrorCode, 0) << c.program << out;
    EXPECT_EQ(TheGraphSettings().parameters[c.slot], c.code) << c.program;
  }
  ResetGraphParameters();
  // Sizes are stored at 720 to the unit. WID=6,HEI=4 gives 4320 by 2880; the first POR swaps them
  // to 2880 by 4320, and the second finds portrait already set and leaves them.
  Run("GRPARM(WID=6,HEI=4)\nGRPARM(POR)\nGRPARM(POR)\n");
  EXPECT_EQ(TheGraphSettings().parameters[gp::kWidth], 4 * 720);  // swapped once
  EXPECT_EQ(TheGraphSettings().parameters[gp::kHeight], 6 * 720);
  EXPECT_EQ(TheGraphSettings().parameters[gp::kPortrait], 1);
  Run("GRPARM(WID=9)\n");  // without HEI: unchanged
  EXPECT_EQ(TheGraphSettings().parameters[gp::kWidth], 4 * 720);
  Run("GRPARM(PAT,BAC=3,GRI=12,SHA=14,ZGF)\n");
  EXPECT_EQ(TheGraphSettings().parameters[gp::kColour], 0);
  EXPECT_EQ(TheGraphSettings().parameters[gp::kBackground], 3);
  EXPECT_EQ(TheGraphSettings().parameters[gp::kGrid], 12);
  EXPECT_EQ(TheGraphSettings().parameters[gp::kShade], 14);
  EXPECT_EQ(TheGraphSettings().format, kFileTypeGraphLegacy);
  Run("GRPARM(NOZGF)\n");
  EXPECT_EQ(TheGraphSettings().format, kFileTypeGraph);
  // All 16 slots at once, and the refusals of a wrong vector.
  Run("DECLARE VECTOR[INTEGER] R(16)\nCOMPUTE R = ||1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,9||\nGRPARM(REC=R)\n");
  EXPECT_EQ(TheGraphSettings().parameters[15], 9);
  // A vector of the wrong length and one that was never given a size are refused with different
  // codes, 605 and 601.
  EXPECT_EQ(ErrorOf("DECLARE VECTOR[INTEGER] S(15)\nCOMPUTE S = ||1,2,3,4,5,6,7,8,9,10,11,12,13,14,15||\nGRPARM(REC=S)\n"), 605);
  EXPECT_EQ(ErrorOf("DECLARE VECTOR[INTEGER] E\nGRPARM(REC=E)\n"), 601);
  EXPECT_EQ(ErrorOf("GRPARM(WID=-1,HEI=4)\n"), 1502);
}

TEST_F(GraphSettings, MonthLabelsNeedTwelve) {
  const std::string out = Run(
      "DECLARE VECTOR[STRING] M(12) E(11)\n"
      "COMPUTE M = ||\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\",\"l\"||\n"
      "COMPUTE E = ||\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\"||\n"
      "GRPARM(SML=M)\nGRPARM(SML=E)\n");
  ASSERT_EQ(ErrorCode, 605) << out;  // a warning
  EXPECT_NE(out.find("Dimensions should be 12x1, but are 11x1"), std::string::npos) << out;
  ASSERT_EQ(GraphMonthLabels::s.size(), 12u);  // the eleven were refused
  EXPECT_EQ(GraphMonthLabels::s[11], "l");
}

TEST_F(GraphSettings, GsaveKeywordsAndTemplates) {
  struct Case {
    const char* program;
    int format;
    bool warns;
  };
  // FORMAT alone decides what is saved. The extension of the template is only compared with it, so
  // PDF with g*.png warns and still selects PDF.
  const Case cases[] = {
      {"GSAVE(FORMAT=JPEG) \"g*.jpeg\"\n", kFileTypeJpeg, false},
      {"GSAVE(FORMAT=JPG) \"g*.jpg\"\n", kFileTypeJpeg, false},
      {"GSAVE(FORMAT=PORTRAIT) \"g*.eps\"\n", kFileTypePostScriptPortrait, false},
      {"GSAVE(FORMAT=LANDSCAPE) \"g*.eps\"\n", kFileTypePostScriptLandscape, false},
      {"GSAVE(FORMAT=LPDF) \"g*.pdf\"\n", kFileTypePdfLandscape, false},
      {"GSAVE(FORMAT=ZGFZ) \"g*.zgfz\"\n", kFileTypeGraph, false},
      {"GSAVE(FORMAT=GIF) \"g*.gif\"\n", kFileTypeGif, false},
      {"GSAVE(FORMAT=PDF) \"g*.png\"\n", kFileTypePdfPortrait, true},
      {"GSAVE(FORMAT=SVG) \"g*.svg\"\n", kFileTypeSvg, false},
      {"GSAVE(FORMAT=WMF) \"g*.wmf\"\n", kFileTypeWindowsMetafile, false},
      {"GSAVE(FORMAT=WMF) \"g*.svg\"\n", kFileTypeWindowsMetafile, true},
      {"GSAVE \"g*.zgfz\"\n", kFileTypeGraph, false},  // the recording form
  };
  for (const Case& c : cases) {
    const std::string out = Run(c.program);
    EXPECT_EQ(ErrorCode, c.warns ? 1854 : 0) << c.program << out;  // a warning: the run goes on
    EXPECT_EQ(TheGraphSettings().autoSettings.saveFormat, c.format) << c.program;
    EXPECT_EQ(out.find("does not match") != std::string::npos, c.warns) << c.program << out;
  }
  // Metafiles are written as asked, under the name given.
  Run("GSAVE(FORMAT=WMF) \"g*.wmf\"\n");
  EXPECT_EQ(TheGraphSettings().autoSettings.saveTitle, "g*.wmf");
  // No template: saving stops, the header and pattern settings stay.
  Run("GSAVE(NOHEADER,NOFOOTER,PAT)\n");
  EXPECT_EQ(TheGraphSettings().autoSettings.saveFormat, 0);
  EXPECT_EQ(TheGraphSettings().autoSettings.saveHeaders, 3);
  EXPECT_EQ(TheGraphSettings().autoSettings.savePatterns, 0);
  EXPECT_EQ(ErrorOf("GSAVE(FORMAT=TIFF) \"g*.tif\"\n"), 1843);
  // Each asterisk is replaced by the number. A template without one expands to the same name for
  // every graph.
  EXPECT_EQ(ExpandSaveTitle("gr*_*.png", 7), "gr7_7.png");
  EXPECT_EQ(ExpandSaveTitle("same.png", 7), "same.png");
}

constexpr const char* kMonthly = "CALENDAR(M) 2000:1\nALLOCATE 48\nSET X = T\n";

TEST_F(GraphSettings, FinishedGraphsAreSavedByNumber) {
  testing::ScratchFolder folder;
  // The trailing slash is needed because the folder is put directly in front of the file name.
  std::strcpy(Folders().DefaultPath, (folder.Path() + "/").c_str());
  TheGraphSettings().exportNumber = 7;
  const std::string out = Run((std::string(kMonthly) +
                               "GSAVE(FORMAT=PNG) \"gr*_*.png\"\nGRAPH(WID=6,HEI=4) 1\n# X\n"
                               "GRAPH 1\n# X\nGSAVE(FORMAT=PDF) \"missing/g*.pdf\"\nGRAPH 1\n# X\n")
                                  .c_str());
  EXPECT_EQ(ErrorCode, 1807) << out;  // the last save could not be written
  // 6 by 4 at 96 pixels to the unit is 576 by 384. The next graph gives no size and comes out at
  // 768 by 576, so WID and HEI on GRAPH hold for that graph alone.
  EXPECT_EQ(testing::BitmapSize(testing::ReadBytes(folder.File("gr7_7.png"))),
            (testing::PixelSize{576, 384}));
  EXPECT_EQ(testing::BitmapSize(testing::ReadBytes(folder.File("gr8_8.png"))),
            (testing::PixelSize{768, 576}));
  // A folder that does not exist: the error names the path and the reason.
  EXPECT_NE(out.find("Could not write " + folder.Path() + "/missing/g9.pdf: No such file or directory"),
            std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
}

// GRTEXT on a page that is open (as SPGRAPH leaves it), after a GRAPH drawn on it.
TEST_F(GraphSettings, PlacedTextPositions) {
  struct Case {
    const char* options;
    double x, y;
    int jux;
    int font;
  };
  // Corner and edge positions keep 0.008125 of the page as a margin, hence 0.991875 on the far
  // side; DIR=0 moves the text up by twice that. ENT=30 is placed within the plot area, which
  // starts at 0.05 and is 0.9 wide: 29 of the 48 entries come before it, so x is 0.05 + 0.9*29/48
  // = 0.59375.
  const Case cases[] = {
      {"POS=UPL", 0.008125, 0.991875, 23, 14},
      {"POS=LOR,BOX", 0.991875, 0.008125, 134, 14},
      {"POS=RIG,BOX", 0.991875, 0.5, 1014, 14},
      {"POS=TOP,ALI=LEF", 0.008125, 0.991875, 10023, 14},
      {"POS=BOT", 0.5, 0.008125, 10031, 14},
      {"SIZ=200,BOL", 0.5, 0.5, 11, 127 | kBold},
      {"SIZ=2,ITA,TRA", 0.5, 0.5, 211, 4 | kItalic},
      {"DIR=0", 0.5, 0.5 + 0.01625, 31, 14},
      {"Y=1000", 0.5, 0.5, 11, 14},  // outside the axis: the centre
      {"ENT=30", 0.05 + 0.9 * 29 / 48, 0.5, 11, 14},
  };
  for (const Case& c : cases) {
    // The page has to be open before the program runs, or GRAPH would finish its graph and leave
    // GRTEXT nothing to write on.
    std::shared_ptr<EGraphDoc> page = EGraphDoc::Start(kFileTypeGraph, 0, 0, FALSE);
    // Recorded in the JSON form, whose places are exact.
    page->recorder = std::make_unique<JSONGraph>();
    page->recorder->pageLevel = 0;
    const std::string out = Run((std::string(kMonthly) + "GRAPH 1\n# X\nGRTEXT(" + c.options +
                                 ") \"Placed\"\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << c.options << out;
    auto* json = dynamic_cast<JSONGraph*>(EGraphDoc::Current()->recorder.get());
    ASSERT_NE(json, nullptr);
    const Json::Value* placed = nullptr;
    // Goes through all operations without stopping, so the last placed text counts, which is the
    // one from GRTEXT at the end of the program.
    for (const Json::Value& op : json->operations) {
      if (op.isMember("text_place")) placed = &op["text_place"];
    }
    ASSERT_NE(placed, nullptr) << c.options;
    EXPECT_NEAR((*placed)["xmap"].asDouble(), c.x, 1e-9) << c.options;
    EXPECT_NEAR((*placed)["ymap"].asDouble(), c.y, 1e-9) << c.options;
    EXPECT_EQ((*placed)["just"].asInt(), c.jux) << c.options;
    const Json::Value& font = (*placed)["font"];
    // Packs the recorded font fields as kBold and kItalic do: size 127 in bold gives 127 | 0x100.
    EXPECT_EQ(font["size"].asInt() | font["bold"].asInt() << 8 | font["italics"].asInt() << 9, c.font)
        << c.options;
    // The page is still unfinished here, and without this it would stay open into the next case
    // and the run after the loop, which needs no page open.
    EGraphDoc::DiscardUnfinished();
  }
  // Outside a page the graph is finished: nothing is placed, nothing fails.
  EXPECT_EQ(ErrorOf((std::string(kMonthly) + "GRAPH 1\n# X\nGRTEXT(POS=UPL) \"x\"\n").c_str()), 0);
}

}  // namespace
}  // namespace zota::test
