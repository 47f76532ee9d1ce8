// The JSON form of a report, as report files and project members keep it: six keys, every
// member checked on the way back in, and a bad entry skipped rather than the whole lost.
#include <json/json.h>

#include <cstring>

#include "base/messages.h"
#include "reports/report_store.h"

namespace zota {

namespace {

// The longest string a text member may hold, in bytes; ReadHeaders also uses it as the largest
// accepted header width.
constexpr unsigned kMaxText = 4999;

// Only the low byte names the kind. Higher bits are ignored here, and ReadCell stores them with
// the rest of the type.
bool IsKnownType(int type) {
  const int kind = type & 0xFF;
  return kind == kCellInteger || kind == kCellReal || kind == kCellText || kind == kCellEmpty ||
         kind == kCellEmpty2 || kind == kCellSuperseded;
}

// An integer member, or the fallback when absent or not an integer.
bool IntMember(const Json::Value& object, const char* key, Json::Int64& out) {
  // The const operator[] gives a null value for an absent key but needs an object or null to look
  // in, so callers test isObject first. On failure out is left alone, which lets callers preset a
  // default and guard optional members with isMember.
  const Json::Value& v = object[key];
  if (!v.isInt64()) return false;
  out = v.asInt64();
  return true;
}

bool TextMember(const Json::Value& object, const char* key, std::string& out) {
  const Json::Value& v = object[key];
  // An absent or null member counts as success and leaves out as the caller set it, so a header
  // without "typical" keeps "m". A string of 4999 bytes passes and one of 5000 fails.
  if (v.isNull()) return true;
  if (!v.isString()) return false;
  out = v.asString();
  return out.size() <= kMaxText;
}

}  // namespace

void SPREADREPORT::ToJSON(Json::Value& out) const {
  out = Json::Value(Json::objectValue);
  out["title"] = title;
  out["rows"] = Json::Int64(boundRows_);
  out["cols"] = Json::Int64(boundColumns_);
  Json::Value formats(Json::arrayValue);
  // Written in pool order, because each cell's "fmt" is an index into this array.
  for (long i = 0; i < FormatCount(); ++i) formats.append(FormatText(int32_t(i)));
  out["formats"] = formats;
  Json::Value headers(Json::arrayValue);
  for (long i = 0; i < long(borders_->count); ++i) {
    const BORDERREC& rec = borders_->As<BORDERREC>()[i];
    Json::Value h(Json::objectValue);
    h["col"] = Json::Int64(rec.column);
    h["row"] = Json::Int64(rec.rowKey);
    h["width"] = Json::Int64(rec.width);
    h["decimals"] = rec.decimals;
    // Wrapped in a one-character string, since a bare char would be stored as a number.
    h["typical"] = std::string(1, rec.typical);
    h["title"] = ReportAccess::Text(*this, rec.title);
    h["mod"] = rec.titleModifier;
    h["block"] = rec.block;
    headers.append(h);
  }
  out["headers"] = headers;
  Json::Value contents(Json::arrayValue);
  for (long r = 0; r < RowCount(); ++r) {
    const ROWREC* row = ReportAccess::Row(*this, r);
    if (row->cells == nullptr) continue;
    for (long k = 0; k < long(row->cells->count); ++k) {
      const CELLREC& c = row->cells->As<CELLREC>()[k];
      Json::Value cell(Json::objectValue);
      // The row's present position, not ROWREC::number, so a sorted report is written in its
      // sorted order.
      cell["row"] = Json::Int64(r);
      cell["col"] = Json::Int64(c.column);
      cell["end"] = Json::Int64(c.endColumn);
      cell["type"] = c.type;
      cell["mod"] = c.modifiers;
      cell["fmt"] = c.formatIndex;
      switch (c.type & 0xFF) {
        case kCellReal:
          // JSON has no NaN: a missing value is null.
          cell["value"] = IsMissing(c.value) ? Json::Value() : Json::Value(c.value);
          break;
        case kCellInteger:
          cell["value"] = Json::Int64(c.integer);
          break;
        case kCellText:
          cell["text"] = ReportAccess::Text(*this, c.text);
          break;
        default:
          break;
      }
      // Offsets below 0 mean no text. The key is then left out, and ReadCell takes its absence as
      // an empty string.
      if (c.prefix >= 0) cell["prefix"] = ReportAccess::Text(*this, c.prefix);
      if (c.suffix >= 0) cell["suffix"] = ReportAccess::Text(*this, c.suffix);
      contents.append(cell);
    }
  }
  out["contents"] = contents;
}

namespace {

// Pictures keep their places so the cells' indexes stay right; a bad one becomes a general
// picture rather than shifting the rest.
long ReadFormats(SPREADREPORT& report, const Json::Value& formats) {
  if (!formats.isArray()) return 0;
  long skipped = 0;
  for (Json::ArrayIndex i = 0; i < formats.size(); ++i) {
    CFORMAT picture;
    // IsRealPicture also refuses strings of kSize characters or more, so an accepted picture is
    // never cut by the copy below.
    const bool ok = formats[i].isString() && IsRealPicture(formats[i].asCString());
    std::strncpy(picture.text, ok ? formats[i].asCString() : "%lg", CFORMAT::kSize - 1);
    if (!ok) ++skipped;
    // Appended directly rather than through AddFormat, which merges duplicates. With "%lg", "%lg",
    // "%8.2lf" AddFormat would put the third picture at index 1, while cells refer to it as 2.
    ReportAccess::Formats(report)->AddOneStruct(&picture);
  }
  return skipped;
}

long ReadHeaders(SPREADREPORT& report, const Json::Value& headers) {
  if (!headers.isArray()) return 0;
  long skipped = 0;
  for (const Json::Value& h : headers) {
    // Only "col" is required, so it alone has no default; the others keep these values when their
    // key is absent. A key that is present but not an integer rejects the whole header.
    Json::Int64 col, row = -1, width = 0, decimals = 0, mod = kModCentre, block = 0;
    std::string typical = "m", text;
    if (!h.isObject() || !IntMember(h, "col", col) || col < 0 || col >= kMaxReportColumns ||
        (h.isMember("row") && !IntMember(h, "row", row)) ||
        (h.isMember("width") && !IntMember(h, "width", width)) ||
        (h.isMember("decimals") && !IntMember(h, "decimals", decimals)) ||
        (h.isMember("mod") && !IntMember(h, "mod", mod)) ||
        (h.isMember("block") && !IntMember(h, "block", block)) || !TextMember(h, "title", text) ||
        !TextMember(h, "typical", typical) || width < 0 || width > kMaxText || row < -1 ||
        row >= kMaxReportRows || mod < INT32_MIN || mod > INT32_MAX) {
      ++skipped;
      continue;
    }
    // Zeroing leaves autoWidth and displayWidth at 0, as neither is kept in the JSON; 0 marks a
    // display width not yet computed.
    BORDERREC rec{};
    rec.column = col;
    rec.rowKey = row;
    rec.width = width;
    rec.decimals = int16_t(decimals);
    rec.typical = typical.empty() ? 'm' : typical[0];
    rec.title = ReportAccess::AddText(report, text.c_str());
    rec.titleModifier = int32_t(mod);
    rec.block = int16_t(block);
    ReportAccess::Borders(report)->AddOneStruct(&rec);
    report.AddColumnsIfNecessary(long(col));
    // Only a titled header may widen the bounds here: a title on column 4 of a report still bound
    // to 3 columns makes it 5. An untitled one leaves them as they are.
    if (!text.empty() && col + 1 > report.BoundColumns()) {
      ReportAccess::SetBounds(report, report.BoundRows(), long(col) + 1);
    }
  }
  return skipped;
}

// One cell object; FALSE when any member is bad. A position outside the table is message
// msg::kInvalidValue (a warning: the rest of the report is still read).
bool ReadCell(const SPREADREPORT& report, const Json::Value& c, SPRDCELL& cell) {
  // row, col and type are required and start unset; the tests below read them only after IntMember
  // has filled them, so the order of the conditions matters.
  Json::Int64 row, col, end = kNoSpan, type, mod = 0, fmt = -1;
  if (!c.isObject() || !IntMember(c, "row", row) || !IntMember(c, "col", col) ||
      !IntMember(c, "type", type) || (c.isMember("end") && !IntMember(c, "end", end)) ||
      (c.isMember("mod") && !IntMember(c, "mod", mod)) ||
      (c.isMember("fmt") && !IntMember(c, "fmt", fmt)) || !IsKnownType(int(type)) ||
      mod < INT32_MIN || mod > INT32_MAX) {
    return false;
  }
  if (!CellPositionValid(long(row), long(col)) ||
      !(end == kNoSpan || end == kSpanToLast || (end >= 0 && end < kMaxReportColumns))) {
    warn(msg::kInvalidValue, "Report cell position", double(row),
         "within 1048576 rows and 16384 columns");
    return false;
  }
  // The caller reuses one SPRDCELL for all entries, and TextMember leaves its target alone when a
  // key is absent. Without this reset a cell could inherit the prefix or suffix of the one before.
  cell = SPRDCELL{};
  cell.type = int32_t(type);
  cell.row = long(row);
  cell.column = long(col);
  cell.endColumn = long(end);
  cell.modifiers = int32_t(mod);
  // An index outside the pool is not an error: it becomes -1, and the cell shows in its column's
  // default picture. The pool must therefore be filled before any cell is read.
  cell.formatIndex = fmt >= 0 && fmt < report.FormatCount() ? int32_t(fmt) : -1;
  if (!TextMember(c, "prefix", cell.prefix) || !TextMember(c, "suffix", cell.suffix)) return false;
  const Json::Value& value = c["value"];
  switch (cell.Kind()) {
    case kCellReal:
      // Matches ToJSON, which writes a missing value as null; an absent "value" reads the same
      // way.
      if (value.isNull())
        cell.value = missing;
      else if (value.isNumeric())
        cell.value = value.asDouble();
      else
        return false;
      return true;
    case kCellInteger:
      if (!value.isInt64()) return false;
      cell.integer = value.asInt64();
      return true;
    case kCellText:
      // The key itself must be present, unlike for prefix and suffix, though a null under it gives
      // empty text.
      return c.isMember("text") && TextMember(c, "text", cell.text);
    default:
      return true;
  }
}

}  // namespace

// Returns the number of formats, headers and cells that were bad, or 1 when the input is no
// object; 0 means nothing was skipped. Setup runs before that test, so it takes place even for
// refused input.
long SPREADREPORT::FromJSON(const Json::Value& in) {
  Setup();
  if (!in.isObject()) return 1;
  if (in["title"].isString()) SetTitle(in["title"].asCString());
  // The two calls may run in either order, as they fill separate stores, but both must finish
  // before the cells, whose format indexes are checked against the pool.
  long skipped = ReadFormats(*this, in["formats"]) + ReadHeaders(*this, in["headers"]);
  const Json::Value& contents = in["contents"];
  if (contents.isArray()) {
    SPRDCELL cell;
    for (const Json::Value& c : contents) {
      if (ReadCell(*this, c, cell)) {
        StoreCell(cell);
      } else {
        ++skipped;
      }
    }
  }
  Json::Int64 rows = 0, cols = 0;
  // The two bounds are used as a pair: if either is absent or out of range neither is applied, and
  // this does not add to the skipped count.
  if (IntMember(in, "rows", rows) && IntMember(in, "cols", cols) && rows >= 0 &&
      rows <= kMaxReportRows && cols >= 0 && cols <= kMaxReportColumns) {
    UpdateTableBounds(long(rows), long(cols));
  }
  return skipped;
}

}  // namespace zota
