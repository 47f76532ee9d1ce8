// Graphs saved as files: the properties of each file type (sizes, pages, bounding boxes),
// repeatable bytes, the round trip through the native files, and saves that fail without
// touching what was at the path.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

#include <cmath>
#include <cairo.h>

#include <algorithm>
#include <regex>

#include "base/filetype.h"
#include "base/io_test_support.h"
#include "graphics/devices/sample_graph.h"
#include "graphics/devices/cairo_device.h"
#include "graphics/graph_files.h"
#include "graphics/json_source.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::BitmapSize;
using testing::PixelSize;
using testing::ReadBytes;
using testing::RunTool;

// Gives n evenly spaced values with both ends included: Ramp(20, 0.3, 9.7) steps by 9.4 / 19,
// about 0.495. n must be at least 2, since the step divides by n - 1. The product with i is taken
// in double before the division, so nothing is truncated.
std::vector<double> Ramp(int n, double lo, double hi) {
  std::vector<double> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[size_t(i)] = lo + (hi - lo) * i / (n - 1);
  return v;
}

// Points the PostScript writer at the prolog in the source tree for the length of one test.
// GoogleTest builds a new fixture object per test, so each test also starts with its own scratch
// folder.
class GraphSaving : public ::testing::Test {
 protected:
  // The last argument 1 overwrites a value already in the environment, so a test that redirects
  // the variable cannot affect the next one.
  void SetUp() override { setenv("ZOTA_POSTSCRIPT_DIR", (zota::TestSourceDir() + "/resources/postscript").c_str(), 1); }
  // Removes the variable outright; a value set before the test run is not put back.
  void TearDown() override { unsetenv("ZOTA_POSTSCRIPT_DIR"); }
  testing::ScratchFolder folder;
};

TEST_F(GraphSaving, BitmapsAreTheGraphsSizeAtTheBatchDensity) {
  struct Case {
    int type;
    double width, height;
    PixelSize size;
  };
  // All sizes come out at 96 pixels to the inch: 6 x 4 inches give 576 x 384. A size of 0 x 0, or
  // 8 with a height of 0, gives the 768 x 576 of an 8 x 6 inch graph.
  const Case cases[] = {
      {kFileTypePng, 6, 4, {576, 384}}, {kFileTypeJpeg, 6, 4, {576, 384}},
      {kFileTypeGif, 6, 4, {576, 384}}, {kFileTypePng, 0, 0, {768, 576}},
      {kFileTypeGif, 8, 0, {768, 576}},
  };
  for (const Case& c : cases) {
    std::shared_ptr<EGraphDoc> doc = testing::RecordSampleGraph(Ramp(20, 0.3, 9.7), c.width, c.height, kFileTypeGraph);
    // The name has no extension, so the format can come from the type argument alone. Cases of the
    // same type share a path and the later one overwrites the earlier; each is measured before the
    // next save.
    const std::string path = folder.File("g" + std::to_string(c.type));
    ASSERT_TRUE(ExportGraph(*doc, path.c_str(), c.type));
    EXPECT_EQ(BitmapSize(ReadBytes(path)), c.size) << c.type << " " << c.width;
  }
}

