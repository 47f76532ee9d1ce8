// SCATTER, GCONTOUR, GBOX and SPGRAPH run as programs; what the finished graph draws is
// played to the logging device.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/logging_device.h"
#include "instructions/graphs/graph_common.h"
#include "instructions/program_test_support.h"
#include "language/frontend/source_stack.h"
#include "language/interpreter/block_compiler.h"

namespace zota::test {
namespace {

struct Segment {
  double x1, y1, x2, y2;
};

class PlotProgram : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    InstallBlockCompiler();  // other tests may have replaced the compiler's hooks
  }
  // The calls of the graph the program finished last, points as recorded (or on the
  // device's page with onPage).
  std::vector<std::string> Drawn(bool onPage = false) {
    std::shared_ptr<EGraphDoc> graph = LastFinishedGraph();
    if (graph == nullptr || graph->source == nullptr) return {};
    testing::LoggingDevice device;
    device.logMaps = onPage;
    return testing::PlayLogged(*graph->source, &device);
  }
  // Each MoveTo followed by a LineTo and LineDone: the short lines of contours.
  static std::vector<Segment> ShortLines(const std::vector<std::string>& calls) {
    std::vector<Segment> out;
    for (size_t i = 0; i + 2 < calls.size(); ++i) {
      Segment s;
      if (std::sscanf(calls[i].c_str(), "MoveTo %lf %lf", &s.x1, &s.y1) == 2 &&
          std::sscanf(calls[i + 1].c_str(), "LineTo %lf %lf", &s.x2, &s.y2) == 2 &&
          calls[i + 2] == "LineDone") {
        out.push_back(s);
      }
    }
    return out;
  }
  // The calls after the plot's frame: what is drawn over the plot area, from 0 to 1.
  static std::vector<std::string> AfterFrame(const std::vector<std::string>& calls) {
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
      if (calls[i] == "MoveTo 1.0000 0.0000" && calls[i + 1] == "LineTo 0.0000 0.0000")
        return std::vector<std::string>(calls.begin() + long(i) + 6, calls.end());
    }
    return {};
  }
  // Runs the program from a file, as a user's program file runs (blocks need it).
  void RunFile(const std::string& text) {
    const std::string path = folder_.Write("prog.zpf", text);
    testing::CaptureOutput output;
    UNIT* input = UNIT::FileSet("INPUT", path.c_str(), 0);
    ASSERT_GT(input->IsOpen(0, 141), 0);
    TheUnits().Manager->ResolveAliases();
    hadError = 0;
    ErrorCode = 0;
    ZOTAControlLoop();
    TheUnits().Manager->Lookup("INPUT", 3)->UnitClose();
  }
  testing::ScratchFolder folder_;
  static long Count(const std::vector<std::string>& calls, const std::string& prefix) {
    return long(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.compare(0, prefix.size(), prefix) == 0;
    }));
  }
  // Where the header text was drawn on the page.
  static bool TextAt(const std::vector<std::string>& calls, const char* text, double* x, double* y) {
    const std::string quoted = std::string("DrawString \"") + text + "\"";
    for (const std::string& c : calls) {
      if (c.compare(0, quoted.size(), quoted) != 0) continue;
      int h, v, b;
      return std::sscanf(c.c_str() + quoted.size(), " %d %d %d %lf %lf", &h, &v, &b, x, y) == 5;
    }
    return false;
  }
};

TEST_F(PlotProgram, ContourOfTheBowlLiesOnItsLevels) {
  Run("DECLARE VECTOR XV(41) YV(41)\n"
      "DECLARE RECTANGULAR FM(41,41)\n"
      "EWISE XV(I) = -1 + (I-1)*0.05\n"
      "EWISE YV(I) = -1 + (I-1)*0.05\n"
      "EWISE FM(I,J) = XV(I)**2 + YV(J)**2\n"
      "GCONTOUR(X=XV,Y=YV,F=FM,NUMBER=5,HEADER=\"Bowl\")\n");
  ASSERT_EQ(ErrorCode, 0);
  // Levels 1/3 to 5/3 of the range 0 to 2; the axes run from -1 to 1 over the plot.
  const std::vector<Segment> lines = ShortLines(AfterFrame(Drawn()));
  long inside = 0;
  for (const Segment& s : lines) {
    ++inside;
    for (double point[2][2] = {{s.x1, s.y1}, {s.x2, s.y2}}; const auto& q : point) {
      const double x = 2 * q[0] - 1, y = 2 * q[1] - 1, f = x * x + y * y;
      double nearest = 1e9;
      for (int l = 1; l <= 5; ++l) nearest = std::min(nearest, std::fabs(f - l / 3.0));
      EXPECT_LT(nearest, 0.02) << x << " " << y;
    }
  }
  EXPECT_GT(inside, 400);
}

