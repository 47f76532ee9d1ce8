// Name and code lookups over the operation list.
#include "graphics/graph_ops.h"

#include <cstring>

namespace zota {

namespace {
struct OperationRow {
  const char* name;
  int code;
};
#define ZOTA_GRAPH_OP_ROW(name, json, code) {json, code},
// Expanded from the shared operation list, so a row added there reaches both lookups below without
// a change here.
constexpr OperationRow kOperations[] = {ZOTA_GRAPH_OPERATIONS(ZOTA_GRAPH_OP_ROW)};
#undef ZOTA_GRAPH_OP_ROW
}  // namespace

int GraphOperationCode(const char* name) {
  for (const OperationRow& row : kOperations) {
    if (std::strcmp(row.name, name) == 0) return row.code;
  }
  // Negative, so it can't be mistaken for a listed code, which are all zero or above.
  return gop::kUnknownName;
}

const char* GraphOperationName(int code) {
  for (const OperationRow& row : kOperations) {
    if (row.code == code) return row.name;
  }
  return nullptr;
}

}  // namespace zota
