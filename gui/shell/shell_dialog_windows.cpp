// The dialog instructions' windows in the desktop program. The border's header comes before
// any toolkit header: the symbol table it includes has a member the toolkit keeps as a word.
#include "instructions/dialogs/dialog_windows.h"

#include "instructions/dialogs/user_menus.h"

#include <QAction>
#include <QMenu>

#include <vector>

#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menus.h"
#include "gui/shell/interpreter_dialogs.h"
#include "gui/shell/medit_window.h"
#include "gui/shell/user_dbox.h"
#include "gui/shell/zota_text_document.h"

namespace zota {
namespace {

// While a window the program opened holds it, the input window shows the run as suspended.
struct HeldByWindow {
  HeldByWindow() { PostToMainThread([] { ZOTATextDocument::SuspendRun(); }); }
  ~HeldByWindow() { PostToMainThread([] { ZOTATextDocument::ResumeRun(); }); }
  HeldByWindow(const HeldByWindow&) = delete;
  HeldByWindow& operator=(const HeldByWindow&) = delete;
};

// The user menus in the menu bar. The slots are the interpreter thread's: what the bar needs
// of them is read there and handed to the GUI thread, which waits for nothing else.
class ShellDialogWindows : public ConsoleDialogWindows {
 public:
  explicit ShellDialogWindows(Session* session) : session_(session) {}
  void UserMenuInit(const char* title, int64_t id) override {
    const int barTag = UserMenuSlots::kFirstBarTag + TheUserMenus().Current();
    const QString text = QString::fromUtf8(MenuTitle(title).c_str());
    OnMainThread([&] {
      if (theGui == nullptr) return;
      theGui->menus.RemoveBarMenu(barTag);  // a menu with this ID is replaced
      theGui->menus.AddBarMenu(text, barTag);
    });
  }
  void UserMenuItem(int64_t key, const char* text) override {
    const UserMenuSlots& held = TheUserMenus();
    const int barTag = UserMenuSlots::kFirstBarTag + held.Current();
    const int tag = int(held.LastTag());
    const bool separator = text == nullptr;
    const QString title = separator ? QString() : QString::fromUtf8(MenuTitle(text).c_str());
    OnMainThread([&] {
      QMenu* menu = theGui != nullptr ? theGui->menus.BarMenu(barTag) : nullptr;
      if (menu == nullptr) return;
      if (separator) {
        menu->addSeparator();
        return;
      }
      QAction* action = menu->addAction(title);
      action->setData(tag);
      QObject::connect(action, &QAction::triggered, [tag] { MenuRespond(tag); });
    });
  }
  void UserMenuModify(int64_t key, const char* text, int64_t enable, int64_t check) override {
    const int tag = int(TheUserMenus().TagOf(key));
    if (tag == 0) return;
    const bool retitle = text != nullptr;
    const QString title = retitle ? QString::fromUtf8(MenuTitle(text).c_str()) : QString();
    OnMainThread([&] {
      QAction* action = theGui != nullptr ? theGui->menus.Item(tag) : nullptr;
      if (action == nullptr) return;
      if (retitle) action->setText(title);
      // An option not given leaves the item as it is: only CHECK gives it a check box.
      if (enable == kMenuSwitchNo || enable == kMenuSwitchYes) action->setEnabled(enable == kMenuSwitchYes);
      if (check == kMenuSwitchNo || check == kMenuSwitchYes) {
        action->setCheckable(true);
        action->setChecked(check == kMenuSwitchYes);
      }
    });
  }
  void UserMenuRun() override {
    UserMenuWait();
    // A choice from the menu, or the run's end, lets the program go on.
    PostToMainThread([] { ZOTATextDocument::SuspendRun(); });
  }
  void UserMenuDestroy(int64_t id) override {
    // The slots are already freed: every bar menu whose slot is free goes.
    std::vector<int> gone;
    for (int k = 0; k < UserMenuSlots::kSlots; ++k) {
      if (!TheUserMenus().Used(k)) gone.push_back(UserMenuSlots::kFirstBarTag + k);
    }
    OnMainThread([&] {
      if (theGui == nullptr) return;
      for (int barTag : gone) theGui->menus.RemoveBarMenu(barTag);
    });
  }
  // The dialog runs on the GUI thread and stays open while a text is refused; each text is
  // stored into the program's variables on this thread, in the calls it serves meanwhile.
  int64_t QueryWindow(QueryRequest& request) override {
    if (OnGuiThread()) return QueryWindowDialog(request.prompt, request.text, request.initialise, request.accept);
    const HeldByWindow held;
    ServedWait wait;
    QueryAccept accept;
    if (request.accept) {
      accept = [&wait, &request](const std::string& text, std::string& alert) {
        bool taken = false;
        wait.Call([&] { taken = request.accept(text, alert); });
        return taken;
      };
    }
    int64_t status = 0;
    PostToMainThread([&] {
      struct Finished {
        ServedWait& wait;
        ~Finished() { wait.Finish(); }
      } finished{wait};
      status = QueryWindowDialog(request.prompt, request.text, request.initialise, accept);
    });
    wait.Serve();
    return status;
  }
  int64_t MeditWindow(MeditRequest& request) override { return OpenMeditWindow(request, session_); }
  int64_t SelectWindow(SelectRequest& request) override {
    std::vector<size_t> rows;
    const HeldByWindow held;
    const int64_t status = SelectWindowDialog(request.prompt, request.texts, request.several, rows);
    request.chosen.clear();
    for (size_t row : rows) request.chosen.push_back(request.values[row]);
    return status;
  }
  // The dialog runs on the GUI thread; what it asks of the program's variables this thread
  // does meanwhile, in the calls it serves while it waits.
  int64_t DboxWindow(DboxRequest& request) override {
    if (OnGuiThread()) return RunUserDialog(request);
    const HeldByWindow held;
    ServedWait wait;
    request.onInterpreter = [&wait](const std::function<void()>& work) { wait.Call(work); };
    int64_t status = 0;
    PostToMainThread([&] {
      struct Finished {
        ServedWait& wait;
        ~Finished() { wait.Finish(); }
      } finished{wait};
      status = RunUserDialog(request);
    });
    wait.Serve();
    return status;
  }

 private:
  Session* session_;
};

}  // namespace

void ShellDialogWindowsRelease::operator()(DialogWindows* windows) const {
  InstallDialogWindows(nullptr);
  delete windows;
}

ShellDialogWindowsPtr InstallShellDialogWindows(Session* session) {
  auto* windows = new ShellDialogWindows(session);
  InstallDialogWindows(windows);
  return ShellDialogWindowsPtr(windows);
}

}  // namespace zota
