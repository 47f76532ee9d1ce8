// The library writes only to a named file, so the workbook is made in a private temporary
// file and its bytes then go through the unit's device like every other format's.
#include "datafiles/spreadsheets/xlsx_writer.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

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

}  // namespace

void CopyXLSX::Emit(const std::vector<SheetCell>& cells, long rows, long columns) {
  if (rows > kMaxRows || columns > kMaxColumns) Failed("more rows or columns than a sheet holds");
  const char* folder = std::getenv("TMPDIR");
  TemporaryFile file;
  std::string pattern = std::string(folder != nullptr && *folder ? folder : "/tmp") + "/zota-xlsx-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) Failed("no temporary file");
  close(fd);
  file.path = pattern;
  lxw_workbook* book = workbook_new(file.path.c_str());
  if (book == nullptr) Failed("the workbook cannot be made");
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_error status = sheet != nullptr ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
  for (const SheetCell& cell : cells) {
    if (status != LXW_NO_ERROR) break;
    if (cell.text) {
      status = worksheet_write_string(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.chars.c_str(), nullptr);
    } else {
      status = worksheet_write_number(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.number, nullptr);
    }
  }
  const lxw_error closed = workbook_close(book);  // frees the workbook whatever happened
  if (status != LXW_NO_ERROR) Failed(lxw_strerror(status));
  if (closed != LXW_NO_ERROR) Failed(lxw_strerror(closed));
  std::ifstream in(file.path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) Failed("the workbook cannot be read back");
  Put(bytes);
}

}  // namespace zota
