// Row layouts and extents of the file-type tables (rows in filetype_table.cpp). They are
// constant data, filled before any code of the program runs and never written.
#pragma once

#include <cstdint>

namespace zota {

struct FORMATNAMEROW {
  const char* key;  // at most four characters, upper case
  int16_t code;
};

struct FORMATSPECROW {
  int16_t code;
  const char* description;
  int32_t word1;  // bit 0x4: the format lives in a file
  int32_t word2;  // bit 0x4: the file is binary
  int32_t word3;
};

struct FILEPANELROW {
  int16_t type;
  const char* pattern;           // ";" list of extensions, or entries introduced by "."
  const char* defaultExtension;  // null: none
};

struct FILETYPEPAIR {
  int16_t type;
  int16_t panelType;
};

constexpr int kFormatNameCount = 34;
constexpr int kFormatSpecCount = 42;
constexpr int kFilePanelTypeCount = 36;
constexpr int kFileTypePairCount = 19;

extern const FORMATNAMEROW kFormatNames[kFormatNameCount];
extern const FORMATSPECROW kFormatSpecs[kFormatSpecCount];
extern const FILEPANELROW kFilePanelTypes[kFilePanelTypeCount];
extern const FILETYPEPAIR kFileTypePairs[kFileTypePairCount];

}  // namespace zota