TEST_F(GraphSaving, PdfIsOneLandscapePageAndCarriesTheTexts) {
  if (!testing::HaveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils not installed";
  std::shared_ptr<EGraphDoc> doc = testing::RecordSampleGraph(Ramp(20, 0.3, 9.7), 6, 4, kFileTypeGraph);
  const std::string path = folder.File("g.pdf");
  ASSERT_TRUE(ExportGraph(*doc, path.c_str(), kFileTypePdfPortrait));
  std::string info, text;
  ASSERT_TRUE(RunTool("pdfinfo " + path, info));
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
  // The page stays 8 x 6 inches at 72 points to the inch, though the graph was recorded as 6 x 4
  // and the type is the portrait one.
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +576 x 432 pts"))) << info;
  ASSERT_TRUE(RunTool("pdftotext -layout " + path + " -", text));
  std::vector<std::string> numbers;
  // Digits are required on both sides of the point, so the axis labels match and the header and
  // key texts do not.
  const std::regex number("-?[0-9]+\\.[0-9]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
    numbers.push_back(it->str());
  }
  // Sorting makes the check independent of the order in which pdftotext meets the labels. The sort
  // is by characters, which is why "10.0" stands before "2.5" in the expected list.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<std::string>{"0.0", "10.0", "2.5", "5.0", "7.5"})) << text;
  EXPECT_NE(text.find("Sample header"), std::string::npos) << text;
  EXPECT_NE(text.find("Key label"), std::string::npos) << text;
}

TEST_F(GraphSaving, SvgIsAPictureOfThePdfPage) {
  std::shared_ptr<EGraphDoc> doc = testing::RecordSampleGraph(Ramp(20, 0.3, 9.7), 6, 4, kFileTypeGraph);
  const std::string path = folder.File("g.svg");
  ASSERT_TRUE(ExportGraph(*doc, path.c_str(), kFileTypeSvg));
  const std::string svg = ReadBytes(path);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // The same 576 x 432 points that pdfinfo reports for the PDF page.
  EXPECT_NE(svg.find("width=\"576pt\" height=\"432pt\""), std::string::npos) << svg.substr(0, 300);
}

// A metafile of the PDF page in twentieths of a point, its records well formed, its texts
// in the 8-bit code page; the same graph gives the same bytes.
TEST_F(GraphSaving, AMetafileIsAPlaceablePictureOfThePdfPage) {
  const std::vector<double> values = Ramp(20, 0.3, 9.7);
  EGraphDoc::Start(kFileTypeGraph, 6, 4, FALSE);
  GraphRecorder& g = *EGraphDoc::Current()->recorder;
  g.ChooseViewport(0, 0);
  // The header mixes ASCII with multi-byte UTF-8 characters. In the expected text below, each of
  // these becomes one byte, and the last, which has no place in the code page, becomes a question
  // mark.
  g.RecordHeader("Caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC \xE6\x97\xA5");
  g.OuterLabelsDone();
  g.SetGraphFrame(1);
  // This graph must be finished before RecordSampleGraph starts the next one, because both record
  // through EGraphDoc::Current().
  std::shared_ptr<EGraphDoc> accented = FinishGraph();
  std::shared_ptr<EGraphDoc> doc = testing::RecordSampleGraph(values, 6, 4, kFileTypeGraph);
  const std::string path = folder.File("g.wmf"), again = folder.File("again.wmf"), other = folder.File("a.wmf");
  ASSERT_TRUE(ExportGraph(*doc, path.c_str(), kFileTypeWindowsMetafile));
  // Another graph is exported between the two exports of doc, so state left over from one export
  // to the next would show up as differing bytes.
  ASSERT_TRUE(ExportGraph(*accented, other.c_str(), kFileTypeWindowsMetafile));
  ASSERT_TRUE(ExportGraph(*doc, again.c_str(), kFileTypeWindowsMetafile));
  EXPECT_EQ(ReadBytes(path), ReadBytes(again));
  const testing::MetafileFacts f = testing::ReadMetafile(ReadBytes(path));
  // ReadMetafile stops at the first disagreement and leaves the later facts unfilled, so the
  // checks below mean something only for a well-formed file.
  ASSERT_TRUE(f.wellFormed) << f.fault;
  // 576 x 20 = 11520 and 432 x 20 = 8640; in the same units an inch is 72 x 20 = 1440.
  EXPECT_EQ(std::vector<int>(f.box, f.box + 4), (std::vector<int>{0, 0, 11520, 8640}));
  EXPECT_EQ(f.unitsPerInch, 1440);
  EXPECT_GE(f.records.count(0x0325), 1u);  // polylines: ticks, frame, series
  std::vector<std::string> texts = f.texts;
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"0.0", "10.0", "2.5", "5.0", "7.5", "Key label", "Sample header"}));
  const testing::MetafileFacts a = testing::ReadMetafile(ReadBytes(other));
  ASSERT_TRUE(a.wellFormed) << a.fault;
  EXPECT_EQ(a.texts, (std::vector<std::string>{"Caf\xE9 \x97 \x80 ?"}));
}

// The bounding box line, the placement line and what ghostscript finds of the ink.
struct EpsFacts {
  double boxWidth = 0, boxHeight = 0;
  std::string rotate;
  double ink[4] = {};
};

