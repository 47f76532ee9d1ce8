// The packed string list: appends grow the two arrays, reads index through the offsets.
#include "base/stringarray.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/messages.h"

namespace zota {

StringArray::StringArray(MEMTYPE type)
    : offsets(EMemoryHandle::Create(sizeof(int64_t), type)),
      characters(EMemoryHandle::Create(1, type)) {}

StringArray::~StringArray() {
  delete offsets;
  delete characters;
}

void StringArray::AddString(const char* s) {
  if (!s) s = "";
  const int64_t at = characters->count;
  const size_t n = std::strlen(s) + 1;
  // Characters first: AllowFor raises the count only once the storage is there, so a
  // refusal leaves no offset pointing at nothing.
  char* text = static_cast<char*>(characters->AllowFor(long(at + int64_t(n))));
  std::memcpy(text + at, s, n);
  offsets->AddOneStruct(&at);
}

void StringArray::AddStringFormatted(const char* format, ...) {
  if (format == nullptr) {
    AddString("");
    return;
  }
  char buffer[kFormattedSize];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  AddString(buffer);
}

const char* StringArray::GetString(long i) const {
  if (i < 0 || i >= Count()) OurBad("stringarray", __LINE__);
  return static_cast<const char*>(characters->data) + offsets->As<int64_t>()[i];
}

void StringArray::GetString(long i, char* dst) const { std::strcpy(dst, GetString(i)); }

void StringArray::GetString(long i, char* dst, int max) const {
  const char* s = GetString(i);
  const size_t n = max > 0 ? strnlen(s, size_t(max)) : 0;
  std::memcpy(dst, s, n);
  dst[n] = 0;
}

}  // namespace zota
