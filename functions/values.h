// Reading the arguments of a built-in function from its value-stack entries and writing its
// result into the first of them, for the date, text, sequence, polynomial and file-name
// families. The parser has converted every argument to the signature's type already; the
// readers still accept the other number type, so a handler never reads the wrong word.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/label.h"
#include "base/messages.h"
#include "base/types.h"
#include "language/code/evalstack.h"
#include "language/workspace/matrix.h"
#include "language/workspace/string_object.h"
#include "language/types/type_table.h"

namespace zota {

inline int64_t IntegerArgument(const EVALSTACKTYPE& entry) {
  if (entry.type == kTypeReal) {
    const double x = entry.real;
    if (IsMissing(x) || x >= 9.2e18 || x <= -9.2e18) return INT64_MIN;
    return int64_t(x);
  }
  return entry.integer;
}

inline double RealArgument(const EVALSTACKTYPE& entry) {
  return entry.type == kTypeInteger ? double(entry.integer) : entry.real;
}

// The text of a STRING argument; the empty text for a null one.
inline const char* TextArgument(const EVALSTACKTYPE& entry) {
  const STRING* text = static_cast<const STRING*>(entry.address);
  return text != nullptr ? text->text : "";
}

// A LABEL argument as a C string without trailing blanks (17 bytes).
inline void LabelArgument(const EVALSTACKTYPE& entry, char (&out)[kLabelLength + 1]) {
  LABEL label;
  std::memcpy(label.text, entry.label, kLabelLength);
  LabelToString(out, label);
}

inline void SetInteger(EVALSTACKTYPE* entry, int64_t value) {
  entry->type = kTypeInteger;
  entry->integer = value;
}

inline void SetReal(EVALSTACKTYPE* entry, double value) {
  entry->type = kTypeReal;
  entry->real = value;
}

// A LABEL result: the text cut to 16 characters and padded with blanks.
inline void SetLabel(EVALSTACKTYPE* entry, const char* text) {
  LABEL label;
  LabelCopy(label, text);
  entry->type = kTypeLabel;
  std::memcpy(entry->label, label.text, kLabelLength);
}

// A STRING result: a new temporary text holding at most 255 characters of text.
inline void SetString(EVALSTACKTYPE* entry, const char* text) {
  STRING* value = STRING::Create(kTemporary);
  if (value == nullptr) error(msg::kNoMemory, double(STRING::kBytes));
  value->Assign(text);
  entry->type = kTypeString;
  entry->address = value;
}

// A new temporary vector of n elements of the array type as the entry's result; returns
// its elements.
template <typename T>
T* SetVector(EVALSTACKTYPE* entry, ETYPECODE type, int64_t n) {
  MATRIX* result = MATRIX::TempOf(type);
  T* data = static_cast<T*>(result->Write(long(n), 1));
  entry->type = type;
  entry->address = result;
  return data;
}

}  // namespace zota
