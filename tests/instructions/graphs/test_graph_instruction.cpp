// GRAPH run as programs: the recording the finished graph holds (its operations in the JSON
// form) and what it draws on the fixed-metric device: ranges, labels, the date axis, keys,
// overlays, highlights, the edge rules of the scale and the refusals.
#include <algorithm>

#include "graphics/graph_files.h"
#include "graphics/json_source.h"
#include "graphics/logging_device.h"
#include "instructions/graphs/graph_common.h"
#include "instructions/program_test_support.h"

namespace zota::test {
namespace {

class GraphProgram : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    lastBefore_ = LastFinishedGraph();
  }
  // Runs the program and expects it to finish a new graph without an error.
  void Draw(const std::string& program) {
    output_text_ = Run(program.c_str());
    ASSERT_EQ(ErrorCode, 0) << program << output_text_;
    ASSERT_NE(LastFinishedGraph(), nullptr);
    ASSERT_NE(LastFinishedGraph(), lastBefore_) << "no new graph";
    lastBefore_ = LastFinishedGraph();
  }
  // The operations of the last graph with the name.
  std::vector<Json::Value> Ops(const char* name) {
    std::vector<Json::Value> out;
    for (const Json::Value& op : GraphOperationsAsJSON(*LastFinishedGraph()->source))
      if (op.isMember(name)) out.push_back(op[name]);
    return out;
  }
  // The texts the last graph draws.
  std::vector<std::string> Texts() {
    testing::LoggingDevice device;
    testing::PlayLogged(*LastFinishedGraph()->source, &device);
    std::vector<std::string> texts;
    for (const std::string& c : device.Only("DrawString \"")) {
      const size_t end = c.find('"', 12);
      texts.push_back(c.substr(12, end - 12));
    }
    return texts;
  }
  bool Draws(const std::string& text) {
    const auto t = Texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  // The vertical axis labels: the "strings" of the automatic axis records.
  std::vector<std::string> AxisLabels(size_t which = 0) {
    const auto axes = Ops("vaxis_draw");
    std::vector<std::string> out;
    if (which >= axes.size()) return out;
    for (const Json::Value& s : axes[which]["strings"]) out.push_back(s.asString());
    return out;
  }
  std::string output_text_;
  std::shared_ptr<EGraphDoc> lastBefore_;
};

constexpr const char* kMonthly = "CALENDAR(M) 2000:1\nALLOCATE 48\n";

TEST_F(GraphProgram, OneSeriesFromOneCardOnADateAxis) {
  // A series from 0.3 to 9.7: labels 0.0 to 10.0 in steps of 2.5, the header, the key
  // label, the years of the date axis, the series recorded entry by entry.
  Draw(std::string(kMonthly) +
       "SET X = 0.3 + 9.4*(T-1)/47\n"
       "GRAPH(HEADER=\"Rising\",KEY=BELOW)\n# X\n");
  EXPECT_EQ(AxisLabels(), (std::vector<std::string>{"0.0", "2.5", "5.0", "7.5", "10.0"}));
  for (const char* text : {"Rising", "X", "2000", "2001", "2002", "2003"}) EXPECT_TRUE(Draws(text)) << text;
  const auto families = Ops("tsfamily1");
  ASSERT_EQ(families.size(), 1u);
  EXPECT_EQ(families[0]["start"].asInt(), 1);
  EXPECT_EQ(families[0]["end"].asInt(), 48);
  EXPECT_EQ(families[0]["series"][0]["data"].size(), 48u);
  const auto axis = Ops("TSAxis");
  ASSERT_EQ(axis.size(), 1u);
  EXPECT_EQ(axis[0]["basedate"]["info"].asInt(), 12);
  // A part of the series by the card's range.
  Draw(std::string(kMonthly) + "SET X = T\nGRAPH 1\n# X 10 20 3\n");
  const auto part = Ops("tsfamily1");
  EXPECT_EQ(part[0]["start"].asInt(), 10);
  EXPECT_EQ(part[0]["end"].asInt(), 20);
  EXPECT_EQ(part[0]["series"][0]["mapping"].asInt(), 3);
}

TEST_F(GraphProgram, TheScaleRules) {
  const std::string data = std::string(kMonthly) + "SET Y = 6 + T/10\n";
  // Bar styles bring 0 into the scale, whatever MIN says; line styles start at MIN.
  Draw(data + "GRAPH(STYLE=BAR,MIN=5)\n# Y\n");
  EXPECT_EQ(std::stod(AxisLabels().front()), 0);
  Draw(data + "GRAPH(STYLE=LINE,MIN=5)\n# Y\n");
  EXPECT_EQ(std::stod(AxisLabels().front()), 5);
  // MAX replaces the top; VTI=2 asks for at most 3 intervals.
  Draw(data + "GRAPH(MAX=20,VTI=2)\n# Y\n");
  EXPECT_LE(AxisLabels().size(), 4u);
  EXPECT_EQ(std::stod(AxisLabels().back()), 20);
  // Labels at given values.
  Draw(data + "DECLARE VECTOR V(3)\nCOMPUTE V = ||6,8,11||\nGRAPH(VTI=V)\n# Y\n");
  EXPECT_EQ(Ops("vaxis_draw_user").size(), 1u);
  // A log scale over positive values, and grid lines at the VGR values.
  Draw(data + "DECLARE VECTOR G(2)\nCOMPUTE G = ||7,9||\nGRAPH(LOG=10,VGR=G)\n# Y\n");
  EXPECT_EQ(Ops("hair_line").size(), 2u);
}

TEST_F(GraphProgram, OverlaysKeysAndHighlights) {
  const std::string data = std::string(kMonthly) + "SET A = T\nSET B = 100-T\nSET C = SIN(T)\n";
  // OVCOUNT=5 of three series: two overlay series on their own right-hand scale.
  Draw(data + "GRAPH(OVERLAY=BAR,OVCOUNT=5,KEY=UPLEFT) 3\n# A\n# B\n# C\n");
  const auto lines = Ops("tsfamily1");
  ASSERT_EQ(lines.size(), 2u);
  // The bars of the overlay are drawn first, under the line.
  EXPECT_EQ(lines[0]["number"].asInt(), 2);
  EXPECT_EQ(lines[0]["style"].asString(), "SimpleBar");
  EXPECT_EQ(lines[1]["number"].asInt(), 1);
  EXPECT_EQ(Ops("vaxis_draw").size(), 2u);
  const auto key = Ops("legend_draw");
  ASSERT_EQ(key.size(), 1u);
  EXPECT_EQ(key[0]["keys"].size(), 3u);
  EXPECT_EQ(key[0]["keys"][2]["rep"].asString(), "Paint");
  EXPECT_EQ(key[0]["keys"][0]["rep"].asString(), "Line");
  // OVS with OVR=0.5 does not share the scale.
  Draw(data + "GRAPH(OVERLAY=LINE,OVS,OVR=0.5) 2\n# A\n# B\n");
  EXPECT_EQ(Ops("vaxis_draw").size(), 2u);
  Draw(data + "GRAPH(OVERLAY=LINE,OVS) 2\n# A\n# B\n");
  EXPECT_EQ(Ops("vaxis_draw").size(), 1u);
  // An attached key falls back below the graph for bars; MAR records no key.
  Draw(data + "GRAPH(STYLE=BAR,KEY=ATTACHED) 2\n# A\n# B\n");
  ASSERT_EQ(Ops("legend_draw").size(), 1u);
  EXPECT_EQ(Ops("legend_draw")[0]["position"].asString(), "Below");
  EXPECT_TRUE(Ops("text_place").empty());
  Draw(data + "GRAPH(KEY=ATTACHED) 2\n# A\n# B\n");
  EXPECT_EQ(Ops("text_place").size(), 2u);
  EXPECT_TRUE(Ops("legend_draw").empty());
  Draw(data + "GRAPH(KEY=MAR) 2\n# A\n# B\n");
  EXPECT_TRUE(Ops("legend_draw").empty());
  // SHADE and GRID: runs and single entries of the graph's range.
  Draw(data + "GRAPH(SHADE=T>=10.AND.T<=12,GRID=T==30) 1\n# A\n");
  const auto h = Ops("TSHighlights");
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]["shading"][0]["start"].asInt(), 9);
  EXPECT_EQ(h[0]["shading"][0]["end"].asInt(), 12);
  EXPECT_EQ(h[0]["grid"][0].asInt(), 29);
}

