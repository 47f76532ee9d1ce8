// The JSON form of the operands: each operation a one-member object appended to an array, its
// member's name the operation's and its value the operands. The array is outside input once
// it comes from a file: an element that is not a one-member object is skipped, and an
// operation whose operands are of the wrong kind is skipped whole rather than played with
// made-up values.
#include <cstring>

#include "base/messages.h"
#include "graphics/graph_ops.h"
#include "graphics/operands.h"

namespace zota {

namespace {

class JsonWriter : public OperandWriter {
 public:
  // The array may not be constructed yet (a member of the recorder being made): it is not
  // touched before the first operation.
  explicit JsonWriter(Json::Value& operations) : OperandWriter(false), operations_(operations) {}
  void Header(double, double) override {}
  void Bare(int code) override { Add(code, NoOperand(code)); }
  void Scalar(int code, long v) override { Add(code, Json::Int64(v)); }
  void Word(int code, long, const char* word) override { Add(code, word); }
  void Begin(int code) override {
    open_.clear();
    open_.push_back(&Add(code, Json::Value(Json::objectValue)));
  }
  void End() override { open_.clear(); }
  void Short(const char* name, long v) override { Put(name, Json::Int64(v)); }
  void Long(const char* name, long v) override { Put(name, Json::Int64(v)); }
  void Coordinate(const char* name, double v) override { Put(name, v); }
  void Fraction(const char* name, double v) override { Put(name, v); }
  void Text(const char* name, const std::string& text) override { Put(name, text); }
  void Font(const FontRecord& font) override {
    Json::Value f(Json::objectValue);
    f["size"] = font.code & 255;
    f["bold"] = (font.code >> 8) & 1;
    f["italics"] = (font.code >> 9) & 1;
    f["face"] = font.face;
    Put("font", std::move(f));
  }
  void Named(const char* name, int code, const VALUELIST& list) override { Put(name, list.Desc(code)); }
  void Point(const char* name, VPOINT p) override {
    if (name == nullptr && Top().isObject()) {
      Top()["xmap"] = p.x;
      Top()["ymap"] = p.y;
      return;
    }
    Json::Value v(Json::objectValue);
    v["xmap"] = p.x;
    v["ymap"] = p.y;
    Put(name, std::move(v));
  }
  void Calendar(const char* name, const DATEINFO& c) override {
    Json::Value v(Json::objectValue);
    c.ToJSON(v);
    Put(name, std::move(v));
  }
  void Null(const char* name) override { Put(name, Json::Value()); }
  void BeginArray(const char* name) override { open_.push_back(&Put(name, Json::Value(Json::arrayValue))); }
  void BeginObject(const char* name) override { open_.push_back(&Put(name, Json::Value(Json::objectValue))); }
  void Close() override {
    if (open_.size() > 1) open_.pop_back();
  }

 private:
  // The value of an operation without operands, as each has always been written.
  static Json::Value NoOperand(int code) {
    switch (code) {
      case gop::kViewportPush:
      case gop::kViewportPop:
      case gop::kLineDone:
      case gop::kRestoreStandard: return true;
      default: return 1;
    }
  }
  Json::Value& Add(int code, Json::Value value) {
    const char* name = GraphOperationName(code);
    Json::Value op(Json::objectValue);
    op[name] = std::move(value);
    return operations_.append(std::move(op))[name];
  }
  Json::Value& Top() { return *open_.back(); }
  Json::Value& Put(const char* name, Json::Value v) {
    Json::Value& top = Top();
    if (name == nullptr || top.isArray()) return top.append(std::move(v));
    return top[name] = std::move(v);
  }

  Json::Value& operations_;
  std::vector<Json::Value*> open_;
};

int Narrow(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return int(v);
}

class JsonReader : public OperandReader {
 public:
  explicit JsonReader(const Json::Value& operations) : OperandReader(false), operations_(operations) {}

