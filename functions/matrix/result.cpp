// Where a matrix result goes: straight into the target of an immediately following matrix
// assignment, into the storage of a temporary operand that may be overwritten, or into a new
// temporary; and the matrix assignment itself, which copies a value into a variable of any
// kind, converting kinds and orientation on the way.
#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "functions/matrix/matrix_ops.h"
#include "language/code/rpn_code.h"
#include "language/tables/operator_opcodes.h"
#include "language/types/type_table.h"

namespace zota {

// Declared here because series_generate.h and rpn_code.h both name kOpNoOp.
class SERIES;
MATRIX* SeriesToVector(SERIES* series);

namespace {

EvalStack& StackInUse() {
  if (evalState.thisStack == nullptr) evalState.thisStack = &fixedStack;
  return *evalState.thisStack;
}

bool BelongsTo(const WORKINGMATRIX* op, const MATRIX* target) {
  return op != nullptr && (op->matrix == target || (op->data != nullptr && op->data == target->data));
}

// The target of a matrix assignment that the result may be written into, or null.
MATRIX* DirectTarget(const WORKINGMATRIX* r, const WORKINGMATRIX* a, const WORKINGMATRIX* b,
                     EVALSTACKTYPE* entry) {
  if (r->transposed || r->keep) return nullptr;
  if (evalState.code == nullptr || RpnOpcode(*evalState.code) != op::kAssignArray) return nullptr;
  EvalStack& stack = StackInUse();
  if (entry <= stack.entries || entry > stack.entries + kEvalStackEntries - 1) return nullptr;
  MATRIX* target = static_cast<MATRIX*>((entry - 1)->address);
  if (target == nullptr || MATRIX::IsFreed(target) || target->elementType != kTypeReal) return nullptr;
  for (const WORKINGMATRIX* op : {a, b}) {
    if (op != nullptr && op->keep && BelongsTo(op, target)) return nullptr;
  }
  const bool fits = r->kind <= 0 || r->kind == target->shape ||
                    (r->kind == kShapeRectangular && (r->rows == 1 || r->cols == 1) &&
                     target->shape == kShapeVector);
  if (!fits) return nullptr;
  // An operand that is the target itself is read while the result is written: its storage
  // must not be released by a re-dimensioning.
  if (r->kind >= 0) {
    const int64_t wanted = MatrixElementCount(target->shape, r->rows, r->cols);
    for (const WORKINGMATRIX* op : {a, b}) {
      if (BelongsTo(op, target) && wanted != target->count) return nullptr;
    }
  }
  return target;
}

EVALSTACKTYPE* StoreDirect(WORKINGMATRIX* r, MATRIX* target, EVALSTACKTYPE* entry) {
  evalState.code++;
  if (r->kind < 0) {
    if (target->data == nullptr) error(msg::kArrayNotDimensioned, target->name);
  } else if (target->shape == kShapeVector) {
    target->Write(long(std::max(r->rows, r->cols)), (r->rows == 0 || r->cols == 0) ? 0L : 1L);
  } else {
    target->Write(long(r->rows), long(target->shape == kShapeRectangular ? r->cols : r->rows));
  }
  const int16_t keep = r->keep;
  *r = WORKINGMATRIX::Of(target);
  r->keep = keep;
  EVALSTACKTYPE* below = entry - 1;
  SetMatrixEntry(below, target);
  EvalStack& stack = StackInUse();
  EvalSetDepth(int32_t(below - stack.entries));
  return below;
}

// Sets a matrix that the result takes over to the result's kind and dimensions.
void Reshape(MATRIX* m, int64_t kind, const WORKINGMATRIX& r) {
  m->shape = kind;
  m->transposed = r.transposed;
  if (kind == kShapeRectangular) {
    m->rows = r.transposed ? r.cols : r.rows;
    m->columns = r.transposed ? r.rows : r.cols;
  } else if (kind == kShapeVector) {
    m->rows = StorageCountOf(kind, r.rows, r.cols);
    m->columns = (r.rows == 0 || r.cols == 0) ? 0 : 1;
  } else {
    m->rows = m->columns = r.rows;
  }
}

MATRIX* TakeOver(const WORKINGMATRIX* op, int64_t kind, const WORKINGMATRIX& r) {
  if (op == nullptr || op->keep || op->matrix == nullptr || op->data == nullptr) return nullptr;
  MATRIX* m = op->matrix;
  // Only a temporary that owns its storage may be overwritten: a shown block belongs to
  // someone else.
  if (m->memType < EMemoryManager::CurrentLevel() || m->storage != m->data) return nullptr;
  if (m->elementType != kTypeReal || m->count != StorageCountOf(kind, r.rows, r.cols)) return nullptr;
  Reshape(m, kind, r);
  return m;
}

MATRIX* NewTemporary(int64_t kind, const WORKINGMATRIX& r) {
  MATRIX* m = MATRIX::TempOf(ttypes->Install(kind, kTypeReal, 0));
  if (kind == kShapeRectangular) {
    if (r.transposed) {
      m->Write(long(r.cols), long(r.rows));
    } else {
      m->Write(long(r.rows), long(r.cols));
    }
  } else if (kind == kShapeVector) {
    m->Write(long(StorageCountOf(kind, r.rows, r.cols)), (r.rows == 0 || r.cols == 0) ? 0L : 1L);
  } else {
    m->Write(long(r.rows), long(r.rows));
  }
  m->transposed = r.transposed;
  return m;
}

}  // namespace

EVALSTACKTYPE* EvalMatrixResult(WORKINGMATRIX* r, WORKINGMATRIX* a, WORKINGMATRIX* b,
                                EVALSTACKTYPE* entry) {
  if (MATRIX* target = DirectTarget(r, a, b, entry)) return StoreDirect(r, target, entry);
  const int64_t kind = r->kind <= 0 ? kShapeRectangular : r->kind;
  MATRIX* m = TakeOver(a, kind, *r);
  if (m == nullptr) m = TakeOver(b, kind, *r);
  if (m == nullptr) m = NewTemporary(kind, *r);
  r->matrix = m;
  r->data = static_cast<double*>(m->data);
  r->kind = kind;
  r->elementType = kTypeReal;
  r->level = m->memType;
  SetMatrixEntry(entry, m);
  return entry;
}

namespace {

// A STRING element is its 256-byte text, so it copies by bytes as well.
bool PlainElements(ETYPECODE element) {
  return element == kTypeReal || element == kTypeInteger || element == kTypeComplex ||
         element == kTypeLabel || element == kTypeString;
}

// Copies element (i, j) of the source into element (i, j) of the target by bytes, so that
// every plain element type converts alike; a PACKED source reads zero above its diagonal.
void CopyElement(char* to, const WORKINGMATRIX& src, int64_t i, int64_t j, int64_t size) {
  const int64_t k = src.Offset(i, j);
  if (k < 0) {
    std::memset(to, 0, size_t(size));
  } else {
    std::memcpy(to, reinterpret_cast<const char*>(src.data) + k * size, size_t(size));
  }
}

const char* TargetName(const MATRIX* target) { return target->name[0] ? target->name : "="; }

void StoreVector(MATRIX* target, const WORKINGMATRIX& src, int64_t size) {
  if (src.rows != 1 && src.cols != 1 && !(src.rows == 0 && src.cols == 0)) {
    error(msg::kWrongMatrixShape, src.rows, src.cols, TargetName(target), "Nx1 or 1xN");
  }
  const int64_t n = StorageCountOf(kShapeVector, src.rows, src.cols);
  char* out = static_cast<char*>(target->Write(long(n), n == 0 ? 0L : 1L));
  for (int64_t k = 0; k < n; k++) {
    CopyElement(out + k * size, src, src.rows == 1 ? 0 : k, src.rows == 1 ? k : 0, size);
  }
}

void StoreRectangular(MATRIX* target, const WORKINGMATRIX& src, int64_t size) {
  char* out = static_cast<char*>(target->Write(long(src.rows), long(src.cols)));
  if (src.kind == kShapeRectangular && !src.transposed) {
    // An empty matrix may have no storage at all.
    if (src.rows * src.cols > 0) std::memcpy(out, src.data, size_t(src.rows * src.cols * size));
    return;
  }
  for (int64_t j = 0; j < src.cols; j++) {
    for (int64_t i = 0; i < src.rows; i++) CopyElement(out + (i + j * src.rows) * size, src, i, j, size);
  }
}

void StoreTriangle(MATRIX* target, const WORKINGMATRIX& src, int64_t size) {
  if (src.rows != src.cols)
    error(msg::kWrongMatrixShape, src.rows, src.cols, TargetName(target), "NxN");
  const int64_t n = src.rows;
  char* out = static_cast<char*>(target->Write(long(n), long(n)));
  if (src.kind == kShapeSymmetric || src.kind == kShapePacked) {
    if (n > 0) std::memcpy(out, src.data, size_t(n * (n + 1) / 2 * size));
    return;
  }
  // The lower triangle is taken; the values above the diagonal are not looked at.
  char* p = out;
  for (int64_t i = 0; i < n; i++) {
    for (int64_t j = 0; j <= i; j++, p += size) CopyElement(p, src, i, j, size);
  }
}

bool ArrayElements(ETYPECODE element) {
  const ETYPECODE kind = ttypes->Kind(element);
  return kind >= kShapeVector && kind <= kShapePacked;
}

MATRIX* ElementMatrix(void* data, int64_t k, int64_t size) {
  return reinterpret_cast<MATRIX*>(static_cast<char*>(data) + k * size);
}

// Arrays of arrays (the results of the decompositions, among others): the target takes the
// source's dimensions and each element array is stored in turn, so that the target owns
// copies and never shares the source's element storage.
void StoreArrayElements(MATRIX* target, const WORKINGMATRIX& src) {
  if (src.transposed || src.kind != target->shape) {
    ttypes->TypecastError(ttypes->Install(src.kind, src.elementType, 0),
                          ttypes->Install(target->shape, target->elementType, 0), FALSE);
  }
  const int64_t n = src.data == nullptr ? 0 : src.matrix->count;
  if (target->shape == kShapeVector) {
    target->Write(long(n), n == 0 ? 0L : 1L);
  } else {
    target->Write(long(src.rows), long(src.cols));
  }
  for (int64_t k = 0; k < n; k++) {
    MATRIX* from = ElementMatrix(src.data, k, src.matrix->elementSize);
    MATRIX* to = ElementMatrix(target->data, k, target->elementSize);
    EvalMatrixStore(to, WORKINGMATRIX::Of(from));
  }
}

}  // namespace

void EvalMatrixStore(MATRIX* target, const WORKINGMATRIX& source) {
  MATRIX::Check(target);
  if (target->elementType == source.elementType && ArrayElements(source.elementType) &&
      source.matrix != nullptr) {
    if (source.matrix != target) StoreArrayElements(target, source);  // A = A: nothing to do
    return;
  }
  if (target->elementType != source.elementType || !PlainElements(source.elementType)) {
    ttypes->TypecastError(ttypes->Install(source.kind, source.elementType, 0),
                          ttypes->Install(target->shape, target->elementType, 0), FALSE);
  }
  WORKINGMATRIX src = source;
  if (BelongsTo(&src, target)) {
    if (src.kind == target->shape && !src.transposed) return;  // A = A
    // The target is about to be re-dimensioned: read from a copy of the old values.
    MATRIX* copy = src.matrix->Clone(FALSE);
    src.data = static_cast<double*>(copy->data);
  }
  const int64_t size = target->elementSize;
  if (src.data == nullptr) src.rows = src.cols = 0;
  switch (target->shape) {
    case kShapeVector:
      StoreVector(target, src, size);
      break;
    case kShapeRectangular:
      StoreRectangular(target, src, size);
      break;
    default:
      StoreTriangle(target, src, size);
      break;
  }
}

void EvalMatrixStoreOp(int, EVALSTACKTYPE* args, int) {
  MATRIX* target = EntryMatrix(args[0]);
  EvalMatrixStore(target, WORKINGMATRIX::Of(EntryMatrix(args[1])));
  SetMatrixEntry(args, target);
}

void EVALSTACKTYPE::MatrixReconfigure(int opcode) {
  const int64_t wanted = opcode == kCvToSymmetric ? kShapeSymmetric
                         : opcode == kCvToRectangular ? kShapeRectangular
                                         : kShapeVector;
  MATRIX* matrix = EntryMatrix(*this);
  if (matrix->shape == wanted && !matrix->transposed) return;
  const WORKINGMATRIX view = WORKINGMATRIX::Of(matrix);
  MATRIX* converted = MATRIX::TempOf(ttypes->Install(wanted, matrix->elementType, 0));
  EvalMatrixStore(converted, view);
  SetMatrixEntry(this, converted);
}

namespace {

// REAL or INTEGER elements to REAL or COMPLEX ones, in storage order, same shape.
template <typename From, typename To, typename Convert>
MATRIX* Widen(MATRIX* source, ETYPECODE element, Convert convert) {
  MATRIX* m = MATRIX::TempOf(ttypes->Install(source->shape, element, 0));
  if (source->data == nullptr) return m;
  To* out = static_cast<To*>(m->Write(long(source->rows), long(source->columns)));
  const From* in = static_cast<const From*>(source->data);
  const int64_t n = source->Size();
  for (int64_t k = 0; k < n; k++) out[k] = convert(in[k]);
  m->transposed = source->transposed;
  return m;
}

}  // namespace

void EvalMatrixConversions(int opcode, EVALSTACKTYPE* args, int) {
  switch (opcode) {
    case kCvSeriesToVector:
      SetMatrixEntry(args, SeriesToVector(static_cast<SERIES*>(args->address)));
      break;
    case kCvRealToMatrix:
      SetMatrixEntry(args, RealToMatrix(args->real));
      break;
    case kCvToSymmetric:
    case kCvToRectangular:
    case kCvToVector:
      args->MatrixReconfigure(opcode);
      break;
    case kCvToComplexMatrix: {
      MATRIX* m = EntryMatrix(*args);
      if (m->elementType != kTypeReal) error(msg::kArrayUnusable);
      SetMatrixEntry(args, Widen<double, COMPLEX>(m, kTypeComplex, [](double x) {
                       COMPLEX z;
                       z.re = x;
                       z.im = 0.0;
                       return z;
                     }));
      break;
    }
    case kCvIntegerMatrixToReal: {
      MATRIX* m = EntryMatrix(*args);
      if (m->elementType != kTypeInteger) error(msg::kArrayUnusable);
      SetMatrixEntry(args, Widen<int64_t, double>(m, kTypeReal, [](int64_t x) { return double(x); }));
      break;
    }
    default:
      BuiltinNotAvailable(opcode);
  }
}

}  // namespace zota
