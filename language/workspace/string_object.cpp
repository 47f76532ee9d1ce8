// STRING buffers: creation in a storage class and the comparison used to sort texts.
#include "language/workspace/string_object.h"

#include <cstring>

#include "base/memory.h"
#include "platform/cut_texts.h"

namespace zota {

STRING* STRING::Create(MEMTYPE type) {
  void* block;
  if (type == kPermanent) {
    block = EMemoryManager::AllocPerm(1, kBytes);
  } else if (type == kLocked) {
    // Locked variables outlive the temporary pool: their text must too.
    block = EMemoryManager::AllocLocked(1, kBytes);
  } else {
    block = EMemoryManager::AllocTemp(1, kBytes);
  }
  if (block == nullptr) return nullptr;
  STRING* string = static_cast<STRING*>(block);
  string->text[0] = '\0';
  return string;
}

// The end of a text counts below every byte: comparing the terminator as a signed zero
// would put a text after a longer one whose next byte is 128 or above.
int STRING::PtrSorter(void* a, void* b, void* context) {
  const char* first = *static_cast<const char* const*>(a);
  const char* second = *static_cast<const char* const*>(b);
  if (first == nullptr) return second == nullptr ? 0 : -1;
  if (second == nullptr) return 1;
  const signed char* p = reinterpret_cast<const signed char*>(first);
  const signed char* q = reinterpret_cast<const signed char*>(second);
  while (*p != 0 && *p == *q) {
    ++p;
    ++q;
  }
  if (*p == *q) return 0;
  if (*p == 0) return -1;
  if (*q == 0) return 1;
  return int(*p) - int(*q);
}

void STRING::Assign(const char* from) {
  size_t n = strnlen(from, kMaxLength);
  const bool cut = n == kMaxLength && from[n] != '\0';
  std::memmove(text, from, n);
  text[n] = '\0';
  if (cut) NoteCutText(text, n);
}

}  // namespace zota
