// Four documents in windows of their own over the framework alone, for driving by keys under
// a private X server: "Window 1" .. "Window 4", the last with unsaved work. Quitting asks for
// it; the program ends with the framework's status.
#include <QApplication>
#include <string>

#include "base/messages.h"
#include "framework/application.h"
#include "gui/framework/document.h"
#include "gui/framework/gui_application.h"
#include "platform/resources.h"
#include "tests/test_paths.h"

namespace {

class ProbeDocument : public zota::EDocument {
 public:
  ProbeDocument(int n, bool unsaved) {
    const std::string title = "Window " + std::to_string(n);
    SetTitle(title.c_str(), FALSE);
    SetModifiedFlag(unsaved ? TRUE : FALSE);
  }
  zota::LOGICAL IsCloseOK() override { return IsCloseOKTest(modified); }
  // Each view draws its title in a header box, through the framework's text box.
  void OnUpdate() override {
    zota::CELLFORMAT format;
    format.justification = zota::kJustCentre;
    const QRectF box(10, 10, 300, 24);
    DrawTextBox(0, box, box, zota::kDisplayHeader, format, GetTitle().c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  zota::EApplication core;
  zota::SetResourcePath(zota::TestResourceDir());
  zota::errorOpenFile("zotaerrs.msg");
  QApplication qt(argc, argv);
  zota::GuiApplication app;
  app.SetUp();
  // Each comes to the front when made, as an opened file does; the last stays there.
  for (int n = 1; n <= 4; ++n) (new ProbeDocument(n, n == 4))->DoActivate();
  while (app.EventLoop()) {
  }
  return app.ExitStatus();
}
