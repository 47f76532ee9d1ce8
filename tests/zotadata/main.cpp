// Entry of the data editor's tests: the core's application object, an offscreen QApplication
// and the editor's application object with its own menu bar, made once for every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/zotadata/zota_data_appl.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "framework/application.h"
#include "gui/dialogs/alerts.h"
#include "platform/resources.h"
#include "zotadata_test.h"
#include "tests/scratch_folder.h"
#include "tests/test_paths.h"

namespace zota::testing {

namespace {
// Builds the one application object the editor's tests share and gives them helpers to drive it.
// main points app at the running object before the tests start, so DataApp is valid only from then
// on. Messages go to alerts instead of a dialog, and TakeAlerts hands them over and empties the
// list. CloseAllDocuments brings a test back to the state without documents.
ZOTADataAppl* app = nullptr;
QStringList alerts;
}  // namespace

ZOTADataAppl& DataApp() { return *app; }

QStringList TakeAlerts() {
  QStringList taken = alerts;
  alerts.clear();
  return taken;
}

// The folder may exist from an earlier call, so the result of mkdir is not looked at.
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

std::vector<double> SeriesValues(ZOTADataDocument& doc, const char* name) {
  const long at = doc.directory.Find(name);
  if (at < 0) return {};
  const DATALISTELEMENT& e = doc.directory.entries[size_t(at)];
  std::vector<double> out(size_t(e.count));
  // Series are numbered from 1 here but indexed from 0 in entries: index 0 is read as series 1.
  doc.GetData(at + 1, out.data(), e.count);
  return out;
}

// Ends only because deleting a document also takes it off the application's list.
void CloseAllDocuments() {
  while (EDocument* doc = app->documents.FirstDocument()) delete doc;
  app->AdjustMenus();
}

}  // namespace zota::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zota::testing::PrivateTempDir scratch;
  // The final 0 keeps a platform already set in the environment. It must come before QApplication,
  // which reads it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zota::EApplication core;
  zota::SetResourcePath(zota::TestResourceDir());
  zota::errorOpenFile("zotaerrs.msg");
  int result;
  {
    QApplication qt(argc, argv);
    zota::InstallDataMenuTables();
    zota::ZOTADataAppl gui;
    zota::testing::app = &gui;
    zota::SetupPrinterUnit();
    gui.SetUp();
    // Answers at once with the preferred button, so no test waits for a user.
    zota::SetMessageRunner([](zota::MessageKind, const QString& text, int preferred) {
      zota::testing::alerts << text;
      return preferred;
    });
    result = RUN_ALL_TESTS();
    // Runs while gui still exists, since app points at it.
    zota::testing::CloseAllDocuments();
  }
  zota::ReleaseUnits();
  return result;
}