// Reads the facts by pattern from the file's own text and from ghostscript's bbox device. Whatever
// is not found keeps its zero or empty value, so a missing line fails the caller's comparison
// instead of throwing here. The box pattern accepts only an origin of 0 0.
EpsFacts ReadEps(const std::string& path) {
  EpsFacts f;
  const std::string eps = ReadBytes(path);
  std::smatch m;
  if (std::regex_search(eps, m, std::regex("%%BoundingBox: 0 0 ([0-9]+) ([0-9]+)\n"))) {
    f.boxWidth = std::stod(m[1]), f.boxHeight = std::stod(m[2]);
  }
  if (std::regex_search(eps, m, std::regex("/ROTATE (-?[0-9]+) def"))) f.rotate = m[1];
  std::string out;
  // The bbox device reports on standard error; RunTool merges that stream into the output, which
  // is what makes the search below work.
  if (RunTool("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox " + path, out) &&
      std::regex_search(out, m, std::regex("%%HiResBoundingBox: ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)"))) {
    // The order is left, bottom, right, top, in points.
    for (int i = 0; i < 4; ++i) f.ink[i] = std::stod(m[i + 1]);
  }
  return f;
}

TEST_F(GraphSaving, EpsBoundingBoxFollowsTheExtentAndHoldsTheInk) {
  // A drawing over the whole page (an extent of 2999 x 2399 units), and the sample graph,
  // which draws inside its margins: 0.95 x 0.9 of the page.
  auto record = [](bool wholePage) {
    if (!wholePage) return testing::RecordSampleGraph(Ramp(20, 0.3, 9.7), 6, 4, kFileTypeGraph);
    EGraphDoc::Start(kFileTypeGraph, 0, 0, FALSE);
    // One diagonal from corner to corner is enough to stretch the extent over the whole page.
    EGraphDoc::Current()->recorder->MoveTo(0, 0);
    EGraphDoc::Current()->recorder->LineTo(1, 1);
    return FinishGraph();
  };
  struct Case {
    bool wholePage;
    int type;
    double width, height;
    const char* rotate;
  };
  // Portrait is 1.06 x 0.192 points per unit: 2999 units give 610 and 2399 give 488. The landscape
  // figures are those sides swapped and 1.25 times as large: 488 becomes 610 and 610 becomes 763.
  // The sample graph's margins cut the portrait box to 580 x 439.
  const Case cases[] = {
      {true, kFileTypePostScriptPortrait, 610, 488, "0"},
      {true, kFileTypePostScriptLandscape, 610, 763, "-90"},
      {false, kFileTypePostScriptPortrait, std::round(1.06 * 0.192 * 2999 * 0.95),
       std::round(1.06 * 0.192 * 2399 * 0.9), "0"},
  };
  const bool haveGs = testing::HaveTool("gs");
  for (const Case& c : cases) {
    const std::string path = folder.File("g.eps");
    // The document returned by record is a temporary, which lives until the whole export
    // expression has been evaluated.
    ASSERT_TRUE(ExportGraph(*record(c.wholePage), path.c_str(), c.type));
    const EpsFacts f = ReadEps(path);
    EXPECT_NEAR(f.boxWidth, c.width, 1) << c.type;
    EXPECT_NEAR(f.boxHeight, c.height, 1) << c.type;
    EXPECT_EQ(f.rotate, c.rotate);
    // Without ghostscript the ink values are all zero and say nothing; the box and rotation checks
    // above still run.
    if (!haveGs) continue;
    // Ghostscript renders it (our prolog defines every procedure) with the ink in the box.
    EXPECT_GT(f.ink[2], f.ink[0]) << path;
    EXPECT_GE(f.ink[0], -0.5);
    EXPECT_GE(f.ink[1], -0.5);
    EXPECT_LE(f.ink[2], f.boxWidth + 0.5);
    EXPECT_LE(f.ink[3], f.boxHeight + 0.5);
  }
}

TEST_F(GraphSaving, TheSameGraphGivesTheSameBytesDirectlyAndThroughItsFiles) {
  const std::vector<double> values = Ramp(48, 1, 20);
  std::shared_ptr<EGraphDoc> json = testing::RecordSampleGraph(values, 6, 4, kFileTypeGraph);
  const std::string direct = folder.File("direct.png"), again = folder.File("again.png");
  ASSERT_TRUE(ExportGraph(*json, direct.c_str(), kFileTypePng));
  // A larger bitmap of another graph in between: what bitmaps reuse from one to the next
  // carries nothing over.
  std::shared_ptr<EGraphDoc> other = testing::RecordSampleGraph(Ramp(300, -5, 5), 10, 8, kFileTypeGraph);
  ASSERT_TRUE(ExportGraph(*other, folder.File("other.png").c_str(), kFileTypePng));
  ASSERT_TRUE(ExportGraph(*json, again.c_str(), kFileTypePng));
  EXPECT_EQ(ReadBytes(direct), ReadBytes(again));
  // Saved in each native form, opened and exported again.
  for (int form : {kFileTypeGraph, kFileTypeGraphLegacy}) {
    // Recorded afresh in each form, and compared below with a bitmap of this same recording rather
    // than with direct.png.
    std::shared_ptr<EGraphDoc> doc = testing::RecordSampleGraph(values, 6, 4, form);
    const std::string native = folder.File(form == kFileTypeGraph ? "g.zgfz" : "g.zgf");
    const std::string png = folder.File("reopened.png"), first = folder.File("first.png");
    ASSERT_TRUE(ExportGraph(*doc, first.c_str(), kFileTypePng));
    ASSERT_TRUE(ExportGraph(*doc, native.c_str(), form));
    std::unique_ptr<GraphSource> reopened = OpenGraphFile(native.c_str(), form);
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(SaveGraphToFile(*reopened, png.c_str(), kFileTypePng, 6, 4), GraphSaveResult::kSaved);
    EXPECT_EQ(ReadBytes(png), ReadBytes(first)) << form;
  }
}

