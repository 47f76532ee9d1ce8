// Writing the JSON graph form.
#include "graphics/json_recorder.h"

#include "graphics/json_source.h"

namespace zota {

// Records a graph as a JSON array, one operation per recorder call in the order of the calls. Most
// methods fill an object with named members and hand it to Add, which wraps it in a one-member
// object named after the operation code and appends it to operations. Point, FontCoding and
// TextArray build the nested parts, so these look alike in the operations that use them. The
// member names are what a reader looks up, so changing one here needs the same change there.
// Convert turns the finished array into a source that can be played.
void JSONGraph::Add(int code, Json::Value value) {
  Json::Value op(Json::objectValue);
  op[GraphOperationName(code)] = std::move(value);
  operations.append(std::move(op));
}

Json::Value JSONGraph::Point(double x, double y) {
  Json::Value p(Json::objectValue);
  p["xmap"] = x;
  p["ymap"] = y;
  return p;
}

// Unpacks the font code: 268 is 12 + 256, so size 12, bold 1, italics 0. The face number in bits
// 12 to 15 is not written, only the face's name; JsonReader registers that name and puts the
// number it gets into the code.
Json::Value JSONGraph::FontCoding(const FontRecord& font) {
  Json::Value f(Json::objectValue);
  f["size"] = font.code & 255;
  f["bold"] = (font.code >> 8) & 1;
  f["italics"] = (font.code >> 9) & 1;
  f["face"] = font.face;
  return f;
}

// These four settings are not part of the operations array and would be lost if they were not
// copied to the source here.
std::unique_ptr<GraphSource> JSONGraph::Convert() {
  auto source = std::make_unique<JSONSource>(operations);
  source->colourMode = colourMode;
  source->gridStyle = gridStyle;
  source->shadeStyle = shadeStyle;
  source->backgroundFill = backgroundFill;
  return source;
}

// Adds no operation: the size is held in the recorder's own members and does not appear in the
// array.
void JSONGraph::Initialize(double widthInches, double heightInches) {
  width = widthInches;
  height = heightInches;
}

void JSONGraph::VPShrink(const AFFINE* map) {
  // A null map is recorded as a default AFFINE, so the operation has its six members in either
  // case.
  const AFFINE m = map != nullptr ? *map : AFFINE{};
  Json::Value v(Json::objectValue);
  v["a"] = m.a;
  v["b"] = m.b;
  v["c"] = m.c;
  v["d"] = m.d;
  v["e"] = m.e;
  v["f"] = m.f;
  Add(gop::kViewportShrink, std::move(v));
}

void JSONGraph::HairLine(double x1, double y1, double x2, double y2) {
  Json::Value v(Json::objectValue);
  v["from"] = Point(x1, y1);
  v["to"] = Point(x2, y2);
  Add(gop::kHairLine, std::move(v));
}

void JSONGraph::PaintBox(double x1, double y1, double x2, double y2) {
  Json::Value v(Json::objectValue);
  // The corners are named by argument order and nothing here sorts them, so the caller must pass
  // the top left one first.
  v["TL"] = Point(x1, y1);
  v["BR"] = Point(x2, y2);
  Add(gop::kPaintBox, std::move(v));
}

void JSONGraph::ShadeBox(double x1, double y1, double x2, double y2) {
  Json::Value v(Json::objectValue);
  v["TL"] = Point(x1, y1);
  v["BR"] = Point(x2, y2);
  Add(gop::kShadeBox, std::move(v));
}

void JSONGraph::PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2,
                             double x3, double y3) {
  Json::Value v(Json::objectValue);
  v["v0"] = Point(x0, y0);
  v["v1"] = Point(x1, y1);
  v["v2"] = Point(x2, y2);
  v["v3"] = Point(x3, y3);
  Add(gop::kPaintPolygon, std::move(v));
}

void JSONGraph::SetStyle(LOGICAL bold, LOGICAL italic) {
  Json::Value v(Json::objectValue);
  v["bold"] = bold;
  v["italics"] = italic;
  Add(gop::kFontStyle, std::move(v));
}

