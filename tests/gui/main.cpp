// Entry of the GUI tests: the core's application object as the programs make it, an offscreen
// QApplication, and the desktop application object, made once for every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/messages.h"
#include "base/unit_manager.h"
#include "platform/resources.h"
#include "framework/application.h"
#include "functions/function_registry.h"
#include "gui/framework/gui_interface.h"
#ifndef ZOTA_GUI_THREADS_ONLY
#include "gui/shell/wizard_target.h"
#endif
#include "instructions/instruction_registry.h"
#include "gui_test.h"
#include "tests/scratch_folder.h"
#include "tests/test_paths.h"

namespace zota::testing {

namespace {
// Set in main before the first test and never cleared, so App() is valid only while main's inner
// block lives.
TestApplication* app = nullptr;
}  // namespace

QStringList alerts;
std::vector<int> answers;

// Needs a non-empty answers: front() on an empty vector is undefined, so the scripted runner
// checks first.
int TakeAnswer() {
  const int answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

TestApplication& App() { return *app; }

QStringList TakeAlerts() {
  QStringList taken = alerts;
  alerts.clear();
  return taken;
}

std::string TestFile(const std::string& folder, const std::string& name) {
  const std::string dir = ::testing::TempDir() + folder;
  ::mkdir(dir.c_str(), 0755);
  return dir + "/" + name;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

BatchRun RunInBatch(const std::string& name, const std::string& program) {
  const std::string base = zota::TestBinaryDir() + "/" + name;
  // The temporary stream closes at the end of this statement, so the program is fully on disk
  // before the run reads it.
  std::ofstream(base + ".zpf") << program;
  // The listing goes beside the program.
  BatchRun run;
  // std::system gives a wait status, not the plain exit code: on Linux an exit with 1 arrives here
  // as 256. Zero still means success.
  run.status = std::system((zota::TestBinaryDir() + "/bin/zotapro RUN " + base + ".zpf > /dev/null 2>&1").c_str());
  run.listing = Slurp(base + ".lst");
  if (run.status == 0) {
    std::remove((base + ".zpf").c_str());
    std::remove((base + ".lst").c_str());
  }
  return run;
}

void CloseAllDocuments() {
  // The first document is asked for anew each round, so no pointer is kept across a deletion.
  while (EDocument* doc = App().documents.FirstDocument()) {
    // A plain delete closes without asking.
    delete doc;
  }
}

void InstallScriptedAlerts() {
  // With answers {0, -1}, the first box returns 0, the second -1 and a third its preferred button.
  SetMessageRunner([](MessageKind, const QString& text, int preferred) {
    alerts << text;
    return answers.empty() ? preferred : TakeAnswer();
  });
}

}  // namespace zota::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zota::testing::PrivateTempDir scratch;
  // The final 0 keeps a platform already set in the environment, so the tests can also run on a
  // real display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zota::EApplication core;
#ifndef ZOTA_GUI_THREADS_ONLY
  zota::InstallInstructionHandlers();
  zota::InstallBuiltinFunctions();
#endif
  zota::SetResourcePath(zota::TestResourceDir());
  zota::errorOpenFile("zotaerrs.msg");
  int result;
  {
    // Destroyed in reverse order at the block's end: gui goes while qt still exists, and both
    // before ReleaseUnits.
    QApplication qt(argc, argv);
    zota::testing::TestApplication gui;
    zota::testing::app = &gui;
    gui.SetUp();
    zota::testing::InstallScriptedAlerts();
#ifndef ZOTA_GUI_THREADS_ONLY
    zota::InstallShellWizardTarget(true);  // the program windows, as the shell installs them
#endif
    result = RUN_ALL_TESTS();
    // Documents a test left open are deleted here, while App() still has its object.
    zota::testing::CloseAllDocuments();
  }
  zota::ReleaseUnits();
  return result;
}
