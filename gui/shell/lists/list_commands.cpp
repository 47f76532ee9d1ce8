#include "gui/shell/lists/list_commands.h"

#include "gui/framework/main_thread.h"
#include "gui/framework/menu_table.h"
#include "gui/shell/lists/hash_list_window.h"
#include "gui/shell/lists/series_list_window.h"
#include "gui/shell/lists/workspace_edit.h"
#include "language/interpreter/session.h"

namespace zota {

namespace {

InterpreterPost PostTo(Session& session) {
  return [&session](std::function<void()> job) { session.OnInterpreter(std::move(job)); };
}

}  // namespace

LOGICAL ListsMenuCommand(int command, Session& session) {
  switch (command) {
    case cmd::kSeriesList: ZOTASeriesList::Create(&session); return TRUE;
    case cmd::kVariableList: CreateSymbolsList(&session); return TRUE;
    case cmd::kNewSeries: {
      // The workspace calendar comes with any series' snapshot, a missing one's too.
      Session* at = &session;
      session.SnapshotSeries("", [at](SeriesSnapshot s) {
        PostToMainThread([at, calendar = s.calendar] {
          OpenWorkspaceEditor(ZOTASeriesList::Current(), nullptr, PostTo(*at), &calendar);
        });
      });
      return TRUE;
    }
    default: return FALSE;
  }
}

bool ListsSelection(std::vector<int64_t>& rows) {
  return OnMainThread([&rows] {
    const ZOTASeriesList* list = ZOTASeriesList::Current();
    if (list == nullptr) return false;
    list->PullSelections(rows);
    return true;
  });
}

int64_t ListsEditWindows(const InterpreterWindows::EditRequest& request, Session& session) {
  return OpenEditWindows(request, PostTo(session));
}

}  // namespace zota
