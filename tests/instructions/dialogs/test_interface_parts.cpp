// One object installed as every part of the user interface hears each thing a program asks
// of the user once, with its text: an alert, a question, a file panel, a progress run, a
// report with a window title, a finished graph and a user menu.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/filetype.h"
#include "base/io_test_support.h"
#include "base/unit_manager.h"
#include "base/user_interface.h"
#include "instructions/dialogs/dialog_windows.h"
#include "instructions/dialogs/user_menus.h"
#include "language/interpreter/session.h"
#include "tests/language/interpreter/session_test_access.h"
#include "language/workspace/symbol_table.h"

namespace zota::test {
namespace {

class RecordingInterface : public ConsoleUserInterface,
                           public ReportWindows,
                           public GraphWindows,
                           public ConsoleInterpreterWindows,
                           public ConsoleDialogWindows {
 public:
  std::vector<std::string> heard;

  void SessionIdle(const RunOutcome&) override {
    std::lock_guard<std::mutex> hold(lock_);
    idle_ = true;
    changed_.notify_all();
  }
  void WaitIdle() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, std::chrono::seconds(30), [&] { return idle_; });
  }

  void ShowAlert(const char* text) override { heard.push_back(std::string("alert ") + text); }
  LOGICAL YesNoBox(const char* text, LOGICAL yesDefault) override {
    heard.push_back(std::string("yes/no ") + text);
    return FALSE;
  }
  int FileNameGet(const char* title, char* path, ACCESSCODE, FILEFTYPE) override {
    heard.push_back(std::string("file panel ") + title);
    return -1;
  }
  void BeginWorking(const char* message) override { heard.push_back(std::string("working ") + message); }
  void BeginProgress(double low, double high) override {
    heard.push_back("progress " + std::to_string(int(low)) + ".." + std::to_string(int(high)));
  }
  void AlterProgress(double value) override { heard.push_back("at " + std::to_string(int(value))); }
  int EndWorking() override {
    heard.push_back("done");
    return 0;
  }
  void ShowWindow(const SPREADREPORT*, const char* title) override {
    heard.push_back(std::string("report ") + title);
  }
  void QueueChanged() override {}
  void GraphFinished(const std::shared_ptr<EGraphDoc>& graph) override {
    heard.push_back(graph != nullptr && graph->ready ? "graph" : "unfinished graph");
    if (graph != nullptr && !graph->title.empty()) heard.back() += " " + graph->title;
  }
  void GraphDiscarded(const std::shared_ptr<EGraphDoc>&) override { heard.push_back("discarded"); }
  void UserMenuInit(const char* title, int64_t id) override {
    heard.push_back("menu " + std::string(title) + " " + std::to_string(id));
  }
  void UserMenuItem(int64_t key, const char* text) override {
    heard.push_back("item " + std::to_string(key) + " " + text);
  }
  void UserMenuDestroy(int64_t id) override { heard.push_back("menus removed " + std::to_string(id)); }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool idle_ = false;
};

// The program runs as a window program runs it: in a session, interactive.
TEST(InterfaceParts, EachRequestReachesTheInstalledInterfaceOnce) {
  if (TheUnits().Manager == nullptr || TheUnits().Manager->Lookup("INPUT", 0) == nullptr) SetupUnits();
  RecordingInterface ui;
  InstallInterfaceParts(&ui);
  testing::CaptureOutput output;
  {
    Session session;
    session.Start();
    session.Run(
        "MESSAGEBOX \"Look\"\n"
        "MESSAGEBOX(STY=YES,STA=ANSWER) \"Keep it?\"\n"
        "INFOBOX(ACT=DEF,PRO,LOW=0,UPP=10) \"Busy\"\n"
        "INFOBOX(CUR=5)\n"
        "INFOBOX(ACT=REM)\n"
        "CALENDAR(M) 2000:1\nALLOCATE 12\nSET X = T\n"
        "STATISTICS(WIN=\"Summary\") X\n"
        "GRAPH\n# X\n"
        "GRAPH(WIN=\"Prices\")\n# X\n"
        "USERMENU(ACT=DEF,TIT=\"Mine\",ID=3) 10>>\"First\"\n"
        "OPEN(IMM) MINE /nonexistent/zota/missing.txt\n",
        "parts.zpf");
    ui.WaitIdle();
  }
  InstallConsoleInterfaceParts();
  EXPECT_EQ(ui.heard, (std::vector<std::string>{
                          "alert Look", "yes/no Keep it?", "working Busy", "progress 0..10", "at 5",
                          "done", "report Summary", "graph", "graph Prices", "menu Mine 3", "item 10 First",
                          "file panel MINE"}))
      << output.Text();
}

