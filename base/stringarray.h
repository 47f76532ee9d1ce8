// An append-only list of strings packed into one character buffer, with an offset per
// string; both arrays live in the storage class the list was created with.
#pragma once

#include "base/memhandle.h"
#include "base/object.h"

namespace zota {

class StringArray : public EPermObject {
 public:
  static constexpr int kFormattedSize = 256;

  EMemoryHandle* offsets = nullptr;     // 8-byte position of each string in characters
  EMemoryHandle* characters = nullptr;  // every string with its NUL

  explicit StringArray(MEMTYPE type = kPermanent);
  ~StringArray() override;
  StringArray(const StringArray&) = delete;
  StringArray& operator=(const StringArray&) = delete;

  // Appends a copy of s; a null s appends the empty string.
  void AddString(const char* s);
  // Appends the printf-formatted text, cut to 255 characters.
  void AddStringFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));

  long Count() const { return long(offsets->count); }
  // Address of string i, valid until the next append.
  const char* GetString(long i) const;
  // Copies string i into dst (which must hold it).
  void GetString(long i, char* dst) const;
  // Copies at most max characters of string i and terminates (dst holds max + 1).
  void GetString(long i, char* dst, int max) const;
};

}  // namespace zota
