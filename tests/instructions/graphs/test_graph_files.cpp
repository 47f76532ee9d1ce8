// GRAPH run as programs that save their graphs with GSAVE: the properties of the files
// (bitmap sizes, where the series lands inside the frame, the texts of a PDF), and a save
// into a folder that does not exist.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "base/io_test_support.h"
#include "graphics/devices/sample_graph.h"
#include "graphics/graph_files.h"
#include "graphics/graph_saving.h"
#include "graphics/json_source.h"
#include "instructions/graphs/graph_common.h"
#include "instructions/program_test_support.h"

namespace zota::test {
namespace {

class GraphFileProgram : public ProgramTest {
 protected:
  void TearDown() override {
    Run("GSAVE\n");  // automatic saving off again
    ProgramTest::TearDown();
  }
  // Runs the program with automatic saves in the format into the scratch folder; the files
  // written, in order.
  std::vector<std::string> Save(const char* format, const std::string& program) {
    std::string ext = format;
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string text = "GSAVE(FORMAT=" + std::string(format) + ") \"" + folder_.Path() + "/g*." +
                             ext + "\"\n" + program;
    output_ = Run(text.c_str());
    EXPECT_EQ(ErrorCode, 0) << text << output_;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
  }
  testing::ScratchFolder folder_;
  std::string output_;
};

constexpr const char* kMonthly = "CALENDAR(M) 2000:1\nALLOCATE 48\n";

TEST_F(GraphFileProgram, BitmapsTakeTheGraphsSize) {
  auto files = Save("PNG", std::string(kMonthly) + "SET X = T\nGRAPH(WID=6,HEI=4)\n# X\nGRAPH\n# X\n");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(testing::BitmapSize(testing::ReadBytes(files[0])), (testing::PixelSize{576, 384}));
  EXPECT_EQ(testing::BitmapSize(testing::ReadBytes(files[1])), (testing::PixelSize{768, 576}));
}

// Symbols that land on one spot of the page are drawn once: 200,000 pairs on two spots make
// a page with as many marks as a few pairs do, where every symbol recorded made a PDF of 10^7
// pairs take ten gigabytes and minutes. A pair elsewhere, drawn after them, is still there.
TEST_F(GraphFileProgram, ScatterSymbolsOnOneSpotAreDrawnOnce) {
  // The marks in a page of the format: SVG paths, or PostScript's calls of its symbol.
  auto marks = [&](const char* format, const char* mark, const std::string& program, const std::string& card) {
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) std::filesystem::remove(entry);
    const std::vector<std::string> files = Save(format, program + "SCATTER(STYLE=SYMBOLS)\n# " + card + "\n");
    EXPECT_EQ(files.size(), 1u);
    const std::string text = files.empty() ? std::string() : testing::ReadBytes(files[0]);
    long count = 0;
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) ++count;
    return count;
  };
  for (const auto& [format, mark] : {std::pair{"SVG", "<path"}, std::pair{"EPS", " SYMBOL\n"}}) {
    SCOPED_TRACE(format);
    // Each run its own series: a series keeps its entries past a later, shorter ALLOCATE.
    const long many = marks(format, mark,
                            "ALLOCATE 200001\nSET A = 0\nSET A 100001 200000 = 1\nSET B = A\n"
                            "SET A 200001 200001 = 0.5\nSET B 200001 200001 = 0.25\n", "A B");
    const long few = marks(format, mark,
                           "ALLOCATE 3\nSET C = 0\nSET C 2 2 = 1\nSET D = C\nSET C 3 3 = 0.5\nSET D 3 3 = 0.25\n",
                           "C D");
    EXPECT_GT(few, 0);
    EXPECT_EQ(many, few);
  }
}

// The frame of a saved graph: the outermost columns and rows that hold a dark line longer
// than half the picture.
struct Frame {
  int left = -1, right = -1, top = -1, bottom = -1;
};