// A reinitialisation takes the program's menus out of the bar and frees their slots: the
// next menu is the first again.
TEST(InterfaceParts, AReinitialisationRemovesTheUserMenus) {
  if (TheUnits().Manager == nullptr || TheUnits().Manager->Lookup("INPUT", 0) == nullptr) SetupUnits();
  RecordingInterface ui;
  InstallInterfaceParts(&ui);
  testing::CaptureOutput output;
  std::atomic<int64_t> tag{-1};
  {
    Session session;
    session.Start();
    session.Run("USERMENU(ACT=DEF,TIT=\"Mine\",ID=3) 10>>\"First\"\nUSERMENU(ACT=DEF,TIT=\"Two\",ID=5) 30>>\"C\"\n"
                "END(RESET)\nUSERMENU(ACT=DEF,TIT=\"Again\",ID=4) 20>>\"Next\"\n",
                "reset.zpf");
    ui.WaitIdle();
    SessionTestAccess::OnInterpreter(session, [&] { tag = TheUserMenus().TagOf(20); });
    while (tag < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  InstallConsoleInterfaceParts();
  EXPECT_EQ(ui.heard, (std::vector<std::string>{"menu Mine 3", "item 10 First", "menu Two 5", "item 30 C",
                                                "menus removed 0", "menu Again 4", "item 20 Next"}))
      << output.Text();
  EXPECT_EQ(tag, UserMenuSlots::kFirstTag);
}

// A window that takes what its unit is given, as the desktop program's unit window does.
class WindowRecorder : public testing::RecordingDevice {
 public:
  int CompatibleWith(ACCESSCODE) override { return 0; }
};

class UnitWindows : public RecordingInterface {
 public:
  std::vector<std::string> opened;
  WindowRecorder* last = nullptr;
  UNITDEVICE* UnitWindowOpen(const char* unitName, const char* title) override {
    opened.push_back(std::string(unitName) + " " + title);
    return last = new WindowRecorder;
  }
};

// OPEN with WIN routes the unit into the window the interface opens, titled with the file
// name; a second OPEN of that unit is refused, as for any device unit, and opens no window.
TEST(InterfaceParts, OpenWithWinWritesTheUnitIntoItsWindow) {
  if (TheUnits().Manager == nullptr || TheUnits().Manager->Lookup("INPUT", 0) == nullptr) SetupUnits();
  UnitWindows windows;
  InstallInterfaceParts(&windows);
  testing::CaptureOutput output;
  std::vector<std::string> written;
  std::string resource;
  {
    Session session;
    session.Start();
    session.Run("OPEN(WIN) WLOG results.txt\nDISPLAY(UNIT=WLOG) \"logged\"\nOPEN(WIN) WLOG other.txt\n",
                "win.zpf");
    windows.WaitIdle();
    if (windows.last != nullptr) written = windows.last->pieces;
    resource = TheUnits().Manager->Lookup("WLOG", 3)->resourceName;
  }
  InstallConsoleInterfaceParts();
  EXPECT_EQ(windows.opened, (std::vector<std::string>{"WLOG results.txt"})) << output.Text();
  std::string all;
  for (const std::string& piece : written) all += piece;
  EXPECT_NE(all.find("logged"), std::string::npos) << all;
  EXPECT_EQ(resource, "results.txt");
}

// USERMENU RUN waits for a choice from the menu bar; the choice (the tag of the second item
// of the second menu) resumes the program with that item's ID in %MENUCHOICE.
class WaitingMenus : public ConsoleInterpreterWindows, public ConsoleDialogWindows {
 public:
  void UserMenuRun() override {
    UserMenuWait();
    std::lock_guard<std::mutex> hold(lock_);
    waiting_ = true;
    changed_.notify_all();
  }
  void SessionIdle(const RunOutcome&) override {
    std::lock_guard<std::mutex> hold(lock_);
    idle_ = true;
    changed_.notify_all();
  }
  bool Wait(bool WaitingMenus::*what) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(30), [&] { return this->*what; });
  }
  bool Idle() {
    std::lock_guard<std::mutex> hold(lock_);
    return idle_;
  }
  void Reset() {
    std::lock_guard<std::mutex> hold(lock_);
    waiting_ = idle_ = false;
  }
  bool waiting_ = false, idle_ = false;

 private:
  std::mutex lock_;
  std::condition_variable changed_;
};

