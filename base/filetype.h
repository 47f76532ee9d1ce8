// File types: the small integer code that says which reader or writer handles a file,
// which filter a file panel shows and whether the file is binary. FORMAT keys such as
// XLSX or PRN, and FORTRAN formats in parentheses, are turned into types here.
#pragma once

#include <cstdint>
#include <vector>

#include "base/filename_open.h"
#include "base/filetype_table.h"
#include "base/types.h"

namespace zota {

// Codes outside the file-type table; the types themselves (kFileType<name>) are made from
// base/filetypes.tbl.
enum : int16_t {
  kFileTypeListEnd = -1,
  kFileTypeNone = 100,  // also the result of a failed classification
};

// The three capability words of a type. Word 1 bit 0x4: the format lives in a file;
// word 2 bit 0x4: the file is binary. Other bits are carried as given.
struct FORMATSPECS {
  int32_t word1;
  int32_t word2;
  int32_t word3;
};

class FORMATLOOKUP;

class FILEFTYPE {
 public:
  int16_t code;

  constexpr FILEFTYPE(int c = kFileTypeNone) : code(int16_t(c)) {}
  constexpr operator int() const { return code; }

  // The type for a FORMAT name; null gives deflt. An unknown name is error 1843.
  static FILEFTYPE FormatClassify(const char* name, FILEFTYPE deflt);
  // The same against a caller's list of names (no parenthesis rule).
  static FILEFTYPE FormatClassify(const char* name, FORMATLOOKUP& lookup, FILEFTYPE deflt);
  [[noreturn]] static void FormatClassifyError(const char* name);

  // The capability words; a code without a row is error 1843 (FORMAT is user input).
  FORMATSPECS Specs() const;
  // The first two words as one value, word 2 in the high half: bit 34 marks binary.
  uint64_t Specs64() const;
  const char* Description() const;  // null for a code without a row
  // {panel type, 1, -1} or {1, -1}; one list per thread, valid until the next call.
  FILEFTYPE* FileTypes() const;
  LOGICAL IsCompatibleExtension(const char* extension) const;
  // The file panel's row for this type, or null.
  const FILEPANELROW* PanelRow() const;
};

// A list of format names of its own, such as the graph-saving formats.
class FORMATLOOKUP {
 public:
  struct Lookup {
    const char* name;
    FILEFTYPE code;
  };
  virtual ~FORMATLOOKUP() = default;
  virtual std::vector<Lookup> Formats() = 0;
};

}  // namespace zota
