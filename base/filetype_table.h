// Row layouts of the file-type tables. Their rows, sizes and the types' names
// (kFileType<name>) are made from base/filetypes.tbl at build time. They are constant data,
// filled before any code of the program runs and never written.
#pragma once

#include <cstdint>

#include "base/filetype_codes.h"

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
  const char* title;             // the row's title in a file panel's type pop-up
};

struct FILETYPEPAIR {
  int16_t type;
  int16_t panelType;
};

// What handles a type: its data reader, its writer (of data or of a graph), its table
// writer, and how READ takes its values; kNone where nothing does.
struct FILEHANDLERROW {
  int16_t code;
  FileReader reader;
  FileWriter writer;
  FileTableWriter table;
  FileReadMode read;
};

extern const FORMATNAMEROW kFormatNames[kFormatNameCount];
extern const FORMATSPECROW kFormatSpecs[kFormatSpecCount];
extern const FILEPANELROW kFilePanelTypes[kFilePanelTypeCount];
extern const FILETYPEPAIR kFileTypePairs[kFileTypePairCount];
extern const FILEHANDLERROW kFileTypeHandlers[kFileTypeHandlerCount];

// The row of a type's handlers; one with every handler kNone for a code the table lacks.
const FILEHANDLERROW& FileTypeHandlers(int16_t code);

}  // namespace zota
