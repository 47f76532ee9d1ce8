// The session's copies of the workspace for the windows (the wizards' workspace, a matrix of
// the variable list), the checks the wizards ask of the parser, and the changes the lists and
// editors ask for; all made on the interpreter's thread between two instructions.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/devices.h"
#include "base/file_folders.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "graphics/graph_parameters.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/program_files.h"
#include "language/interpreter/session.h"
#include "language/interpreter/session_walk.h"
#include "language/parser/expression_parser.h"
#include "language/tables/function_table.h"
#include "language/tables/token_codes.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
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

void FillUserNames(WorkspaceSnapshot& into) {
  into.userNames.clear();
  into.modelRanges.clear();
  WalkGlobals(2, [&into](const char* name, const HASHTYPE& kindtype, void* value) {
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
  });
}

MatrixSnapshot TakeMatrix(const std::string& name) {
  MatrixSnapshot out;
  if (hashGlobal == nullptr) return out;
  const HASHENTRY* entry = hashGlobal->Find(name.c_str());
  if (entry == nullptr || !IsRealMatrix(entry->kind, entry->type)) return out;
  const auto* m = static_cast<const MATRIX*>(entry->value);
  if (m == nullptr || m->data == nullptr || m->count <= 0) return out;
  const auto* data = static_cast<const double*>(m->data);
  out.found = true;
  out.name = m->name[0] != '\0' ? std::string(m->name).substr(0, 16) : name;
  out.storage = entry->type == kTypeVectorReal ? 1 : entry->type == kTypeRectangularReal ? 2 : 3;
  out.rows = long(m->rows);
  out.columns = long(m->columns);
  out.values.assign(data, data + m->count);
  return out;
}

// The first argument text that does not compile as its parameter's type; -1 for none. The
// signature's argument list is the type table's.
int FirstBadArgument(int row, const std::vector<std::string>& texts) {
  if (ttypes == nullptr || row < 0 || row >= kFunctionCount) return -1;
  ETYPECODE list = ttypes->Row(FuncInfo[row].signature).extra;
  for (size_t i = 0; i < texts.size() && list != 0; ++i) {
    const TYPETRIPLE cell = ttypes->Row(list);
    ETYPECODE type = list;
    list = 0;
    if (cell.kind == kKindArgument) {
      type = cell.element;
      list = cell.extra;
    }
    if (ParseFromText(type, texts[i].c_str()) == 0) return int(i);
  }
  return -1;
}

void RemoveGlobalNames(const std::vector<std::string>& names) {
  if (hashGlobal == nullptr) return;
  for (const std::string& name : names)
    if (hashGlobal->Find(name.c_str()) != nullptr) hashGlobal->Remove(name.c_str());
}

void StoreWorkspaceSeries(const std::string& name, int64_t first, const std::vector<double>& values) {
  if (values.empty() || first < 1) return;
  SERIES* series = NameToSeriesHandle(name.c_str());
  if (series == nullptr) return;
  const int64_t last = first + int64_t(values.size()) - 1;
  RANGEINFO range;
  range.start = first;
  range.end = last;
  SERIES::ExtendRange(series, range, "Writing");
  auto* data = reinterpret_cast<double*>(series->Data());
  for (size_t k = 0; k < values.size(); ++k) data[first + int64_t(k)] = values[k];
  // What was written is the series now: a shorter edit leaves no old values past its end.
  if (series->definedStart <= 0 || series->definedStart > first) series->definedStart = first;
  series->definedEnd = last;
}

}  // namespace

bool IsRealMatrix(int16_t kind, int16_t type) {
  const bool variable = kind == kSymbolVariable || kind == kSymbolParamAddress || kind == kSymbolParamValue ||
                        kind == kSymbolLocal || kind == kSymbolOption;
  return variable && (type == kTypeVectorReal || type == kTypeRectangularReal || type == kTypeSymmetricReal);
}

