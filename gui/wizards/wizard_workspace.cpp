#include "gui/wizards/wizard_workspace.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cctype>

#include "language/code/interpreter_state.h"
#include "language/tables/token_codes.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"

namespace zota {

namespace {

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

const SymbolSnapshotEntry* WizardWorkspace::Find(const std::string& name) const {
  for (const SymbolSnapshotEntry& e : symbols) {
    if (SameName(e.name, name)) return &e;
  }
  return nullptr;
}

void FillWizardWorkspace(WizardWorkspace& into, SymbolTableSnapshot symbols) {
  into.calendar = BaseDate();
  into.calendarMap.clear();
  if (into.calendar.map != nullptr && into.calendar.mapCount > 0) {
    // The map is indexed from 1.
    into.calendarMap.assign(into.calendar.map, into.calendar.map + into.calendar.mapCount + 1);
    into.calendar.map = into.calendarMap.data();
  } else {
    into.calendar.map = nullptr;
  }
  into.standardEnd = StandardEnd;
  into.haveSMPL = HaveGlobalSMPL != 0;
  into.smplStart = Held(GlobalSMPL).start;
  into.smplEnd = Held(GlobalSMPL).end;
  into.series.clear();
  char name[kDateTextSize + 64];
  for (long n = 0;; ++n) {
    const SERIES* s = SeriesBySequence(n);
    if (s == nullptr) break;
    into.series.emplace_back(s->NameForExpression(name));
  }
  into.symbols = std::move(symbols);
}

void RequestWizardWorkspace(Session& session, std::function<void(std::shared_ptr<WizardWorkspace>)> ready) {
  session.SnapshotSymbols([ready = std::move(ready)](SymbolTableSnapshot symbols) {
    auto copy = std::make_shared<WizardWorkspace>();
    FillWizardWorkspace(*copy, std::move(symbols));
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ready, copy] { ready(copy); },
                              Qt::QueuedConnection);
  });
}

}  // namespace zota
