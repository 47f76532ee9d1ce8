#include "gui/wizards/wizard_workspace.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cctype>

#include "language/parser/expression_parser.h"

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
  session.SnapshotSymbols([&session, ready = std::move(ready)](SymbolTableSnapshot symbols) {
    auto copy = std::make_shared<WizardWorkspace>();
    FillWizardWorkspace(*copy, std::move(symbols));
    copy->checkExpression = [&session](int16_t type, std::string text, std::function<void(bool)> answer) {
      session.OnInterpreter([type, text = std::move(text), answer = std::move(answer)] {
        const bool compiled = ParseFromText(type, text.c_str()) != 0;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [answer, compiled] { answer(compiled); },
                                  Qt::QueuedConnection);
      });
    };
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ready, copy] { ready(copy); },
                              Qt::QueuedConnection);
  });
}

}  // namespace zota