ProcedureFileAnswer FindProcedureFile(const char* unitName, const char* file, const char* folder) {
  ProcedureFileAnswer answer;
  if (TheUnits().Manager == nullptr) return answer;
  // With a folder only that folder; without one the default folder and the search list, the
  // shipped procedures last, as a call looks.
  UNITDEVICE::DIRECTORY dir;
  dir.kind = 1;
  const bool given = folder != nullptr && *folder != '\0';
  std::snprintf(dir.path, sizeof dir.path, "%s", given ? folder : Folders().DefaultPath);
  const ACCESSCODE access = given ? kProgramFileAccess | kAccessQuiet
                                  : (kProgramFileAccess | kAccessQuiet | kAccessSearch);
  UNIT* unit = SourceFileTry(unitName, file, dir, access);
  if (unit != nullptr && unit->device != nullptr && unit->device->OpenStatus() > 0) {
    answer.found = true;
    const char* name = unit->device->ResourceName();
    answer.path = name != nullptr && *name != '\0' ? name : file;
  }
  if (unit != nullptr) unit->UnitClose();
  return answer;
}

WorkspaceSnapshot TakeWorkspace() {
  WorkspaceSnapshot into;
  into.calendar = BaseDate();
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
  char name[kDateTextSize + 64];
  for (SERIES* s : ListedSeries()) {
    into.series.emplace_back(s->NameForExpression(name));
    into.seriesRanges.push_back(ValidRange(*s));
  }
  into.symbols = TakeSymbols();
  into.graphParameters = TheGraphSettings().parameters;
  FillUserNames(into);
  return into;
}

void Session::SnapshotMatrix(std::string name, std::function<void(MatrixSnapshot)> deliver) {
  AddSnapshot([name = std::move(name), deliver = std::move(deliver)] { deliver(TakeMatrix(name)); });
}

void Session::SnapshotWorkspace(std::function<void(WorkspaceSnapshot)> deliver) {
  AddSnapshot([deliver = std::move(deliver)] { deliver(TakeWorkspace()); });
}

void Session::CheckExpression(int16_t type, std::string text, std::function<void(bool)> deliver) {
  AddSnapshot([type, text = std::move(text), deliver = std::move(deliver)] {
    deliver(ParseFromText(type, text.c_str()) != 0);
  });
}

void Session::CheckArguments(int row, std::vector<std::string> texts, std::function<void(int)> deliver) {
  AddSnapshot([row, texts = std::move(texts), deliver = std::move(deliver)] {
    deliver(FirstBadArgument(row, texts));
  });
}

void Session::FindProcedure(std::string file, std::string folder,
                            std::function<void(ProcedureFileAnswer)> deliver) {
  AddSnapshot([file = std::move(file), folder = std::move(folder), deliver = std::move(deliver)] {
    deliver(FindProcedureFile("WIZARDPROC", file.c_str(), folder.c_str()));
  });
}

void Session::RemoveNames(std::vector<std::string> names) {
  AddSnapshot([names = std::move(names)] { RemoveGlobalNames(names); });
}

void Session::StoreSeries(std::string name, int64_t first, std::vector<double> values) {
  AddSnapshot([name = std::move(name), first, values = std::move(values)] {
    StoreWorkspaceSeries(name, first, values);
  });
}

void Session::SetCalendar(DATEINFO calendar) {
  AddSnapshot([calendar] { BaseDate() = calendar; });
}

void Session::BindUnit(std::string unit, std::string path, ACCESSCODE access) {
  AddSnapshot([unit = std::move(unit), path = std::move(path), access] {
    try {
      UNIT::FileSet(unit.c_str(), path.c_str(), access);
    } catch (int) {
      // The unit stays as it was; the window asking is still usable.
    }
  });
}

void AttachUnitDevice(const std::string& unit, std::unique_ptr<UNITDEVICE> device) {
  EUnitManager* units = TheUnits().Manager;
  if (units == nullptr || !device) return;
  UNIT* held = units->Lookup(unit.c_str(), 1);
  // A unit that already holds a window device is taken over: the window of that name is new.
  held->flags &= ~ACCESSCODE(kAccessFixed);
  held = UNIT::FileSet(unit.c_str(), unit.c_str(), kAccessWrite);
  held->SetDevice(device.release());
  held->flags |= kAccessFixed;
  held->device->SetAccess(held->flags);
  held->device->SetResourceName(held->resourceName);
}

void Session::AttachUnitDevice(std::string unit, std::shared_ptr<std::unique_ptr<UNITDEVICE>> device) {
  // The job holds the device until the unit takes it, so a job never run frees it.
  AddSnapshot([unit = std::move(unit), device = std::move(device)] {
    if (device != nullptr) zota::AttachUnitDevice(unit, std::move(*device));
  });
}

}  // namespace zota