TEST_F(GraphSaving, AFailedSaveLeavesWhatWasThere) {
  std::shared_ptr<EGraphDoc> doc = testing::RecordSampleGraph(Ramp(20, 0.3, 9.7), 6, 4, kFileTypeGraph);
  const std::string old = folder.Write("old.eps", "the user's file");
  // The prolog missing: no cut file, the old one kept.
  setenv("ZOTA_POSTSCRIPT_DIR", folder.File("nowhere").c_str(), 1);
  // Fails while the target already exists, so the next check shows that the old file is neither
  // truncated nor replaced.
  EXPECT_EQ(SaveGraphToFile(*doc->source, old.c_str(), kFileTypePostScriptPortrait, 6, 4),
            GraphSaveResult::kFailed);
  EXPECT_EQ(ReadBytes(old), "the user's file");
  // A folder that does not exist, for every writer.
  for (int type : {kFileTypePng, kFileTypeJpeg, kFileTypeGif, kFileTypePdfPortrait,
                   kFileTypeSvg, kFileTypeWindowsMetafile, kFileTypeGraph, kFileTypeGraphLegacy}) {
    // The folder "missing" is not created. The PostScript types are absent from this list; the
    // variable still points at "nowhere", so they would fail for want of the prolog whatever the
    // folder.
    const std::string path = folder.File("missing/g.out");
    EXPECT_EQ(SaveGraphToFile(*doc->source, path.c_str(), type, 6, 4), GraphSaveResult::kFailed) << type;
  }
  // Types nothing writes leave the path alone.
  EXPECT_EQ(SaveGraphToFile(*doc->source, old.c_str(), 205, 6, 4), GraphSaveResult::kNoWriter);
  EXPECT_EQ(ReadBytes(old), "the user's file");
}

TEST_F(GraphSaving, APeakDrawnInRedIsWhereItsEntryAndValueSay) {
  // 48 entries, the peak at entry 30, line style 4 (red), laid out over the whole page.
  std::vector<double> values(48, 1.0);
  // Entries count from 1, so index 29 is entry 30.
  values[29] = 8;
  EGraphDoc::Start(kFileTypeGraph, 6, 4, FALSE);
  GraphRecorder& g = *EGraphDoc::Current()->recorder;
  GRAPHINFO info;
  info.first = 1, info.last = 48, info.count = 1;
  info.series = {{values.data(), 1, 1, 48}};
  // The scale runs from 0 to 10 over the full height, which puts the peak of 8 at 0.8 of the way
  // up.
  info.vertical = GRAPHMAP::Linear(0, 1, 0, 10);
  const short red[] = {4};
  info.styles = red;
  g.DrawLineGraph(info);
  std::shared_ptr<EGraphDoc> doc = FinishGraph();
  const std::string path = folder.File("peak.png");
  ASSERT_TRUE(ExportGraph(*doc, path.c_str(), kFileTypePng));
  // Read back through cairo's own PNG reader.
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  int top = -1, x = -1;
  for (int y = 0; y < h && top < 0; ++y) {
    // Rows are stride bytes apart, which may be more than w pixels. Cairo stores a pixel as a
    // native 32-bit word, so the shifts below give the colours on either byte order.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int i = 0; i < w; ++i) {
      const int r = (row[i] >> 16) & 0xFF, gr = (row[i] >> 8) & 0xFF, b = row[i] & 0xFF;
      // Limits rather than exact values let in pixels blended at the line's edge. The scan runs
      // from the top and stops at the first row with a match, so it finds the tip of the peak.
      if (r > 200 && gr < 90 && b < 90) {
        top = y, x = i;
        break;
      }
    }
  }
  // Released before the assertion, which would otherwise leave the function with the surface still
  // held.
  cairo_surface_destroy(image);
  ASSERT_GE(top, 0);
  // Entry 30 is centred at 29.5 of 48 slots, which cover 0.9 of the width from 0.05 on: 0.603 x
  // 576 is about pixel 347.
  EXPECT_NEAR(x, (0.05 + 29.5 * 0.9 / 48) * w, 3);
  // Rows count downwards, hence 1 - 0.8: about row 77 of 384.
  EXPECT_NEAR(top, (1 - 0.8) * h, 3);
}