TEST_F(PlotProgram, ContourRefusesBadGrids) {
  Run("DECLARE VECTOR XV(3) YV(4)\nDECLARE RECTANGULAR FM(4,3) F2(3,4) SH(2,3)\n"
      "EWISE XV(I) = I\nEWISE YV(I) = I\nEWISE FM(I,J) = I+J\nEWISE F2(I,J) = I+J\n"
      "EWISE SH(I,J) = I\n");
  struct {
    const char* program;
    int64_t error;
  } cases[] = {
      {"GCONTOUR(X=XV,Y=YV)\n", 615},
      {"GCONTOUR(X=XV,Y=YV,F=FM)\n", 605},
      {"GCONTOUR(X=XV,Y=YV,F=F2,HSHADE=SH)\n", 603},
      {"GCONTOUR(X=XV,Y=YV,F=F2,CON=||0.5,3.5||)\n", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.program), c.error) << c.program;
}

TEST_F(PlotProgram, BoxQuartilesAreRsAndAnEmptyBoxRecordsNothing) {
  // R: quantile(c(23,45,12,67,89,34,56,78,90,11,5,60), type = 7) gives 20.25, 50.5, 69.75
  // (box_plot_quantiles.R in tests/graphics).
  Run("ALLOCATE 12\n"
      "COMPUTE VV = ||23.0,45.0,12.0,67.0,89.0,34.0,56.0,78.0,90.0,11.0,5.0,60.0||\n"
      "SET V 1 12 = VV(T)\n"
      "GBOX(MIN=0,MAX=100,HEADER=\"One\")\n# V\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<std::string> calls = AfterFrame(Drawn());
  const std::vector<Segment> lines = ShortLines(calls);
  // The median line spans the box: one box has its sides at 0.3889 and 0.6111.
  bool median = false;
  for (const Segment& s : lines) {
    if (std::fabs(s.x1 - 0.3889) < 1e-3 && std::fabs(s.x2 - 0.6111) < 1e-3) {
      EXPECT_NEAR(100 * s.y1, 50.5, 0.01);
      median = true;
    }
  }
  EXPECT_TRUE(median);
  double lower = -1, upper = -1;
  for (size_t i = 0; i + 1 < calls.size(); ++i) {
    double x, y;
    if (std::sscanf(calls[i].c_str(), "MoveTo %lf %lf", &x, &y) == 2 && std::fabs(x - 0.3889) < 1e-3 &&
        calls[i + 1].rfind("LineTo 0.6111", 0) == 0 && calls[i + 2].rfind("LineTo", 0) == 0) {
      upper = 100 * y;
      std::sscanf(calls[i + 2].c_str(), "LineTo %lf %lf", &x, &y);
      lower = 100 * y;
    }
  }
  EXPECT_NEAR(upper, 69.75, 0.01);
  EXPECT_NEAR(lower, 20.25, 0.01);

  // Two series by two groups; W has no value in group 2, so three boxes are drawn (each
  // box is one heavy outline of five points).
  Run("SET G = %IF(T<=6,1,2)\nSET W = %IF(T<=6,V,%NA)\n"
      "GBOX(GROUP=G) 2\n# V\n# W\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<std::string> all = Drawn();
  EXPECT_EQ(Count(all, "DrawString \"V(1)\""), 1);
  EXPECT_EQ(Count(all, "DrawString \"W(2)\""), 1);
  const std::vector<std::string> grouped = AfterFrame(all);
  long outlines = 0;
  for (size_t i = 0; i + 4 < grouped.size(); ++i) {
    bool outline = grouped[i].rfind("MoveTo", 0) == 0 && grouped[i + 5] == "LineDone";
    for (size_t k = 1; k <= 4; ++k) outline = outline && grouped[i + k].rfind("LineTo", 0) == 0;
    outlines += outline;
  }
  EXPECT_EQ(outlines, 3);
}

TEST_F(PlotProgram, PagesFillByColumnsAndNestAtMostFourDeep) {
  Run("ALLOCATE 20\nSET X = T\nSET Y = T*T\n"
      "SPGRAPH(VFI=2,HFI=2)\n"
      "SCATTER(HEADER=\"TL\")\n# X Y\n"
      "SCATTER(HEADER=\"BL\")\n# X Y\n"
      "SCATTER(HEADER=\"TR\")\n# X Y\n"
      "SCATTER(HEADER=\"BR\")\n# X Y\n"
      "SPGRAPH(DONE)\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<std::string> calls = Drawn(true);
  double x[4], y[4];
  const char* names[] = {"TL", "BL", "TR", "BR"};
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(TextAt(calls, names[k], &x[k], &y[k])) << names[k];
  EXPECT_LT(x[0], 0.5);
  EXPECT_GT(y[0], 0.5);
  EXPECT_LT(x[1], 0.5);
  EXPECT_LT(y[1], 0.5);
  EXPECT_GT(x[2], 0.5);
  EXPECT_GT(y[2], 0.5);
  EXPECT_GT(x[3], 0.5);
  EXPECT_LT(y[3], 0.5);

  // A nested page closes on its own; the outer one finishes the graph.
  Run("SPGRAPH(HFI=2)\nSPGRAPH(VFI=2)\nSCATTER(HEADER=\"In\")\n# X Y\nSPGRAPH(DONE)\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_TRUE(GraphPageOpen());  // the outer page
  Run("SPGRAPH(DONE)\n");
  EXPECT_FALSE(GraphPageOpen());
  EXPECT_EQ(Count(Drawn(), "DrawString \"In\""), 1);
  // Done with no graph in progress does nothing.
  EXPECT_EQ(ErrorOf("SPGRAPH(DONE)\n"), 0);
  EXPECT_EQ(EGraphDoc::Current(), nullptr);

  EXPECT_EQ(ErrorOf("SPGRAPH\nSPGRAPH\nSPGRAPH\nSPGRAPH\nSPGRAPH\n"), 1502);
  EXPECT_EQ(ErrorOf("SPGRAPH\nSPGRAPH\nSPGRAPH\nSPGRAPH\nSPGRAPH(DONE)\nSPGRAPH(DONE)\n"
                    "SPGRAPH(DONE)\nSPGRAPH(DONE)\n"),
            0);
  // A graph file that is not there is an error that says so (a damaged one, and the drawing
  // of one that can be read, are program tests: TrustedEstimates.SpgraphDrawsASavedGraphIntoItsPane).
  EXPECT_EQ(ErrorOf("SPGRAPH(HFI=2)\nSPGRAPH(ZGF=\"x.zgf\")\n"), msg::kCannotOpenFile);
  Run("SPGRAPH(DONE)\n");
  EXPECT_FALSE(GraphPageOpen());
}

TEST_F(PlotProgram, ScatterOverlayHasItsOwnScaleAndTheKeyNamesTheYSeries) {
  Run("ALLOCATE 20\nSET X = T\nSET Y = T*T\nSET Z = 1000*T*T\n"
      "SCATTER(OVERLAY=LINES,KEY=UPLEFT,VMAX=400) 2\n# X Y\n# X Z\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<std::string> calls = Drawn();
  // The left scale ends at 400, the right one near 400000; the key shows both names.
  EXPECT_EQ(Count(calls, "DrawString \"400\""), 1);
  EXPECT_EQ(Count(calls, "DrawString \"400000\""), 1);
  EXPECT_EQ(Count(calls, "DrawString \"Y\""), 1);
  EXPECT_EQ(Count(calls, "DrawString \"Z\""), 1);
  // Sharing the scale (OVS) leaves one axis.
  Run("SCATTER(OVERLAY=LINES,OVS,VMAX=400000) 2\n# X Y\n# X Z\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Count(Drawn(), "DrawString \"400\""), 0);
}

TEST_F(PlotProgram, ScatterMatricesLinesAndFunction) {
  SourceStackStart();  // user functions run on the source stack
  RunFile("DECLARE RECTANGULAR XM(5,3) YM(5,1) Y3(5,3) X2(5,2) L21(2,1) SH(1,3)\n"
          "EWISE XM(I,J) = I+J\nEWISE YM(I,J) = I\nEWISE Y3(I,J) = I*J\nEWISE X2(I,J) = I\n"
          "COMPUTE L21 = ||1.0|0.5||\nEWISE SH(I,J) = J\n");
  ASSERT_EQ(ErrorCode, 0);
  Run("SCATTER(X=XM,Y=YM,STYLE=DOTS)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Count(Drawn(), "SymbolChoice"), 3);  // three pairs against one y column
  struct {
    const char* program;
    int64_t error;
  } cases[] = {
      {"SCATTER(X=X2,Y=Y3)\n", 1226},
      {"SCATTER(X=XM)\n", 1227},
      {"SCATTER(X=XM,Y=YM,HSHADE=SH)\n", 603},
      {"SCATTER(X=XM,Y=YM,LINES=SH)\n", 603},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.program), c.error) << c.program;

  // A 2 x 1 LINES array is one line; the function curve has 1001 points.
  Run("SCATTER(X=XM,Y=YM,STYLE=NONE,LINES=L21)\n");
  ASSERT_EQ(ErrorCode, 0);
  const long withLine = Count(Drawn(), "MoveTo");
  Run("SCATTER(X=XM,Y=YM,STYLE=NONE)\n");
  EXPECT_EQ(withLine - Count(Drawn(), "MoveTo"), 1);  // one hair line more
  RunFile("FUNCTION SQ X\nTYPE REAL SQ\nTYPE REAL X\nCOMPUTE SQ = X*X\nEND\n"
          "SCATTER(X=XM,Y=YM,STYLE=NONE,FUN=SQ)\n");
  ASSERT_EQ(ErrorCode, 0);
  // The curve: 1001 points over the horizontal axis, each on x^2.
  const std::vector<std::string> curve = AfterFrame(Drawn());
  EXPECT_EQ(Count(curve, "LineTo"), 1000);
  SourceStackEnd();
}

}  // namespace
}  // namespace zota::test