TEST_F(GraphProgram, NumberedAxesAndStringLabels) {
  Draw(std::string(kMonthly) + "SET A = T\nGRAPH(NUMBER=1)\n# A 1 10\n");
  EXPECT_EQ(Ops("TSAxis")[0]["basedate"]["class"].asString(), "Irregular");
  EXPECT_TRUE(Draws("1") || Draws("2"));
  EXPECT_FALSE(Draws("2000"));
  Draw(std::string(kMonthly) + "SET A = T\nGRAPH(NODAT)\n# A 5 8\n");
  EXPECT_EQ(Ops("TSAxis")[0]["basedate"]["special"].asInt(), 5);
  Draw(std::string(kMonthly) + "SET A = T\nDECLARE VECTOR[STRING] S(3)\nCOMPUTE S = ||\"a\",\"b\",\"c\"||\n"
       "GRAPH(XLA=S)\n# A 1 3\n");
  EXPECT_TRUE(Ops("TSAxis").empty());
  EXPECT_EQ(Ops("haxis_strings").size(), 1u);
}

TEST_F(GraphProgram, EdgeData) {
  // No value in the given range, in the main group or an overlay with its own scale, is
  // error 510, which leaves no graph behind; a series with no values at all has no range to
  // graph: error 514. Both stop the run.
  const std::string empty = std::string(kMonthly) + "SET M = %NA\nSET A = T\n";
  for (const std::string& program : {empty + "GRAPH\n# M 1 10\n", empty + "GRAPH(OVERLAY=LINE) 2\n# A 1 10\n# M 1 10\n",
                                     empty + "GRAPH(SMPL=T>500)\n# A\n"}) {
    EXPECT_EQ(ErrorOf((program + "COMPUTE AFTER = 1\n").c_str()), 510) << program;
    EXPECT_EQ(Global("AFTER"), nullptr) << program;
    EXPECT_EQ(LastFinishedGraph(), lastBefore_) << program;
    EXPECT_EQ(EGraphDoc::Current(), nullptr) << program;
  }
  EXPECT_EQ(ErrorOf((empty + "GRAPH\n# M\n").c_str()), 514);
  Draw(std::string(kMonthly) + "SET A = T\nGRAPH\n# A 7 7\n");
  EXPECT_EQ(Ops("tsfamily1")[0]["series"][0]["data"].size(), 1u);
  Draw("CALENDAR(IRREGULAR)\nALLOCATE 100000\nSET R = SIN(T)\nGRAPH(STYLE=SYMBOLS)\n# R\n");
  EXPECT_EQ(Ops("tsfamily1")[0]["series"][0]["data"].size(), 100000u);
}

TEST_F(GraphProgram, Refusals) {
  const std::string data = std::string(kMonthly) + "SET A = T\nSET B = T\n";
  EXPECT_EQ(ErrorOf((data + "DECLARE VECTOR[STRING] K(1)\nCOMPUTE K(1) = \"one\"\n"
                            "GRAPH(KEY=BELOW,KLA=K) 2\n# A\n# B\n").c_str()), 605);
  EXPECT_EQ(ErrorOf((data + "DECLARE VECTOR[INTEGER] S\nGRAPH(SYM=S) 2\n# A\n# B\n").c_str()), 601);
  EXPECT_EQ(ErrorOf((data + "DECLARE VECTOR G\nGRAPH(VGR=G)\n# A\n").c_str()), 601);
  // An error leaves no unfinished graph behind.
  EXPECT_EQ(EGraphDoc::Current(), nullptr);
}

}  // namespace
}  // namespace zota::test
