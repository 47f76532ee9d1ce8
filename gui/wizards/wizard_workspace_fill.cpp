// The copy's filling, on the interpreter's thread (no toolkit header here: the symbol table's
// walk record has a member the toolkit's macros would rename).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "graphics/graph_parameters.h"
#include "gui/wizards/wizard_workspace.h"
#include "language/code/interpreter_state.h"
#include "language/tables/token_codes.h"
#include "language/types/type_table.h"
#include "language/workspace/model.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"
#include "language/workspace/symbol_table.h"

namespace zota {

namespace {

// The variable picker's kind bits: series[real] 1, arrays[real] 2, scalars 4, procedures and
// functions 8, equations 16, FRMLs 32, models 64, parmsets 128, arrays 256, series 512.
int64_t UserCategories(int16_t kind, int16_t type) {
  if (kind == kSymbolProcedure || kind == kSymbolUserFunction) return 8;
  if (type == kTypeEquation) return 16;
  if (type == kTypeModel) return 64;
  if (type == kTypeSeriesReal) return 513;
  const TYPETRIPLE row = ttypes != nullptr ? ttypes->Row(type) : TYPETRIPLE{kKindNone, 0, 0};
  if (row.kind == kKindFrml) return 32;
  if (type == kTypeParmset) return 128;
  if (row.kind >= kKindVector && row.kind <= kKindMatrix) return 256 + (row.element == kTypeReal ? 2 : 0);
  if (row.kind == kKindSeries) return 512;
  if (row.kind == kKindBasic) return 4;
  return 0;
}

std::string Shown(const HASHTYPE& kindtype, const void* value, const SymbolTableSnapshot& symbols,
                  const std::string& name) {
  if (kindtype.kind != kSymbolVariable || value == nullptr || ttypes == nullptr) return "";
  const ETYPECODE kind = ttypes->Kind(kindtype.type);
  char text[64] = {};
  if (kind >= kKindVector && kind <= kKindMatrix) {
    for (const SymbolSnapshotEntry& e : symbols) {
      if (e.name == name) std::snprintf(text, sizeof text, "%ld x %ld", long(e.rows), long(e.columns));
    }
  } else if (kindtype.type == kTypeReal) {
    std::snprintf(text, sizeof text, "%lg", *static_cast<const double*>(value));
  } else if (kindtype.type == kTypeInteger) {
    std::snprintf(text, sizeof text, "%ld", long(*static_cast<const int64_t*>(value)));
  }
  return text;
}

// The entries with data, missing values cut off at both ends (a series of objects: its
// defined range).
std::pair<int64_t, int64_t> ValidRange(SERIES& s) {
  const std::pair<int64_t, int64_t> none{kEntryEmpty, kEntryEmpty};
  if (s.definedStart <= 0 || s.definedEnd < s.definedStart) return none;
  int64_t first = s.definedStart, last = s.definedEnd;
  if (s.elementType != kTypeReal) return {first, last};
  auto missing = [&](int64_t t) {
    const void* at = s.Reference(long(t));
    return at == nullptr || IsMissing(*static_cast<const double*>(at));
  };
  while (first <= last && missing(first)) ++first;
  while (last >= first && missing(last)) --last;
  return first <= last ? std::pair<int64_t, int64_t>{first, last} : none;
}

void FillUserNames(WizardWorkspace& into) {
  into.userNames.clear();
  into.modelRanges.clear();
  HashTableWalkStart(2);
  char name[kSymbolNameLength + 1];
  HASHTYPE kindtype{};
  void* value = nullptr;
  while (HashTableDumpWalk(name, &kindtype, &value)) {
    WizardUserName u;
    u.name = name;
    u.kind = kindtype.kind;
    u.type = kindtype.type;
    u.categories = UserCategories(u.kind, u.type);
    u.shown = Shown(kindtype, value, into.symbols, u.name);
    if (u.kind == kSymbolVariable && u.type == kTypeModel && value != nullptr) {
      const auto* model = static_cast<const MODEL*>(value);
      into.modelRanges.push_back({u.name, model->entryNumbers[0], model->entryNumbers[1]});
    }
    into.userNames.push_back(std::move(u));
  }
}

}  // namespace

void FillWizardWorkspace(WizardWorkspace& into, SymbolTableSnapshot symbols) {
  into.calendar = BaseDate();
  into.calendarMap.clear();
  if (into.calendar.map != nullptr && into.calendar.mapCount > 0) {
    // The map is indexed from 1: its pointer stands one before the first day, which is not
    // storage to read.
    into.calendarMap.assign(size_t(into.calendar.mapCount) + 1, 0.0);
    std::copy(into.calendar.map + 1, into.calendar.map + into.calendar.mapCount + 1, into.calendarMap.begin() + 1);
    into.calendar.map = into.calendarMap.data();
  } else {
    into.calendar.map = nullptr;
  }
  into.standardEnd = StandardEnd;
  into.haveSMPL = HaveGlobalSMPL != 0;
  into.smplStart = Held(GlobalSMPL).start;
  into.smplEnd = Held(GlobalSMPL).end;
  into.x11 = TakeX11Settings();
  into.series.clear();
  into.seriesRanges.clear();
  char name[kDateTextSize + 64];
  for (SERIES* s : ListedSeries()) {
    into.series.emplace_back(s->NameForExpression(name));
    into.seriesRanges.push_back(ValidRange(*s));
  }
  into.symbols = std::move(symbols);
  into.graphParameters = TheGraphSettings().parameters;
  FillUserNames(into);
}

}  // namespace zota
