// Decoding the binary graph stream onto a player.
#include "graphics/zgf_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/graph_ops.h"
#include "platform/safe_write.h"

namespace zota {

int ZGFPictureMem::GetByte(long& position) {
  if (position < 0 || position >= long(data_.size())) return -1;
  return int(int8_t(data_[size_t(position++)]));
}

long ZGFPictureMem::GetBytes(long count, void* destination, long& position) {
  long copied = 0;
  if (count > 0 && position >= 0 && position < long(data_.size())) {
    copied = std::min(count, long(data_.size()) - position);
    std::memcpy(destination, data_.data() + position, size_t(copied));
  }
  position += count;
  return copied;
}

ZGFPictureFile::~ZGFPictureFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void ZGFPictureFile::Reposition(long offset) {
  lastOffset = offset;
  std::fseek(file_, offset, SEEK_SET);
}

int ZGFPictureFile::GetByte(long& position) {
  const int c = std::fgetc(file_);
  if (c == EOF) return -1;
  ++position;
  return int(int8_t(uint8_t(c)));
}

long ZGFPictureFile::GetBytes(long count, void* destination, long& position) {
  if (count <= 0) return 0;
  const size_t got = std::fread(destination, 1, size_t(count), file_);
  position += count;
  return long(got);
}

bool ZGFPicture::SaveToPath(const char* path) {
  long position = 0;
  Reposition(0);
  uint8_t header[kZGFHeaderSize] = {};
  GetBytes(long(kZGFHeaderSize), header, position);
  int32_t w = 0, h = 0;
  if (sizeKnown) {
    double sw = width, sh = height;
    // A size in hundredths of an inch is kept in thousandths of those once saved.
    if (std::abs(sw) < 10000 && std::abs(sh) < 10000) {
      sw *= 1000;
      sh *= 1000;
    }
    w = int32_t(std::clamp(sw, -2147483648.0, 2147483647.0));
    h = int32_t(std::clamp(sh, -2147483648.0, 2147483647.0));
  }
  for (int i = 0; i < 4; ++i) {
    header[4 + i] = uint8_t(uint32_t(w) >> (8 * i));
    header[8 + i] = uint8_t(uint32_t(h) >> (8 * i));
  }
  std::vector<uint8_t> all(header, header + kZGFHeaderSize);
  uint8_t block[256];
  for (;;) {
    const long got = GetBytes(long(sizeof block), block, position);
    all.insert(all.end(), block, block + std::max(got, 0L));
    if (got < long(sizeof block)) break;
  }
  return SafeWriteFile(path, all.data(), all.size());
}

bool ZGFSource::Read(void* out, long count) {
  if (ended_) return false;
  if (picture_->GetBytes(count, out, position_) < count) {
    ended_ = true;  // a record cut short ends the stream
    return false;
  }
  return true;
}

bool ZGFSource::ReadShort(int& out) {
  uint8_t b[2];
  if (!Read(b, 2)) return false;
  out = int(int16_t(uint16_t(b[0] | (b[1] << 8))));
  return true;
}

bool ZGFSource::ReadLong(int32_t& out) {
  uint8_t b[4];
  if (!Read(b, 4)) return false;
  out = int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                (uint32_t(b[3]) << 24));
  return true;
}

bool ZGFSource::ReadCoordinate(double& out) {
  uint8_t b[2];
  if (!Read(b, 2)) return false;
  out = uint16_t(b[0] | (b[1] << 8)) / 65535.0;
  return true;
}

bool ZGFSource::ReadPoint(VPOINT& out) { return ReadCoordinate(out.x) && ReadCoordinate(out.y); }

bool ZGFSource::ReadString(std::string& out) {
  out.clear();
  if (ended_) return false;
  for (;;) {
    const int c = picture_->GetByte(position_);
    if (c == -1 && position_ >= picture_->Length()) {
      ended_ = true;  // no terminating zero before the end
      return false;
    }
    if (c == 0) break;
    // Longer texts are read to their end but kept to the limit.
    if (out.size() < kGraphTextLimit + 3) out.push_back(char(c));
  }
  out = CutText(ToUTF8(out));
  return true;
}

bool ZGFSource::ReadFont(FontRecord& out) { return ReadShort(out.code) && ReadString(out.face); }

int ZGFSource::NextOperation() {
  if (ended_) return gop::kEnd;
  const int code = picture_->GetByte(position_);
  if (code == -1) ended_ = true;
  return code;
}

