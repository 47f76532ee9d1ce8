// Models in expressions: their inquiries and setters, the lag algebra, the operators that
// join equations and models, the stores of equations and models, an equation or formula
// taken as a one-entry model, and the regressor labels of an equation.
#include <algorithm>
#include <cstring>

#include "base/messages.h"
#include "functions/function_registry.h"
#include "functions/values.h"
#include "language/code/rpn_code.h"
#include "language/eval/evaluator.h"
#include "language/eval/internal.h"
#include "language/tables/function_opcodes.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/series.h"
#include "language/workspace/variable_factory.h"
#include "reports/regression_info.h"
#include "reports/regressor_labels.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {

// Evaluates model opcodes in place on the evaluator's stack entries: a handler reads its operands
// from args and then overwrites args[0] with the type and address of the result. ModelFamily ties
// opcodes to handlers, and a handler that serves several opcodes switches on the one it receives.
// Operands therefore have to be read before args[0] is set. Some opcodes build a new model, while
// poke and assignment change the model in args[0] itself and hand the same pointer back.
MODEL* NewModel() {
  return static_cast<MODEL*>(Datum(kTypeModel, EMemoryManager::CurrentLevel()));
}

void SetModel(EVALSTACKTYPE* entry, MODEL* m) {
  entry->type = kTypeModel;
  entry->address = m;
}

void SetMatrix(EVALSTACKTYPE* entry, MATRIX* m, ETYPECODE type) {
  entry->type = type;
  entry->address = m;
}

// An equation can be absent in two ways, as a null address or as the kNotGiven marker, and both
// are refused here. Callers use the result without testing it, so they depend on error() not
// returning.
EQUATION* RealEquation(const EVALSTACKTYPE& arg) {
  auto* e = static_cast<EQUATION*>(arg.address);
  if (e == nullptr || e == EQUATION::kNotGiven) error(msg::kArrayUnusable);
  return e;
}

MODEL* RealModel(const EVALSTACKTYPE& arg) {
  auto* m = static_cast<MODEL*>(arg.address);
  if (m == nullptr) error(msg::kArrayUnusable);
  return m;
}

