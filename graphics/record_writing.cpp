// Writing the records of a graph through the operand writer of the recording's form. The two
// forms share every operand; where they lay one out differently (a count the binary form
// keeps in the record's head, a list the JSON form holds as an array, an end mark) the code
// says so.
#include <cmath>

#include "graphics/json_recorder.h"
#include "graphics/json_source.h"
#include "graphics/recorder.h"
#include "graphics/zgf_recorder.h"
#include "graphics/zgf_source.h"

namespace zota {

// These settings reach the source beside the records, so each conversion has to call this before
// handing the source out.
void GraphRecorder::PassSettings(GraphSource& source) const {
  source.colourMode = colourMode;
  source.gridStyle = gridStyle;
  source.shadeStyle = shadeStyle;
  source.backgroundFill = backgroundFill;
}

// Works on a copy of the bytes, so the recording stays intact and can be converted again.
std::unique_ptr<GraphSource> ZGFGraph::Convert() {
  auto source = std::make_unique<ZGFSource>(std::make_unique<ZGFPictureMem>(bytes));
  PassSettings(*source);
  return source;
}

// The general case gives up nothing: it converts and keeps the recording. ZGFGraph overrides it to
// hand its bytes over instead of copying them.
std::unique_ptr<GraphSource> GraphRecorder::Release() { return Convert(); }

std::unique_ptr<GraphSource> ZGFGraph::Release() {
  auto source = std::make_unique<ZGFSource>(std::make_unique<ZGFPictureMem>(std::move(bytes)));
  // A moved-from container has an unspecified content, so clearing it leaves the recording
  // definitely empty. A Convert after this finds no records.
  bytes.clear();
  PassSettings(*source);
  return source;
}

std::unique_ptr<GraphSource> JSONGraph::Convert() {
  auto source = std::make_unique<JSONSource>(operations);
  PassSettings(*source);
  return source;
}

void GraphRecorder::Initialize(double widthInches, double heightInches) {
  width = widthInches;
  height = heightInches;
  out_->Header(widthInches, heightInches);
}

// A null map is recorded as a default AFFINE, which is also what ChooseViewport passes for a page
// of a single cell. For the second of two columns it passes a = 0.5 and c = 0.5.
void GraphRecorder::VPShrink(const AFFINE* map) {
  const AFFINE m = map != nullptr ? *map : AFFINE{};
  out_->Begin(gop::kViewportShrink);
  out_->Fraction("a", m.a);
  out_->Fraction("b", m.b);
  out_->Fraction("c", m.c);
  out_->Fraction("d", m.d);
  out_->Fraction("e", m.e);
  out_->Fraction("f", m.f);
  out_->End();
}

void GraphRecorder::HairLine(double x1, double y1, double x2, double y2) {
  out_->Begin(gop::kHairLine);
  out_->Point("from", {x1, y1});
  out_->Point("to", {x2, y2});
  out_->End();
}

// The caller's code selects the kind of box. The corners are written in the order given, without
// sorting, so the top left one has to come first.
void GraphRecorder::Box(int code, double x1, double y1, double x2, double y2) {
  out_->Begin(code);
  out_->Point("TL", {x1, y1});
  out_->Point("BR", {x2, y2});
  out_->End();
}

void GraphRecorder::PaintPolygon(double x0, double y0, double x1, double y1, double x2,
                                 double y2, double x3, double y3) {
  out_->Begin(gop::kPaintPolygon);
  out_->Point("v0", {x0, y0});
  out_->Point("v1", {x1, y1});
  out_->Point("v2", {x2, y2});
  out_->Point("v3", {x3, y3});
  out_->End();
}

void GraphRecorder::SetStyle(LOGICAL bold, LOGICAL italic) {
  out_->Begin(gop::kFontStyle);
  out_->Short("bold", bold);
  out_->Short("italics", italic);
  out_->End();
}

void GraphRecorder::DrawString(const char* text, JUSTIFY h, JUSTIFY v, double x, double y) {
  // A null text is recorded as an empty one, since a std::string must not be built from a null
  // pointer.
  std::string copy = text != nullptr ? text : "";
  // The binary form keeps what it can draw (a centred text without its blanks); the JSON
  // form keeps the text whole and the player cuts it when drawing.
  if (out_->binary) {
    copy = CutText(copy);
    // Other alignments keep their blanks, because these hold the visible part of the text away
    // from the point.
    if (h == justify::kCentre) copy = TrimBlanks(copy);
  }
  out_->Begin(gop::kDrawString);
  out_->Short("hjust", h);
  out_->Short("vjust", v);
  out_->Point(nullptr, {x, y});
  out_->Text("string", copy);
  out_->End();
}

// The two extreme texts arrive trimmed and cut from VAxisInitialize, so both forms can write them
// as they are.
void GraphRecorder::WriteVAxisInit(const VAxisInitRecord& r) {
  out_->Begin(gop::kVAxisInit);
  out_->Font(r.font);
  out_->Named("position", r.position, SCALEPOSITION());
  out_->Named("style", r.tickStyle, TICKSTYLE());
  out_->Short("standardize", r.standardize);
  out_->Text("minValue", r.lowest);
  out_->Text("maxValue", r.highest);
  out_->End();
}

// The code decides the layout. The automatic axes carry an interval count, the end labels and a
// zero position, and their labels are evenly spaced; the user axes carry a place for each label
// instead. The vectors labels and places must then have equal length.
void GraphRecorder::WriteAxis(int code, const AxisRecord& r) {
  const bool automatic = code == gop::kVAxisDraw || code == gop::kHAxisDraw;
  const bool horizontal = code == gop::kHAxisDraw || code == gop::kHAxisDrawUser;
  OperandWriter& w = *out_;
  w.Begin(code);
  w.Font(r.font);
  // The binary form leaves the type out for vertical axes, where the code already tells it.
  if (horizontal || !w.binary) w.Named("type", r.scaleType, SCALETYPE());
  // This counts intervals, not labels: DoAxisLabeling supplies one label more, so 5 here go with 6
  // strings. It precedes the list, which gets no end mark of its own.
  if (automatic) w.Short("categories", r.intervals);
  w.Named("where", r.position, SCALEPOSITION());
  w.Named("what", r.tickStyle, TICKSTYLE());
  if (automatic) {
    w.Text("minString", r.first);
    w.Text("maxString", r.last);
  }
  // The band is present for partial positions alone. The position is written earlier, so a reader
  // can make the same test before it expects these two values.
  if (scale::IsPartial(r.position)) {
    w.Fraction("base", r.bandStart);
    w.Fraction("range", r.bandLength);
  }
  if (automatic) {
    w.BeginArray("strings");
    for (const std::string& label : r.labels) w.Text(nullptr, label);
    w.Close();
    if (w.binary) {
      w.Short(nullptr, r.zero);
      if (r.zero != -1) w.Coordinate(nullptr, r.zeroAt);
    } else {
      // Here -1 (no zero position) and 0 (a position without a line) both become 0. The presence
      // of axisAt tells them apart, so it must stay tied to the same test.
      w.Short("axis", r.zero == -1 ? 0 : r.zero);
      if (r.zero != -1) w.Fraction("axisAt", r.zeroAt);
    }
  } else if (w.binary) {
    // Each label marked by a 1 before it, the list by a -1 after it.
    for (size_t i = 0; i < r.labels.size(); ++i) {
      w.Short(nullptr, 1);
      w.Coordinate(nullptr, r.places[i]);
      w.Text(nullptr, r.labels[i]);
    }
    w.Short(nullptr, -1);
  } else {
    w.BeginArray("strings");
    for (const std::string& label : r.labels) w.Text(nullptr, label);
    w.Close();
    // Places and labels form two parallel arrays here, matched by index, so neither may skip an
    // element.
    w.BeginArray("values");
    for (double place : r.places) w.Fraction(nullptr, place);
    w.Close();
  }
  w.End();
}

void GraphRecorder::WriteOuterLabel(int code, const OuterLabelRecord& r) {
  OperandWriter& w = *out_;
  w.Begin(code);
  w.Font(r.font);
  if (code == gop::kVLabels) {
    w.Named("position", r.position, SCALEPOSITION());
    // The JSON form leaves an absent title out.
    if (w.binary || !r.text.empty()) w.Text("vlabel", w.binary ? TrimBlanks(r.text) : r.text);
    // In the binary form both titles are written even when empty, because their order alone tells
    // left from right.
    if (w.binary || !r.rightText.empty()) {
      w.Text("ovlabel", w.binary ? TrimBlanks(r.rightText) : r.rightText);
    }
  } else {
    w.Text("label", w.binary ? TrimBlanks(r.text) : r.text);
  }
  w.End();
}

void GraphRecorder::WriteStringAxis(const StringAxisRecord& r) {
  OperandWriter& w = *out_;
  w.Begin(gop::kHAxisStrings);
  w.Font(r.font);
  w.Named("type", r.scaleType, SCALETYPE());
  w.Named("pos", r.position, SCALEPOSITION());
  w.Named("ticks", r.tickStyle, TICKSTYLE());
  w.Short("centered", r.centred);
  w.Short("cells", r.cells);
  // The count goes before the strings, which have no end mark. It is separate from cells, and the
  // two need not agree.
  w.Short("count", long(r.labels.size()));
  w.BeginArray("strings");
  for (const std::string& label : r.labels) w.Text(nullptr, w.binary ? TrimBlanks(label) : label);
  w.Close();
  w.End();
}

void GraphRecorder::WriteMatrixLabels(const MatrixLabelRecord& r) {
  OperandWriter& w = *out_;
  w.Begin(gop::kMatrixLabels);
  w.Font(r.font);
  // Both label counts come before either list, so the two lists can follow one another without end
  // marks.
  w.Short("vcount", long(r.rowLabels.size()));
  w.Short("vcells", r.rowCells);
  if (w.binary) {
    // The binary number keeps the kRotated bit inside the position, where the JSON form splits it
    // off as vrotate.
    w.Short(nullptr, r.rowPosition);
  } else {
    // The position's name has no room for the turn of the row labels: it is a member of its own.
    w.Named("vpos", r.rowPosition & ~scale::kRotated, SCALEPOSITION());
    if (r.rowPosition & scale::kRotated) w.Short("vrotate", 1);
  }
  w.Short("hcount", long(r.columnLabels.size()));
  w.Short("hcells", r.columnCells);
  w.Named("hpos", r.columnPosition, SCALEPOSITION());
  w.BeginArray("vstrings");
  for (const std::string& label : r.rowLabels) w.Text(nullptr, w.binary ? TrimBlanks(label) : label);
  w.Close();
  w.BeginArray("hstrings");
  for (const std::string& label : r.columnLabels) w.Text(nullptr, w.binary ? TrimBlanks(label) : label);
  w.Close();
  w.End();
}

}  // namespace zota

