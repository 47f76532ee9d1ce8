// The JSON graph form, graph files of both types, and round trips through them.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "base/filetype.h"
#include "base/user_interface_test_support.h"
#include "datafiles/containers/zip_archive.h"
#include "graphics/graph_files.h"
#include "graphics/json_recorder.h"
#include "graphics/json_source.h"
#include "graphics/logging_device.h"
#include "graphics/zgf_recorder.h"

namespace zota {
namespace {

using testing::LoggingDevice;
using testing::PlayLogged;

// A failed parse is reported with its text but doesn't stop the test, so the caller still gets a
// value, whatever the parser left in it.
Json::Value Parse(const std::string& text) {
  Json::Value v;
  EXPECT_TRUE(JSONZip::Parse(text, v)) << text;
  return v;
}

// Plays a JSON text and returns only the calls its operations caused. The first two calls, which
// open the device and page, and the last two, which close them, are cut off, so the playback must
// log at least four calls.
std::vector<std::string> PlayJson(const std::string& text) {
  JSONSource source(Parse(text));
  LoggingDevice d;
  PlayLogged(source, &d);
  std::vector<std::string> inner(d.calls.begin() + 2, d.calls.end() - 2);
  return inner;
}


TEST(JsonGraph, MembersAbsentWrongOrUnknown) {
  // An absent coordinate counts as 0, so the move is still made, with y at 0.
  EXPECT_EQ(PlayJson(R"([{"move_to":{"xmap":0.5}}])"),
            (std::vector<std::string>{"MoveTo 0.5000 0.0000"}));
  // Operation names are matched by exact case, so this one is unknown and draws nothing.
  EXPECT_TRUE(PlayJson(R"([{"Move_To":{"xmap":0.5,"ymap":0.5}}])").empty());
  // Operands of the wrong kind skip their operation; odd elements are passed over.
  EXPECT_TRUE(PlayJson(R"([{"move_to":{"xmap":"half"}}, {"move_to":7}, 3, [], {},
                           {"draw_string":{"string":5}}, {"font_size":"big"},
                           {"viewport_shrink":{"a":[1]}}, {"vaxis_draw":{"strings":[1,2]}},
                           {"header":{"font":3}}])")
                  .empty());
  EXPECT_TRUE(PlayJson(R"([])").empty());
  // A root that isn't an array plays as an empty graph: the page is opened and closed with nothing
  // between.
  EXPECT_TRUE(PlayJson(R"({"not":"an array"})").empty());
}

TEST(JsonGraph, CountsBeyondTheArrayDrawOnlyWhatIsThere) {
  // The count is one more than a signed 32-bit integer can hold, while the array has two strings.
  // The labels drawn must follow the array, not the count.
  const auto calls = PlayJson(R"([{"vaxis_draw":{"categories":2147483648,"where":"LeftBottom",
      "what":"Outside","strings":["0","1"],"minString":"0","maxString":"1","axis":0}}])");
  size_t labels = 0;
  // Searching backwards from position 0 can match only at the start of the call, so this tests for
  // a prefix, and each match adds 1.
  for (const auto& c : calls) labels += c.rfind("DrawString", 0) == 0;
  EXPECT_EQ(labels, 2u);
}

TEST(JsonGraph, RecordsViewModeAndKeepsLongTextWhole) {
  JSONGraph g;
  g.SetViewMode(0);
  g.SetViewMode(1);
  g.SetSymbolNumber(3);
  EXPECT_EQ(g.operations[0]["view_mode"].asString(), "Landscape");
  EXPECT_EQ(g.operations[1]["view_mode"].asString(), "Portrait");
  EXPECT_EQ(g.operations[2]["symbol_no"].asInt(), 3);

  // 150 two-byte letters: 300 bytes, drawn cut to 255 bytes on a letter boundary.
  std::string text;
  for (int i = 0; i < 150; ++i) text += "\xC3\xA9";
  JSONGraph t;
  t.DrawString(text.c_str(), justify::kLeft, 1, 0.5, 0.5);
  // The recording holds all 300 bytes. Only drawing shortens the text, so a saved graph loses
  // nothing.
  EXPECT_EQ(t.operations[0]["draw_string"]["string"].asString(), text);
  LoggingDevice d;
  PlayLogged(*t.Convert(), &d);
  const std::string drawn = d.Only("DrawString").at(0);
  // Byte 255 would be the first half of the 128th letter, so the cut falls back to 254 bytes,
  // which is 127 whole letters.
  const std::string want = "DrawString \"" + text.substr(0, 254) + "\" 3 1 2 0.5000 0.5000";
  EXPECT_EQ(drawn, want);

  // A portrait graph plays turned in the JSON form too.
  JSONGraph portrait;
  portrait.SetViewMode(1);
  portrait.MoveTo(0, 0);
  LoggingDevice turned;
  turned.logMaps = true;
  PlayLogged(*portrait.Convert(), &turned);
  // The corner recorded at 0, 0 comes out at 1, 0, which shows that the page was turned.
  EXPECT_EQ(turned.Only("MoveTo"), (std::vector<std::string>{"MoveTo 1.0000 0.0000"}));
}

