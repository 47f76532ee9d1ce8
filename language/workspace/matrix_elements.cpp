// The elements of a MATRIX: their empty state when storage is new (object elements are
// built in place, named after the array and their position, and registered), and what a
// permanent matrix does with them before its storage is released.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "language/workspace/matrix.h"
#include "language/workspace/matrix_internal.h"
#include "language/workspace/string_object.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

// Element names are formed in 33 characters; the object keeps the first 16.
constexpr size_t kElementNameBytes = 33;

bool IsArrayKind(ETYPECODE kind) { return kind >= kKindVector && kind <= kKindPacked; }

// Objects are placed with their data class first, so an element's address is its MATRIX.
MATRIX* ElementMatrix(void* element) { return static_cast<MATRIX*>(element); }

// Gives the names of the elements in storage order without a square root per element.
class ElementNamer {
 public:
  explicit ElementNamer(const MATRIX& matrix) : matrix_(matrix) {}

  void Next(char (&out)[kElementNameBytes]) {
    // Formed in room for every index, then cut to the 32 characters the name text keeps.
    char text[kObjectNameBytes + 48];
    const char* prefix = matrix_.name;
    switch (matrix_.shape) {
      case kShapeVector:
        std::snprintf(text, sizeof text, "%s(%lld)", prefix, (long long)(index_ + 1));
        break;
      case kShapeRectangular:
        std::snprintf(text, sizeof text, "%s(%lld,%lld)", prefix,
                      (long long)(index_ % matrix_.rows + 1),
                      (long long)(index_ / matrix_.rows + 1));
        break;
      default:
        std::snprintf(text, sizeof text, "%s(%lld,%lld)", prefix, (long long)row_,
                      (long long)col_);
        if (++col_ > row_) {
          ++row_;
          col_ = 1;
        }
        break;
    }
    const size_t length = strnlen(text, kElementNameBytes - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
    ++index_;
  }

 private:
  const MATRIX& matrix_;
  int64_t index_ = 0;
  int64_t row_ = 1;
  int64_t col_ = 1;
};

}  // namespace

void PackedPosition(int64_t l, int64_t* row, int64_t* col) {
  // i(i+1)/2 <= l < (i+1)(i+2)/2; the square root only gives a first guess, corrected
  // exactly for counts where doubles lose the last unit.
  int64_t i = int64_t((std::sqrt(8.0 * double(l) + 1.0) - 1.0) / 2.0);
  while (i > 0 && i * (i + 1) / 2 > l) --i;
  while ((i + 1) * (i + 2) / 2 <= l) ++i;
  *row = i + 1;
  *col = l - i * (i + 1) / 2 + 1;
}

void MATRIX::ElementsInitialize(unsigned long n) {
  if (n == 0 || elementSize == 0 || data == nullptr) return;
  if (elementType == kTypeReal) {
    std::fill_n(static_cast<double*>(data), n, missing);
    return;
  }
  // Numbers whose empty state is all zero bytes need no call per element.
  if (elementType == kTypeInteger || elementType == kTypeComplex) {
    std::memset(data, 0, size_t(n) * size_t(elementSize));
    return;
  }
  NameElements(n);
  if (!local) return;
  const ETYPECODE kind = ttypes->Kind(elementType);
  char* p = static_cast<char*>(data);
  for (unsigned long l = 0; l < n; ++l, p += elementSize) {
    if (IsArrayKind(kind)) {
      ElementMatrix(p)->local = 1;
    } else if (kind == kKindSeries) {
      MarkSeriesElementLocal(p);
    }
  }
}

// Builds each element in place; objects that carry a name are named after the array and
// their position before they are registered.
void MATRIX::NameElements(unsigned long n) {
  const bool named = IsNamedObjectType(elementType) != FALSE;
  ElementNamer namer(*this);
  char text[kElementNameBytes];
  char* p = static_cast<char*>(data);
  for (unsigned long l = 0; l < n; ++l, p += elementSize) {
    VariablePlace(p, elementType, memType);
    if (named) {
      namer.Next(text);
      LabelTransfer(p, elementType, text);
    }
    VariableRegister(elementType, p);
  }
}

void MATRIX::ReleaseElements() {
  if (data == nullptr || ttypes == nullptr || count <= 0) return;
  const ETYPECODE kind = ttypes->Kind(elementType);
  char* p = static_cast<char*>(data);
  if (IsArrayKind(kind)) {
    for (int64_t l = 0; l < count; ++l, p += elementSize) ElementMatrix(p)->KillStorage();
  } else if (kind == kKindSeries) {
    for (int64_t l = 0; l < count; ++l, p += elementSize) DropSeriesElement(p);
  } else if (kind == kKindBasic && elementType == kTypeString) {
    for (int64_t l = 0; l < count; ++l, p += elementSize) {
      reinterpret_cast<STRING*>(p)->text[0] = '\0';
    }
  }
}

}  // namespace zota
