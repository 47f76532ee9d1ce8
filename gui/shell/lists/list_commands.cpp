// The symbol table's header comes before any toolkit header (its members use a name the
// toolkit defines as a macro).
#include "language/workspace/symbol_table.h"

#include "gui/shell/lists/list_commands.h"

#include <atomic>

#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menu_table.h"
#include "gui/shell/lists/hash_list_window.h"
#include "gui/shell/lists/series_list_window.h"
#include "gui/shell/lists/workspace_edit.h"
#include "instructions/data/edit_instruction.h"
#include "language/interpreter/session.h"

namespace zota {

namespace {

static_assert(kEditedFileQuitNotice == kSpecialQuitInstruction);

class ListsDocumentWindows : public DocumentWindows {
 public:
  void Notice(short code) override {
    if (code != kSpecialStorageChanged && code != kSpecialSymbolsChanged && code != kEditedFileQuitNotice) return;
    // A run may store thousands of times: one broadcast stands for all that came before it.
    if (Underway(code).exchange(true)) return;
    PostToMainThread([this, code] {
      Underway(code).store(false);
      if (theGui != nullptr) theGui->Broadcast(code, nullptr);
    });
  }

 private:
  // Whether a code's broadcast is already on its way; set on the interpreter thread.
  std::atomic<bool>& Underway(short code) {
    return code == kSpecialStorageChanged ? storage_ : code == kSpecialSymbolsChanged ? symbols_ : quit_;
  }
  std::atomic<bool> storage_{false}, symbols_{false}, quit_{false};
};

}  // namespace

void InstallListsDocumentNotices(bool on) {
  static ListsDocumentWindows notices;
  InstallDocumentWindows(on ? &notices : nullptr);
}

LOGICAL ListsMenuCommand(int command, Session& session) {
  switch (command) {
    case cmd::kSeriesList: ZOTASeriesList::Create(&session); return TRUE;
    case cmd::kVariableList: CreateSymbolsList(&session); return TRUE;
    case cmd::kNewSeries: {
      // The workspace calendar comes with any series' snapshot, a missing one's too.
      Session* at = &session;
      session.SnapshotSeries("", [at](SeriesSnapshot s) {
        PostToMainThread([at, calendar = s.calendar] {
          OpenWorkspaceEditor(ZOTASeriesList::Current(), nullptr, at, &calendar);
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
  return OpenEditWindows(request, &session);
}

}  // namespace zota
