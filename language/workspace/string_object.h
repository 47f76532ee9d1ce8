// The language's STRING value: a fixed 256-byte text buffer without header, name or
// virtual operations, so arrays, lists and hashes hold STRING elements inline.
#pragma once

#include <cstddef>

#include "base/types.h"

namespace zota {

struct STRING {
  static constexpr size_t kBytes = 256;
  static constexpr size_t kMaxLength = kBytes - 1;

  char text[kBytes];

  // A new buffer holding the empty text: a permanent block of its own for -1 (null when
  // the system refuses it), a locked one for -2, else a block of the calling thread's
  // current temporary level.
  static STRING* Create(MEMTYPE type);
  // Orders two slots each holding the address of a text or null, for SortArray: null
  // first, then byte by byte with bytes taken as signed (so 128 and above come before
  // ASCII), case-sensitive; a text sorts before every longer text it begins. context is
  // not used.
  static int PtrSorter(void* a, void* b, void* context);

  // Copies a text in, cut at 255 characters.
  void Assign(const char* from);
};
static_assert(sizeof(STRING) == STRING::kBytes, "a STRING is its 256 bytes and nothing else");

// The two storage classes of the factory's STRING: the same buffer, made permanent or at
// the calling thread's current temporary level.
struct STRING_PERM : STRING {
  static STRING* Create() { return STRING::Create(kPermanent); }
};

struct STRING_TEMP : STRING {
  static STRING* Create() { return STRING::Create(kTemporary); }
};

}  // namespace zota