TEST_F(GraphSaving, EpsTextFacesAndLongPaths) {
  EGraphDoc::Start(kFileTypeGraph, 0, 0, FALSE);
  GraphRecorder& g = *EGraphDoc::Current()->recorder;
  // The face number sits from bit 12 up. Of the flags below it, 0x100 yields the -Bold suffix and
  // 0x200 the -Oblique suffix expected further down.
  g.fonts[gfont::kHeader] = 24 | 0x100 | (FontFaceRegister("Times New Roman") << 12);
  g.fonts[gfont::kFooter] = 18 | 0x200 | (FontFaceRegister("courier") << 12);
  // Holds characters that delimit PostScript tokens. In the expected name, each run of them and of
  // spaces becomes one hyphen, and the run at the end is dropped.
  g.fonts[gfont::kSubheader] = 18 | (FontFaceRegister("X) findfont (Y /Z%") << 12);
  g.RecordHeader("a(b)c\\d");
  g.RecordSubheader("s");
  g.RecordFooter("f");
  g.OuterLabelsDone();
  g.MoveTo(0, 0);
  // 1,600 segments pass the 1,500 mark once, so exactly one intermediate stroke is due.
  for (int i = 1; i <= 1600; ++i) g.LineTo(i / 1600.0, 0.5);
  g.LineDone();
  std::shared_ptr<EGraphDoc> doc = FinishGraph();
  const std::string path = folder.File("t.eps");
  ASSERT_TRUE(ExportGraph(*doc, path.c_str(), kFileTypePostScriptPortrait));
  const std::string eps = ReadBytes(path);
  EXPECT_NE(eps.find("/Times-New-Roman-Bold findfont"), std::string::npos);
  EXPECT_NE(eps.find("/courier-Oblique findfont"), std::string::npos);
  // A face name cannot end the name and run PostScript of its own.
  EXPECT_NE(eps.find("/X-findfont-Y-Z findfont"), std::string::npos);
  // Parentheses and backslashes delimit or escape inside a PostScript string, so each one in the
  // header carries a backslash in the file.
  EXPECT_NE(eps.find("(a\\(b\\)c\\\\d)"), std::string::npos);
  // The polyline is stroked once on the way (after 1,500 lines) and once at its end.
  const size_t piece = eps.find("currentpoint stroke moveto");
  ASSERT_NE(piece, std::string::npos);
  size_t lines = 0;
  // Counting starts after the %%Page: line, so a lineto in the prolog is not included. If no
  // further match exists, find returns npos, which is greater than piece and ends the loop.
  for (size_t at = eps.find("lineto", eps.find("%%Page:")); at < piece; at = eps.find("lineto", at + 1)) ++lines;
  EXPECT_EQ(lines, 1500u);
}

TEST(GraphPages, ProportionsAreKeptAndCentredWhenAsked) {
  // An empty array is enough, as the map is worked out from the settings and the page size, not
  // from drawn content.
  JSONSource source(Json::Value(Json::arrayValue));
  EXPECT_EQ(ProportionMap(&source, 576, 432).e, 1);  // stretched
  source.keepProportions = TRUE;
  source.width = 6;
  source.height = 4;
  const AFFINE m = ProportionMap(&source, 576, 432);
  // The scale is the smaller of 576 / 6 = 96 and 432 / 4 = 108, so the height is 4 x 96 = 384 and
  // the remaining 48 points are split evenly. The map holds fractions of the page, hence the
  // factor 432.
  EXPECT_NEAR(m.e * 432, 384, 1e-9);  // 576 x 384 points, 24 above and below
  EXPECT_NEAR(m.f * 432, 24, 1e-9);
  EXPECT_EQ(m.a, 1);
}

}  // namespace
}  // namespace zota
