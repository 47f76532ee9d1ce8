// A pull scanner for a workbook sheet's XML. Sheets are by far the largest part of a
// workbook, and a general document tree costs several times their size, so the sheet is
// read in one pass that knows only rows, cells, values and inline strings, fed in pieces
// as the entry inflates, so the whole text is never held. Anything it cannot read as
// well-formed XML (unbalanced or unterminated tags, nesting past a limit, a document type
// declaration) ends the scan with a reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zota {

struct SheetXMLCell {
  std::string reference;  // the r attribute (empty when absent)
  std::string type;       // the t attribute
  long style = 0;         // the s attribute
  bool hasValue = false;
  std::string value;       // the v element's text, entities decoded
  std::string inlineText;  // the is element's text
};

class SheetXMLSink {
 public:
  virtual ~SheetXMLSink() = default;
  // A row begins; number is its r attribute (0 when absent).
  virtual bool Row(long number) = 0;
  virtual bool Cell(const SheetXMLCell& cell) = 0;
};

class SheetXMLScanner {
 public:
  explicit SheetXMLScanner(SheetXMLSink& sink) : sink_(sink) {}
  // The next piece of the text; false with the reason in why when the scan must end.
  bool Feed(std::string_view piece);
  // The text is complete; false when something was left open or unfinished.
  bool Finish();
  std::string why;

 private:
  // Scans what is held; leaves an unfinished construct at the end for the next piece.
  bool Scan(std::string_view text, size_t& used);
  // A closing or an opening tag with its name (with and without prefix); false on failure.
  bool CloseElement(std::string_view fullName, std::string_view name);
  bool OpenElement(std::string_view fullName, std::string_view name, std::string_view attributes,
                   bool empty);
  bool Fail(const char* reason) {
    why = reason;
    return false;
  }
  SheetXMLSink& sink_;
  std::string held_;  // the unfinished end of the previous piece
  std::vector<std::string> open_;  // the names of the open elements
  SheetXMLCell cell_;
  bool inCell_ = false, inValue_ = false, inInline_ = false, inInlineText_ = false;
  int phonetic_ = 0;  // depth inside a phonetic run
};

// Scans a whole sheet at once.
bool ScanSheetXML(std::string_view text, SheetXMLSink& sink, std::string& why);

}  // namespace zota