void JSONGraph::DrawString(const char* text, JUSTIFY h, JUSTIFY v, double x, double y) {
  Json::Value s(Json::objectValue);
  // A null text becomes an empty one, as Json::Value cannot be built from a null character
  // pointer.
  s["string"] = text != nullptr ? text : "";  // whole: the player cuts it when drawing
  s["hjust"] = h;
  s["vjust"] = v;
  s["xmap"] = x;
  s["ymap"] = y;
  Add(gop::kDrawString, s);
}

void JSONGraph::SetViewMode(LOGICAL portrait) {
  Add(gop::kViewMode, portrait ? "Portrait" : "Landscape");
}

void JSONGraph::WriteVAxisInit(const VAxisInitRecord& r) {
  Json::Value v(Json::objectValue);
  v["font"] = FontCoding(r.font);
  v["position"] = SCALEPOSITION(r.position).Desc();
  v["style"] = TICKSTYLE(r.tickStyle).Desc();
  v["standardize"] = r.standardize;
  v["minValue"] = r.lowest;
  v["maxValue"] = r.highest;
  Add(gop::kVAxisInit, std::move(v));
}

void JSONGraph::WriteAxis(int code, const AxisRecord& r) {
  // Codes other than these two are axes with labels at given places: they write values in place of
  // the interval count, end labels and zero position.
  const bool automatic = code == gop::kVAxisDraw || code == gop::kHAxisDraw;
  Json::Value v(Json::objectValue);
  v["font"] = FontCoding(r.font);
  v["type"] = SCALETYPE(r.scaleType).Desc();
  if (automatic) v["categories"] = Json::Int64(r.intervals);
  v["where"] = SCALEPOSITION(r.position).Desc();
  v["what"] = TICKSTYLE(r.tickStyle).Desc();
  if (automatic) {
    v["minString"] = r.first;
    v["maxString"] = r.last;
  }
  // The band is written only for positions that cover part of the axis.
  if (scale::IsPartial(r.position)) {
    v["base"] = r.bandStart;
    v["range"] = r.bandLength;
  }
  Json::Value strings(Json::arrayValue);
  for (const std::string& label : r.labels) strings.append(label);
  v["strings"] = strings;
  if (automatic) {
    // Both -1 and 0 are written as axis 0, and the presence of axisAt tells them apart: zero 0 at
    // 0.5 gives axis 0 with axisAt 0.5, while zero -1 gives axis 0 alone.
    v["axis"] = r.zero == -1 ? 0 : r.zero;
    if (r.zero != -1) v["axisAt"] = r.zeroAt;
  } else {
    Json::Value values(Json::arrayValue);
    for (double place : r.places) values.append(place);
    v["values"] = values;
  }
  Add(code, std::move(v));
}

void JSONGraph::WriteOuterLabel(int code, const OuterLabelRecord& r) {
  Json::Value v(Json::objectValue);
  v["font"] = FontCoding(r.font);
  if (code == gop::kVLabels) {
    v["position"] = SCALEPOSITION(r.position).Desc();
    // An empty side label is left out, whereas the other label operations below write their text
    // even when it is empty.
    if (!r.text.empty()) v["vlabel"] = r.text;
    if (!r.rightText.empty()) v["ovlabel"] = r.rightText;
  } else {
    v["label"] = r.text;
  }
  Add(code, std::move(v));
  // Called after Add, so that anything it records follows the label in the array.
  ShrinkToWork();
}

}  // namespace zota

