// Graphs a user would publish, run by "zotapro RUN" and read back as a reader would: the label
// texts of a PDF (pdftotext), the frame of an EPS key, the type sizes of a page of panes, the
// graph files saved in each native form, metafiles read by another program, and saves that
// cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/zotapro/batch_run_support.h"
#include "base/filetype.h"
#include "graphics/devices/sample_graph.h"
#include "graphics/graph_files.h"
#include "graphics/logging_device.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// The words of the first page of a PDF with their boxes (points, y downward).
std::vector<Word> PdfWords(const std::string& path) {
  std::string boxes;
  EXPECT_TRUE(RunTool("pdftotext -bbox " + path + " -", boxes));
  std::vector<Word> words;
  const std::regex r(R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), r); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    words.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
  }
  return words;
}

// The words at the left edge of the page: the vertical axis's labels.
std::vector<Word> LeftLabels(const std::vector<Word>& words) {
  std::vector<Word> out;
  for (const Word& w : words) {
    if (w.xMax < 100 && w.text.find_first_of("0123456789") != std::string::npos) out.push_back(w);
  }
  return out;
}

TEST(GraphPictures, TickLabelsOfAnyMagnitudeDifferAndFitThePage) {
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
  ScratchFolder folder;
  const BatchOutcome o = RunBatchProgram(folder,
      "ALLOCATE 100\nSET S = -1e-9*(1+SIN(T/4))\nSET L = 1e12*(2+SIN(T/4))\nSET M = 0.5+0.3*SIN(T/4)\n"
      "GSAVE(FORMAT=PDF) \"m*.pdf\"\nGRAPH 1\n# S\nGRAPH 1\n# L\nGRAPH 1\n# M\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  struct Case {
    const char* file;
    double low, high;  // what the labels must span
  };
  for (const Case& c : {Case{"m1.pdf", -2e-9, 0}, Case{"m2.pdf", 1e12, 3e12}, Case{"m3.pdf", 0.2, 0.8}}) {
    const std::vector<Word> labels = LeftLabels(PdfWords(folder.File(c.file)));
    ASSERT_GE(labels.size(), 4u) << c.file;
    std::set<std::string> texts;
    std::set<size_t> lengths;
    double lo = 1e300, hi = -1e300;
    for (const Word& w : labels) {
      texts.insert(w.text);
      lengths.insert(w.text.size() - (w.text[0] == '-' ? 1 : 0));
      EXPECT_GE(w.xMin, 0) << c.file << " " << w.text;  // none cut at the page's edge
      const double v = std::stod(w.text);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_EQ(texts.size(), labels.size()) << c.file;  // no two alike
    EXPECT_EQ(lengths.size(), 1u) << c.file;           // one format
    EXPECT_NEAR(lo, c.low, 1e-6 * (c.high - c.low)) << c.file;
    EXPECT_NEAR(hi, c.high, 1e-6 * (c.high - c.low)) << c.file;
  }
}

TEST(GraphPictures, DateAxesShowTheYearsTheyCover) {
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
  ScratchFolder folder;
  std::filesystem::copy_file(zota::TestSourceDir() + "/examples/data/grunfeld.csv", folder.File("grunfeld.csv"));
  const BatchOutcome o = RunBatchProgram(folder,
      "CALENDAR(PANELOBS=20,A) 1935\nALLOCATE 3//1954:1\nOPEN DATA grunfeld.csv\n"
      "DATA(FORMAT=CSV,ORG=COL) 1//1935:1 3//1954:1 INVEST VALUE CAPITAL\n"
      "GSAVE(FORMAT=PDF) \"d*.pdf\"\nGRAPH 1\n# INVEST\n"
      "CALENDAR(7) 2020 1 20\nALLOCATE 45\nSET X = T\nGRAPH 1\n# X\n"
      "CALENDAR(D) 2019 11 4\nALLOCATE 400\nSET X = SIN(T/9)\nGRAPH 1\n# X\n"
      "CALENDAR(M) 1949:1\nALLOCATE 1960:12\nSET AP = 110*EXP(0.012*T)*(1+0.15*SIN(T/1.9))\n"
      "GRAPH(LOG=10) 1\n# AP\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  auto years = [&](const char* file) {
    std::multiset<int> out;
    for (const Word& w : PdfWords(folder.File(file))) {
      if (w.yMin > 380 && std::regex_match(w.text, std::regex("(19|20)[0-9][0-9]"))) out.insert(std::stoi(w.text));
    }
    return out;
  };
  // The panel: each of the three firms' own 1935-1954.
  const std::multiset<int> panel = years("d1.pdf");
  ASSERT_FALSE(panel.empty());
  EXPECT_GE(*panel.begin(), 1935);
  EXPECT_LE(*panel.rbegin(), 1954);
  EXPECT_EQ(panel.count(1940), 3u);
  // 45 days and 400 weekdays: the first label and each change of year carry the year.
  EXPECT_EQ(years("d2.pdf"), (std::multiset<int>{2020}));
  EXPECT_EQ(years("d3.pdf"), (std::multiset<int>{2019, 2020, 2021}));
  // A log axis of a little more than a decade: 100, 200 and 500 as well as 1000.
  std::set<std::string> log;
  for (const Word& w : LeftLabels(PdfWords(folder.File("d4.pdf")))) log.insert(w.text);
  EXPECT_EQ(log, (std::set<std::string>{"100", "200", "500", "1000"}));
}

TEST(GraphPictures, TheEpsKeysFrameIsBlack) {
  ScratchFolder folder;
  const BatchOutcome o = RunBatchProgram(folder,
      "CALENDAR(M) 2000:1\nALLOCATE 48\nSET A = T\nSET B = 50-T\n"
      "GSAVE(FORMAT=EPS) \"k*.eps\"\nGRAPH(KEY=UPLEFT) 2\n# A\n# B\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  // Stroked black, thin and solid after the blue second series.
  const std::string eps = ReadWholeFile(folder.File("k1.eps"));
  const size_t key = eps.find("BOX  WHITEOUT");
  ASSERT_NE(key, std::string::npos);
  EXPECT_LT(eps.find("0.0000 0.0000 1.0000 setrgbcolor"), key);
  const std::string line = eps.substr(key, eps.find('\n', key) - key);
  EXPECT_NE(line.find("0 setgray LINESOLID THIN OUTLINE"), std::string::npos) << line;
}

TEST(GraphPictures, NoTypeOnAPageOfPanesIsUnderEightPoints) {
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
  ScratchFolder folder;
  const BatchOutcome o = RunBatchProgram(folder,
      "CALENDAR(M) 2000:1\nALLOCATE 48\nSET X = T\nSET Y = 48-T\nGSAVE(FORMAT=PDF) \"p*.pdf\"\n"
      "SPGRAPH(VFI=2,HFI=2,HEADER=\"Panes\")\n"
      "GRAPH(HEADER=\"One\",KEY=UPLEFT,KLABELS=||\"Rising\",\"Falling\"||) 2\n# X\n# Y\n"
      "GRTEXT(SIZ=12,POS=LOL) \"Placed\"\nGRAPH(HEADER=\"Two\") 1\n# X\n"
      "GRAPH(HEADER=\"Three\") 1\n# Y\nGRAPH(HEADER=\"Four\") 1\n# X\nSPGRAPH(DONE)\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  const std::vector<Word> words = PdfWords(folder.File("p1.pdf"));
  std::set<std::string> seen;
  for (const Word& w : words) {
    seen.insert(w.text);
    // A word's box is its type size times the face's ascent and descent (1.16 em).
    EXPECT_GE(w.yMax - w.yMin, 8 * 1.15) << w.text;
  }
  for (const char* text : {"Rising", "Falling", "Placed", "One", "Four"}) EXPECT_EQ(seen.count(text), 1u) << text;
}

TEST(GraphPictures, GraphsRecordInBinaryAndSaveInEitherNativeForm) {
  ScratchFolder folder;
  const BatchOutcome o = RunBatchProgram(folder,
      "CALENDAR(M) 2000:1\nALLOCATE 48\nSET X = T\n"
      "GSAVE(FORMAT=ZGF) \"n*.zgf\"\nGRAPH(HEADER=\"Native\") 1\n# X\n"
      "GSAVE(FORMAT=ZGFZ) \"n*.zgfz\"\nGRAPH(HEADER=\"Native\") 1\n# X\n"
      "GSAVE(FORMAT=SVG) \"n*.svg\"\nGRAPH 1\n# X\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  EXPECT_EQ(ReadWholeFile(folder.File("n1.zgf")).compare(0, 4, "\x56\x56\x12\x12"), 0);
  std::vector<std::vector<std::string>> played;
  const int types[] = {kFileTypeGraphLegacy, kFileTypeGraph};
  const char* files[] = {"n1.zgf", "n2.zgfz"};
  for (int form = 0; form < 2; ++form) {
    std::unique_ptr<GraphSource> source = OpenGraphFile(folder.File(files[form]).c_str(), types[form]);
    ASSERT_NE(source, nullptr) << files[form];
    // What is drawn (the JSON form leaves the font of a graph without a key alone).
    std::vector<std::string> drawn;
    for (const std::string& call : PlayLogged(*source)) {
      if (call.compare(0, 4, "Font") != 0) drawn.push_back(call);
    }
    played.push_back(drawn);
  }
  EXPECT_GT(played[0].size(), 50u);
  EXPECT_EQ(played[0], played[1]);
  EXPECT_NE(ReadWholeFile(folder.File("n3.svg")).find("<svg"), std::string::npos);
}

// Metafiles as another program reads them: their records well formed and their sizes right,
// read by wmf2svg into a picture of the page's proportions that holds the graph's texts.
TEST(GraphPictures, GraphsSaveAsMetafilesThatAnotherProgramReads) {
  if (!HaveTool("wmf2svg")) GTEST_SKIP() << "libwmf-bin not installed";
  ScratchFolder folder;
  const BatchOutcome o = RunBatchProgram(folder,
      "CALENDAR(M) 2000:1\nALLOCATE 48\nSET A = T+5*SIN(T/3)\nSET B = 50-T\n"
      "GSAVE(FORMAT=WMF) \"w*.wmf\"\n"
      "GRAPH(HEADER=\"Lines\",KEY=UPLEFT,VLABEL=\"Values\") 2\n# A\n# B\n"
      "GRAPH(STYLE=BAR,HEADER=\"Bars\") 2\n# A\n# B\n"
      "SCATTER(HEADER=\"Points\",STYLE=SYMBOL) 1\n# A B\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  EXPECT_EQ(o.listing.find("Warning"), std::string::npos) << o.listing;  // ".wmf" fits the type
  struct Case {
    const char* file;
    std::vector<std::string> texts;
    int function, least;  // a kind of record there must be at least so many of
  };
  const Case cases[] = {{"w1.wmf", {"Lines", "Values", "2000", "2003", "A", "B"}, 0x0325, 3},
                        {"w2.wmf", {"Bars", "2001"}, 0x041B, 96},  // a rectangle a bar
                        {"w3.wmf", {"Points", "50"}, 0x0325, 48}};  // a square a point
  for (const Case& c : cases) {
    const MetafileFacts f = ReadMetafile(ReadWholeFile(folder.File(c.file)));
    ASSERT_TRUE(f.wellFormed) << c.file << ": " << f.fault;
    EXPECT_EQ(std::vector<int>(f.box, f.box + 4), (std::vector<int>{0, 0, 11520, 8640})) << c.file;
    EXPECT_GE(f.records.count(c.function) ? f.records.at(c.function) : 0, c.least) << c.file;
    std::string svg;
    ASSERT_TRUE(RunTool("wmf2svg -o " + folder.File("read.svg") + " " + folder.File(c.file), svg)) << svg;
    svg = ReadWholeFile(folder.File("read.svg"));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("<svg width=\"([0-9]+)\" height=\"([0-9]+)\""))) << svg.substr(0, 400);
    EXPECT_NEAR(std::stod(m[1]) / std::stod(m[2]), 4.0 / 3.0, 0.01) << c.file;
    for (const std::string& text : c.texts) {
      EXPECT_NE(svg.find(">" + text + "</text>"), std::string::npos) << c.file << " " << text;
    }
  }
}

TEST(GraphPictures, ASaveThatCannotBeMadeStopsTheRunAndSaysWhy) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("taken.png"));
  const BatchCase cases[] = {
      {"a folder in the file's place",
       "ALLOCATE 10\nSET X = T\nGSAVE(FORMAT=PNG) \"taken.png\"\nGRAPH 1\n# X\nDISPLAY \"after\"\n", 1,
       {"Could not write", "taken.png: Is a directory"}},
      {"a picture too wide for a bitmap",
       "ALLOCATE 10\nSET X = T\nGSAVE(FORMAT=PNG) \"wide.png\"\nGRAPH(WID=200,HEI=6) 1\n# X\n", 1,
       {"wide.png: the picture would be 19200 x 576 pixels; a side takes 1 to 16384"}},
  };
  for (const BatchCase& c : cases) {
    const BatchOutcome o = RunBatchProgram(folder, c.program);
    EXPECT_EQ(o.status, c.status) << c.what << o.listing;
    for (const char* text : c.holds) EXPECT_NE(o.listing.find(text), std::string::npos) << c.what << o.listing;
    // Stopped at the save: "after" is never shown (the listing may echo its line once).
    size_t shown = 0;
    for (size_t at = o.listing.find("after"); at != std::string::npos; at = o.listing.find("after", at + 1)) ++shown;
    EXPECT_LE(shown, 1u) << c.what << o.listing;
  }
}

}  // namespace
}  // namespace zota::testing
