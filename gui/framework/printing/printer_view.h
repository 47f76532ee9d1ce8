// The recording a print job makes: one entry per page and a flat list of drawing records
// (page starts and ends, texts, fonts, rules, footer marks), replayed page by page when the
// print runs. Integers are 64-bit little-endian and coordinates doubles, back to back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zota {

enum PRINTRECORD : int64_t {
  kRecordStartPage = 1,  // orientation
  kRecordEndPage = 2,
  kRecordText = 3,       // x, y, length, bytes
  kRecordFont = 4,       // size, length, family bytes
  kRecordHorzRule = 5,   // from x, to x, at y
  kRecordVertRule = 6,   // at x, from y, to y
  kRecordStartFooter = 7,
  kRecordEndFooter = 8,
};

// A page: where its records start and its rectangle, the pages stacked one below the
// other; orientation 0 portrait, 1 landscape.
struct PRINTPAGE {
  int64_t offset = 0;
  double x = 0, y = 0, width = 0, height = 0;
  int64_t orientation = 0;
};

// One record as read back: a, b and c are its numbers in the order above.
struct PRINTRECORDVIEW {
  int64_t kind = 0;
  double a = 0, b = 0, c = 0;
  std::string_view text;
};

class PrinterView {
 public:
  void Clear();
  // Adds a page of the page frame's size below the last one and records its start.
  void NewPage(double width, double height, int64_t orientation);
  void MakeEndPage();
  void MakeText(std::string_view text, double x, double y);
  void MakeFont(std::string_view family, double size);
  void MakeHorzLine(double from, double to, double at);
  void MakeVertLine(double at, double from, double to);
  void MakeStartFooter();
  void MakeEndFooter();

  size_t PageCount() const { return pages_.size(); }
  const PRINTPAGE& Page(size_t index) const { return pages_[index]; }
  const std::vector<unsigned char>& Records() const { return records_; }
  double FrameWidth() const { return frameWidth_; }
  double FrameHeight() const { return frameHeight_; }

  // Calls visit for every record of the page (counted from 0) in order, up to its end of
  // page or the end of the list; a record that would run past the end is not read.
  template <typename Visit>
  void ForEachRecord(size_t page, Visit&& visit) const {
    size_t at = page < pages_.size() ? size_t(pages_[page].offset) : records_.size();
    PRINTRECORDVIEW record;
    while (ReadRecord(at, record)) {
      visit(record);
      if (record.kind == kRecordEndPage) break;
    }
  }

 private:
  void PutInteger(int64_t value);
  void PutReal(double value);
  void PutBytes(std::string_view bytes);
  bool ReadRecord(size_t& at, PRINTRECORDVIEW& record) const;

  std::vector<PRINTPAGE> pages_;
  std::vector<unsigned char> records_;
  double frameWidth_ = 0, frameHeight_ = 0;
};

}  // namespace zota
