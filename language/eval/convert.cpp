// Conversions of the value on top of the stack (numbers, texts and labels, series numbers)
// and CoerceResult, which converts a finished result to the type its user asks for.
#include <cstring>

#include "base/messages.h"
#include "language/eval/internal.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "language/code/rpn_code.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"

namespace zota {

namespace {

// A LABEL as text: its 16 characters without the trailing blanks.
void LabelToText(EVALSTACKTYPE& t) {
  char* text = EvalTempText();
  size_t n = sizeof t.label;
  while (n > 0 && (t.label[n - 1] == ' ' || t.label[n - 1] == 0)) --n;
  std::memcpy(text, t.label, n);
  text[n] = 0;
  t.address = text;
  t.type = kTypeString;
}

// A text as a LABEL: its first 16 characters, blank padded.
void TextToLabel(EVALSTACKTYPE& t) {
  const char* text = static_cast<const char*>(t.address);
  char label[16];
  std::memset(label, ' ', sizeof label);
  if (text != nullptr) std::memcpy(label, text, strnlen(text, sizeof label));
  std::memcpy(t.label, label, sizeof label);
  t.type = kTypeLabel;
}

COMPLEX RealAsComplex(double x) {
  return IsMissing(x) ? COMPLEX{missing, missing} : COMPLEX{x, 0.0};
}

// A list of plain values (numbers, labels, texts) as a new VECTOR of them, and back. Lists
// of objects belong to the list family, which owns how their elements are shared.
bool ListToVector(EVALSTACKTYPE& t) {
  auto* list = static_cast<LIST*>(t.address);
  if (list == nullptr || !IsPlainValueType(list->elementType) || ttypes == nullptr) return false;
  const ETYPECODE type = ttypes->Install(kKindVector, list->elementType, 0);
  MATRIX* m = MATRIX::TempOf(type);
  const int64_t n = list->Length();
  char* data = static_cast<char*>(m->Write(long(n), 1));
  if (n > 0) std::memcpy(data, list->elements->data, size_t(n * list->elementSize));
  t.address = m;
  t.type = type;
  return true;
}

bool VectorToList(EVALSTACKTYPE& t) {
  auto* m = static_cast<MATRIX*>(t.address);
  if (m == nullptr || !IsPlainValueType(m->elementType) || ttypes == nullptr) return false;
  MATRIX::Check(m);
  LIST* list = LIST::TempOf(m->elementType);
  const char* data = static_cast<const char*>(m->data);
  const int64_t n = data != nullptr && m->ViewAlive() ? m->count : 0;
  for (int64_t i = 0; i < n; ++i) list->elements->AddOneStruct(data + i * m->elementSize);
  t.address = list;
  t.type = ttypes->Install(kKindList, m->elementType, 0);
  return true;
}

}  // namespace

void EvalConversion(int opcode) {
  EVALSTACKTYPE& t = EvalCurrentStack().entries[EvalCurrentStack().depth];
  switch (opcode) {
    case kCvIntegerConstant: t.type = kTypeInteger; return;
    case kCvIntegerToReal:
      t.real = double(t.integer);
      t.type = kTypeReal;
      return;
    case kCvIntegerToComplex:
      t.complex = {double(t.integer), 0.0};
      t.type = kTypeComplex;
      return;
    case kCvRealToComplex:
      t.complex = RealAsComplex(t.real);
      t.type = kTypeComplex;
      return;
    case kCvIntegerToSeries:
      t.address = SERIES::GetHandle(t.integer);
      t.type = kTypeSeriesReal;
      return;
    case kCvIntegerToComplexSeries:
      t.address = CSeriesGetHandle(t.integer);
      t.type = kTypeSeriesComplex;
      return;
    case kCvSeriesToNumber:
      t.integer = SERIES::Number(static_cast<SERIES*>(t.address));
      t.type = kTypeInteger;
      return;
    case kCvLabelToString: LabelToText(t); return;
    case kCvStringToLabel: TextToLabel(t); return;
    case kCvListToArray:
      if (!ListToVector(t)) EvalBuiltin(opcode);
      return;
    case kCvArrayToList:
      if (!VectorToList(t)) EvalBuiltin(opcode);
      return;
    default:  // equations, models, arrays and lists belong to their families
      EvalBuiltin(opcode);
      return;
  }
}

namespace {

// The conversion opcode that reshapes an array to the kind, or 0.
int ReshapeOpcode(ETYPECODE kind) {
  switch (kind) {
    case kKindSymmetric: return int(kCvToSymmetric);
    case kKindRectangular: return int(kCvToRectangular);
    case kKindVector: return int(kCvToVector);
    default: return 0;
  }
}

TYPETRIPLE RowOf(ETYPECODE code) {
  if (ttypes != nullptr) return ttypes->Row(code);
  if (code >= 0 && code < kBasicTypeCount) return BasicTypes[code];
  return TYPETRIPLE{kKindNone, 0, 0};
}

// Arrays: a generic MATRIX[T] takes any shape of T as it is; another shape of the same
// element type goes through the reshaping conversion of the matrix family.
ETYPECODE CoerceArray(EVALSTACKTYPE& e, ETYPECODE target) {
  const TYPETRIPLE from = RowOf(e.type), to = RowOf(target);
  const bool fromArray = from.kind >= kKindVector && from.kind <= kKindMatrix;
  const bool toArray = to.kind >= kKindVector && to.kind <= kKindMatrix;
  if (!fromArray || !toArray) return 0;
  if (to.element != kTypeAny && from.element != to.element) return 0;
  if (to.kind == kKindMatrix || to.kind == from.kind) return e.type;
  const int op = ReshapeOpcode(to.kind);
  BuiltinHandler handler = op != 0 ? BuiltinFor(op) : nullptr;
  if (handler == nullptr) return 0;
  handler(op, &e, 1);
  return e.type;
}

}  // namespace

ETYPECODE EVALSTACKTYPE::CoerceResult(ETYPECODE target) {
  if (target == type || target == kTypeAny || target == 0) return type;
  switch (target) {
    case kTypeInteger:
      if (type != kTypeConstantInteger) return 0;
      type = kTypeInteger;
      return type;
    case kTypeReal:
      if (type != kTypeInteger && type != kTypeConstantInteger) return 0;
      real = double(integer);
      type = kTypeReal;
      return type;
    case kTypeComplex:
      if (type == kTypeInteger || type == kTypeConstantInteger) {
        complex = {double(integer), 0.0};
      } else if (type == kTypeReal) {
        complex = RealAsComplex(real);
      } else {
        return 0;
      }
      type = kTypeComplex;
      return type;
    case kTypeLabel:
      if (type != kTypeString) return 0;
      TextToLabel(*this);
      return type;
    case kTypeString:
      if (type != kTypeLabel) return 0;
      LabelToText(*this);
      return type;
    case kTypeSeriesReal:
      if (type != kTypeInteger) return 0;
      address = SERIES::GetHandle(integer);
      type = kTypeSeriesReal;
      return type;
    default:
      return CoerceArray(*this, target);
  }
}

}  // namespace zota