namespace zota {

namespace {
// A day number as the 32 bits hold it (saturated beyond them).
long DayNumber(double day) {
  // The negated comparisons also catch a NaN, which ends up as INT32_MIN. Converting it, or a
  // value too large for the type, to an integer would be undefined. Values in range lose their
  // fraction: 10.9 becomes 10.
  if (!(day > -2147483648.0)) return INT32_MIN;
  if (!(day < 2147483647.0)) return INT32_MAX;
  return long(day);
}

// A baseline or zero position: the binary form marks "none" with -65535.
void Baseline(OperandWriter& w, const char* name, double v) {
  // Any negative value counts as none, while 0 is a real position. The JSON form writes a negative
  // value as it stands.
  if (w.binary && v < 0) {
    w.Long(nullptr, -65535);
  } else {
    w.Fraction(name, v);
  }
}
}  // namespace

// Writes what both families share and leaves the record open: the caller adds the data and calls
// End.
void GraphRecorder::TSFamilyHead(int code, const TSFamilyRecord& r) {
  OperandWriter& w = *out_;
  w.Begin(code);
  w.Short("number", r.n);
  w.Long("start", r.first);
  w.Long("end", r.last);
  w.Named("style", r.lineStyle, LINESTYLE());
  w.Named("mode", r.mode, GENERALMODE());
  w.Named("modifier", r.barType, BARTYPE());
  Baseline(w, "zeroAt", r.base);
}

// Opens two levels, the series object and its data array. TSSeriesEnd closes both, so the calls
// must come in pairs with the points between them.
void GraphRecorder::TSSeriesBegin(int style) {
  out_->BeginObject(nullptr);
  out_->Short("mapping", style);
  out_->BeginArray("data");
}

// In the binary form an entry number of -1 would read as the end of the series, so entry must
// never be -1.
void GraphRecorder::TSSeriesPoint(long entry, double position) {
  out_->BeginObject(nullptr);
  out_->Long("entry", entry);
  out_->Coordinate("ymap", position);
  out_->Close();
}

void GraphRecorder::TSSeriesEnd() {
  // The mark stands where the next entry number would, so it is written with Long as that number
  // is.
  if (out_->binary) out_->Long(nullptr, -1);
  out_->Close();
  out_->Close();
}

// The first family is stored by series, each point naming its entry. The other is stored by entry,
// each bar naming its series, with the styles listed once in front. In the first, styles needs an
// element for each series.
void GraphRecorder::WriteTSFamily(int code, const TSFamilyRecord& r) {
  OperandWriter& w = *out_;
  TSFamilyHead(code, r);
  if (code == gop::kTSFamily1) {
    w.BeginArray("series");
    for (size_t s = 0; s < r.series.size(); ++s) {
      TSSeriesBegin(r.styles[s]);
      for (const TSPoint& p : r.series[s]) TSSeriesPoint(p.entry, p.position);
      TSSeriesEnd();
    }
    w.Close();
  } else {
    w.BeginArray("mappings");
    for (int style : r.styles) w.Short(nullptr, style);
    w.Close();
    w.BeginArray("data");
    for (const std::vector<TSBar>& bars : r.entries) {
      w.BeginArray(nullptr);
      for (const TSBar& b : bars) {
        w.BeginObject(nullptr);
        w.Short("mapping", b.series);
        w.Coordinate("value", b.position);
        w.Close();
      }
      // The mark stands where a series number would. An entry without bars still writes it, so the
      // entries after it keep their place.
      if (w.binary) w.Short(nullptr, -1);
      w.Close();
    }
    w.Close();
  }
  w.End();
}

void GraphRecorder::WriteScatter(const ScatterRecord& r) {
  OperandWriter& w = *out_;
  w.Begin(gop::kScatter);
  w.Named("style", r.style, SCATTERSTYLE());
  w.Named("mode", r.mode, GENERALMODE());
  w.Long("pts", r.entries);
  w.Short("pairs", long(r.pairs.size()));
  // Written for styles with a baseline only; the style comes earlier in the record and tells a
  // reader whether to expect it.
  if (scale::HasBaseline(r.style)) Baseline(w, "zero", r.zero);
  if (!w.binary && r.pairs.empty()) {
    w.End();
    return;
  }
  w.BeginArray("xydata");
  for (size_t i = 0; i < r.pairs.size(); ++i) {
    w.BeginObject(nullptr);
    w.Short("mapping", r.styles[i]);
    w.BeginArray("data");
    // The binary form marks each entry, 1 with its point and -1 without, and ends with 0;
    // the JSON form keeps the points alone.
    for (const ScatterMark& m : r.pairs[i]) {
      // Three marks with the middle one absent give 1, point, -1, 1, point, 0 in the binary form,
      // but just two points in JSON, where the gap leaves no trace.
      if (w.binary) w.Short(nullptr, m.present ? 1 : -1);
      if (m.present) w.Point(nullptr, m.at);
    }
    if (w.binary) w.Short(nullptr, 0);
    w.Close();
    w.Close();
  }
  w.Close();
  w.End();
}

void GraphRecorder::WriteLegend(const LegendRecord& r) {
  OperandWriter& w = *out_;
  w.Begin(gop::kLegendDraw);
  w.Font(r.font);
  if (w.binary) {
    // The count leads because the keys below have no end mark. Unnamed operands are told apart by
    // order alone, so even a height or width of 0 is written here.
    w.Short(nullptr, long(r.labels.size()));
    w.Short(nullptr, r.position);
    w.Short(nullptr, r.mode);
    w.Short(nullptr, r.box);
    w.Fraction(nullptr, r.height);
    w.Fraction(nullptr, r.width);
    for (size_t i = 0; i < r.labels.size(); ++i) {
      w.Short(nullptr, r.styles[i]);
      w.Short(nullptr, r.reps[i]);
      w.Text(nullptr, TrimBlanks(r.labels[i]));
    }
    w.End();
    return;
  }
  w.Named("position", r.position, KEYPOSITION());
  w.Named("mode", r.mode, GENERALMODE());
  w.Short("box", r.box);
  // A size that is not positive is left out, so its absence means that none was set.
  if (r.height > 0) w.Fraction("height", r.height);
  if (r.width > 0) w.Fraction("width", r.width);
  if (r.labels.empty()) {
    // A legend without keys still gets the member, as null instead of an empty array.
    w.Null("keys");
  } else {
    w.BeginArray("keys");
    for (size_t i = 0; i < r.labels.size(); ++i) {
      w.BeginObject(nullptr);
      w.Short("symbol", r.styles[i]);
      w.Named("rep", r.reps[i], KEYREP());
      w.Text("string", r.labels[i]);
      w.Close();
    }
    w.Close();
  }
  w.End();
}

void GraphRecorder::WritePlacedText(const PlacedTextRecord& r) {
  OperandWriter& w = *out_;
  w.Begin(gop::kTextPlace);
  w.Font(r.font);
  w.Short("just", r.jux);
  w.Point(nullptr, r.at);
  w.Text("s", w.binary ? TrimBlanks(r.text) : r.text);
  w.End();
}

void GraphRecorder::WriteTSAxis(const TSAxisRecord& r) {
  OperandWriter& w = *out_;
  w.Begin(gop::kTSAxis);
  w.Font(r.font);
  w.Short("ticks", r.ticks);
  w.Long("start", r.first);
  w.Long("end", r.last);
  const DATEINFO& c = r.calendar;
  if (!w.binary) {
    // The calendar's own form holds the map as entries 1 on.
    DATEINFO copy = c;
    // Element 0 is a filler that moves the days to index 1 on: mapDays {100, 107} becomes {0, 100,
    // 107} with a mapCount of 2.
    std::vector<double> days(1, 0.0);
    days.insert(days.end(), r.mapDays.begin(), r.mapDays.end());
    // The copy only borrows this storage, so days has to live until Calendar has returned. An
    // empty map is given as null, although days still holds its filler.
    copy.map = r.mapDays.empty() ? nullptr : days.data();
    copy.mapCount = int64_t(r.mapDays.size());
    w.Calendar("basedate", copy);
    w.End();
    return;
  }
  // The class goes first because it decides what follows: a counted list of day numbers for a
  // mapped calendar, or the calendar's own operands.
  w.Short(nullptr, c.dateClass);
  if (c.dateClass == kCalendarMapped) {
    w.Long(nullptr, long(r.mapDays.size()));
    for (double day : r.mapDays) w.Long(nullptr, DayNumber(day));
  } else {
    w.Calendar(nullptr, c);
  }
  w.End();
}

void GraphRecorder::WriteTSHighlights(const TSHighlightsRecord& r) {
  OperandWriter& w = *out_;
  w.Begin(gop::kTSHighlights);
  if (w.binary) {
    // Both lists are written even when empty, so a record without highlights is -1, -1. An index
    // of -1 would end its list early.
    for (int index : r.shading) w.Long(nullptr, index);
    w.Long(nullptr, -1);
    for (int index : r.grid) w.Long(nullptr, index);
    w.Long(nullptr, -1);
    w.End();
    return;
  }
  // Each member only when something was recorded into it.
  if (r.shading.size() >= 2) {
    w.BeginArray("shading");
    // Shading holds start and end in turn: {3, 5, 8, 9} gives the ranges 3 to 5 and 8 to 9. The
    // test on i + 1 keeps the read of the end inside the vector.
    for (size_t i = 0; i + 1 < r.shading.size(); i += 2) {
      w.BeginObject(nullptr);
      w.Long("start", r.shading[i]);
      w.Long("end", r.shading[i + 1]);
      w.Close();
    }
    w.Close();
  }
  if (!r.grid.empty()) {
    w.BeginArray("grid");
    for (int index : r.grid) w.Long(nullptr, index);
    w.Close();
  }
  w.End();
}

}  // namespace zota
