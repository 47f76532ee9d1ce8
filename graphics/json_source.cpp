// Decoding the JSON graph form onto a player.
#include "graphics/json_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/messages.h"
#include "graphics/graph_files.h"
#include "graphics/graph_ops.h"

namespace zota {

namespace {
const Json::Value* Member(const Json::Value& object, const char* key) {
  if (!object.isObject()) return nullptr;
  return object.find(key, key + std::strlen(key));
}

// Member readers: false when the member is there but of the wrong kind; an absent member
// reads as 0 or an empty text.
bool Real(const Json::Value& object, const char* key, double& out) {
  out = 0;
  if (!object.isObject()) return false;
  const Json::Value* v = Member(object, key);
  if (v == nullptr || v->isNull()) return true;
  if (!v->isNumeric()) return false;
  out = v->asDouble();
  return true;
}

int Narrow(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return int(v);
}

bool Integer(const Json::Value& object, const char* key, int& out) {
  double v;
  if (!Real(object, key, v)) return false;
  out = Narrow(v);
  return true;
}

bool Text(const Json::Value& object, const char* key, std::string& out) {
  out.clear();
  if (!object.isObject()) return false;
  const Json::Value* v = Member(object, key);
  if (v == nullptr || v->isNull()) return true;
  if (!v->isString()) return false;
  out = CutText(ToUTF8(v->asString()));
  return true;
}

// A value-list name; an absent or unknown name reads as 0.
bool Named(const Json::Value& object, const char* key, const VALUELIST& list, int& out) {
  std::string name;
  if (!Text(object, key, name)) return false;
  out = list.FromName(name.c_str());
  return true;
}

bool Font(const Json::Value& object, FontRecord& out) {
  if (!object.isObject()) return false;
  const Json::Value* f = Member(object, "font");
  if (f == nullptr || f->isNull()) return true;
  int size, bold, italics;
  if (!Integer(*f, "size", size) || !Integer(*f, "bold", bold) ||
      !Integer(*f, "italics", italics) || !Text(*f, "face", out.face)) {
    return false;
  }
  out.code = (size & 255) | ((bold & 1) << 8) | ((italics & 1) << 9) |
             (FontFaceRegister(out.face.c_str()) << 12);
  return true;
}

// The texts of an array member (none when it is neither an array nor present).
bool Texts(const Json::Value& object, const char* key, std::vector<std::string>& out) {
  const Json::Value* v = Member(object, key);
  if (v == nullptr || !v->isArray()) return true;
  for (const Json::Value& e : *v) {
    if (!e.isString()) return false;
    out.push_back(CutText(ToUTF8(e.asString())));
  }
  return true;
}
}  // namespace

const Json::Value JSONSource::kNoOperand;

void JSONSource::PositionToContent() {
  next_ = 0;
  atEnd_ = !operations_.isArray() || operations_.empty();
}

int JSONSource::NextOperation() {
  for (;;) {
    if (atEnd_ || next_ >= operations_.size()) return gop::kEnd;
    const Json::Value& element = operations_[next_++];
    // An element that is not a one-member object carries no operation.
    if (!element.isObject() || element.empty()) continue;
    const std::string name = element.getMemberNames().front();
    current_ = &element[name];
    return GraphOperationCode(name.c_str());
  }
}

bool JSONSource::Point(const Json::Value& v, VPOINT& out) const {
  return v.isObject() && Real(v, "xmap", out.x) && Real(v, "ymap", out.y);
}

bool JSONSource::IntegerOperand(int& out) const {
  if (!(*current_).isNumeric() && !(*current_).isBool()) return false;
  out = (*current_).isBool() ? int((*current_).asBool()) : Narrow((*current_).asDouble());
  return true;
}

void JSONSource::DoViewportShrink() {
  AFFINE m;
  if (Real((*current_), "a", m.a) && Real((*current_), "b", m.b) && Real((*current_), "c", m.c) &&
      Real((*current_), "d", m.d) && Real((*current_), "e", m.e) && Real((*current_), "f", m.f)) {
    player->ViewportCompose(m);
  }
}

void JSONSource::DoSetMode() {
  // Applied, as the binary form does, so a portrait graph plays the same in both forms.
  if ((*current_).isString()) player->ViewMode((*current_).asString() == "Portrait");
}

void JSONSource::DoMoveTo() {
  VPOINT p;
  if (Point((*current_), p)) player->MoveTo(p);
}

void JSONSource::DoLineTo() {
  VPOINT p;
  if (Point((*current_), p)) player->LineTo(p);
}

void JSONSource::DoDotAt() {
  VPOINT p;
  if (Point((*current_), p)) player->DotAt(p);
}

void JSONSource::DoSymbolAt() {
  VPOINT p;
  if (Point((*current_), p)) player->SymbolDraw(p);
}

void JSONSource::DoHairLine() {
  VPOINT p[2];
  if ((*current_).isObject() && Point((*current_)["from"], p[0]) && Point((*current_)["to"], p[1])) {
    PlayHairLine(p[0], p[1]);
  }
}

void JSONSource::DoPaintBox() {
  VPOINT p[2];
  if ((*current_).isObject() && Point((*current_)["TL"], p[0]) && Point((*current_)["BR"], p[1])) {
    player->PaintBox(p, 0);
  }
}

void JSONSource::DoShadeBox() {
  VPOINT p[2];
  if ((*current_).isObject() && Point((*current_)["TL"], p[0]) && Point((*current_)["BR"], p[1])) {
    PlayShadeBox(p);
  }
}

void JSONSource::DoPaintPolygon() {
  if (!(*current_).isObject()) return;
  VPOINT p[4];
  const char* keys[4] = {"v0", "v1", "v2", "v3"};
  for (int i = 0; i < 4; ++i) {
    if (!Point((*current_)[keys[i]], p[i])) return;
  }
  player->PaintPolygon(p);
}

void JSONSource::DoFontSize() {
  int v;
  if (IntegerOperand(v)) player->FontSetSize(short(v));
}

void JSONSource::DoFontStyle() {
  int bold, italic;
  if (Integer((*current_), "bold", bold) && Integer((*current_), "italics", italic)) {
    player->FontSetStyle(bold, italic);
  }
}

void JSONSource::DoFontOrientation() {
  int v;
  if (IntegerOperand(v)) player->FontSetOrientation(ORIENTATION(v));
}

void JSONSource::DoSetHeaviness() {
  int v;
  if (IntegerOperand(v)) player->SetHeaviness(v);
}

void JSONSource::DoSymbolSetDot() {
  int v;
  if (IntegerOperand(v)) player->SymbolSetDot(short(v));
}

void JSONSource::DoDrawString() {
  int h, v;
  VPOINT at;
  std::string text;
  if (Integer((*current_), "hjust", h) && Integer((*current_), "vjust", v) &&
      Real((*current_), "xmap", at.x) && Real((*current_), "ymap", at.y) &&
      Text((*current_), "string", text)) {
    PlayDrawString(text, short(h), short(v), at);
  }
}

void JSONSource::DoVerticalAxisInitialize() {
  VAxisInitRecord r;
  if (Font((*current_), r.font) && Named((*current_), "position", SCALEPOSITION(), r.position) &&
      Named((*current_), "style", TICKSTYLE(), r.tickStyle) &&
      Integer((*current_), "standardize", r.standardize) && Text((*current_), "minValue", r.lowest) &&
      Text((*current_), "maxValue", r.highest)) {
    player->PlayVAxisInit(r);
  }
}

void JSONSource::DoAxisLabeling(int code) {
  AxisRecord r;
  const bool automatic = code == gop::kVAxisDraw || code == gop::kHAxisDraw;
  int n = -1;
  if (!Font((*current_), r.font) || !Named((*current_), "type", SCALETYPE(), r.scaleType) ||
      !Named((*current_), "where", SCALEPOSITION(), r.position) ||
      !Named((*current_), "what", TICKSTYLE(), r.tickStyle)) {
    return;
  }
  if (scale::IsPartial(r.position) &&
      (!Real((*current_), "base", r.bandStart) || !Real((*current_), "range", r.bandLength))) {
    return;
  }
  if (!Texts((*current_), "strings", r.labels)) return;
  if (automatic) {
    if (!Integer((*current_), "categories", n) || !Text((*current_), "minString", r.first) ||
        !Text((*current_), "maxString", r.last) || !Integer((*current_), "axis", r.zero)) {
      return;
    }
    // The labels drawn are those the array holds, whatever the count says.
    r.intervals = std::min<long>(n, long(r.labels.size()) - 1);
    if (r.zero != -1 && !Real((*current_), "axisAt", r.zeroAt)) return;
  } else {
    const Json::Value* values = Member((*current_), "values");
    for (size_t i = 0; i < r.labels.size(); ++i) {
      double place = 0;
      if (values != nullptr && values->isArray() && i < values->size()) {
        const Json::Value& e = (*values)[Json::ArrayIndex(i)];
        if (!e.isNumeric()) return;
        place = e.asDouble();
      }
      r.places.push_back(place);
    }
  }
  player->PlayAxis(code, r);
}

void JSONSource::DoOuterLabel(int code) {
  OuterLabelRecord r;
  if (!Font((*current_), r.font)) return;
  if (code == gop::kVLabels) {
    if (!Named((*current_), "position", SCALEPOSITION(), r.position) ||
        !Text((*current_), "vlabel", r.text) || !Text((*current_), "ovlabel", r.rightText)) {
      return;
    }
  } else if (!Text((*current_), "label", r.text)) {
    return;
  }
  player->PlayOuterLabel(code, r, headersOff);
}

bool JSONSource::SaveToPath(const char* path) {
  Json::Value document(Json::objectValue);
  document["graph"] = operations_;
  document["version"] = kZGFZVersion;
  JSONGraphFile file;
  document["filetype"] = file.FileSignature();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char modified[40];
  std::snprintf(modified, sizeof modified, "%02d/%02d/%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  document["modified"] = modified;
  return file.ToZip(path, document) == 1;
}

int JSONSource::OpenFromPath(const char* path) {
  JSONGraphFile file;
  Json::Value document;
  int status = file.FromZip(path, document);
  if (status == JSONZip::kRead) {
    const Json::Value* type = Member(document, "filetype");
    if (type == nullptr || !type->isString() || type->asString() != file.FileSignature()) {
      status = JSONZip::kBadEntry;
    }
  }
  if (status != JSONZip::kRead) {
    ShowAlert(status == JSONZip::kCannotOpen ? kAlertNoFile
              : status == JSONZip::kNotZip   ? kAlertNotZip
                                             : kAlertIllFormatted);
    return 0;
  }
  operations_ = document["graph"];
  if (!operations_.isArray()) operations_ = Json::Value(Json::arrayValue);
  return 1;
}

}  // namespace zota

namespace zota {

namespace {
// Elements 0 to count - 1 of a text array; fewer when the array is shorter.
bool CountedTexts(const Json::Value& object, const char* count, const char* key,
                  std::vector<std::string>& out) {
  int n;
  if (!Integer(object, count, n) || !Texts(object, key, out)) return false;
  if (n < 0) n = 0;
  if (out.size() > size_t(n)) out.resize(size_t(n));
  return true;
}
}  // namespace

void JSONSource::DoHorizontalAxisStrings() {
  StringAxisRecord r;
  if (Font((*current_), r.font) && Named((*current_), "type", SCALETYPE(), r.scaleType) &&
      Named((*current_), "pos", SCALEPOSITION(), r.position) &&
      Named((*current_), "ticks", TICKSTYLE(), r.tickStyle) &&
      Integer((*current_), "centered", r.centred) && Integer((*current_), "cells", r.cells) &&
      CountedTexts((*current_), "count", "strings", r.labels)) {
    r.cells = int16_t(r.cells);
    player->PlayStringAxis(r);
  }
}

void JSONSource::DoMatrixLabeling() {
  MatrixLabelRecord r;
  int rotate;
  if (Font((*current_), r.font) && Integer((*current_), "vcells", r.rowCells) &&
      Named((*current_), "vpos", SCALEPOSITION(), r.rowPosition) &&
      Integer((*current_), "vrotate", rotate) && Integer((*current_), "hcells", r.columnCells) &&
      Named((*current_), "hpos", SCALEPOSITION(), r.columnPosition) &&
      CountedTexts((*current_), "vcount", "vstrings", r.rowLabels) &&
      CountedTexts((*current_), "hcount", "hstrings", r.columnLabels)) {
    if (rotate != 0) r.rowPosition |= scale::kRotated;
    r.rowCells = int16_t(r.rowCells);
    r.columnCells = int16_t(r.columnCells);
    player->PlayMatrixLabels(r);
  }
}

}  // namespace zota

namespace zota {

namespace {
// An integer that must hold a long: false when it is of the wrong kind.
bool Long(const Json::Value& object, const char* key, long& out) {
  double v;
  if (!Real(object, key, v)) return false;
  out = v >= -2147483648.0 && v <= 2147483647.0 ? long(v) : 0;
  return true;
}
}  // namespace

void JSONSource::DoTSFamily(int code) {
  TSFamilyRecord r;
  std::string modeName;
  if (!Long((*current_), "number", r.n) || !Long((*current_), "start", r.first) ||
      !Long((*current_), "end", r.last) || !Named((*current_), "style", LINESTYLE(), r.lineStyle) ||
      !Text((*current_), "mode", modeName) || !Named((*current_), "modifier", BARTYPE(), r.barType) ||
      !Real((*current_), "zeroAt", r.base)) {
    return;
  }
  r.n = std::max(r.n, 0L);
  const bool knownMode = modeName == "Colors" || modeName == "No Change";
  r.mode = knownMode ? PlayMode(1) : 0;
  r.base = std::max(r.base, 0.0);
  if (code == gop::kTSFamily1) {
    const Json::Value* series = Member((*current_), "series");
    // The series drawn are those the array holds, whatever the count says.
    const long held = series != nullptr && series->isArray() ? long(series->size()) : 0;
    r.n = std::min(r.n, held);
    for (long s = 0; s < r.n; ++s) {
      const Json::Value& one = (*series)[Json::ArrayIndex(s)];
      int styleNumber;
      if (!Integer(one, "mapping", styleNumber)) return;
      r.styles.push_back(styleNumber);
      std::vector<TSPoint>& points = r.series.emplace_back();
      const Json::Value* data = Member(one, "data");
      if (data == nullptr || !data->isArray()) continue;
      for (const Json::Value& p : *data) {
        TSPoint point;
        if (!Long(p, "entry", point.entry) || !Real(p, "ymap", point.position)) return;
        points.push_back(point);
      }
    }
    player->DoTSFamily1(r);
    return;
  }
  const Json::Value* mappings = Member((*current_), "mappings");
  const Json::Value* data = Member((*current_), "data");
  const long entries = r.last >= r.first ? r.last - r.first + 1 : 0;
  // One element per entry: a range longer than the array is damage, not a loop to run.
  if (entries > 0 && (data == nullptr || !data->isArray() || long(data->size()) < entries)) return;
  // The series are those whose style numbers the array holds, whatever the count says.
  const long held = mappings != nullptr && mappings->isArray() ? long(mappings->size()) : 0;
  r.n = std::min(r.n, held);
  for (long s = 0; s < r.n; ++s) {
    const Json::Value& m = (*mappings)[Json::ArrayIndex(s)];
    if (!m.isNumeric()) return;
    r.styles.push_back(Narrow(m.asDouble()));
  }
  for (long t = 0; t < entries; ++t) {
    std::vector<TSBar>& bars = r.entries.emplace_back();
    const Json::Value& e = (*data)[Json::ArrayIndex(t)];
    if (!e.isArray()) continue;
    for (const Json::Value& b : e) {
      TSBar bar;
      if (!Integer(b, "mapping", bar.series) || !Real(b, "value", bar.position)) return;
      bars.push_back(bar);
    }
  }
  player->DoTSFamily2(r);
}

}  // namespace zota

namespace zota {

void JSONSource::DoScatter() {
  ScatterRecord r;
  std::string modeName;
  long pairs;
  if (!Named((*current_), "style", SCATTERSTYLE(), r.style) || !Text((*current_), "mode", modeName) ||
      !Long((*current_), "pts", r.entries) || !Long((*current_), "pairs", pairs)) {
    return;
  }
  r.mode = GENERALMODE().FromName(modeName.c_str()) == 0 ? 0 : PlayMode(1);
  if (scale::HasBaseline(r.style) && !Real((*current_), "zero", r.zero)) return;
  r.zero = std::max(r.zero, 0.0);
  const Json::Value* xy = Member((*current_), "xydata");
  // The pairs drawn are those the array holds, whatever the count says.
  const long held = xy != nullptr && xy->isArray() ? long(xy->size()) : 0;
  pairs = std::min<long>(int16_t(pairs), held);
  for (long i = 0; i < pairs; ++i) {
    const Json::Value& pair = (*xy)[Json::ArrayIndex(i)];
    int styleNumber;
    if (!Integer(pair, "mapping", styleNumber)) return;
    r.styles.push_back(styleNumber);
    std::vector<ScatterMark>& marks = r.pairs.emplace_back();
    const Json::Value* data = Member(pair, "data");
    if (data == nullptr || !data->isArray()) continue;
    for (const Json::Value& p : *data) {
      ScatterMark m{true, {}};
      if (!Point(p, m.at)) return;
      marks.push_back(m);
    }
  }
  player->DoScatter(r);
}

}  // namespace zota

namespace zota {

void JSONSource::DoLegend() {
  LegendRecord r;
  std::string modeName;
  if (!Named((*current_), "position", KEYPOSITION(), r.position)) return;
  if (r.position == scale::kKeyNone) return;  // no key, and the font is left alone
  if (!Font((*current_), r.font) || !Text((*current_), "mode", modeName) ||
      !Integer((*current_), "box", r.box) || !Real((*current_), "height", r.height) ||
      !Real((*current_), "width", r.width)) {
    return;
  }
  r.mode = GENERALMODE().FromName(modeName.c_str()) == 0 ? 0 : PlayMode(1);
  const Json::Value* keys = Member((*current_), "keys");
  if (keys != nullptr && keys->isArray()) {
    for (const Json::Value& key : *keys) {
      int style, rep;
      std::string label;
      if (!Integer(key, "symbol", style) || !Named(key, "rep", KEYREP(), rep) ||
          !Text(key, "string", label)) {
        return;
      }
      r.styles.push_back(style);
      r.reps.push_back(rep);
      r.labels.push_back(std::move(label));
    }
  }
  player->ApplyFont(r.font);
  player->PlayLegend(std::move(r));
}

}  // namespace zota

namespace zota {

void JSONSource::DoDrawFrame() {
  int frame;
  if (IntegerOperand(frame)) player->DoDrawFrame(frame, backgroundFill, colourMode);
}

void JSONSource::DoPlaceText() {
  PlacedTextRecord r;
  if (Font((*current_), r.font) && Integer((*current_), "just", r.jux) && Real((*current_), "xmap", r.at.x) &&
      Real((*current_), "ymap", r.at.y) && Text((*current_), "s", r.text)) {
    r.jux = int16_t(r.jux);
    player->DoPlaceText(r);
  }
}

}  // namespace zota

namespace zota {

namespace {

// The calendar's reader raises an error on a bad member; a graph file is outside input, so
// the error is taken silently and the axis played as undated.
bool CalendarFromJSON(const Json::Value& object, DATEINFO& out) {
  const int32_t savedHandling = errorHandling;
  const int64_t savedCode = ErrorCode;
  errorHandling = 2;  // silent
  bool ok = true;
  try {
    out.FromJSON(object);
  } catch (int) {
    ok = false;
  }
  errorHandling = savedHandling;
  ErrorCode = savedCode;
  return ok;
}

}  // namespace

void JSONSource::DoTimeSeriesAxisLabeling() {
  TSAxisRecord r;
  long first, last;
  if (!Font((*current_), r.font) || !Long((*current_), "start", first) ||
      !Long((*current_), "end", last) || !Integer((*current_), "ticks", r.ticks)) {
    return;
  }
  r.first = first;
  r.last = last;
  const Json::Value* basedate = Member((*current_), "basedate");
  if (basedate != nullptr && basedate->isObject()) {
    // A calendar the reader refuses is played as undated data.
    DATEINFO c;
    if (CalendarFromJSON(*basedate, c)) {
      r.calendar = c;
      if (c.HasMap()) r.mapDays.assign(c.map + 1, c.map + 1 + c.mapCount);
      r.calendar.map = nullptr;
      r.calendar.mapCount = 0;
    }
  }
  PlayTSAxis(r);
}

void JSONSource::DoGridAndShading() {
  TSHighlightsRecord r;
  if (!current_->isObject() && !current_->isNull()) return;
  const Json::Value* shading = Member((*current_), "shading");
  if (shading != nullptr && shading->isArray()) {
    for (const Json::Value& run : *shading) {
      int a, e;
      if (!Integer(run, "start", a) || !Integer(run, "end", e)) return;
      r.shading.insert(r.shading.end(), {a, e});
    }
  }
  const Json::Value* grid = Member((*current_), "grid");
  if (grid != nullptr && grid->isArray()) {
    for (const Json::Value& g : *grid) {
      if (!g.isNumeric()) return;
      r.grid.push_back(Narrow(g.asDouble()));
    }
  }
  player->DoGridAndShading(r.shading, r.grid);
}

}  // namespace zota