TEST(GraphFiles, ZgfzDocumentAndRefusals) {
  JSONGraph g;
  g.MoveTo(0.25, 0.75);
  g.EndGraphSegment();
  const std::string path = ::testing::TempDir() + "graph_doc.zgfz";
  ASSERT_TRUE(SaveGraphFile(*g.Convert(), path.c_str()));

  // The file is opened as a plain zip, without the graph reader, so that the names and values
  // inside it are checked on their own and not just by reading back what was written.
  ZipArchive zip;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(zip.OpenBytes(std::string(bytes)), ZipArchive::kRead);
  std::string text;
  ASSERT_EQ(zip.Read("Json", text), ZipArchive::kRead);
  const Json::Value doc = Parse(text);
  EXPECT_EQ(doc["filetype"].asString(), "ZOTAZGFZ");
  EXPECT_EQ(doc["version"].asDouble(), 11.0);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[40];
  // The month counts from 0 and the year from 1900 in the C time structure, hence the two
  // additions. The date is the local one, as month/day/year.
  std::snprintf(today, sizeof today, "%02d/%02d/%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  EXPECT_EQ(doc["modified"].asString(), today);
  // The operations are stored unchanged as an array beside the file's own members.
  EXPECT_EQ(doc["graph"], g.operations);

  // Collects the alerts of the four refusals below. They are compared as one list at the end, so
  // the order of the calls matters.
  testing::CaughtAlerts alerts;
  Json::Value wrong = doc;
  // A copy of the good document with one member changed, so the refusal can only come from the
  // file type.
  wrong["filetype"] = "ZOTAZGFX";
  const std::string wrongPath = ::testing::TempDir() + "graph_wrong.zgfz";
  ASSERT_EQ(JSONGraphFile().ToZip(wrongPath.c_str(), wrong), 1);
  EXPECT_EQ(OpenGraphFile(wrongPath.c_str(), kFileTypeGraph), nullptr);
  const std::string plain = ::testing::TempDir() + "graph_plain.zgfz";
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // it is opened below.
  std::ofstream(plain) << "not a zip";
  EXPECT_EQ(OpenGraphFile(plain.c_str(), kFileTypeGraph), nullptr);
  EXPECT_EQ(OpenGraphFile((::testing::TempDir() + "no_such.zgfz").c_str(), kFileTypeGraph),
            nullptr);
  // The same plain file is refused with another message here, since the requested type decides
  // which format it is checked against.
  EXPECT_EQ(OpenGraphFile(plain.c_str(), kFileTypeGraphLegacy), nullptr);
  EXPECT_EQ(alerts.shown,
            (std::vector<std::string>{"File is improperly constructed (zip but ill-formatted)",
                                      "File is not correct format (not zip)",
                                      "File doesn't exist", "File is not ZGF format"}));
}

// A graph using every record both forms write.
void RecordEverything(GraphRecorder& g) {
  g.Initialize(6.5, 4.5);
  g.SetViewMode(0);
  g.ChooseViewport(0, 0);
  // Four backslashes in the literal are two in the text. JSON has to escape each of them, so the
  // text also tests that they come back unchanged.
  g.RecordHeader("Header\\\\second line");
  g.RecordSubheader("Subheader");
  g.RecordFooter("Footer");
  g.OuterLabelsDone();
  g.RecordHLabel("Years");
  g.RecordVLabels("Left", "Right", scale::kBoth);
  BUCKETINFO layout;
  double lo = -3.2, hi = 17.5;
  // The limits and the layout are passed by address. The layout is used again by the second
  // labeling call below, so this call must come first.
  g.AdjustAxisLabeling(&lo, &hi, &layout, 3, 9, scale::kVertical, scale::kLeftPartial,
                       scale::kTickOutside, TRUE, nullptr);
  double values[] = {0, 1, 2, missing, 3};
  double xlo = 0, xhi = 3;
  g.AdjustAxisLabeling(&xlo, &xhi, values, 5, scale::kHorizIndented, scale::kBoth,
                       scale::kTickInside, FALSE, nullptr);
  // Built after both adjusting calls, so the maps use the limits as those calls left them.
  const GRAPHMAP ymap = GRAPHMAP::Linear(0, 0.5, lo, hi), xmap = GRAPHMAP::Linear(0, 1, xlo, xhi);
  g.DoAxisLabeling(values, 5, scale::kBoth, scale::kHorizIndented, scale::kTickInside, FALSE,
                   &xmap, nullptr);
  g.DoAxisLabeling(&layout, scale::kLeftPartial, scale::kVertical, scale::kTickOutside, TRUE,
                   &ymap, nullptr);
  g.DoAxisLabeling(values, 5, scale::kRightTop, scale::kVertical, scale::kTickExtended, FALSE,
                   &xmap, nullptr);
  g.DoAxisLabelingStringsSetup(scale::kBoth, scale::kHorizIndented, scale::kTickInside, TRUE, 4,
                               {"One", "Two\\\\lines", "", "Four"});
  g.GraphMatrixLabelSetup({"R1", "R2"}, 2, scale::kBoth | scale::kRotated, {"C1"}, 1,
                          scale::kRightTop);
  DATEINFO monthly;
  monthly.dateClass = kCalendarPerYear;
  monthly.periods = 12;
  monthly.startYear = 1999;
  g.DoTSLabeling(monthly, 7, 60, TRUE);
  // Five entries for observations 7 to 11: entry 0 belongs to observation 7, not to observation 1.
  static const double shade[] = {0, 1, 1, missing, 1}, grid[] = {1, 0, 0, 2, 0};
  g.DoTSHighlights(grid, shade, 7, 11);
  DATEINFO mapped;
  mapped.dateClass = kCalendarMapped;
  static double days[41];
  // Filled from index 1, so the array needs 41 places for 40 dates. The values run from 730002 to
  // 730080 in steps of 2.
  for (int k = 1; k <= 40; ++k) days[k] = 730000 + 2 * k;
  mapped.map = days;
  mapped.mapCount = 40;
  g.DoTSLabeling(mapped, 3, 38, TRUE);
  g.AxesAreDone();
  static const double a[] = {1, 2, missing, 4, 5}, b[] = {-1, 3, 2, missing, 1};
  GRAPHINFO info;
  info.first = 1;
  info.last = 5;
  // Must agree with the number of series listed on the next line. One structure serves all the
  // graphs below, with only its style or a few members changed between calls.
  info.count = 2;
  info.series = {{a, 1, 1, 5}, {b, 1, 2, 5}};
  info.vertical = GRAPHMAP::Linear(0, 1, -1, 5);
  for (int style : {scale::kLine, scale::kStep, scale::kSymbols, scale::kSpike, scale::kOverlappingBar}) {
    info.lineStyle = style;
    g.DrawLineGraph(info);
  }
  for (int style : {scale::kStackedBar, scale::kHighLowClose, scale::kFan}) {
    info.lineStyle = style;
    g.DrawBarGraph(info);
  }
  // The scatter graphs need a second set of series and a horizontal map, which the line and bar
  // graphs above were drawn without. The pairs are crossed, so b is set against a and a against b,
  // each with a missing point.
  info.ySeries = {{b, 1, 2, 5}, {a, 1, 1, 5}};
  info.horizontal = GRAPHMAP::Linear(0, 1, -1, 5);
  for (int style = 1; style <= 9; ++style) {
    info.scatterStyle = style;
    g.DrawScatterGraph(info);
  }
  g.DrawScatterLine(0.5, 1, info.horizontal, info.vertical);
  // One key is blank and one holds a backslash pair. Keys and styles are parallel arrays, and both
  // must have the four entries that the calls announce.
  const char* keys[] = {"Alpha\\\\beta", " ", "Gamma", "Delta"};
  const short keyStyles[] = {3, 2, 1, 4};
  const double third = 0.3;
  g.GraphLegend(keys, keyStyles, GENERALMODE(1), scale::kBelow, 4, 1, scale::kRepLine,
                scale::kRepSymbol, nullptr, nullptr, TRUE);
  // The second legend passes a position where the first passed null, so both cases are recorded.
  g.GraphLegend(keys, keyStyles, GENERALMODE(0), scale::kUpRight, 4, 2, scale::kRepPaint,
                scale::kRepLabel, &third, &third, FALSE);
  g.SetGraphFrame(3);
  g.TextPlace("Placed\\\\text", 0x10C, 11123, 0.25, 0.75);
  g.FontSize(12);
  g.SetStyle(1, 0);
  g.SetOrientation(0);
  g.SetHeaviness(1);
  g.MoveTo(0.1, 0.2);
  g.LineTo(0.3, 0.4);
  g.LineDone();
  g.DotAt(0.5, 0.5);
  g.HairLine(0, 0.5, 1, 0.5);
  g.PaintBox(0.1, 0.9, 0.2, 0.8);
  g.ShadeBox(0.3, 0.9, 0.4, 0.8);
  g.PaintPolygon(0, 0, 0.1, 0, 0.1, 0.1, 0, 0.1);
  g.SetSymbolDot(500);
  g.DrawSymbol(0.6, 0.6);
  g.DrawString("text", justify::kCentre, justify::kTop, 0.5, 0.5);
  g.VPRestore();
  g.RestoreGraphSettings();
  g.EndGraphSegment();
}

TEST(GraphFiles, EveryRecordSurvivesASaveInEachForm) {
  ZGFGraph binary;
  JSONGraph json;
  GraphRecorder* recorders[] = {&binary, &json};
  const char* names[] = {"everything.zgf", "everything.zgfz"};
  const int types[] = {kFileTypeGraphLegacy, kFileTypeGraph};
  for (int form = 0; form < 2; ++form) {
    RecordEverything(*recorders[form]);
    auto source = recorders[form]->Convert();
    const std::vector<std::string> original = PlayLogged(*source);
    // Guards the comparisons below: two empty logs would be equal as well and prove nothing.
    EXPECT_GT(original.size(), 100u);
    const std::string path = ::testing::TempDir() + names[form];
    ASSERT_TRUE(SaveGraphFile(*source, path.c_str()));
    auto reopened = OpenGraphFile(path.c_str(), types[form]);
    // Stops the test here on a failed open, as the next lines dereference the pointer.
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(PlayLogged(*reopened), original) << names[form];
    // A file source plays again from its start.
    EXPECT_EQ(PlayLogged(*reopened), original) << names[form];
  }
}

}  // namespace
}  // namespace zota

