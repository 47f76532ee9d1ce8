// Parameter sets as values: a new empty set, the values of a set's parameters read and
// written as a vector, their labels, and set assignment and concatenation.
#include <algorithm>
#include <cstring>

#include "base/messages.h"
#include "functions/function_registry.h"
#include "functions/values.h"
#include "language/eval/parmset_binding.h"
#include "language/tables/function_opcodes.h"
#include "language/tables/operator_opcodes.h"
#include "language/workspace/parmset.h"

namespace zota {

namespace {

PARMSET* SetArgument(const EVALSTACKTYPE& entry) {
  auto* set = static_cast<PARMSET*>(entry.address);
  return set != nullptr ? set : PARMSET::Base();
}

void SetParmset(EVALSTACKTYPE* entry, PARMSET* set) {
  entry->type = kTypeParmset;
  entry->address = set;
}

PARMSET* NewSet() {
  PARMSET* set = PARMSET::Create(kTemporary);
  PARMSET::Clear(set);
  return set;
}

void ParmsetFunction(int, EVALSTACKTYPE* args, int) { SetParmset(&args[0], NewSet()); }

void ParmspeekFunction(int, EVALSTACKTYPE* args, int) {
  NLPARMWORKINGINFO info;
  NLParmProcess(SetArgument(args[0]), &info, nullptr);
  double* out = SetVector<double>(&args[0], kTypeVectorReal, info.nparms);
  for (int64_t i = 0; i < info.nparms; ++i) out[i] = *info.parmaddr[i];
}

// The values arrive in the shape written (one row or one column passes the poke's own
// check); the result is them as a vector.
void ParmspokeFunction(int, EVALSTACKTYPE* args, int) {
  auto* values = static_cast<MATRIX*>(args[1].address);
  NLParmSetPoke(SetArgument(args[0]), values);
  if (args[1].type == kTypeVectorReal) {
    args[0].type = args[1].type;
    args[0].address = values;
    return;
  }
  const int64_t n = std::max<int64_t>(values->rows, values->columns);
  const auto* from = static_cast<const double*>(values->data);
  double* out = SetVector<double>(&args[0], kTypeVectorReal, n);
  std::copy(from, from + n, out);
}

void ParmslabelsFunction(int, EVALSTACKTYPE* args, int) {
  MATRIX* out = MATRIX::TempOf(kTypeVectorString);
  NLParmSetGetLabels(SetArgument(args[0]), out);
  args[0].type = kTypeVectorString;
  args[0].address = out;
}

void ParmsetOperators(int opcode, EVALSTACKTYPE* args, int) {
  if (opcode == op::kAddParmsets) {
    PARMSET* joined = NewSet();
    joined->AppendSet(*SetArgument(args[0]));
    joined->AppendSet(*SetArgument(args[1]));
    SetParmset(&args[0], joined);
    return;
  }
  auto* target = static_cast<PARMSET*>(args[0].address);
  if (target == nullptr) error(msg::kArrayUnusable);
  PARMSET* source = SetArgument(args[1]);
  // p = p keeps p: emptying it first would lose what it is to receive.
  if (source != target) {
    PARMSET::Clear(target);
    target->AppendSet(*source);
  }
  SetParmset(&args[0], target);
}

}  // namespace

BuiltinFamily ParameterSetFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kParmset, ParmsetFunction},
      {op::kParmspeek, ParmspeekFunction},
      {op::kParmspoke, ParmspokeFunction},
      {op::kParmslabels, ParmslabelsFunction},
      {op::kAddParmsets, ParmsetOperators},
      {op::kAssignParmset, ParmsetOperators},
  };
  return rows;
}

}  // namespace zota
