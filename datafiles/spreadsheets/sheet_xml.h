// A pull scanner for a workbook sheet's XML. Sheets are by far the largest part of a
// workbook, and a general document tree costs several times their size, so the sheet is
// read in one pass that knows only rows, cells, values and inline strings. Anything it
// cannot read as well-formed XML (unbalanced or unterminated tags, nesting past a limit,
// a document type declaration) ends the scan with a reason.
#pragma once

#include <string>
#include <string_view>

namespace zota {

struct SheetXMLCell {
  const char* reference = nullptr;  // the r attribute, or null (not terminated: see length)
  size_t referenceLength = 0;
  std::string_view type;  // the t attribute
  long style = 0;         // the s attribute
  bool hasValue = false;
  std::string value;      // the v element's text, entities decoded
  std::string inlineText;  // the is element's text
};

class SheetXMLSink {
 public:
  virtual ~SheetXMLSink() = default;
  // A row begins; number is its r attribute (0 when absent).
  virtual bool Row(long number) = 0;
  virtual bool Cell(const SheetXMLCell& cell) = 0;
};

// Scans the sheet; false with the reason when it is not well-formed or the sink refused.
bool ScanSheetXML(std::string_view text, SheetXMLSink& sink, std::string& why);

}  // namespace zota
