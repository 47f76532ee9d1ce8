// The library writes only to a named file, so the workbook is made in a private temporary
// file and its bytes then go through the unit's device like every other format's. The
// library writes numbers with 16 significant digits, which loses the last digit of many
// doubles; the sheet's number texts are therefore rewritten in their shortest exact form.
#include "datafiles/spreadsheets/xlsx_writer.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "datafiles/containers/zip_archive.h"
#include "datafiles/library_missing.h"
#include "datafiles/number_text.h"
#include "platform/xlsxwriter_library.h"

namespace zota {

namespace {

constexpr long kMaxRows = 1048576;
constexpr long kMaxColumns = 16384;

// Removes the temporary file however the writing ends.
struct TemporaryFile {
  std::string path;
  ~TemporaryFile() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

// The sheet with each number cell's value text (cells in the order the library wrote them,
// row by row) replaced by the exact one; false when the cells do not match.
bool ExactNumbers(std::string& sheet, const std::vector<SheetCell>& cells) {
  std::string out;
  out.reserve(sheet.size() + sheet.size() / 8);
  size_t at = 0, next = 0;
  char number[kNumberTextSize];
  for (;;) {
    const size_t cell = sheet.find("<c ", at);
    if (cell == std::string::npos) break;
    const size_t tagEnd = sheet.find('>', cell);
    if (tagEnd == std::string::npos) return false;
    const bool typed = std::string_view(sheet).substr(cell, tagEnd - cell).find(" t=\"") != std::string_view::npos;
    if (typed || sheet[tagEnd - 1] == '/') {
      out.append(sheet, at, tagEnd + 1 - at);
      at = tagEnd + 1;
      continue;
    }
    const size_t open = sheet.find("<v>", tagEnd);
    const size_t close = open == std::string::npos ? open : sheet.find("</v>", open);
    if (close == std::string::npos) return false;
    while (next < cells.size() && cells[next].text && !cells[next].missing) ++next;
    if (next == cells.size()) return false;
    if (cells[next].missing) {
      // The sheet's own missing value, #N/A: readers keep the column numeric and read it
      // as missing, where a blank would read back as zero.
      out.append(sheet, at, tagEnd - at);
      out += " t=\"e\"";
      out.append(sheet, tagEnd, open + 3 - tagEnd);
      out += "#N/A";
      ++next;
    } else {
      out.append(sheet, at, open + 3 - at);
      out.append(number, NumberToText(cells[next++].number, number));
    }
    at = close;
  }
  while (next < cells.size() && cells[next].text && !cells[next].missing) ++next;
  if (next != cells.size()) return false;
  out.append(sheet, at, std::string::npos);
  sheet.swap(out);
  return true;
}

}  // namespace

void CopyXLSX::Emit(const std::vector<SheetCell>& cells, long rows, long columns) {
  if (rows > kMaxRows || columns > kMaxColumns) Failed("more rows or columns than a sheet holds");
  if (XlsxwriterLibrary() == nullptr) LibraryMissing(Name(), kXlsxwriterLibraryName);
  const XlsxwriterFunctions& lxw = *XlsxwriterLibrary();
  const char* folder = std::getenv("TMPDIR");
  TemporaryFile file;
  std::string pattern = std::string(folder != nullptr && *folder ? folder : "/tmp") + "/zota-xlsx-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) Failed("no temporary file");
  close(fd);
  file.path = pattern;
  lxw_workbook* book = lxw.workbook_new(file.path.c_str());
  if (book == nullptr) Failed("the workbook cannot be made");
  lxw_worksheet* sheet = lxw.workbook_add_worksheet(book, nullptr);
  lxw_error status = sheet != nullptr ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
  for (const SheetCell& cell : cells) {
    if (status != LXW_NO_ERROR) break;
    if (cell.missing) {
      status = lxw.worksheet_write_number(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), 0, nullptr);
    } else if (cell.text) {
      status = lxw.worksheet_write_string(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.chars.c_str(), nullptr);
    } else {
      status = lxw.worksheet_write_number(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.number, nullptr);
    }
  }
  const lxw_error closed = lxw.workbook_close(book);  // frees the workbook whatever happened
  if (status != LXW_NO_ERROR) Failed(lxw.lxw_strerror(status));
  if (closed != LXW_NO_ERROR) Failed(lxw.lxw_strerror(closed));
  std::ifstream in(file.path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) Failed("the workbook cannot be read back");
  ZipArchive written, exact;
  if (written.OpenBytes(std::move(bytes)) != ZipArchive::kRead) Failed(written.Why());
  for (const std::string& name : written.Names()) {
    std::string part;
    if (written.Read(name, part) != ZipArchive::kRead) Failed(written.Why());
    if (name == "xl/worksheets/sheet1.xml" && !ExactNumbers(part, cells))
      Failed("the sheet's numbers cannot be made exact");
    if (!exact.Add(name, part)) Failed(exact.Why());
  }
  if (!exact.Finish(bytes)) Failed(exact.Why());
  Put(bytes);
}

}  // namespace zota