  void Rewind() override {
    next_ = 0;
    atEnd_ = !operations_.isArray() || operations_.empty();
  }
  int Next() override {
    for (;;) {
      if (atEnd_ || next_ >= operations_.size()) return gop::kEnd;
      const Json::Value& element = operations_[next_++];
      // An element that is not a one-member object carries no operation.
      if (!element.isObject() || element.empty()) continue;
      const std::string name = element.getMemberNames().front();
      current_.assign(1, &element[name]);
      return GraphOperationCode(name.c_str());
    }
  }
  bool Scalar(int& out) override {
    const Json::Value& v = Current();
    if (!v.isNumeric() && !v.isBool()) return false;
    out = v.isBool() ? int(v.asBool()) : Narrow(v.asDouble());
    return true;
  }
  bool Word(const char* word, int& out) override {
    if (!Current().isString()) return false;
    out = Current().asString() == word ? 1 : 0;
    return true;
  }
  bool Short(const char* name, int& out) override {
    double v;
    if (!Real(name, v)) return false;
    out = Narrow(v);
    return true;
  }
  bool Long(const char* name, long& out) override {
    double v;
    if (!Real(name, v)) return false;
    out = v >= -2147483648.0 && v <= 2147483647.0 ? long(v) : 0;
    return true;
  }
  bool Coordinate(const char* name, double& out) override { return Real(name, out); }
  bool Fraction(const char* name, double& out) override { return Real(name, out); }
  bool Text(const char* name, std::string& out) override {
    out.clear();
    // An element of a text array must be a text.
    if (name == nullptr && !Current().isString()) return false;
    if (name != nullptr && !Current().isObject()) return false;
    const Json::Value* v = Value(name);
    if (v == nullptr || v->isNull()) return true;
    if (!v->isString()) return false;
    out = CutText(ToUTF8(v->asString()));
    return true;
  }
  bool Font(FontRecord& out) override;
  bool Named(const char* name, const VALUELIST& list, int& out) override {
    std::string text;
    if (!Text(name, text)) return false;
    out = list.FromName(text.c_str());
    return true;
  }
  bool Point(const char* name, VPOINT& out) override {
    const Json::Value* v = name == nullptr ? &Current() : Value(name);
    if (v == nullptr || !v->isObject()) return false;
    current_.push_back(v);
    const bool ok = Real("xmap", out.x) && Real("ymap", out.y);
    current_.pop_back();
    return ok;
  }
  bool Calendar(const char* name, DATEINFO& out, std::vector<double>& mapDays) override;
  long Size(const char* name) override {
    const Json::Value* v = Value(name);
    return v != nullptr && v->isArray() ? long(v->size()) : 0;
  }
  bool Enter(const char* name, long index) override {
    const Json::Value* v = Value(name);
    if (v != nullptr && index >= 0) {
      if (!v->isArray() || index >= long(v->size())) return false;
      v = &(*v)[Json::ArrayIndex(index)];
    }
    if (v == nullptr) return false;
    current_.push_back(v);
    return true;
  }
  void Leave() override {
    if (current_.size() > 1) current_.pop_back();
  }
  long BytesLeft() const override { return 0; }
  void Damaged() override {}

 private:
  const Json::Value& Current() const { return current_.empty() ? kNothing : *current_.back(); }
  // The member of the current object, or the current value itself for a null name; null when
  // there is none (or the current value is not an object).
  const Json::Value* Value(const char* name) const {
    const Json::Value& c = Current();
    if (name == nullptr) return &c;
    if (!c.isObject()) return nullptr;
    return c.find(name, name + std::strlen(name));
  }
  bool Real(const char* name, double& out) const {
    out = 0;
    if (name != nullptr && !Current().isObject()) return false;
    const Json::Value* v = Value(name);
    if (v == nullptr || v->isNull()) return true;
    if (!v->isNumeric()) return false;
    out = v->asDouble();
    return true;
  }

  const Json::Value& operations_;
  Json::ArrayIndex next_ = 0;
  bool atEnd_ = true;
  std::vector<const Json::Value*> current_;
  static const Json::Value kNothing;
};

const Json::Value JsonReader::kNothing;

bool JsonReader::Font(FontRecord& out) {
  if (!Current().isObject()) return false;
  const Json::Value* f = Value("font");
  if (f == nullptr || f->isNull()) return true;
  current_.push_back(f);
  int size = 0, bold = 0, italics = 0;
  const bool ok = Short("size", size) && Short("bold", bold) && Short("italics", italics) &&
                  Text("face", out.face);
  current_.pop_back();
  if (!ok) return false;
  out.code = (size & 255) | ((bold & 1) << 8) | ((italics & 1) << 9) |
             (FontFaceRegister(out.face.c_str()) << 12);
  return true;
}

// The calendar's reader raises an error on a bad member; a graph file is outside input, so
// the error is taken silently and the axis played as undated.
bool JsonReader::Calendar(const char* name, DATEINFO& out, std::vector<double>& mapDays) {
  const Json::Value* v = Value(name);
  if (v == nullptr || !v->isObject()) return true;
  const int32_t savedHandling = errorHandling;
  const int64_t savedCode = ErrorCode;
  errorHandling = 2;  // silent
  DATEINFO c;
  bool ok = true;
  try {
    c.FromJSON(*v);
  } catch (int) {
    ok = false;
  }
  errorHandling = savedHandling;
  ErrorCode = savedCode;
  if (!ok) return true;
  out = c;
  if (c.HasMap()) mapDays.assign(c.map + 1, c.map + 1 + c.mapCount);
  out.map = nullptr;
  out.mapCount = 0;
  return true;
}

}  // namespace

std::unique_ptr<OperandWriter> MakeJsonWriter(Json::Value& operations) {
  return std::make_unique<JsonWriter>(operations);
}

std::unique_ptr<OperandReader> MakeJsonReader(const Json::Value& operations) {
  return std::make_unique<JsonReader>(operations);
}

}  // namespace zota