void ZGFSource::PositionToContent() {
  position_ = 0;
  ended_ = false;
  picture_->Reposition(0);
  uint8_t header[kZGFHeaderSize];
  const long got = picture_->GetBytes(long(kZGFHeaderSize), header, position_);
  if (got < long(kZGFHeaderSize)) {
    ended_ = true;
    return;
  }
  int32_t fields[3];
  std::memcpy(fields, header, sizeof fields);  // little-endian hosts only, as the writer
  if (fields[0] == kZGFSignature && !picture_->headerSeen) {
    picture_->width = fields[1];
    picture_->height = fields[2];
    picture_->sizeKnown = fields[1] != 0 && fields[2] != 0;
    picture_->headerSeen = TRUE;
  }
}

void ZGFSource::DoStartGraph() {
  uint8_t rest[3];
  Read(rest, 3);
}

void ZGFSource::DoViewportShrink() {
  int32_t v[6];
  for (int32_t& x : v) {
    if (!ReadLong(x)) return;
  }
  player->ViewportCompose({v[0] / 65535.0, v[1] / 65535.0, v[2] / 65535.0, v[3] / 65535.0,
                           v[4] / 65535.0, v[5] / 65535.0});
}

void ZGFSource::DoSetMode() {
  int flag;
  if (ReadShort(flag)) player->ViewMode(flag);
}

void ZGFSource::DoMoveTo() {
  VPOINT p;
  if (ReadPoint(p)) player->MoveTo(p);
}

void ZGFSource::DoLineTo() {
  VPOINT p;
  if (ReadPoint(p)) player->LineTo(p);
}

void ZGFSource::DoDotAt() {
  VPOINT p;
  if (ReadPoint(p)) player->DotAt(p);
}

void ZGFSource::DoSymbolAt() {
  VPOINT p;
  if (ReadPoint(p)) player->SymbolDraw(p);
}

void ZGFSource::DoHairLine() {
  VPOINT p[2];
  if (ReadPoint(p[0]) && ReadPoint(p[1])) PlayHairLine(p[0], p[1]);
}

void ZGFSource::DoPaintBox() {
  VPOINT p[2];
  if (ReadPoint(p[0]) && ReadPoint(p[1])) player->PaintBox(p, 0);
}

void ZGFSource::DoShadeBox() {
  VPOINT p[2];
  if (ReadPoint(p[0]) && ReadPoint(p[1])) PlayShadeBox(p);
}

void ZGFSource::DoPaintPolygon() {
  VPOINT p[4];
  for (VPOINT& v : p) {
    if (!ReadPoint(v)) return;
  }
  player->PaintPolygon(p);
}

void ZGFSource::DoFontSize() {
  int v;
  if (ReadShort(v)) player->FontSetSize(short(v));
}

void ZGFSource::DoFontStyle() {
  int bold, italic;
  if (ReadShort(bold) && ReadShort(italic)) player->FontSetStyle(bold, italic);
}

void ZGFSource::DoFontOrientation() {
  int v;
  if (ReadShort(v)) player->FontSetOrientation(ORIENTATION(v));
}

void ZGFSource::DoSetHeaviness() {
  int v;
  if (ReadShort(v)) player->SetHeaviness(v);
}

void ZGFSource::DoSymbolSetDot() {
  int v;
  if (ReadShort(v)) player->SymbolSetDot(v);
}

void ZGFSource::DoDrawString() {
  int h, v;
  VPOINT at;
  std::string text;
  if (ReadShort(h) && ReadShort(v) && ReadPoint(at) && ReadString(text)) {
    PlayDrawString(text, h, v, at);
  }
}

void ZGFSource::DoVerticalAxisInitialize() {
  VAxisInitRecord r;
  if (ReadFont(r.font) && ReadShort(r.position) && ReadShort(r.tickStyle) &&
      ReadShort(r.standardize) && ReadString(r.lowest) && ReadString(r.highest)) {
    player->PlayVAxisInit(r);
  }
}

void ZGFSource::DoAxisLabeling(int code) {
  AxisRecord r;
  const bool automatic = code == gop::kVAxisDraw || code == gop::kHAxisDraw;
  const bool horizontal = code == gop::kHAxisDraw || code == gop::kHAxisDrawUser;
  int n = -1;
  if (!ReadFont(r.font)) return;
  if (horizontal && !ReadShort(r.scaleType)) return;
  if (automatic && !ReadShort(n)) return;
  if (!ReadShort(r.position) || !ReadShort(r.tickStyle)) return;
  if (automatic && (!ReadString(r.first) || !ReadString(r.last))) return;
  if (scale::IsPartial(r.position)) {
    int32_t start, length;
    if (!ReadLong(start) || !ReadLong(length)) return;
    r.bandStart = start / 65535.0;
    r.bandLength = length / 65535.0;
  }
  if (automatic) {
    r.intervals = n;
    // Each label takes at least its zero byte: a count beyond the bytes left is damage.
    if (n >= 0 && long(n) + 1 > BytesLeft()) {
      ended_ = true;
      return;
    }
    for (int i = 0; n >= 0 && i <= n; ++i) {
      std::string label;
      if (!ReadString(label)) return;
      r.labels.push_back(std::move(label));
    }
    if (!ReadShort(r.zero)) return;
    if (r.zero != -1 && !ReadCoordinate(r.zeroAt)) return;
  } else {
    for (;;) {
      int more;
      if (!ReadShort(more)) return;
      if (more == -1) break;
      double place;
      std::string label;
      if (!ReadCoordinate(place) || !ReadString(label)) return;
      r.places.push_back(place);
      r.labels.push_back(std::move(label));
    }
  }
  player->PlayAxis(code, r);
}

