// Writing the binary graph stream.
#include "graphics/zgf_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/zgf_source.h"

namespace zota {

void ZGFGraph::PutShort(long v) {
  const uint16_t u = uint16_t(v & 0xFFFF);
  bytes.push_back(uint8_t(u & 0xFF));
  bytes.push_back(uint8_t(u >> 8));
}

void ZGFGraph::PutLong(int32_t v) {
  const uint32_t u = uint32_t(v);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(u >> shift));
}

void ZGFGraph::PutCoordinate(double v) {
  // Outside [0, 1] the 16 bits would wrap and decode on the far side of the square; a NaN
  // goes to 0.
  const double clamped = v >= 0 ? std::min(v, 1.0) : 0.0;
  PutShort(long(clamped * 65535));
}

namespace {
// Beyond the 32-bit range the conversion is undefined: such values are saturated.
int32_t Saturate(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return int32_t(v);
}
int32_t MapValue(double v) { return Saturate(v * 65535); }
}  // namespace

void ZGFGraph::PutString(const std::string& text) {
  const std::string cut = CutText(text);
  bytes.insert(bytes.end(), cut.begin(), cut.end());
  bytes.push_back(0);
}

void ZGFGraph::PutFont(const FontRecord& font) {
  PutShort(font.code);
  PutString(TrimBlanks(font.face));
}

std::unique_ptr<GraphSource> ZGFGraph::Convert() {
  auto source = std::make_unique<ZGFSource>(std::make_unique<ZGFPictureMem>(bytes));
  source->colourMode = colourMode;
  source->gridStyle = gridStyle;
  source->shadeStyle = shadeStyle;
  source->backgroundFill = backgroundFill;
  return source;
}

void ZGFGraph::Initialize(double widthInches, double heightInches) {
  width = widthInches;
  height = heightInches;
  PutLong(kZGFSignature);
  PutLong(Saturate(widthInches * 100));
  PutLong(Saturate(heightInches * 100));
}

void ZGFGraph::VPShrink(const AFFINE* map) {
  const AFFINE m = map != nullptr ? *map : AFFINE{};
  Code(gop::kViewportShrink);
  for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) PutLong(MapValue(v));
}

void ZGFGraph::HairLine(double x1, double y1, double x2, double y2) {
  Point(gop::kHairLine, x1, y1);
  PutCoordinate(x2);
  PutCoordinate(y2);
}

void ZGFGraph::PaintBox(double x1, double y1, double x2, double y2) {
  Point(gop::kPaintBox, x1, y1);
  PutCoordinate(x2);
  PutCoordinate(y2);
}

void ZGFGraph::ShadeBox(double x1, double y1, double x2, double y2) {
  Point(gop::kShadeBox, x1, y1);
  PutCoordinate(x2);
  PutCoordinate(y2);
}

void ZGFGraph::PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2,
                            double x3, double y3) {
  Point(gop::kPaintPolygon, x0, y0);
  for (double v : {x1, y1, x2, y2, x3, y3}) PutCoordinate(v);
}

void ZGFGraph::SetStyle(LOGICAL bold, LOGICAL italic) {
  CodeShort(gop::kFontStyle, bold);
  PutShort(italic);
}

void ZGFGraph::DrawString(const char* text, JUSTIFY h, JUSTIFY v, double x, double y) {
  std::string copy = CutText(text != nullptr ? text : "");
  if (h == justify::kCentre) copy = TrimBlanks(copy);
  Code(gop::kDrawString);
  PutShort(h);
  PutShort(v);
  PutCoordinate(x);
  PutCoordinate(y);
  PutString(copy);
}

void ZGFGraph::WriteVAxisInit(const VAxisInitRecord& r) {
  Code(gop::kVAxisInit);
  PutFont(r.font);
  PutShort(r.position);
  PutShort(r.tickStyle);
  PutShort(r.standardize);
  PutString(r.lowest);
  PutString(r.highest);
}

void ZGFGraph::WriteAxis(int code, const AxisRecord& r) {
  Code(code);
  PutFont(r.font);
  if (code == gop::kHAxisDraw || code == gop::kHAxisDrawUser) PutShort(r.scaleType);
  const bool automatic = code == gop::kVAxisDraw || code == gop::kHAxisDraw;
  if (automatic) PutShort(r.intervals);
  PutShort(r.position);
  PutShort(r.tickStyle);
  if (automatic) {
    PutString(r.first);
    PutString(r.last);
  }
  if (scale::IsPartial(r.position)) {
    PutLong(MapValue(r.bandStart));
    PutLong(MapValue(r.bandLength));
  }
  if (automatic) {
    for (const std::string& label : r.labels) PutString(label);
    PutShort(r.zero);
    if (r.zero != -1) PutCoordinate(r.zeroAt);
    return;
  }
  for (size_t i = 0; i < r.labels.size(); ++i) {
    PutShort(1);
    PutCoordinate(r.places[i]);
    PutString(r.labels[i]);
  }
  PutShort(-1);
}