// Works in two stages. The first switch holds the inquiries that accept a null model and treat it
// as one without entries; the opcodes it does not handle fall through to RealModel and the second
// switch. A new case belongs in the first switch only if it never dereferences a null m.
void ModelInquiries(int opcode, EVALSTACKTYPE* args, int) {
  auto* m = static_cast<MODEL*>(args[0].address);
  const int64_t n = m != nullptr ? m->n : 0;
  switch (opcode) {
    case op::kModelsize:
      SetInteger(&args[0], n);
      return;
    case op::kModeldepvars: {
      MATRIX* out = MATRIX::TempOf(kTypeVectorInteger);
      auto* numbers = static_cast<int64_t*>(out->Write(long(n), 1));
      for (int64_t i = 0; i < n; ++i) {
        const Univariate* object = m->entries[i].object;
        // An entry without a dependent series gives the number of no series.
        numbers[i] = SERIES::Number(object != nullptr ? object->dependent : nullptr);
      }
      SetMatrix(&args[0], out, kTypeVectorInteger);
      return;
    }
    case op::kModelfind: {
      const auto* s = static_cast<const SERIES*>(args[1].address);
      int64_t found = 0;
      // The search stops at the first match, so when two entries share a dependent series the
      // earlier one is reported. Positions count from 1 and 0 means not found: a match at
      // entries[1] gives 2. A null s matches nothing; without that test it would equal the null
      // dependent of an entry that has none.
      for (int64_t i = 0; i < n && found == 0 && s != nullptr; ++i) {
        const Univariate* object = m->entries[i].object;
        if (object != nullptr && object->dependent == s) found = i + 1;
      }
      SetInteger(&args[0], found);
      return;
    }
    case op::kModellabel: {
      // Zero filled, so a null model gives an empty label.
      char label[kObjectNameBytes + 1] = {};
      if (m != nullptr) m->GetLabel(IntegerArgument(args[1]) - 1, label);
      SetLabel(&args[0], label);
      return;
    }
    default:
      break;
  }
  m = RealModel(args[0]);
  switch (opcode) {
    case op::kModelgetcoeffs:
      SetMatrix(&args[0], m->GetCoeffs(), kTypeRectangularReal);
      return;
    case op::kModelgetvcv: {
      // A model without a covariance matrix gives an array without dimensions.
      MATRIX* out = m->covariance != nullptr ? MATRIX::CloneOf(m->covariance, FALSE)
                                             : MATRIX::TempOf(kTypeSymmetricReal);
      SetMatrix(&args[0], out, kTypeSymmetricReal);
      return;
    }
    case op::kModelsetcoeffs: {
      // The value is the matrix given, the type the function is declared with.
      m->SetCoeffs(static_cast<const MATRIX*>(args[1].address));
      args[0] = args[1];
      return;
    }
    case op::kModelsetvcv:
      m->SetVCV(MATRIX::Check(static_cast<MATRIX*>(args[1].address)));
      // As with the coefficients, the setter's value is the matrix given, not the model.
      args[0] = args[1];
      return;
    case op::kModelsubstect:
      SetModel(&args[0], m->SubstituteECTs());
      return;
    case op::kModeleqn: {
      // Positions in expressions count from 1 and entries from 0, so position 1 asks for entry 0.
      // A null return means there is no equation to give and becomes an error.
      EQUATION* e = m->CopyEquation(IntegerArgument(args[1]) - 1);
      if (e == nullptr) error(msg::kEquationNotDefined, "%MODELEQN()");
      args[0].type = kTypeEquation;
      args[0].address = e;
      return;
    }
    case op::kModellagsums:
      SetMatrix(&args[0], m->LagSums(), kTypeRectangularReal);
      return;
    case op::kModelcompanion:
      SetMatrix(&args[0], m->Companion(), kTypeRectangularReal);
      return;
    case op::kModelpoke:
      // Changes the model in place. Position 1 becomes index 0, and position 0 becomes -1, the
      // index the joining operators below use to append.
      m->AddEquation(IntegerArgument(args[1]) - 1, RealEquation(args[2]), nullptr);
      SetModel(&args[0], m);
      return;
    case op::kModellagmatrix:
      SetMatrix(&args[0], m->LagMatrix(IntegerArgument(args[1])), kTypeRectangularReal);
      return;
    case op::kModellargestroo:
      SetReal(&args[0], m->LargestRoot());
      return;
    case op::kModelalpha:
      SetMatrix(&args[0], m->AlphaMatrix(), kTypeRectangularReal);
      return;
    default:
      error(msg::kArrayUnusable);
  }
}

void ModelOperators(int opcode, EVALSTACKTYPE* args, int) {
  switch (opcode) {
    case op::kAddModels: {
      MODEL* joined = NewModel();
      // The left operand goes in first, so its entries precede those of the right one. Both are
      // combined into a new model, which leaves the operands out of the result.
      joined->Combine(static_cast<MODEL*>(args[0].address));
      joined->Combine(static_cast<MODEL*>(args[1].address));
      SetModel(&args[0], joined);
      return;
    }
    case op::kGlueEquations: {
      MODEL* joined = NewModel();
      joined->AddEquation(-1, RealEquation(args[0]), nullptr);
      joined->AddEquation(-1, RealEquation(args[1]), nullptr);
      SetModel(&args[0], joined);
      return;
    }
    case op::kGlueModelEquation: {
      MODEL* m = RealModel(args[0]);
      // A variable's own model is left as it is: the result is a longer copy.
      if (m->memType < 0) {
        MODEL* copy = NewModel();
        copy->Combine(m);
        m = copy;
      }
      m->AddEquation(-1, RealEquation(args[1]), nullptr);
      SetModel(&args[0], m);
      return;
    }
    case op::kAssignEquation: {
      EQUATION* target = RealEquation(args[0]);
      const EQUATION* source = RealEquation(args[1]);
      // The source is checked before CopyFrom starts to change the target.
      source->UseCheck(false);
      target->CopyFrom(source);
      args[0].type = kTypeEquation;
      args[0].address = target;
      return;
    }
    case op::kAssignModel: {
      MODEL* target = RealModel(args[0]);
      const auto* source = static_cast<const MODEL*>(args[1].address);
      // m = m keeps m: emptying it first would lose the entries it is to receive.
      if (source != target) {
        MODEL::Clear(target);
        target->Combine(source);
      }
      SetModel(&args[0], target);
      return;
    }
    default:
      error(msg::kArrayUnusable);
  }
}