void ZGFSource::DoOuterLabel(int code) {
  OuterLabelRecord r;
  if (!ReadFont(r.font)) return;
  if (code == gop::kVLabels) {
    if (!ReadShort(r.position) || !ReadString(r.text) || !ReadString(r.rightText)) return;
  } else if (!ReadString(r.text)) {
    return;
  }
  player->PlayOuterLabel(code, r, headersOff);
}

}  // namespace zota

namespace zota {

bool ZGFSource::ReadStrings(int count, std::vector<std::string>& out) {
  // Every string takes at least its zero byte: a count beyond the bytes left is damage.
  if (count > BytesLeft()) {
    ended_ = true;
    return false;
  }
  for (int i = 0; i < count; ++i) {
    std::string text;
    if (!ReadString(text)) return false;
    out.push_back(std::move(text));
  }
  return true;
}

void ZGFSource::DoHorizontalAxisStrings() {
  StringAxisRecord r;
  int count;
  if (ReadFont(r.font) && ReadShort(r.scaleType) && ReadShort(r.position) &&
      ReadShort(r.tickStyle) && ReadShort(r.centred) && ReadShort(r.cells) && ReadShort(count) &&
      ReadStrings(count, r.labels)) {
    player->PlayStringAxis(r);
  }
}

void ZGFSource::DoMatrixLabeling() {
  MatrixLabelRecord r;
  int rows, columns;
  if (ReadFont(r.font) && ReadShort(rows) && ReadShort(r.rowCells) && ReadShort(r.rowPosition) &&
      ReadShort(columns) && ReadShort(r.columnCells) && ReadShort(r.columnPosition) &&
      ReadStrings(rows, r.rowLabels) && ReadStrings(columns, r.columnLabels)) {
    player->PlayMatrixLabels(r);
  }
}

}  // namespace zota

namespace zota {

void ZGFSource::DoTSFamily(int code) {
  TSFamilyRecord r;
  int n, style, mode, barType;
  int32_t first, last, base;
  if (!ReadShort(n) || !ReadLong(first) || !ReadLong(last) || !ReadShort(style) ||
      !ReadShort(mode) || !ReadShort(barType) || !ReadLong(base)) {
    return;
  }
  r.n = std::max(n, 0);
  r.first = first;
  r.last = last;
  r.lineStyle = style;
  r.mode = PlayMode(mode);
  r.barType = barType;
  r.base = std::max(base / 65535.0, 0.0);
  if (code == gop::kTSFamily1) {
    // Each series takes at least its style and end mark: 6 bytes.
    if (r.n * 6 > BytesLeft()) {
      ended_ = true;
      return;
    }
    r.series.resize(size_t(r.n));
    for (long s = 0; s < r.n; ++s) {
      int styleNumber;
      if (!ReadShort(styleNumber)) return;
      r.styles.push_back(styleNumber);
      for (;;) {
        int32_t entry;
        if (!ReadLong(entry)) return;
        if (entry < 0) break;
        double position;
        if (!ReadCoordinate(position)) return;
        r.series[size_t(s)].push_back({entry, position});
      }
    }
  } else {
    // Each entry takes at least its end mark: 2 bytes.
    const long entries = r.last >= r.first ? r.last - r.first + 1 : 0;
    if (r.n * 2 + entries * 2 > BytesLeft()) {
      ended_ = true;
      return;
    }
    for (long s = 0; s < r.n; ++s) {
      int styleNumber;
      if (!ReadShort(styleNumber)) return;
      r.styles.push_back(styleNumber);
    }
    for (long t = 0; t < entries; ++t) {
      std::vector<TSBar>& bars = r.entries.emplace_back();
      for (;;) {
        int series;
        if (!ReadShort(series)) return;
        if (series < 0) break;
        double position;
        if (!ReadCoordinate(position)) return;
        bars.push_back({series, position});
      }
    }
  }
  if (code == gop::kTSFamily1) player->DoTSFamily1(r); else player->DoTSFamily2(r);
}

}  // namespace zota