void ZGFGraph::WriteOuterLabel(int code, const OuterLabelRecord& r) {
  Code(code);
  PutFont(r.font);
  if (code == gop::kVLabels) {
    PutShort(r.position);
    PutString(TrimBlanks(r.text));
    PutString(TrimBlanks(r.rightText));
  } else {
    PutString(TrimBlanks(r.text));
  }
  Code(gop::kViewportToWork);
}

}  // namespace zota

namespace zota {

void ZGFGraph::WriteStringAxis(const StringAxisRecord& r) {
  Code(gop::kHAxisStrings);
  PutFont(r.font);
  PutShort(r.scaleType);
  PutShort(r.position);
  PutShort(r.tickStyle);
  PutShort(r.centred);
  PutShort(r.cells);
  PutShort(long(r.labels.size()));
  for (const std::string& label : r.labels) PutString(TrimBlanks(label));
}

void ZGFGraph::WriteMatrixLabels(const MatrixLabelRecord& r) {
  Code(gop::kMatrixLabels);
  PutFont(r.font);
  PutShort(long(r.rowLabels.size()));
  PutShort(r.rowCells);
  PutShort(r.rowPosition);
  PutShort(long(r.columnLabels.size()));
  PutShort(r.columnCells);
  PutShort(r.columnPosition);
  for (const std::string& label : r.rowLabels) PutString(TrimBlanks(label));
  for (const std::string& label : r.columnLabels) PutString(TrimBlanks(label));
}

}  // namespace zota

namespace zota {

void ZGFGraph::WriteTSFamily(int code, const TSFamilyRecord& r) {
  Code(code);
  PutShort(r.n);
  PutLong(Saturate(double(r.first)));
  PutLong(Saturate(double(r.last)));
  PutShort(r.lineStyle);
  PutShort(r.mode);
  PutShort(r.barType);
  PutLong(r.base < 0 ? -65535 : MapValue(r.base));
  if (code == gop::kTSFamily1) {
    for (size_t s = 0; s < r.series.size(); ++s) {
      PutShort(r.styles[s]);
      for (const TSPoint& p : r.series[s]) {
        PutLong(Saturate(double(p.entry)));
        PutCoordinate(p.position);
      }
      PutLong(-1);
    }
    return;
  }
  for (int style : r.styles) PutShort(style);
  for (const std::vector<TSBar>& bars : r.entries) {
    for (const TSBar& b : bars) {
      PutShort(b.series);
      PutCoordinate(b.position);
    }
    PutShort(-1);
  }
}

}  // namespace zota

namespace zota {

void ZGFGraph::WriteScatter(const ScatterRecord& r) {
  Code(gop::kScatter);
  PutShort(r.style);
  PutShort(r.mode);
  PutLong(Saturate(double(r.entries)));
  PutShort(long(r.pairs.size()));
  if (scale::HasBaseline(r.style)) PutLong(r.zero < 0 ? -65535 : MapValue(r.zero));
  for (size_t i = 0; i < r.pairs.size(); ++i) {
    PutShort(r.styles[i]);
    for (const ScatterMark& m : r.pairs[i]) {
      if (!m.present) {
        PutShort(-1);
        continue;
      }
      PutShort(1);
      PutCoordinate(m.at.x);
      PutCoordinate(m.at.y);
    }
    PutShort(0);
  }
}

}  // namespace zota

namespace zota {

void ZGFGraph::WriteLegend(const LegendRecord& r) {
  Code(gop::kLegendDraw);
  PutFont(r.font);
  PutShort(long(r.labels.size()));
  PutShort(r.position);
  PutShort(r.mode);
  PutShort(r.box);
  PutLong(MapValue(r.height));
  PutLong(MapValue(r.width));
  for (size_t i = 0; i < r.labels.size(); ++i) {
    PutShort(r.styles[i]);
    PutShort(r.reps[i]);
    PutString(TrimBlanks(r.labels[i]));
  }
}

}  // namespace zota

namespace zota {

void ZGFGraph::WritePlacedText(const PlacedTextRecord& r) {
  Code(gop::kTextPlace);
  PutFont(r.font);
  PutShort(r.jux);
  PutCoordinate(r.at.x);
  PutCoordinate(r.at.y);
  PutString(TrimBlanks(r.text));
}

}  // namespace zota

namespace zota {

void ZGFGraph::WriteTSAxis(const TSAxisRecord& r) {
  Code(gop::kTSAxis);
  PutFont(r.font);
  PutShort(r.ticks);
  PutLong(Saturate(double(r.first)));
  PutLong(Saturate(double(r.last)));
  const DATEINFO& c = r.calendar;
  PutShort(c.dateClass);
  if (c.dateClass == kCalendarMapped) {
    PutLong(int32_t(r.mapDays.size()));
    for (double day : r.mapDays) PutLong(Saturate(day));
    return;
  }
  PutLong(c.baseDay);
  PutShort(c.panelForm);
  PutLong(c.block);
  PutLong(c.periods);
  PutShort(c.digits);
  PutShort(c.startYear);
  PutShort(c.startPeriod);
  PutShort(c.startDay);
}

void ZGFGraph::WriteTSHighlights(const TSHighlightsRecord& r) {
  Code(gop::kTSHighlights);
  for (int index : r.shading) PutLong(index);
  PutLong(-1);
  for (int index : r.grid) PutLong(index);
  PutLong(-1);
}

}  // namespace zota
