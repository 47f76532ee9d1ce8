// The binary form of the operands: little-endian numbers, coordinates as 16-bit fractions of
// the unit square, map values as 32-bit ones, texts NUL-ended and cut to 255 bytes. A stream
// is outside input once it comes from a file: every read is bounded by the bytes left, and a
// record cut short ends the stream rather than playing half of it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/graph_ops.h"
#include "graphics/operands.h"
#include "graphics/zgf_source.h"

namespace zota {

namespace {

// Beyond the 32-bit range the conversion is undefined: such values are saturated.
int32_t Saturate(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return int32_t(v);
}

class BinaryWriter : public OperandWriter {
 public:
  // The store may not be constructed yet (a member of the recorder being made): it is not
  // touched before the first operand.
  explicit BinaryWriter(std::vector<uint8_t>& bytes) : OperandWriter(true), bytes_(bytes) {}
  void Header(double w, double h) override {
    bytes_.reserve(10000);
    PutLong(kZGFSignature);
    PutLong(Saturate(w * 100));
    PutLong(Saturate(h * 100));
  }
  void Bare(int code) override { bytes_.push_back(uint8_t(code)); }
  void Scalar(int code, long v) override {
    Bare(code);
    PutShort(v);
  }
  void Word(int code, long v, const char*) override { Scalar(code, v); }
  void Begin(int code) override { Bare(code); }
  void End() override {}
  void Short(const char*, long v) override { PutShort(v); }
  void Long(const char*, long v) override { PutLong(Saturate(double(v))); }
  void Coordinate(const char*, double v) override {
    // Outside [0, 1] the 16 bits would wrap and decode on the far side of the square; a NaN
    // goes to 0.
    const double clamped = v >= 0 ? std::min(v, 1.0) : 0.0;
    PutShort(long(clamped * 65535));
  }
  void Fraction(const char*, double v) override { PutLong(Saturate(v * 65535)); }
  void Text(const char*, const std::string& text) override {
    const std::string cut = CutText(text);
    bytes_.insert(bytes_.end(), cut.begin(), cut.end());
    bytes_.push_back(0);
  }
  void Font(const FontRecord& font) override {
    PutShort(font.code);
    Text(nullptr, TrimBlanks(font.face));
  }
  void Named(const char*, int code, const VALUELIST&) override { PutShort(code); }
  void Point(const char*, VPOINT p) override {
    Coordinate(nullptr, p.x);
    Coordinate(nullptr, p.y);
  }
  void Calendar(const char*, const DATEINFO& c) override {
    PutLong(c.baseDay);
    PutShort(c.panelForm);
    PutLong(Saturate(double(c.block)));
    PutLong(Saturate(double(c.periods)));
    PutShort(c.digits);
    PutShort(c.startYear);
    PutShort(c.startPeriod);
    PutShort(c.startDay);
  }
  void Null(const char*) override {}
  void BeginArray(const char*) override {}
  void BeginObject(const char*) override {}
  void Close() override {}

 private:
  void PutShort(long v) {
    const uint16_t u = uint16_t(v & 0xFFFF);
    bytes_.push_back(uint8_t(u & 0xFF));
    bytes_.push_back(uint8_t(u >> 8));
  }
  void PutLong(int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(uint8_t(u >> shift));
  }
  std::vector<uint8_t>& bytes_;
};

class BinaryReader : public OperandReader {
 public:
  explicit BinaryReader(ZGFPicture& picture) : OperandReader(true), picture_(picture) {}