namespace zota {

void ZGFSource::DoScatter() {
  ScatterRecord r;
  int mode, pairs;
  int32_t entries;
  if (!ReadShort(r.style) || !ReadShort(mode) || !ReadLong(entries) || !ReadShort(pairs)) return;
  r.mode = PlayMode(mode);
  r.entries = entries;
  if (scale::HasBaseline(r.style)) {
    int32_t zero;
    if (!ReadLong(zero)) return;
    r.zero = std::max(zero / 65535.0, 0.0);
  }
  // Each pair takes at least its style number and end marker: 4 bytes.
  if (long(std::max(pairs, 0)) * 4 > BytesLeft()) {
    ended_ = true;
    return;
  }
  for (int i = 0; i < pairs; ++i) {
    int styleNumber;
    if (!ReadShort(styleNumber)) return;
    r.styles.push_back(styleNumber);
    std::vector<ScatterMark>& marks = r.pairs.emplace_back();
    for (;;) {
      int marker;
      if (!ReadShort(marker)) return;
      if (marker == 0) break;
      if (marker < 0) continue;
      ScatterMark m{true, {}};
      if (!ReadPoint(m.at)) return;
      marks.push_back(m);
    }
  }
  player->DoScatter(r);
}

}  // namespace zota

namespace zota {

void ZGFSource::DoLegend() {
  LegendRecord r;
  int count, mode;
  int32_t height, width;
  if (!ReadFont(r.font) || !ReadShort(count) || !ReadShort(r.position) || !ReadShort(mode) ||
      !ReadShort(r.box) || !ReadLong(height) || !ReadLong(width)) {
    return;
  }
  // Each entry takes at least 5 bytes.
  if (long(std::max(count, 0)) * 5 > BytesLeft()) {
    ended_ = true;
    return;
  }
  r.mode = PlayMode(mode);
  r.height = height / 65535.0;
  r.width = width / 65535.0;
  for (int i = 0; i < count; ++i) {
    int style, rep;
    std::string label;
    if (!ReadShort(style) || !ReadShort(rep) || !ReadString(label)) return;
    r.styles.push_back(style);
    r.reps.push_back(rep);
    r.labels.push_back(std::move(label));
  }
  player->ApplyFont(r.font);
  player->PlayLegend(std::move(r));
}

}  // namespace zota

namespace zota {

void ZGFSource::DoDrawFrame() {
  int frame;
  if (ReadShort(frame)) player->DoDrawFrame(frame, backgroundFill, colourMode);
}

void ZGFSource::DoPlaceText() {
  PlacedTextRecord r;
  if (ReadFont(r.font) && ReadShort(r.jux) && ReadPoint(r.at) && ReadString(r.text)) {
    player->DoPlaceText(r);
  }
}

}  // namespace zota

namespace zota {

void ZGFSource::DoTimeSeriesAxisLabeling() {
  TSAxisRecord r;
  int ticks, dateClass;
  int32_t first, last;
  if (!ReadFont(r.font) || !ReadShort(ticks) || !ReadLong(first) || !ReadLong(last) ||
      !ReadShort(dateClass)) {
    return;
  }
  r.ticks = ticks;
  r.first = first;
  r.last = last;
  DATEINFO& c = r.calendar;
  c.dateClass = uint16_t(dateClass);
  if (dateClass == kCalendarMapped) {
    int32_t m;
    if (!ReadLong(m)) return;
    // Each day number takes four bytes: a count beyond the bytes left is damage.
    if (m < 0 || long(m) > BytesLeft() / 4) {
      ended_ = true;
      return;
    }
    r.mapDays.resize(size_t(m));
    for (double& day : r.mapDays) {
      int32_t value;
      if (!ReadLong(value)) return;
      day = value;
    }
  } else {
    int32_t special, block, periods;
    int panel, digits, year, period, day;
    if (!ReadLong(special) || !ReadShort(panel) || !ReadLong(block) || !ReadLong(periods) ||
        !ReadShort(digits) || !ReadShort(year) || !ReadShort(period) || !ReadShort(day)) {
      return;
    }
    c.baseDay = special;
    c.panelForm = int16_t(panel);
    c.block = block;
    c.periods = periods;
    c.digits = int16_t(digits);
    c.startYear = int16_t(year);
    c.startPeriod = int16_t(period);
    c.startDay = int16_t(day);
  }
  PlayTSAxis(r);
}

void ZGFSource::DoGridAndShading() {
  TSHighlightsRecord r;
  for (;;) {
    int32_t a;
    if (!ReadLong(a)) return;
    if (a < 0) break;
    int32_t e;
    if (!ReadLong(e)) return;
    r.shading.insert(r.shading.end(), {a, e});
  }
  for (;;) {
    int32_t index;
    if (!ReadLong(index)) return;
    if (index < 0) break;
    r.grid.push_back(index);
  }
  player->DoGridAndShading(r.shading, r.grid);
}

}  // namespace zota
