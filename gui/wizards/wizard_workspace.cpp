#include "gui/wizards/wizard_workspace.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cctype>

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

void RequestWizardWorkspace(Session& session, std::function<void(std::shared_ptr<WizardWorkspace>)> ready) {
  session.SnapshotSymbols([ready = std::move(ready)](SymbolTableSnapshot symbols) {
    auto copy = std::make_shared<WizardWorkspace>();
    FillWizardWorkspace(*copy, std::move(symbols));
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ready, copy] { ready(copy); },
                              Qt::QueuedConnection);
  });
}

}  // namespace zota
