// LIST operators: a list joined with a list, with a value or with a vector's elements (+),
// the same removed from it (-), and the stores of a list into a list, a vector into a list
// and a list into a vector. Lists of plain values (numbers, labels, strings) take part; a
// value is removed once per time it is named, its first occurrence first.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "base/memhandle.h"
#include "language/eval/evaluator.h"
#include "language/types/type_table.h"
#include "language/tables/operator_opcodes.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "language/workspace/variable_factory.h"

namespace zota {

namespace {

LIST* ListOf(const EVALSTACKTYPE& e) {
  auto* list = static_cast<LIST*>(e.address);
  if (list == nullptr || list->elements == nullptr) error(msg::kArrayUnusable);
  return list;
}

MATRIX* VectorOf(const EVALSTACKTYPE& e) {
  auto* m = MATRIX::Check(static_cast<MATRIX*>(e.address));
  return m;
}

// Lists hold their elements inline; only values without an object of their own can be
// copied byte for byte.
void RequirePlain(ETYPECODE element, ETYPECODE other) {
  if (!IsPlainValueType(element) || (other != 0 && other != element)) {
    ttypes->TypecastError(other != 0 ? other : element, element, FALSE);
  }
}

// The bytes of one element of the list's type from a value entry: numbers and labels are
// in the entry's words, a string's text is at its address.
std::vector<char> ElementBytes(const EVALSTACKTYPE& e, ETYPECODE element, int64_t size) {
  std::vector<char> bytes(size_t(size), 0);
  if (element == kTypeString) {
    const char* text = static_cast<const char*>(e.address);
    if (text != nullptr) std::strncpy(bytes.data(), text, size_t(size) - 1);
  } else {
    std::memcpy(bytes.data(), e.words, std::min(size_t(size), sizeof e.words));
  }
  return bytes;
}

bool SameElement(const char* a, const char* b, ETYPECODE element, int64_t size) {
  if (element == kTypeString) return std::strncmp(a, b, size_t(size)) == 0;
  return std::memcmp(a, b, size_t(size)) == 0;
}

void RemoveFirst(LIST* list, const char* value) {
  EMemoryHandle* e = list->elements;
  const int64_t size = e->elementSize;
  for (int64_t i = 0; i < e->count; ++i) {
    char* at = static_cast<char*>(e->Address(long(i)));
    if (!SameElement(at, value, list->elementType, size)) continue;
    std::memmove(at, at + size, size_t((e->count - i - 1) * size));
    --e->count;
    return;
  }
}

LIST* CopyOf(const LIST* source) {
  LIST* copy = LIST::TempOf(source->elementType);
  for (int64_t i = 0; i < source->Length(); ++i)
    copy->elements->AddOneStruct(source->elements->Address(long(i)));
  return copy;
}

// The elements of a vector operand, checked against the list's element type.
template <typename Visit>
void ForEachVectorElement(const EVALSTACKTYPE& e, ETYPECODE element, Visit visit) {
  MATRIX* m = VectorOf(e);
  RequirePlain(element, m->elementType);
  if (m->data == nullptr) return;
  const char* data = static_cast<const char*>(m->data);
  for (int64_t i = 0; i < m->count; ++i) visit(data + i * m->elementSize);
}

void Operate(int opcode, EVALSTACKTYPE* args) {
  const LIST* first = ListOf(args[0]);
  const ETYPECODE element = first->elementType;
  const int64_t size = first->elements->elementSize;
  LIST* result = CopyOf(first);
  switch (opcode) {
    case op::kJoinLists: {
      const LIST* second = ListOf(args[1]);
      RequirePlain(element, second->elementType);
      for (int64_t i = 0; i < second->Length(); ++i)
        result->elements->AddOneStruct(second->elements->Address(long(i)));
      break;
    }
    case op::kRemoveList: {
      const LIST* second = ListOf(args[1]);
      RequirePlain(element, second->elementType);
      for (int64_t i = 0; i < second->Length(); ++i)
        RemoveFirst(result, static_cast<const char*>(second->elements->Address(long(i))));
      break;
    }
    case op::kAppendListElement:
    case op::kRemoveListElement: {
      RequirePlain(element, 0);
      const std::vector<char> value = ElementBytes(args[1], element, size);
      if (opcode == op::kAppendListElement) {
        result->elements->AddOneStruct(value.data());
      } else {
        RemoveFirst(result, value.data());
      }
      break;
    }
    case op::kAppendListVector:
      ForEachVectorElement(args[1], element, [&](const char* v) { result->elements->AddOneStruct(v); });
      break;
    case op::kRemoveListVector:
      ForEachVectorElement(args[1], element, [&](const char* v) { RemoveFirst(result, v); });
      break;
    default: OurBad(__FILE__, __LINE__);
  }
  args[0].address = result;
}

// Stores: args[0] is the target, args[1] the value; the target stays the result.
void Store(int opcode, EVALSTACKTYPE* args) {
  if (opcode == op::kAssignListToVector) {
    MATRIX* target = VectorOf(args[0]);
    const LIST* source = ListOf(args[1]);
    RequirePlain(source->elementType, target->elementType);
    const int64_t n = source->Length();
    char* out = static_cast<char*>(target->Write(long(n), n == 0 ? 0L : 1L));
    for (int64_t i = 0; i < n; ++i) {
      std::memcpy(out + i * target->elementSize, source->elements->Address(long(i)),
                  size_t(target->elementSize));
    }
    return;
  }
  LIST* target = ListOf(args[0]);
  if (opcode == op::kAssignList) {
    const LIST* source = ListOf(args[1]);
    if (source == target) return;
    RequirePlain(target->elementType, source->elementType);
    target->elements->count = 0;
    for (int64_t i = 0; i < source->Length(); ++i)
      target->elements->AddOneStruct(source->elements->Address(long(i)));
    return;
  }
  RequirePlain(target->elementType, 0);
  std::vector<std::vector<char>> values;  // read first: the vector may be the list's own
  ForEachVectorElement(args[1], target->elementType, [&](const char* v) {
    values.emplace_back(v, v + target->elements->elementSize);
  });
  target->elements->count = 0;
  for (const auto& v : values) target->elements->AddOneStruct(v.data());
}

void ListOperator(int opcode, EVALSTACKTYPE* args, int) {
  if (opcode >= op::kAssignList) return Store(opcode, args);
  Operate(opcode, args);
}

}  // namespace

BuiltinFamily ListFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kJoinLists, ListOperator},
      {op::kAppendListElement, ListOperator},
      {op::kAppendListVector, ListOperator},
      {op::kRemoveList, ListOperator},
      {op::kRemoveListElement, ListOperator},
      {op::kRemoveListVector, ListOperator},
      {op::kAssignList, ListOperator},
      {op::kAssignVectorToList, ListOperator},
      {op::kAssignListToVector, ListOperator},
  };
  return rows;
}

}  // namespace zota
