/*
 * Builds the workspace copy that wizards work from and connects it to the session for later
 * checks. A request asks the session for a snapshot, moves it into a shared copy, and posts that
 * copy to the application's thread. Check replies return through the same queue, so dialog code
 * runs there and not inside the session's callback.
 */
#include "gui/wizards/wizard_workspace.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cctype>


namespace zota {

namespace {

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast matters for UTF-8 names, as toupper is undefined for negative char values.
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

template <typename Answer, typename Value>
void AnswerOnGui(Answer answer, Value value) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), [answer, value] { answer(value); }, Qt::QueuedConnection);
}

}  // namespace

// The calendar refers to its map by pointer, so it is aimed at this object's own vector after the
// move.
WizardWorkspace::WizardWorkspace(WorkspaceSnapshot&& from) : WorkspaceSnapshot(std::move(from)) {
  if (!calendarMap.empty()) calendar.map = calendarMap.data();
}

void RequestWizardWorkspace(Session& session, std::function<void(std::shared_ptr<WizardWorkspace>)> ready) {
  session.SnapshotWorkspace([&session, ready = std::move(ready)](WorkspaceSnapshot snapshot) {
    auto copy = std::make_shared<WizardWorkspace>(std::move(snapshot));
    // The session is held by reference and must outlive every use of these checks.
    copy->checkExpression = [&session](int16_t type, std::string text, std::function<void(bool)> answer) {
      session.CheckExpression(type, std::move(text), [answer = std::move(answer)](bool good) { AnswerOnGui(answer, good); });
    };
    copy->checkArguments = [&session](int row, std::vector<std::string> texts, std::function<void(int)> answer) {
      session.CheckArguments(row, std::move(texts), [answer = std::move(answer)](int bad) { AnswerOnGui(answer, bad); });
    };
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ready, copy] { ready(copy); },
                              Qt::QueuedConnection);
  });
}

}  // namespace zota
