// The print recording.
#include "gui/framework/printing/printer_view.h"

#include <algorithm>
#include <cstring>

namespace zota {

void PrinterView::Clear() {
  pages_.clear();
  records_.clear();
  frameWidth_ = frameHeight_ = 0;
}

void PrinterView::NewPage(double width, double height, int64_t orientation) {
  PRINTPAGE page;
  // Taken before the start record is appended, so a replay of the page begins with that record and
  // its orientation.
  page.offset = int64_t(records_.size());
  page.x = 0;
  // frameHeight_ is the sum of the earlier heights: after two pages 700 high, the third starts at
  // y 1400.
  page.y = pages_.empty() ? 0 : frameHeight_;
  page.width = width;
  page.height = height;
  page.orientation = orientation;
  frameWidth_ = std::max(frameWidth_, width);
  frameHeight_ += height;
  pages_.push_back(page);
  PutInteger(kRecordStartPage);
  PutInteger(orientation);
}

void PrinterView::MakeEndPage() { PutInteger(kRecordEndPage); }

// Fields go out in the order ReadRecord takes them back, so the two must change together. "Total"
// takes 37 bytes: 8 for the kind, 16 for x and y, 8 for the length and 5 for the text.
void PrinterView::MakeText(std::string_view text, double x, double y) {
  PutInteger(kRecordText);
  PutReal(x);
  PutReal(y);
  PutBytes(text);
}

void PrinterView::MakeFont(std::string_view family, double size) {
  PutInteger(kRecordFont);
  PutReal(size);
  PutBytes(family);
}

void PrinterView::MakeHorzLine(double from, double to, double at) {
  PutInteger(kRecordHorzRule);
  PutReal(from);
  PutReal(to);
  PutReal(at);
}

void PrinterView::MakeVertLine(double at, double from, double to) {
  PutInteger(kRecordVertRule);
  PutReal(at);
  PutReal(from);
  PutReal(to);
}

void PrinterView::MakeStartFooter() { PutInteger(kRecordStartFooter); }
void PrinterView::MakeEndFooter() { PutInteger(kRecordEndFooter); }

void PrinterView::PutInteger(int64_t value) {
  const uint64_t bits = uint64_t(value);
  // Shifting puts the low byte first whatever the machine's byte order: 258 is stored as 2, 1 and
  // six zeros.
  for (int i = 0; i < 8; ++i) records_.push_back((unsigned char)(bits >> (8 * i)));
}

void PrinterView::PutReal(double value) {
  uint64_t bits;
  // Copies the bit pattern, so fractions survive; a cast to an integer would cut them off.
  std::memcpy(&bits, &value, sizeof bits);
  PutInteger(int64_t(bits));
}

void PrinterView::PutBytes(std::string_view bytes) {
  PutInteger(int64_t(bytes.size()));
  records_.insert(records_.end(), bytes.begin(), bytes.end());
}

// Moves at past the record only when all of it was read; on false at is unchanged, though record
// may be partly filled.
bool PrinterView::ReadRecord(size_t& at, PRINTRECORDVIEW& record) const {
  const size_t end = records_.size();
  auto integer = [&](size_t from, int64_t& out) {
    // The first test keeps the unsigned subtraction from wrapping when from lies past the end.
    if (from > end || end - from < 8) return false;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(records_[from + size_t(i)]) << (8 * i);
    out = int64_t(bits);
    return true;
  };
  auto real = [&](size_t from, double& out) {
    int64_t bits;
    if (!integer(from, bits)) return false;
    std::memcpy(&out, &bits, sizeof out);
    return true;
  };
  int64_t kind;
  if (!integer(at, kind)) return false;
  record = PRINTRECORDVIEW();
  record.kind = kind;
  size_t next = at + 8;
  switch (kind) {
    case kRecordStartPage: {
      int64_t orientation;
      if (!integer(next, orientation)) return false;
      record.a = double(orientation);
      next += 8;
      break;
    }
    case kRecordEndPage:
    case kRecordStartFooter:
    case kRecordEndFooter: break;
    case kRecordText:
    case kRecordFont: {
      const int numbers = kind == kRecordText ? 2 : 1;
      if (!real(next, record.a) || (numbers == 2 && !real(next + 8, record.b))) return false;
      next += size_t(8 * numbers);
      int64_t length;
      if (!integer(next, length) || length < 0) return false;
      next += 8;
      // Comparing with the bytes left avoids the overflow that next + length could have with a
      // huge length.
      if (uint64_t(length) > end - next) return false;
      // The text points into records_, so it holds only until the next record is added or Clear
      // runs.
      record.text = std::string_view(reinterpret_cast<const char*>(records_.data()) + next, size_t(length));
      next += size_t(length);
      break;
    }
    case kRecordHorzRule:
    case kRecordVertRule:
      if (!real(next, record.a) || !real(next + 8, record.b) || !real(next + 16, record.c)) return false;
      next += 24;
      break;
    default: return false;  // not a record of ours: the list ends here
  }
  at = next;
  return true;
}

}  // namespace zota