  void Rewind() override;
  int Next() override {
    if (ended_) return gop::kEnd;
    const int code = picture_.GetByte(position_);
    if (code == -1) ended_ = true;
    // A second header met where a code was expected: its other three bytes are passed over.
    if (code == gop::kSecondHeader) {
      uint8_t rest[3];
      Read(rest, 3);
    }
    return code;
  }
  bool Scalar(int& out) override { return ReadShort(out); }
  bool Word(const char*, int& out) override { return ReadShort(out); }
  bool Short(const char*, int& out) override { return ReadShort(out); }
  bool Long(const char*, long& out) override {
    int32_t v;
    if (!ReadLong(v)) return false;
    out = v;
    return true;
  }
  bool Coordinate(const char*, double& out) override {
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    out = uint16_t(b[0] | (b[1] << 8)) / 65535.0;
    return true;
  }
  bool Fraction(const char*, double& out) override {
    int32_t v;
    if (!ReadLong(v)) return false;
    out = v / 65535.0;
    return true;
  }
  bool Text(const char*, std::string& out) override;
  bool Font(FontRecord& out) override { return ReadShort(out.code) && Text(nullptr, out.face); }
  bool Named(const char*, const VALUELIST&, int& out) override { return ReadShort(out); }
  bool Point(const char*, VPOINT& out) override {
    return Coordinate(nullptr, out.x) && Coordinate(nullptr, out.y);
  }
  bool Calendar(const char*, DATEINFO& c, std::vector<double>&) override;
  long Size(const char*) override { return 0; }
  bool Enter(const char*, long) override { return true; }
  void Leave() override {}
  long BytesLeft() const override { return picture_.Length() - position_; }
  void Damaged() override { ended_ = true; }

 private:
  bool Read(void* out, long count) {
    if (ended_) return false;
    if (picture_.GetBytes(count, out, position_) < count) {
      ended_ = true;  // a record cut short ends the stream
      return false;
    }
    return true;
  }
  bool ReadShort(int& out) {
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    out = int(int16_t(uint16_t(b[0] | (b[1] << 8))));
    return true;
  }
  bool ReadLong(int32_t& out) {
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    out = int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                  (uint32_t(b[3]) << 24));
    return true;
  }

  ZGFPicture& picture_;
  long position_ = 0;
  bool ended_ = false;
};

void BinaryReader::Rewind() {
  position_ = 0;
  ended_ = false;
  picture_.Reposition(0);
  uint8_t header[kZGFHeaderSize];
  const long got = picture_.GetBytes(long(kZGFHeaderSize), header, position_);
  if (got < long(kZGFHeaderSize)) {
    ended_ = true;
    return;
  }
  int32_t fields[3];
  std::memcpy(fields, header, sizeof fields);  // little-endian hosts only, as the writer
  if (fields[0] == kZGFSignature && !picture_.headerSeen) {
    picture_.width = fields[1];
    picture_.height = fields[2];
    picture_.sizeKnown = fields[1] != 0 && fields[2] != 0;
    picture_.headerSeen = TRUE;
  }
}

bool BinaryReader::Text(const char*, std::string& out) {
  out.clear();
  if (ended_) return false;
  for (;;) {
    const int c = picture_.GetByte(position_);
    if (c == -1 && position_ >= picture_.Length()) {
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

bool BinaryReader::Calendar(const char*, DATEINFO& c, std::vector<double>&) {
  int32_t special, block, periods;
  int panel, digits, year, period, day;
  if (!ReadLong(special) || !ReadShort(panel) || !ReadLong(block) || !ReadLong(periods) ||
      !ReadShort(digits) || !ReadShort(year) || !ReadShort(period) || !ReadShort(day)) {
    return false;
  }
  c.baseDay = special;
  c.panelForm = int16_t(panel);
  c.block = block;
  c.periods = periods;
  c.digits = int16_t(digits);
  c.startYear = int16_t(year);
  c.startPeriod = int16_t(period);
  c.startDay = int16_t(day);
  return true;
}

}  // namespace

std::unique_ptr<OperandWriter> MakeBinaryWriter(std::vector<uint8_t>& bytes) {
  return std::make_unique<BinaryWriter>(bytes);
}

std::unique_ptr<OperandReader> MakeBinaryReader(ZGFPicture& picture) {
  return std::make_unique<BinaryReader>(picture);
}

}  // namespace zota
