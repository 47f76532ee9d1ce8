// MATRIX: the language's array. VECTOR, RECTANGULAR, SYMMETRIC and PACKED arrays of any
// element type: numbers, labels and strings, and objects (series, equations, other arrays)
// that are stored inline and made, named and registered when the array is dimensioned. A
// matrix may also be a view of elements that someone else owns.
//
// Layouts. VECTOR: n elements, stored dimensions (n, 1). RECTANGULAR: column by column,
// element l at row (l mod rows) + 1, column (l div rows) + 1. SYMMETRIC and PACKED: the
// lower triangle of an n x n matrix row by row, n(n+1)/2 elements.
#pragma once

#include <cstdint>

#include "base/object.h"
#include "base/types.h"
#include "language/workspace/matrix_view.h"
#include "language/workspace/variable_factory.h"

namespace zota {

// Shapes: the kind of the array type (type table kinds 1 to 4).
enum : ETYPECODE {
  kShapeVector = 1,
  kShapeRectangular = 2,
  kShapeSymmetric = 3,
  kShapePacked = 4,
};

// Written into the shape by the destructors, so that the evaluator can tell a matrix that
// has been destroyed (message 615) from a live one.
constexpr ETYPECODE kFreedMatrixShape = 0xFEEEFEEE;

// MATRIX::borrowed of an entry of a series of arrays showing the series' value block: such
// an entry is released as one with storage of its own is.
constexpr int16_t kBorrowedSlice = 2;

class MATRIX : public virtual EObject {
 public:
  void* data = nullptr;       // element 0, or null while not dimensioned
  void* storage = nullptr;    // the block this matrix obtained and must release
  ETYPECODE elementType = 0;
  ETYPECODE shape = 0;        // kShapeVector ... kShapePacked
  int64_t elementSize = 0;    // bytes per element
  int64_t count = 0;          // stored elements
  int64_t rows = 0;
  int64_t columns = 0;
  int16_t transposed = 0;     // stored rows and columns read exchanged
  // Elements are storage someone else owns: 1 caller storage a reserved variable shows,
  // kBorrowedSlice a slice of the value block of the series holding the matrix.
  int16_t borrowed = 0;
  int16_t local = 0;          // a LOCAL of a procedure; passed on to element objects
  char name[kObjectNameBytes] = {};
  // With own storage: the key handed to views of it (not given until the first view).
  // Without: the key of the storage this matrix shows (not given: not checked).
  // Issued on first need, also for a const matrix that is being copied.
  mutable VIEWKEY viewKey;

  // An empty matrix: permanent for -1, else temporary at the calling thread's current
  // level. Every field zero; the factory then gives it its type.
  static MATRIX* Create(MEMTYPE type);
  // An empty temporary matrix of an array type.
  static MATRIX* TempOf(ETYPECODE type);
  // Builds an empty matrix object at where (ElementSize of an array type bytes): the
  // permanent variant for -1 and -2, else the temporary one. For the factory.
  static MATRIX* Place(void* where, MEMTYPE type);
  // The empty state of an array of the kind and element type. For the factory.
  void Initialize(ETYPECODE kind, ETYPECODE element);
  // Message 615 when the matrix is null or has been destroyed; else the matrix.
  static MATRIX* Check(MATRIX* matrix);
  // TRUE when the object's shape word holds the freed marker. Reads the word as raw
  // memory, since the object may no longer be a MATRIX.
  static bool IsFreed(const void* matrix);
  // A temporary copy (see Clone); null for null.
  static MATRIX* CloneOf(const MATRIX* source, LOGICAL headerOnly);

  // Dimensions the matrix for writing and returns its data.
  void* Write(long rows, long cols);
  // The data of a dimensioned matrix, and its dimensions; with cols null, rows receives
  // the vector length.
  void* Use(long* rows, long* cols);
  // The data after checking the stored dimensions; cols 0 asks for a vector of rows.
  void* Requires(long rows, long cols);
  // The data after checking the actual dimensions; cols 0 asks for a vector of rows.
  void* InputOptional(long rows, long cols);
  // The element count that the shape and dimensions give.
  int64_t Size() const;
  // A temporary copy: header only shares the elements, else they are copied byte by byte.
  MATRIX* Clone(LOGICAL headerOnly) const;
  // Releases a permanent matrix's own storage, dealing with object elements first.
  void KillStorage();
  // TRUE when Write to a shape of count elements would keep the elements' values.
  bool KeepsValues(int64_t newCount) const;
  // A view takes the elements it shows into storage of its own, so that it outlives the
  // block it showed. Nothing for a matrix that owns its storage or shows none.
  void OwnElements();
  // Puts the first n elements of new storage into their empty state.
  void ElementsInitialize(unsigned long n);

  // Shows elements the matrix does not own, as a rows x cols array of its shape. The key,
  // when given, is the one the owner retires when the elements go away.
  void SetView(long rows, long cols, void* elements, VIEWKEY key = {});
  // The key under which views of this matrix's own storage are made.
  VIEWKEY StorageKey() const;
  // TRUE unless the matrix shows storage whose owner has released it.
  bool ViewAlive() const { return storage != nullptr || ViewKeyAlive(viewKey); }

 protected:
  MATRIX() = default;
  // Writes the freed marker where the compiler cannot drop the store.
  void MarkFreed();
  // Retires the key handed to views of the own storage.
  void ReleaseOwnKey();

 private:
  void CheckLive() const;
  void CheckData();
  void DropDeadView();
  void ReleaseElements();
  void NameElements(unsigned long n);
};

class MATRIX_PERM : public MATRIX, public virtual EPermObject {
 public:
  MATRIX_PERM() = default;
  ~MATRIX_PERM() override;
  // A locked matrix (made by the factory with -2) takes locked storage for its elements.
  void* NewSubObject(unsigned long bytes) override;
};

class MATRIX_TEMP : public MATRIX, public virtual ETempObject {
 public:
  MATRIX_TEMP() = default;
  ~MATRIX_TEMP() override;
};

// The bytes an array variable takes inside a container.
constexpr int64_t kMatrixSlotBytes =
    int64_t(sizeof(MATRIX_PERM) > sizeof(MATRIX_TEMP) ? sizeof(MATRIX_PERM) : sizeof(MATRIX_TEMP));

// Element count of a shape and dimensions: RECTANGULAR rows x cols; VECTOR the larger of
// the two, or 0 when either is 0; SYMMETRIC and PACKED rows x (rows + 1) / 2. -1 when the
// count does not fit in 63 bits.
int64_t MatrixElementCount(ETYPECODE shape, int64_t rows, int64_t cols);
// Row and column (from 1) of element l of a lower triangle stored row by row.
void PackedPosition(int64_t l, int64_t* row, int64_t* col);

// A temporary 1 x 1 matrix named "Scalar" showing a temporary REAL that holds x.
MATRIX* RealToMatrix(double x);
// Point the reserved matrix variable name at the caller's array without copying it, or
// dimension it and copy count REAL values. A name missing from the global table shows the
// alert "Program Error - %s not Defined" and changes nothing.
void SetStdMatrixOrig(const char* name, long rows, long cols, void* data, VIEWKEY key = {});
void SetStdMatrixCopy(const char* name, long rows, long cols, void* data);

}  // namespace zota