namespace zota {

namespace {
Json::Value TextArray(const std::vector<std::string>& texts) {
  // Starting from an array value makes an empty list come out as [] and not as null.
  Json::Value a(Json::arrayValue);
  for (const std::string& t : texts) a.append(t);
  return a;
}
}  // namespace

void JSONGraph::WriteStringAxis(const StringAxisRecord& r) {
  Json::Value v(Json::objectValue);
  v["font"] = FontCoding(r.font);
  v["type"] = SCALETYPE(r.scaleType).Desc();
  v["pos"] = SCALEPOSITION(r.position).Desc();
  v["ticks"] = TICKSTYLE(r.tickStyle).Desc();
  v["centered"] = r.centred;
  v["cells"] = r.cells;
  v["count"] = Json::UInt64(r.labels.size());
  v["strings"] = TextArray(r.labels);
  Add(gop::kHAxisStrings, std::move(v));
}

void JSONGraph::WriteMatrixLabels(const MatrixLabelRecord& r) {
  Json::Value v(Json::objectValue);
  v["font"] = FontCoding(r.font);
  v["vcount"] = Json::UInt64(r.rowLabels.size());
  v["vcells"] = r.rowCells;
  // The position's name has no room for the turn of the row labels: it is a member of its own.
  v["vpos"] = SCALEPOSITION(r.rowPosition & ~scale::kRotated).Desc();
  // Left out when the labels are not turned; JsonReader takes a missing number as 0.
  if (r.rowPosition & scale::kRotated) v["vrotate"] = 1;
  v["hcount"] = Json::UInt64(r.columnLabels.size());
  v["hcells"] = r.columnCells;
  v["hpos"] = SCALEPOSITION(r.columnPosition).Desc();
  v["vstrings"] = TextArray(r.rowLabels);
  v["hstrings"] = TextArray(r.columnLabels);
  Add(gop::kMatrixLabels, std::move(v));
}

}  // namespace zota

namespace zota {

void JSONGraph::WriteTSFamily(int code, const TSFamilyRecord& r) {
  Json::Value v(Json::objectValue);
  // The cast picks one constructor: where long is a type of its own beside Int and Int64, a plain
  // long would be ambiguous for Json::Value.
  v["number"] = Json::Int64(r.n);
  v["start"] = Json::Int64(r.first);
  v["end"] = Json::Int64(r.last);
  v["style"] = LINESTYLE(r.lineStyle).Desc();
  v["mode"] = GENERALMODE(r.mode).Desc();
  v["modifier"] = BARTYPE(r.barType).Desc();
  v["zeroAt"] = r.base;
  if (code == gop::kTSFamily1) {
    Json::Value series(Json::arrayValue);
    for (size_t s = 0; s < r.series.size(); ++s) {
      Json::Value one(Json::objectValue);
      // styles runs parallel to series and must be at least as long.
      one["mapping"] = r.styles[s];
      Json::Value data(Json::arrayValue);
      for (const TSPoint& p : r.series[s]) {
        Json::Value point(Json::objectValue);
        point["entry"] = Json::Int64(p.entry);
        point["ymap"] = p.position;
        data.append(std::move(point));
      }
      one["data"] = std::move(data);
      series.append(std::move(one));
    }
    v["series"] = std::move(series);
  } else {
    Json::Value mappings(Json::arrayValue), data(Json::arrayValue);
    for (int style : r.styles) mappings.append(style);
    // A bar does not store its entry; the place in data gives it. With first 5, data[2] belongs to
    // entry 7, so an entry without bars must stay as an empty array or later ones would shift.
    for (const std::vector<TSBar>& bars : r.entries) {
      Json::Value entry(Json::arrayValue);
      for (const TSBar& b : bars) {
        Json::Value bar(Json::objectValue);
        // In this family mapping is the bar's series number, not a style as in family 1; the
        // styles stand in mappings.
        bar["mapping"] = b.series;
        bar["value"] = b.position;
        entry.append(std::move(bar));
      }
      data.append(std::move(entry));
    }
    v["mappings"] = std::move(mappings);
    v["data"] = std::move(data);
  }
  Add(code, std::move(v));
}

}  // namespace zota

