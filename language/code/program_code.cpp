// Reading and finishing program code buffers.
#include "language/code/program_code.h"

#include <cstring>

namespace zota {

void ProgramCode::Name(char* out) const {
  std::memcpy(out, Data() + kDataName, kBlockNameLength);
  // A 16-character name fills its two words with no zero, so the terminator is added here.
  out[kBlockNameLength] = '\0';
}

long ProgramCode::LineAt(long position) const {
  const int64_t* pair = base_ + base_[kCodeLineTable];
  long line = 0;
  for (; pair[0] != kLineTableEnd && pair[0] < position; pair += 2) line = long(pair[1]);
  return line;
}

void CodeStoreName(int64_t* words, const char* name) {
  char bytes[kBlockNameLength] = {};
  std::strncpy(bytes, name, kBlockNameLength);
  std::memcpy(words, bytes, kBlockNameLength);
}

void CodeAppendTail(ECoding* code, const int64_t* data, long dataWords, const int64_t* lines,
                    long linePairs, const SOURCEDESC& description) {
  const long dataStart = long(code->count);
  code->InsertWords(dataWords, data);
  const long lineStart = dataStart + dataWords;
  if (linePairs > 0) code->InsertWords(2 * linePairs, lines);
  // Written even without pairs, since LineAt stops only here.
  code->Insert(2, kLineTableEnd, 0);
  // With dataStart 100, 10 data words and 3 pairs, lines start at 110 and the description at 118.
  const long descStart = lineStart + 2 * linePairs + 2;
  int64_t words[kSourceDescWords] = {};
  std::memcpy(words, &description, sizeof description);
  code->InsertWords(kSourceDescWords, words);
  // Fetched after the last insertion, which may move the buffer.
  int64_t* base = code->Words();
  base[kCodeDataArea] = dataStart;
  base[kCodeLineTable] = lineStart;
  base[kCodeSourceDesc] = descStart;
}

}  // namespace zota