TEST_F(GraphFileProgram, TheSeriesLandsWhereItsEntryAndValueSay) {
  // A tent peaking at entry 30, drawn in style 4 (red).
  auto files = Save("PNG", std::string(kMonthly) + "SET X = 10-0.3*ABS(T-30)\nGRAPH(WID=6,HEI=4)\n# X 1 48 4\n");
  ASSERT_EQ(files.size(), 1u);
  cairo_surface_t* image = cairo_image_surface_create_from_png(files[0].c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  auto pixel = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x]; };
  auto dark = [&](int x, int y) {
    const uint32_t p = pixel(x, y);
    // Lines between pixels are drawn half-tone: anything clearly darker than the paper.
    return ((p >> 16) & 0xFF) < 170 && ((p >> 8) & 0xFF) < 170 && (p & 0xFF) < 170;
  };
  Frame f;
  for (int x = 0; x < w; ++x) {
    int run = 0;
    for (int y = 0; y < h; ++y) run += dark(x, y);
    if (run > h / 2) {
      if (f.left < 0) f.left = x;
      f.right = x;
    }
  }
  for (int y = 0; y < h; ++y) {
    int run = 0;
    for (int x = 0; x < w; ++x) run += dark(x, y);
    if (run > w / 2) {
      if (f.top < 0) f.top = y;
      f.bottom = y;
    }
  }
  int top = -1, at = -1;
  for (int y = 0; y < h && top < 0; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = pixel(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r > 200 && r - g > 80 && r - b > 80) {
        top = y;
        at = x;
        break;
      }
    }
  }
  cairo_surface_destroy(image);
  ASSERT_GE(f.left, 0);
  ASSERT_GT(f.right - f.left, w / 2);
  ASSERT_GT(f.bottom - f.top, h / 2);
  ASSERT_GE(top, 0);
  // The axis: the ends of its automatic labels.
  double low = 0, high = 0;
  for (const Json::Value& op : GraphOperationsAsJSON(*LastFinishedGraph()->source)) {
    if (!op.isMember("vaxis_draw")) continue;
    low = std::stod(op["vaxis_draw"]["minString"].asString());
    high = std::stod(op["vaxis_draw"]["maxString"].asString());
  }
  ASSERT_LT(low, high);
  EXPECT_NEAR(at, f.left + (0.05 + 29.5 * 0.9 / 48) * (f.right - f.left), 3);
  EXPECT_NEAR(top, f.bottom - (10 - low) / (high - low) * (f.bottom - f.top), 3);
}

TEST_F(GraphFileProgram, APdfCarriesTheAxisLabelsTheHeaderAndTheKey) {
  if (!testing::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
  auto files = Save("PDF", std::string(kMonthly) +
                               "DECLARE VECTOR[STRING] K(1)\nCOMPUTE K(1) = \"Walk\"\n"
                               "SET X = 0.3+9.4*(T-1)/47\nGRAPH(HEADER=\"Rising values\",KEY=BELOW,KLA=K)\n# X\n");
  ASSERT_EQ(files.size(), 1u);
  std::string text;
  ASSERT_TRUE(testing::RunTool("pdftotext " + files[0] + " -", text));
  std::istringstream words(text);
  std::vector<std::string> decimals;
  bool header = false, key = false;
  for (std::string word; words >> word;) {
    if (word.find('.') != std::string::npos) decimals.push_back(word);
    header = header || word == "Rising";
    key = key || word == "Walk";
  }
  std::sort(decimals.begin(), decimals.end(), [](const std::string& a, const std::string& b) {
    return std::stod(a) < std::stod(b);
  });
  EXPECT_EQ(decimals, (std::vector<std::string>{"0.0", "2.5", "5.0", "7.5", "10.0"})) << text;
  EXPECT_TRUE(header);
  EXPECT_TRUE(key);
}

TEST_F(GraphFileProgram, OnePixelLinesCoverOneRow) {
  auto files = Save("PNG", std::string(kMonthly) + "SET A = T\nSET B = 50-T\nGRAPH(KEY=UPLEFT) 2\n# A\n# B\n");
  ASSERT_EQ(files.size(), 1u);
  cairo_surface_t* image = cairo_image_surface_create_from_png(files[0].c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const int w = cairo_image_surface_get_width(image), stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  auto grey = [&](int x, int y) { return int(reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] & 0xFF); };
  // Down a column across the top of the frame, and across the key's frame: one black row
  // between white ones.
  for (int x : {w * 3 / 4, w / 8}) {
    int row = -1;
    for (int y = 20; y < 120 && row < 0; ++y) {
      if (grey(x, y) < 128) row = y;
    }
    ASSERT_GT(row, 0) << x;
    EXPECT_EQ(grey(x, row), 0) << x;
    EXPECT_EQ(grey(x, row - 1), 255) << x;
    EXPECT_EQ(grey(x, row + 1), 255) << x;
  }
  cairo_surface_destroy(image);
}

TEST_F(GraphFileProgram, ASaveThatCannotBeWrittenStopsTheRunWithItsReason) {
  // A missing folder, and a folder where the file should be.
  std::filesystem::create_directory(folder_.Path() + "/g1.png");
  for (const std::string& at : {folder_.Path() + "/missing/g*.png", folder_.Path() + "/g*.png"}) {
    const std::string program = "GSAVE(FORMAT=PNG) \"" + at + "\"\n" + kMonthly +
                                "SET X = T\nGRAPH\n# X\nDISPLAY \"after\"\n";
    TheGraphSettings().exportNumber = 1;
    const std::string out = Run(program.c_str());
    EXPECT_EQ(ErrorCode, 1807) << out;
    EXPECT_EQ(out.find("after"), std::string::npos) << out;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() + "/missing"));
}

}  // namespace
}  // namespace zota::test