// An equation or formula where a model is expected is the model of that one entry.
void OneEntryModel(int opcode, EVALSTACKTYPE* args, int) {
  MODEL* m = NewModel();
  // The table sends two conversion opcodes here; the one that is not kCvEquationToModel takes the
  // address as a formula.
  if (opcode == kCvEquationToModel) {
    m->AddEquation(-1, RealEquation(args[0]), nullptr);
  } else {
    auto* f = static_cast<FRML*>(args[0].address);
    if (f == nullptr) error(msg::kArrayUnusable);
    m->AddFormula(f, nullptr);
  }
  SetModel(&args[0], m);
}

// The labels of an equation's regressors; none stands for the last regression.
void RegressorLabelsOf(int, EVALSTACKTYPE* args, int) {
  const VARLAG* table;
  int64_t n;
  auto* e = static_cast<EQUATION*>(args[0].address);
  if (e != nullptr && e != EQUATION::kNotGiven) {
    e->UseCheck(false);
    table = e->regressors;
    n = e->count;
  } else {
    const REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
    // The order of the tests matters: KindFlags is read only once HaveSaved reports a regression.
    // One without the linear form flag is refused just as if there were none.
    if (REGRESSIONINFO::HaveSaved() == 0 || (saved.KindFlags & kRegLinearForm) == 0) {
      error(msg::kNoRegression);
    }
    table = saved.Table;
    n = saved.NReg;
  }
  // With no regressors labels stays null, which is harmless because the copy loop below then runs
  // zero times.
  REGLABEL* labels = n > 0 ? RegressorLabels(table, long(n), nullptr) : nullptr;
  MATRIX* out = MATRIX::TempOf(kTypeVectorString);
  auto* data = static_cast<char*>(out->Write(long(n), 1));
  // Strings lie in fixed slots of elementSize bytes, so label i starts at i * elementSize; with
  // slots of 16 bytes, label 2 would start at byte 32.
  for (int64_t i = 0; i < n; ++i) EvalCopyText(data + i * out->elementSize, labels[i]);
  SetMatrix(&args[0], out, kTypeVectorString);
}

}  // namespace

// An opcode needs both a row here and a case in its handler; a row whose case is absent from
// ModelInquiries or ModelOperators ends in kArrayUnusable. The array is static so that it outlives
// the call.
BuiltinFamily ModelFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kEqnreglabels, RegressorLabelsOf},
      {op::kModelsize, ModelInquiries},
      {op::kModeldepvars, ModelInquiries},
      {op::kModelgetcoeffs, ModelInquiries},
      {op::kModelgetvcv, ModelInquiries},
      {op::kModelsetcoeffs, ModelInquiries},
      {op::kModelsetvcv, ModelInquiries},
      {op::kModelsubstect, ModelInquiries},
      {op::kModeleqn, ModelInquiries},
      {op::kModellagsums, ModelInquiries},
      {op::kModelcompanion, ModelInquiries},
      {op::kModelpoke, ModelInquiries},
      {op::kModelfind, ModelInquiries},
      {op::kModellabel, ModelInquiries},
      {op::kModellagmatrix, ModelInquiries},
      {op::kModellargestroo, ModelInquiries},
      {op::kModelalpha, ModelInquiries},
      {op::kAddModels, ModelOperators},
      {op::kGlueEquations, ModelOperators},
      {op::kGlueModelEquation, ModelOperators},
      {op::kAssignEquation, ModelOperators},
      {op::kAssignModel, ModelOperators},
      {kCvEquationToModel, OneEntryModel},
      {kCvFormulaToModel, OneEntryModel},
  };
  return rows;
}

}  // namespace zota