namespace zota {
namespace {

// A binary recording copied into the JSON form plays the same, and so does its copy back;
// saved as either file type it reads back as that type.
TEST(GraphFiles, ACopyIntoTheOtherFormPlaysTheSame) {
  ZGFGraph binary;
  RecordEverything(binary);
  auto source = binary.Convert();
  const std::vector<std::string> original = PlayLogged(*source);
  // Convert returns the general source type, while copying belongs to the decoder, so the cast
  // must succeed before CopyTo can be called.
  auto* decoder = dynamic_cast<GraphDecoder*>(source.get());
  ASSERT_NE(decoder, nullptr);
  JSONGraph json;
  // The source has already been played to its end, yet the copy must hold the whole graph, as the
  // next comparison checks.
  decoder->CopyTo(json);
  EXPECT_EQ(PlayLogged(*json.Convert()), original);
  ZGFGraph back;
  // The temporary source lives until the end of this statement, long enough for the copy. A cast
  // to a reference throws on a mismatch, so no null check is needed.
  dynamic_cast<GraphDecoder&>(*json.Convert()).CopyTo(back);
  // Back in the binary form it plays the same again, and holds what the JSON copy held (the
  // JSON form keeps no marks for the missing points of a scatter).
  EXPECT_EQ(PlayLogged(*back.Convert()), original);
  JSONGraph again;
  dynamic_cast<GraphDecoder&>(*back.Convert()).CopyTo(again);
  EXPECT_EQ(again.operations, json.operations);

  const int types[] = {kFileTypeGraphLegacy, kFileTypeGraph};
  const char* names[] = {"copied.zgf", "copied.zgfz"};
  for (int form = 0; form < 2; ++form) {
    const std::string path = ::testing::TempDir() + names[form];
    // The type is given here because the source is in the JSON form both times. For the first file
    // it has to be turned into the binary form while saving.
    ASSERT_TRUE(SaveGraphFile(*json.Convert(), path.c_str(), types[form]));
    auto reopened = OpenGraphFile(path.c_str(), types[form]);
    ASSERT_NE(reopened, nullptr) << names[form];
    EXPECT_EQ(PlayLogged(*reopened), original) << names[form];
  }
}

}  // namespace
}  // namespace zota
