#include "gui/wizards/wizard_workspace.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cctype>

#include "language/parser/expression_parser.h"
#include "language/tables/function_table.h"
#include "language/types/type_table.h"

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

namespace {

// The first argument text that does not compile as its parameter's type; -1 for none. On the
// interpreter's thread: the signature's argument list is the type table's.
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

template <typename Answer, typename Value>
void AnswerOnGui(Answer answer, Value value) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), [answer, value] { answer(value); }, Qt::QueuedConnection);
}

}  // namespace

void RequestWizardWorkspace(Session& session, std::function<void(std::shared_ptr<WizardWorkspace>)> ready) {
  session.SnapshotSymbols([&session, ready = std::move(ready)](SymbolTableSnapshot symbols) {
    auto copy = std::make_shared<WizardWorkspace>();
    FillWizardWorkspace(*copy, std::move(symbols));
    copy->checkExpression = [&session](int16_t type, std::string text, std::function<void(bool)> answer) {
      session.OnInterpreter([type, text = std::move(text), answer = std::move(answer)] {
        AnswerOnGui(answer, ParseFromText(type, text.c_str()) != 0);
      });
    };
    copy->checkArguments = [&session](int row, std::vector<std::string> texts, std::function<void(int)> answer) {
      session.OnInterpreter([row, texts = std::move(texts), answer = std::move(answer)] {
        AnswerOnGui(answer, FirstBadArgument(row, texts));
      });
    };
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ready, copy] { ready(copy); },
                              Qt::QueuedConnection);
  });
}

}  // namespace zota