TEST(InterfaceParts, AUserMenuChoiceResumesTheWaitingProgram) {
  if (TheUnits().Manager == nullptr || TheUnits().Manager->Lookup("INPUT", 0) == nullptr) SetupUnits();
  WaitingMenus windows;
  InstallInterfaceParts(&windows);
  testing::CaptureOutput output;
  bool idleBeforeChoice = true;
  int64_t chosen = -1;
  {
    Session session;
    session.Start();
    session.Run("USERMENU(ACT=DEF,TIT=\"One\",ID=1) 10>>\"A\"\n"
                "USERMENU(ACT=DEF,TIT=\"Two\",ID=2) 20>>\"B\" 30>>\"C\"\n"
                "USERMENU\nCOMPUTE CHOSEN = %MENUCHOICE\n",
                "menus.zpf");
    ASSERT_TRUE(windows.Wait(&WaitingMenus::waiting_)) << output.Text();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    idleBeforeChoice = windows.Idle();
    SessionTestAccess::OnInterpreter(session, [] { UserMenuChosen(UserMenuSlots::kFirstTag + UserMenuSlots::kSlotStep + 1); });
    ASSERT_TRUE(windows.Wait(&WaitingMenus::idle_)) << output.Text();
    std::atomic<bool> read{false};
    SessionTestAccess::OnInterpreter(session, [&] {
      HASHENTRY entry{};
      if (HashTableOut("CHOSEN", &entry, 1) && entry.value != nullptr) chosen = *static_cast<int64_t*>(entry.value);
      read = true;
    });
    while (!read) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Stopped while it waits, the program ends and the next run is not held back.
    windows.Reset();
    session.Run("USERMENU\n", "again.zpf");
    ASSERT_TRUE(windows.Wait(&WaitingMenus::waiting_));
    session.Stop();
    ASSERT_TRUE(windows.Wait(&WaitingMenus::idle_));
    windows.Reset();
    session.Run("COMPUTE AFTER = 1\n", "after.zpf");
    ASSERT_TRUE(windows.Wait(&WaitingMenus::idle_));
  }
  InstallConsoleInterfaceParts();
  EXPECT_FALSE(idleBeforeChoice) << "the program waits for the choice";
  EXPECT_EQ(chosen, 30) << output.Text();
}

// The DEDIT file's question at the program's end tells its caller once it is over: asked with
// no file being edited it asks nothing, and a session that ends before serving it still tells,
// so a quit waiting on it never hangs.
TEST(InterfaceParts, TheDataFileQuestionAtTheEndAlwaysTellsItsCaller) {
  if (TheUnits().Manager == nullptr || TheUnits().Manager->Lookup("INPUT", 0) == nullptr) SetupUnits();
  RecordingInterface ui;
  InstallInterfaceParts(&ui);
  std::atomic<int> told{0};
  {
    Session session;
    session.Start();
    session.OfferDataFileSave([&] { ++told; });
    for (int k = 0; k < 30000 && told.load() == 0; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(told.load(), 1);
  }
  {
    Session never;  // no thread: the question is dropped with the session
    never.OfferDataFileSave([&] { ++told; });
  }
  InstallConsoleInterfaceParts();
  EXPECT_EQ(told.load(), 2);
  EXPECT_TRUE(ui.heard.empty()) << ui.heard.front();
}

}  // namespace
}  // namespace zota::test
