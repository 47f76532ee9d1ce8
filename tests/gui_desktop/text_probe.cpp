// One text window over the framework, for driving by keys under a private X server: an
// untitled program with a comment, a string and a plain line. Comments show green and
// strings red, as the shell's preferences would colour them.
#include <QApplication>

#include "base/messages.h"
#include "framework/application.h"
#include "gui/framework/gui_application.h"
#include "gui/views/text/text_document.h"
#include "platform/resources.h"
#include "tests/test_paths.h"

int main(int argc, char** argv) {
  zota::EApplication core;
  zota::SetResourcePath(zota::TestResourceDir());
  zota::errorOpenFile("zotaerrs.msg");
  QApplication qt(argc, argv);
  zota::GuiApplication app;
  app.SetUp();
  auto* doc = new zota::ETextDocument;
  doc->DoNew();
  using S = QsciScintillaBase;
  doc->EditorWait(S::SCI_STYLESETFORE, zota::kStyleComment, 0x00A000);
  doc->EditorWait(S::SCI_STYLESETFORE, zota::kStyleString, 0x0000D0);
  doc->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>("* note\nX = \"abc\"\nplain caf\xC3\xA9\n"));
  doc->EditorWait(S::SCI_EMPTYUNDOBUFFER);
  doc->SetModifiedFlag(FALSE);
  doc->DoActivate();
  doc->Editor()->setFocus();
  while (app.EventLoop()) {
  }
  return app.ExitStatus();
}
