// The windows the dialog instructions open: user menus in the menu bar (USERMENU) and the
// windows of MEDIT, DBOX, SELECT and QUERY.
//
// A shell derives from DialogWindows (or ConsoleDialogWindows) and installs it once at
// start-up with InstallDialogWindows (null: the console); InstallInterfaceParts installs one
// object into every floor's part it implements. Every method is called on the interpreter
// thread and blocks it until the window has answered (a modal window) or exists (the others).
// Requests are the instruction's copies: a window reads them and writes its answers into the
// request's answer fields, never into the program's variables, which the instruction sets.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/user_interface.h"
#include "graphics/graph_document.h"
#include "instructions/dialogs/dbox_definition.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/workspace/symbol_table.h"
#include "reports/report_show.h"

namespace zota {

// MEDIT: one real array in a spreadsheet window, shown, edited or picked from.
struct MeditRequest {
  std::string title;
  int64_t rows = 0, columns = 0;
  int kind = 0;                 // the array's aggregate kind (vector, rectangular, symmetric...)
  std::vector<double> values;   // the elements in storage order; edits come back here
  std::vector<std::string> rowLabels, columnLabels;
  std::string picture, prompt;
  bool modal = false, editable = true;
  int selectStyle = 0;          // 0 no selection; else rows, one cell, by row, by column
  std::vector<int64_t> selection;  // the starting selection, and the one made
  bool edited = false;          // answer: values were changed and are to be written back
  // A window left open after the instruction returned saves through this, on the
  // interpreter thread between two instructions: the array is looked up again by name and
  // written only while it keeps the window's shape. Empty: the window cannot save.
  std::function<void(const std::vector<double>&)> writeBack;
};

// DBOX's dialog: its title and the items the program defined (dbox_definition.h); the
// window writes its answers into the items.
// The window reads and writes the program's variables (user_dialogs.h's Dbox functions)
// only through onInterpreter, which runs them on the interpreter thread.
struct DboxRequest {
  std::string title;
  std::vector<DboxItem> items;
  std::function<void(const std::function<void()>&)> onInterpreter;
};

// Calls another thread makes on a thread that waits: Serve runs them, one at a time, until
// Finish; Call hands one over and returns once it has run (at once when made on the serving
// thread itself; after Finish it is dropped).
class ServedWait {
 public:
  void Serve();
  void Finish();
  void Call(const std::function<void()>& work);

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  const std::function<void()>* pending_ = nullptr;
  bool finished_ = false;
  std::thread::id server_;
};

// SELECT: a pick list of entries (their texts and values), one or several chosen.
struct SelectRequest {
  std::string prompt;
  std::vector<std::string> texts;
  std::vector<int64_t> values;
  bool several = false;
  std::vector<int64_t> chosen;  // answer: the values chosen, in list order
};

// QUERY: a prompt and one text field. At each OK the window hands the text typed to accept,
// which stores it into the program's variables on the interpreter thread (the window calls
// it while that thread waits for it) and answers whether it was taken, a refusal's message
// in alert for the window to show. The window stays open, its text kept, while accept
// refuses, and returns 1 once it took a text (any text when there is no accept).
struct QueryRequest {
  std::string prompt;
  std::string text;  // the starting text, and the text typed (at most 255 bytes)
  bool initialise = false;
  std::function<bool(const std::string& text, std::string& alert)> accept;
};

// How USERMENU's ENABLE and CHECK change an item: the option's choice number, 0 when the
// option is not given.
enum MENUSWITCH : int64_t { kMenuSwitchUnchanged = 0, kMenuSwitchNo = 1, kMenuSwitchYes = 2 };

class DialogWindows {
 public:
  virtual ~DialogWindows() = default;
  // USERMENU: a menu with its title and id, an item (id and text, "-" a separator), an
  // item changed (enable and check as MENUSWITCH values), waiting until the user chooses from
  // a user menu, and a menu removed (id 0: all).
  virtual void UserMenuInit(const char* title, int64_t id) = 0;
  virtual void UserMenuItem(int64_t key, const char* text) = 0;
  virtual void UserMenuModify(int64_t key, const char* text, int64_t enable, int64_t check) = 0;
  virtual void UserMenuRun() = 0;
  virtual void UserMenuDestroy(int64_t id) = 0;
  // The windows of MEDIT, DBOX, SELECT and QUERY: the status the instruction returns (1 OK,
  // 0 cancelled or not shown).
  virtual int64_t MeditWindow(MeditRequest& request) = 0;
  virtual int64_t DboxWindow(DboxRequest& request) = 0;
  virtual int64_t SelectWindow(SelectRequest& request) = 0;
  virtual int64_t QueryWindow(QueryRequest& request) = 0;
};

// A batch run: user menus do nothing (USERMENU RUN returns at once); MEDIT, DBOX, SELECT and
// QUERY print one line naming the instruction, answer nothing and return 0.
class ConsoleDialogWindows : public DialogWindows {
 public:
  void UserMenuInit(const char* title, int64_t id) override {}
  void UserMenuItem(int64_t key, const char* text) override {}
  void UserMenuModify(int64_t key, const char* text, int64_t enable, int64_t check) override {}
  void UserMenuRun() override {}
  void UserMenuDestroy(int64_t id) override {}
  int64_t MeditWindow(MeditRequest& request) override;
  int64_t DboxWindow(DboxRequest& request) override;
  int64_t SelectWindow(SelectRequest& request) override;
  int64_t QueryWindow(QueryRequest& request) override;
};

void InstallDialogWindows(DialogWindows* windows);
DialogWindows& TheDialogWindows();

// Installs one object as every part of the interface it implements (UserInterface,
// ReportWindows, GraphWindows, DocumentWindows, InterpreterWindows, DialogWindows); the
// parts it does not implement keep what they had.
template <typename T>
void InstallInterfaceParts(T* parts) {
  if constexpr (std::is_base_of_v<UserInterface, T>) InstallUserInterface(parts);
  if constexpr (std::is_base_of_v<ReportWindows, T>) InstallReportWindows(parts);
  if constexpr (std::is_base_of_v<GraphWindows, T>) InstallGraphWindows(parts);
  if constexpr (std::is_base_of_v<DocumentWindows, T>) InstallDocumentWindows(parts);
  if constexpr (std::is_base_of_v<InterpreterWindows, T>) InstallInterpreterWindows(parts);
  if constexpr (std::is_base_of_v<DialogWindows, T>) InstallDialogWindows(parts);
}

// Puts the console back in every part.
void InstallConsoleInterfaceParts();

}  // namespace zota