namespace zota {

void JSONGraph::WriteScatter(const ScatterRecord& r) {
  Json::Value v(Json::objectValue);
  v["style"] = SCATTERSTYLE(r.style).Desc();
  v["mode"] = GENERALMODE(r.mode).Desc();
  v["pts"] = Json::Int64(r.entries);
  v["pairs"] = Json::UInt64(r.pairs.size());
  if (scale::HasBaseline(r.style)) v["zero"] = r.zero;
  if (!r.pairs.empty()) {
    Json::Value xy(Json::arrayValue);
    for (size_t i = 0; i < r.pairs.size(); ++i) {
      Json::Value pair(Json::objectValue);
      pair["mapping"] = r.styles[i];
      Json::Value data(Json::arrayValue);
      for (const ScatterMark& m : r.pairs[i]) {
        // Skips are dropped here while pts keeps the entry count: a pair of 10 marks with 3 absent
        // writes 7 points beside pts 10. A reader must not take pts as the length of data.
        if (m.present) data.append(Point(m.at.x, m.at.y));
      }
      pair["data"] = std::move(data);
      xy.append(std::move(pair));
    }
    v["xydata"] = std::move(xy);
  }
  Add(gop::kScatter, std::move(v));
}

}  // namespace zota

namespace zota {

void JSONGraph::WriteLegend(const LegendRecord& r) {
  Json::Value v(Json::objectValue);
  v["font"] = FontCoding(r.font);
  v["position"] = KEYPOSITION(r.position).Desc();
  v["mode"] = GENERALMODE(r.mode).Desc();
  v["box"] = r.box;
  // 0 means no limit and is expressed by leaving the member out.
  if (r.height > 0) v["height"] = r.height;
  if (r.width > 0) v["width"] = r.width;
  // The first append turns the null into an array, so a legend without labels writes keys as null,
  // not as [].
  Json::Value keys(Json::nullValue);
  for (size_t i = 0; i < r.labels.size(); ++i) {
    Json::Value key(Json::objectValue);
    // styles and reps are indexed along with labels, so all three must have the same length.
    key["symbol"] = r.styles[i];
    key["rep"] = KEYREP(r.reps[i]).Desc();
    key["string"] = r.labels[i];
    keys.append(key);
  }
  v["keys"] = keys;
  Add(gop::kLegendDraw, std::move(v));
}

}  // namespace zota

namespace zota {

void JSONGraph::WritePlacedText(const PlacedTextRecord& r) {
  Json::Value v(Json::objectValue);
  v["s"] = r.text;
  v["font"] = FontCoding(r.font);
  // The digits stay packed in one number: 21 is horizontal justification 1 and vertical
  // justification 2.
  v["just"] = r.jux;
  v["xmap"] = r.at.x;
  v["ymap"] = r.at.y;
  Add(gop::kTextPlace, std::move(v));
}

}  // namespace zota

namespace zota {

void JSONGraph::WriteTSAxis(const TSAxisRecord& r) {
  Json::Value v(Json::objectValue);
  v["font"] = FontCoding(r.font);
  v["start"] = Json::Int64(r.first);
  v["end"] = Json::Int64(r.last);
  v["ticks"] = r.ticks;
  DATEINFO c = r.calendar;
  // The calendar's own form holds the map as entries 1 on.
  std::vector<double> days(1, 0.0);
  days.insert(days.end(), r.mapDays.begin(), r.mapDays.end());
  // The copied calendar only borrows this buffer, so days must stay alive and unchanged until
  // ToJSON has run. Without day numbers the map is null.
  c.map = r.mapDays.empty() ? nullptr : days.data();
  c.mapCount = int64_t(r.mapDays.size());
  Json::Value calendar(Json::objectValue);
  c.ToJSON(calendar);
  v["basedate"] = std::move(calendar);
  Add(gop::kTSAxis, std::move(v));
}

void JSONGraph::WriteTSHighlights(const TSHighlightsRecord& r) {
  Json::Value v(Json::objectValue);
  // Takes the indices in pairs, ignoring an odd one at the end: 2, 5, 9, 12 gives the runs 2 to 5
  // and 9 to 12, the first shading indices 2, 3 and 4.
  for (size_t i = 0; i + 1 < r.shading.size(); i += 2) {
    Json::Value run(Json::objectValue);
    run["start"] = r.shading[i];
    run["end"] = r.shading[i + 1];
    // The member comes into being with the first append, so a record without runs has no shading
    // member; grid works the same way.
    v["shading"].append(std::move(run));
  }
  for (int index : r.grid) v["grid"].append(index);
  Add(gop::kTSHighlights, std::move(v));
}

}  // namespace zota
