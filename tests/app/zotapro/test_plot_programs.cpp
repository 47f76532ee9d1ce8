// SCATTER, GCONTOUR, GBOX and SPGRAPH run by "zotapro RUN": what the saved graph files hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/zotapro/batch_run_support.h"
#include "base/filetype.h"
#include "graphics/devices/sample_graph.h"
#include "graphics/graph_files.h"
#include "graphics/logging_device.h"

namespace zota::testing {
namespace {

// The strict size test keeps the subtraction from wrapping below zero and leaves out a name that
// is nothing but the suffix. Subfolders are not searched and the order is the file system's, so
// callers assert exactly one match before using element 0.
std::vector<std::string> FilesEndingIn(const ScratchFolder& folder, const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
    const std::string name = e.path().filename().string();
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(e.path().string());
  }
  return out;
}

TEST(PlotPrograms, APageOfFourPanesIsOnePdfFilledByColumns) {
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
  ScratchFolder folder;
  // Both western panes are drawn before the northeastern one. Were the page filled by rows,
  // "Southwest" would land at the top right and fail both of its position tests.
  const BatchOutcome o = RunBatchProgram(folder,
      "ALLOCATE 20\nSET X = T\nSET Y = T*T\n"
      "GSAVE(FORMAT=PDF) \"page*.pdf\"\n"
      "SPGRAPH(VFI=2,HFI=2,HEADER=\"Four\")\n"
      "SCATTER(HEADER=\"Northwest\")\n# X Y\n"
      "SCATTER(HEADER=\"Southwest\")\n# X Y\n"
      "GBOX(HEADER=\"Northeast\")\n# Y\n"
      "SCATTER(HEADER=\"Southeast\")\n# Y X\n"
      "SPGRAPH(DONE)\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  const std::vector<std::string> pdfs = FilesEndingIn(folder, ".pdf");
  ASSERT_EQ(pdfs.size(), 1u);
  std::string boxes;
  ASSERT_TRUE(RunTool("pdftotext -bbox " + pdfs[0] + " -", boxes));
  // The page is 576 x 432 points, y growing downward.
  auto where = [&](const char* word, double* x, double* y) {
    // Group 1 is xMin and group 2 yMin, so a word is placed by its upper left corner. A word that
    // is not found returns false and leaves x and y as they were.
    const std::regex r(std::string("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>") + word + "</word>");
    std::smatch m;
    if (!std::regex_search(boxes, m, r)) return false;
    *x = std::stod(m[1]);
    *y = std::stod(m[2]);
    return true;
  };
  double x, y;
  ASSERT_TRUE(where("Northwest", &x, &y)) << boxes;
  EXPECT_LT(x, 288);
  EXPECT_LT(y, 216);
  ASSERT_TRUE(where("Southwest", &x, &y));
  EXPECT_LT(x, 288);
  EXPECT_GT(y, 216);
  ASSERT_TRUE(where("Northeast", &x, &y));
  EXPECT_GT(x, 288);
  EXPECT_LT(y, 216);
  ASSERT_TRUE(where("Southeast", &x, &y));
  EXPECT_GT(x, 288);
  EXPECT_GT(y, 216);
  // The page's own header must be present; its position is not judged.
  ASSERT_TRUE(where("Four", &x, &y));
}

TEST(PlotPrograms, ASavedContourGraphPlaysItsLinesOnTheirLevels) {
  ScratchFolder folder;
  const BatchOutcome o = RunBatchProgram(folder,
      "DECLARE VECTOR XV(41) YV(41)\nDECLARE RECTANGULAR FM(41,41)\n"
      "EWISE XV(I) = -1 + (I-1)*0.05\nEWISE YV(I) = -1 + (I-1)*0.05\n"
      "EWISE FM(I,J) = XV(I)**2 + YV(J)**2\n"
      "GSAVE(FORMAT=ZGFZ) \"bowl*.zgfz\"\n"
      "GCONTOUR(X=XV,Y=YV,F=FM,CON=||0.25,0.5,1.0||)\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  const std::vector<std::string> files = FilesEndingIn(folder, ".zgfz");
  ASSERT_EQ(files.size(), 1u);
  std::unique_ptr<GraphSource> source = OpenGraphFile(files[0].c_str(), kFileTypeGraph);
  ASSERT_NE(source, nullptr);
  const std::vector<std::string> calls = PlayLogged(*source);
  // The contour lines follow the frame, drawn last; the axes run from -1 to 1.
  size_t i = 0;
  while (i + 1 < calls.size() && !(calls[i] == "MoveTo 1.0000 0.0000" && calls[i + 1] == "LineTo 0.0000 0.0000")) ++i;
  long pieces = 0;
  // If the frame's stroke was not found, i already stands at the last call, so this loop does not
  // run and the count of pieces fails the test.
  for (i += 6; i + 2 < calls.size(); ++i) {
    double x1, y1, x2, y2;
    // A LineTo that follows another LineTo is passed over, so what gets tested is the first
    // segment after a MoveTo.
    if (std::sscanf(calls[i].c_str(), "MoveTo %lf %lf", &x1, &y1) != 2 ||
        std::sscanf(calls[i + 1].c_str(), "LineTo %lf %lf", &x2, &y2) != 2) {
      continue;
    }
    ++pieces;
    for (const double* p : {&x1, &x2}) {
      // Saved coordinates run from 0 to 1 over axes from -1 to 1: the point (0.75, 0.5) becomes u
      // = 0.5, v = 0 and f = 0.25, on the first level. The address in p tells which end is being
      // tested, and so which y belongs to it.
      const double u = 2 * p[0] - 1, v = 2 * (p == &x1 ? y1 : y2) - 1, f = u * u + v * v;
      EXPECT_LT(std::min({std::fabs(f - 0.25), std::fabs(f - 0.5), std::fabs(f - 1.0)}), 0.02)
          << u << " " << v;
    }
  }
  // Without a lower bound a file holding no contour would pass, since the loop would have tested
  // nothing.
  EXPECT_GT(pieces, 200);
}

TEST(PlotPrograms, BadInputIsAMessageNeverACrash) {
  // The last case is the counterpart of the refusals: a box of a single entry is legal input and
  // must end with status 0.
  const BatchCase cases[] = {
      {"GCONTOUR without its grid", "GCONTOUR(NUMBER=3)\n", 1, {"## "}},
      {"SCATTER with X only",
       "DECLARE RECTANGULAR XM(3,2)\nEWISE XM(I,J) = I\nSCATTER(X=XM)\n", 1, {"## "}},
      {"GBOX of an all-missing series", "ALLOCATE 10\nSET Z = %NA\nGBOX\n# Z\n", 1, {"## "}},
      {"a fifth nested page", "SPGRAPH\nSPGRAPH\nSPGRAPH\nSPGRAPH\nSPGRAPH\n", 1, {"## "}},
      {"two billion contour levels",
       "DECLARE VECTOR XV(3)\nDECLARE RECTANGULAR FM(3,3)\nEWISE XV(I) = I\nEWISE FM(I,J) = I*J\n"
       "GCONTOUR(X=XV,Y=XV,F=FM,NUMBER=2000000000)\n",
       1, {"## "}},
      {"GBOX of one entry", "ALLOCATE 10\nSET Z = T\nGBOX\n# Z 4 4\n", 0, {}},
  };
  for (const BatchCase& c : cases) CheckBatchCase(c);
}

}  // namespace
}  // namespace zota::testing
