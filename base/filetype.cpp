// Classifying FORMAT names and answering what each file type can do. The tables are
// constant; the only per-call state is the panel list FileTypes hands out.
#include "base/filetype.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/strings.h"

namespace zota {

namespace {

constexpr int kMaxNameInMessage = 255;

bool IsKeyBlank(unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0xFE; }

// The comparison key: the first four characters, trailing blanks dropped, upper case.
void MakeKey(const char* name, char key[5]) {
  size_t n = 0;
  while (n < 4 && name[n] != '\0') {
    key[n] = name[n];
    ++n;
  }
  while (n > 0 && IsKeyBlank(static_cast<unsigned char>(key[n - 1]))) --n;
  for (size_t i = 0; i < n; ++i) {
    if (key[i] >= 'a' && key[i] <= 'z') key[i] = char(key[i] - 'a' + 'A');
  }
  key[n] = '\0';
}

// Two passes: the whole key, then the key cut to three characters (a name written after
// three blanks meets the "   " row this way, so the cut key is not trimmed again).
template <typename RowsOf>
int FindKey(const char* name, RowsOf rowsOf) {
  char key[5];
  MakeKey(name, key);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && std::strlen(key) > 3) key[3] = '\0';
    int code = -1;
    rowsOf([&](const char* rowKey, int rowCode) {
      if (code < 0 && std::strcmp(rowKey, key) == 0) code = rowCode;
    });
    if (code >= 0) return code;
  }
  return -1;
}

const FORMATSPECROW* SpecRow(int code) {
  for (const FORMATSPECROW& row : kFormatSpecs) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// Whether the extension fits one entry of a pattern (wildcards "#", "?", "*"); an entry
// too long for a pattern matches nothing.
bool EntryMatches(const char* extension, const char* entry, size_t length) {
  char pattern[kPatternLength + 1];
  if (length > kPatternLength) return false;
  std::memcpy(pattern, entry, length);
  pattern[length] = '\0';
  return CharStringMatchPattern(extension, pattern, 0) != FALSE;
}

}  // namespace

FILEFTYPE FILEFTYPE::FormatClassify(const char* name, FILEFTYPE deflt) {
  if (name == nullptr) return deflt;
  if (name[0] == '(') return kFileTypeFortran;
  const int code = FindKey(name, [](auto visit) {
    for (const FORMATNAMEROW& row : kFormatNames) visit(row.key, row.code);
  });
  if (code < 0) FormatClassifyError(name);
  return code;
}

FILEFTYPE FILEFTYPE::FormatClassify(const char* name, FORMATLOOKUP& lookup, FILEFTYPE deflt) {
  if (name == nullptr) return deflt;
  const int code = FindKey(name, [&lookup](auto visit) {
    // Asked afresh on each pass: the list may be built on demand.
    const std::vector<FORMATLOOKUP::Lookup> rows = lookup.Formats();
    for (const FORMATLOOKUP::Lookup& row : rows) {
      if (row.name != nullptr) visit(row.name, row.code);
    }
  });
  if (code < 0) FormatClassifyError(name);
  return code;
}

void FILEFTYPE::FormatClassifyError(const char* name) {
  char shown[kMaxNameInMessage + 1];
  std::snprintf(shown, sizeof shown, "%s", name != nullptr ? name : "");
  error(msg::kUnknownFormat, shown);
}

FORMATSPECS FILEFTYPE::Specs() const {
  const FORMATSPECROW* row = SpecRow(code);
  if (row == nullptr) {
    // A FORMAT the user named but the table does not describe, such as JSO.
    char shown[16];
    std::snprintf(shown, sizeof shown, "%d", int(code));
    for (const FORMATNAMEROW& name : kFormatNames) {
      if (name.code == code) {
        std::snprintf(shown, sizeof shown, "%s", name.key);
        break;
      }
    }
    error(msg::kUnknownFormat, shown);
  }
  return {row->word1, row->word2, row->word3};
}

uint64_t FILEFTYPE::Specs64() const {
  const FORMATSPECS words = Specs();
  return uint64_t(uint32_t(words.word1)) | (uint64_t(uint32_t(words.word2)) << 32);
}

const char* FILEFTYPE::Description() const {
  const FORMATSPECROW* row = SpecRow(code);
  return row != nullptr ? row->description : nullptr;
}

FILEFTYPE* FILEFTYPE::FileTypes() const {
  // One list per thread: a window's panel and the interpreter may both ask at once.
  static thread_local FILEFTYPE list[3];
  int n = 0;
  for (const FILETYPEPAIR& pair : kFileTypePairs) {
    if (pair.type == code) {
      list[n++] = pair.panelType;
      break;
    }
  }
  list[n++] = kFileTypeAny;
  list[n] = kFileTypeListEnd;
  return list;
}

const FILEHANDLERROW& FileTypeHandlers(int16_t code) {
  static constexpr FILEHANDLERROW kNothing{0, FileReader::kNone, FileWriter::kNone,
                                           FileTableWriter::kNone, FileReadMode::kReadRefused};
  for (const FILEHANDLERROW& row : kFileTypeHandlers) {
    if (row.code == code) return row;
  }
  return kNothing;
}

const FILEPANELROW* FILEFTYPE::PanelRow() const {
  for (const FILEPANELROW& row : kFilePanelTypes) {
    if (row.type == code) return &row;
  }
  return nullptr;
}

LOGICAL FILEFTYPE::IsCompatibleExtension(const char* extension) const {
  const FILEPANELROW* row = PanelRow();
  if (row == nullptr || row->pattern == nullptr || row->pattern[0] == '\0') return TRUE;
  const char* ext = extension != nullptr ? extension : "";
  // Callers pass the text from the last "." on; the entries hold the extension alone.
  if (ext[0] == '.') ++ext;
  const char* pattern = row->pattern;
  // A pattern without "." is a plain ";" list of extensions; otherwise each entry is
  // introduced by "." and ends at ";".
  const bool plain = std::strchr(pattern, '.') == nullptr;
  const char* p = plain ? pattern : std::strchr(pattern, '.') + 1;
  while (p != nullptr) {
    const char* end = std::strchr(p, ';');
    const size_t length = end != nullptr ? size_t(end - p) : std::strlen(p);
    if (EntryMatches(ext, p, length)) return TRUE;
    if (end == nullptr) break;
    p = end + 1;
    if (!plain) {
      p = std::strchr(p, '.');
      if (p != nullptr) ++p;
    }
  }
  return FALSE;
}

}  // namespace zota
