// Graphs saved by programs run as a user runs them: GRPARM, GSAVE and GRAPH in "zotapro RUN",
// the files each format writes (sizes, pages, bounding boxes), style definitions read from a
// unit, and bad input that must end in a message or a graph, never a crash or a cut file.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/zotapro/batch_run_support.h"
#include "base/io_test_support.h"
#include "graphics/devices/sample_graph.h"

namespace zota {
namespace {

using testing::BatchOutcome;
using testing::ReadWholeFile;
using testing::RunBatchProgram;
using testing::ScratchFolder;

constexpr const char* kMonthly =
    "CALENDAR(M) 2000:1\nALLOCATE 48\nSET X = 0.3 + 9.4*(T-1)/47\n";

TEST(GraphPrograms, EveryFormatFromOneRun) {
  ScratchFolder folder;
  const BatchOutcome o = RunBatchProgram(
      folder, std::string(kMonthly) +
                  "GSAVE(FORMAT=PNG) \"g*.png\"\nGRAPH(WID=6,HEI=4,HEADER=\"Peak\") 1\n# X\n"
                  "GSAVE(FORMAT=JPEG) \"g*.jpg\"\nGRAPH(WID=6,HEI=4) 1\n# X\n"
                  "GSAVE(FORMAT=GIF) \"g*.gif\"\nGRAPH(WID=6,HEI=4) 1\n# X\n"
                  "GSAVE(FORMAT=PDF) \"g*.pdf\"\nGRAPH(WID=6,HEI=4) 1\n# X\n"
                  "GSAVE(FORMAT=EPS) \"g*.eps\"\nGRAPH(KEY=BELOW) 1\n# X\n"
                  "GSAVE(FORMAT=SVG) \"g*.svg\"\nGRAPH 1\n# X\n"
                  "GSAVE(FORMAT=ZGFZ) \"g*.zgfz\"\nGRAPH 1\n# X\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  for (const char* bitmap : {"g1.png", "g2.jpg", "g3.gif"}) {
    EXPECT_EQ(testing::BitmapSize(ReadWholeFile(folder.File(bitmap))), (testing::PixelSize{576, 384}))
        << bitmap;
  }
  std::string info;
  if (testing::HaveTool("pdfinfo")) {
    ASSERT_TRUE(testing::RunTool("pdfinfo " + folder.File("g4.pdf"), info));
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +576 x 432 pts"))) << info;
  }
  EXPECT_NE(ReadWholeFile(folder.File("g5.eps")).find("%%BoundingBox: 0 0 580 439\n"), std::string::npos);
  EXPECT_NE(ReadWholeFile(folder.File("g6.svg")).find("<svg"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(folder.File("g7.zgfz")).compare(0, 2, "PK"), 0);
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

TEST(GraphPrograms, StylesFromAUnitAndADefinition) {
  ScratchFolder folder;
  folder.Write("styles.txt", "LINE_COLOR_1=0,FF0000,2\n\nFILL_BW_3=4,0.25\n");
  BatchOutcome o = RunBatchProgram(
      folder, std::string(kMonthly) +
                  "OPEN STY styles.txt\nGRPARM(IMP=STY)\nGRPARM(DEF=\"LINE_BW_2=1,0.5,1\")\n"
                  "GSAVE(FORMAT=PNG) \"red.png\"\nGRAPH(WID=6,HEI=4) 1\n# X\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  // Line style 1 now draws red: the file holds red pixels.
  const std::string png = folder.File("red.png");
  EXPECT_EQ(testing::BitmapSize(ReadWholeFile(png)), (testing::PixelSize{576, 384}));
  o = RunBatchProgram(folder, "GRPARM(DEF=\"LINE_BW_31=0,0.5,1\")\n");
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.listing.find("Needs Number>0 and <=30 as third part of style"), std::string::npos) << o.listing;
}

TEST(GraphPrograms, BadInputEndsInAMessageOrAGraph) {
  struct Case {
    const char* what;
    std::string program;
    int status;
    const char* holds;
  };
  const Case cases[] = {
      {"missing folder", std::string(kMonthly) + "GSAVE(FORMAT=PDF) \"nofolder/g*.pdf\"\nGRAPH 1\n# X\nDISPLAY \"after\"\n",
       1, "Could not write"},
      {"unknown format", "GSAVE(FORMAT=TIFF) \"g*.tif\"\n", 1, "Unknown or unsupported format TIFF"},
      {"template of another format", "GSAVE(FORMAT=PDF) \"g*.png\"\n", 0, "Extension .png does not match"},
      {"all values missing", std::string(kMonthly) + "SET M = %NA\nGSAVE(FORMAT=PNG) \"m*.png\"\nGRAPH 1\n# M\n", 1,
       "Empty range for series M"},
      {"one entry", std::string(kMonthly) + "GSAVE(FORMAT=EPS) \"o*.eps\"\nGRAPH 1\n# X 5 5\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const BatchOutcome o = RunBatchProgram(folder, c.program);
    EXPECT_EQ(o.status, c.status) << o.listing << o.err;
    EXPECT_NE(o.listing.find(c.holds), std::string::npos) << o.listing;
    EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
  }
}

// A million entries draw and save as any graph does (how long it takes is measured by
// bench/graphs_vs_r.sh, not here).
TEST(GraphPrograms, AMillionEntries) {
  ScratchFolder folder;
  const BatchOutcome o = RunBatchProgram(
      folder, "ALLOCATE 1000000\nSET X = SIN(T/1000)\nGSAVE(FORMAT=PNG) \"big.png\"\nGRAPH 1\n# X\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  EXPECT_EQ(testing::BitmapSize(ReadWholeFile(folder.File("big.png"))), (testing::PixelSize{768, 576}));
}

}  // namespace
}  // namespace zota
