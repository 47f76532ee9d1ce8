// The desktop application object: its making, the framework's command table, broadcasts,
// the quit protocol, internal drags and the cursor.
#include "gui/framework/gui_application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <QUrl>
#include <clocale>
#include <cstring>
#include <string>

#include "base/messages.h"
#include "gui/framework/drag/drag_drop.h"
#include "gui/framework/gui_interface.h"
#include "gui/framework/internet/appl_internet.h"
#include "platform/numeric_locale.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/news/news.h"
#include "gui/framework/printing/appl_printer.h"
#include "gui/framework/printing/print_device.h"
#include "gui/framework/toolbar.h"
#include "gui/framework/document.h"

#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

namespace zota {

// Carries menu commands, quit requests, broadcasts and internal drags from the desktop to the open
// documents through a single application object. A command passes the application's threaded hook,
// then the framework's switch, then the window and page-setup numbers, and the answer tells
// whether someone handled it. Quitting first stops running work, then asks the documents to close,
// and posts the loop's end only when none refuses. SetUp has to follow construction, because it
// installs the interface, the printers and the start window that later calls use. The menus, the
// cursor and the drag target are state of the GUI thread.
GuiApplication* theGui = nullptr;

namespace {

// Interval between looks at whether the work has stopped; a waiting quit goes on at the first tick
// that finds it ended, so about 50 ms late at worst while events flow.
constexpr int kQuitPollMs = 50;

// The window shown while no document is open; its close box quits.
class StartWindowFrame : public QMainWindow {
 public:
  explicit StartWindowFrame(GuiApplication* app) : app_(app) {}

 protected:
  // The close is refused because the window outlives it: DocumentsChanged hides and shows the same
  // window again. The quit starts from the event loop, once this handler has returned, since it
  // may close documents and ask questions. With app_ as the timer's context, the call is dropped
  // if the application object goes first.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    QTimer::singleShot(0, app_, [app = app_] { app->ControlledQuit(); });
  }

 private:
  GuiApplication* app_;
};

}  // namespace

GuiApplication::GuiApplication() {
  // Set while the object is still under construction: code reached through theGui from here on
  // finds the framework's part, but virtual calls don't reach a derived class until its own
  // constructor runs.
  theGui = this;
  // Qt took the user's locale for everything; numbers are read and printed with a point
  // whatever the locale, so the numeric part goes back to "C".
  KeepCNumericLocale();
  // An error raised on this thread shows in an alert and ends only what raised it.
  errorMessageFunction = ShowAlert;
  // Windows come and go while the program runs, and the start window is hidden whenever a document
  // is open. Qt would otherwise end the program when the last visible window closes; here the end
  // comes through PostQuit.
  QApplication::setQuitOnLastWindowClosed(false);
  menus.MenuSetup();
  InstallTerminationSignal();
#ifndef QT_NO_SESSIONMANAGER
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
    // The desktop's session ends: every document may ask about its unsaved work first.
    if (!session.allowsInteraction()) return;
    const bool closed = documents.CloseDescendants(nullptr, FALSE) != FALSE;
    // Gives up the permission to interact once the questions are over, so that the session manager
    // can go on with other programs. A refused close then cancels the logout itself.
    session.release();
    if (!closed) {
      session.cancel();
      return;
    }
    PrepareToExit();
    PostQuit();
  });
#endif
}

GuiApplication::~GuiApplication() {
  // The interface and the transfer watcher are withdrawn only if this object's interface is still
  // the installed one; one installed by somebody else in the meantime stays in place.
  if (&TheUserInterface() == &userInterface_) {
    InstallUserInterface(nullptr);
    EInternet::SetTransferWatcher(nullptr);
  }
  RemoveTerminationSignal();
  // The start window has no parent, so nothing else deletes it.
  delete startWindow_;
  if (theGui == this) theGui = nullptr;
}

// Virtual, and therefore called from SetUp and not from the constructor, where a derived class's
// override would not be reached.
void GuiApplication::InstallHandlers() {
  InstallUserInterface(&userInterface_);
  EInternet::SetTransferWatcher(ShowTransferProgress);
}

void GuiApplication::SetUp() {
  InstallHandlers();
  DragWatcher::Install();
  // Printers that already exist are kept, so a repeated call doesn't replace them. The object owns
  // both; UsePrinters receives plain pointers that must not outlive it.
  if (textPrinter_ == nullptr) textPrinter_ = std::make_unique<ApplPrinter>();
  if (graphPrinter_ == nullptr) graphPrinter_ = std::make_unique<ApplPrinter>();
  UsePrinters(textPrinter_.get(), graphPrinter_.get());
  InstallPrinterUnit();
  documents.AdjustDocMenus(FALSE);
  recent.MRUMenuAdjust();
  recent.MRUDirMenuAdjust();
  MakeStartWindow();
}

// Makes the window once and leaves it hidden; DocumentsChanged decides when it shows. A later call
// returns at once, so the menu bar is not built a second time.
void GuiApplication::MakeStartWindow() {
  if (startWindow_ != nullptr) return;
  startWindow_ = new StartWindowFrame(this);
  startWindow_->setWindowTitle(QStringLiteral("zotapro"));
  startWindow_->setMenuBar(menus.MakeMenuBar(startWindow_));
  startWindow_->resize(640, 400);
}

namespace {

// The catalog export and the quick graphs and statistics: the front window's own commands.
bool FrontWindowCommand(int command) {
  switch (command) {
    case cmd::kExportCatalog:
    case cmd::kQuickGraph:
    case cmd::kQuickHistogram:
    case cmd::kQuickBoxPlot:
    case cmd::kQuickCorrelations:
    case cmd::kQuickStatistics: return true;
    default: return false;
  }
}

}  // namespace

// TRUE means the number was recognised, not that anything happened: Save without a document still
// answers TRUE. FALSE comes only from DoSpecificMenuCommand at the end, so a derived class can
// tell which numbers are unknown here.
LOGICAL GuiApplication::DoMenuCommand(int command) {
  if (DoThreadedMenuCommand(command)) return TRUE;
  EDocument* front = documents.FrontDocument();
  // Answered before the switch and passed on with its number, since the document itself tells
  // these commands apart.
  if (FrontWindowCommand(command)) {
    if (front != nullptr) front->DoMenuCommand(command);
    return TRUE;
  }
  // A command for the front document does nothing without one, and is still handled.
  auto onFront = [front](LOGICAL (EDocument::*operation)()) {
    if (front != nullptr) (front->*operation)();
    return TRUE;
  };
  switch (command) {
    case cmd::kAbout: CopyrightNotice(); return TRUE;
    case cmd::kChooseDirectory: recent.GetDirectory(); return TRUE;
    case cmd::kClose: return onFront(&EDocument::DoClose);
    case cmd::kSave: return onFront(&EDocument::DoSave);
    case cmd::kSaveAs: return onFront(&EDocument::DoSaveAs);
    case cmd::kExport: return onFront(&EDocument::DoExport);
    case cmd::kImport: return onFront(&EDocument::DoImport);
    case cmd::kPrint: return onFront(&EDocument::DoPrint);
    case cmd::kQuit: ControlledQuit(); return TRUE;
    case cmd::kProperties: return onFront(&EDocument::DoProperties);
    case cmd::kSoftwareUpdate:
    case cmd::kReserved1:
    case cmd::kReserved2: return TRUE;
    case cmd::kUndo: return onFront(&EDocument::DoUndo);
    case cmd::kRedo: return onFront(&EDocument::DoRedo);
    case cmd::kCut: return onFront(&EDocument::DoCut);
    case cmd::kCopy: return onFront(&EDocument::DoCopy);
    case cmd::kCopySpecial: return onFront(&EDocument::DoCopySpecial);
    case cmd::kPaste: return onFront(&EDocument::DoPaste);
    case cmd::kClear: return onFront(&EDocument::DoClear);
    case cmd::kSelectAll: return onFront(&EDocument::DoSelectAll);
    case cmd::kFind: return onFront(&EDocument::DoFind);
    case cmd::kFindNext: return onFront(&EDocument::DoFindNext);
    case cmd::kReplace: return onFront(&EDocument::DoReplace);
    case cmd::kEdit: return onFront(&EDocument::DoEdit);
    case cmd::kCommonEdit: return onFront(&EDocument::DoCommonEdit);
    case cmd::kChangeCase: return onFront(&EDocument::DoChangeCase);
    case cmd::kChangeLayout: return onFront(&EDocument::DoChangeLayout);
    case cmd::kZoom:
      if (front != nullptr) front->Zoom(TRUE);
      return TRUE;
    case cmd::kTileColumns: documents.CalcTile(TRUE); return TRUE;
    case cmd::kTileRows: documents.CalcTile(FALSE); return TRUE;
    case cmd::kCascade: documents.CalcCascade(); return TRUE;
    case cmd::kNextWindow: documents.SelectNextDoc(); return TRUE;
    case cmd::kCloseAll: documents.CloseDescendants(nullptr, TRUE); return TRUE;
    case cmd::kKeepOpen:
      if (front != nullptr) {
        // Flips the flag and tags the item at once, so the mark is right without waiting for the
        // next AdjustMenus.
        front->keepOpen = front->keepOpen ? FALSE : TRUE;
        front->menusDirty = TRUE;
        menus.MenuItemTag(cmd::kKeepOpen, front->keepOpen);
      }
      return TRUE;
    case cmd::kMinimize:
      if (front != nullptr) front->Minimize();
      return TRUE;
    case cmd::kMinimizeAll:
      for (EDocument* d = documents.FirstDocument(); d != nullptr; d = d->nextDoc) d->Minimize();
      return TRUE;
    case cmd::kDocumentHelp:
    case cmd::kHelpContents:
      // The front document's own topic; general help without one.
      if (front != nullptr) {
        front->GetHelp();
      } else {
        GetContextualHelp(0, nullptr);
      }
      return TRUE;
    case cmd::kNews: CheckNews(); return TRUE;
    case cmd::kMiscellaneous1:
    case cmd::kMiscellaneous2:
    case cmd::kMiscellaneous3:
      if (front != nullptr) front->DoMiscellaneous(command);
      return TRUE;
    default: break;
  }
  if (command >= cmd::kRecentFileFirst && command <= cmd::kRecentFileLast) {
    // The first number of the range is entry 0. With three recent files, first + 2 opens the last
    // of them and first + 3 falls out at the size check.
    const size_t index = size_t(command - cmd::kRecentFileFirst);
    // The menus show no item past the entries; a number past them does nothing.
    if (index >= recent.Files().size()) return TRUE;
    // A copy, not a reference: the path handed to MRUOpen stays valid even if opening the file
    // reorders the recent list.
    const RECENTFILE entry = recent.Files()[index];
    if (!QFileInfo::exists(QString::fromStdString(entry.path))) {
      warn(msg::kCannotOpenFile, entry.path.c_str());
      return TRUE;
    }
    MRUOpen(entry.path.c_str(), entry.type);
    return TRUE;
  }
  if (command >= cmd::kRecentDirectoryFirst && command <= cmd::kRecentDirectoryLast) {
    recent.SelectDirectory(short(command - cmd::kRecentDirectoryFirst));
    return TRUE;
  }
  return DoSpecificMenuCommand(command);
}

LOGICAL GuiApplication::DoSpecificMenuCommand(int command) {
  if (command == cmd::kPageSetup) {
    PageSetup();
    return TRUE;
  }
  if (command >= cmd::kWindowFirst && command <= cmd::kWindowLast) {
    // A number equal to the count of documents finds none: nothing happens.
    EDocument* doc = documents.DocumentAt(command - cmd::kWindowFirst);
    if (doc != nullptr) documents.SelectDocument(doc);
    return TRUE;
  }
  return FALSE;
}

// Opens index.html in the folder from HelpFileName and does nothing when there is no folder. The
// id is not used. A topic "plots#axes" opens the index at the fragment "axes"; "plots" and
// "plots#" open it without one.
void GuiApplication::GetContextualHelp(long, const char* topic) {
  const char* folder = HelpFileName();
  if (folder == nullptr) return;
  QUrl page = QUrl::fromLocalFile(QString::fromUtf8(folder) + "/index.html");
  // Every request opens the help index; a topic's anchor, if it has one, is the fragment.
  if (topic != nullptr) {
    const char* anchor = std::strchr(topic, '#');
    if (anchor != nullptr && anchor[1] != '\0') page.setFragment(QString::fromUtf8(anchor + 1));
  }
  QDesktopServices::openUrl(page);
}

// The order matters: a change in the set of documents first rebuilds the general state and marks
// the front document dirty, so that its own AdjustMenus, called next, sees the mark. The keep-open
// item is set after both, from the front document's flag, or off without one.
void GuiApplication::AdjustMenus() {
  EDocument* front = documents.FrontDocument();
  if (documents.docsChanged) {
    documents.docsChanged = FALSE;
    documents.AdjustDocMenus(front != nullptr ? TRUE : FALSE);
    if (front != nullptr) front->menusDirty = TRUE;
  }
  if (front != nullptr) front->AdjustMenus();
  menus.MenuItemActivate(cmd::kKeepOpen, front != nullptr ? TRUE : FALSE);
  menus.MenuItemTag(cmd::kKeepOpen, front != nullptr ? front->keepOpen : FALSE);
  RebuildWindowMenu();
}

void GuiApplication::QueueMenuRefresh() {
  OnMainThread([this] {
    // The flag is read and written on the GUI thread alone, which is why the check sits inside
    // OnMainThread and needs no lock. Ten requests before the refresh runs lead to one
    // AdjustMenus.
    if (menuRefreshQueued_) return;
    menuRefreshQueued_ = true;
    PostToMainThread([] {
      // The posted call captures nothing and goes through theGui, since the application object may
      // be gone when its turn comes. The flag is cleared before the refresh, so a request made
      // during AdjustMenus queues another one.
      if (theGui == nullptr) return;
      theGui->menuRefreshQueued_ = false;
      theGui->AdjustMenus();
    });
  });
}

// With no menu showing, each item is enabled whatever the state, because a disabled action would
// also swallow its keyboard shortcut. With a menu showing, a focused line edit decides before the
// front document does.
void GuiApplication::ValidateEditItems(bool menuShown) {
  static constexpr int kEditItems[] = {cmd::kUndo, cmd::kRedo, cmd::kCut, cmd::kCopy,
                                       cmd::kPaste, cmd::kClear, cmd::kSelectAll};
  EDocument* front = documents.FrontDocument();
  auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  // A line edit marked as a cell editor belongs to a document's grid, so the document's own Can
  // functions answer for it.
  if (edit != nullptr && edit->property(kCellEditorProperty).toBool()) edit = nullptr;
  for (int command : kEditItems) {
    QAction* item = menus.Item(command);
    if (item == nullptr) continue;
    bool on = true;
    // A read-only line with some text selected offers Copy and Select All, but not Cut, Clear or
    // Paste. The default branch is Select All, the one command without a case.
    if (menuShown && edit != nullptr) {
      switch (command) {
        case cmd::kUndo: on = edit->isUndoAvailable(); break;
        case cmd::kRedo: on = edit->isRedoAvailable(); break;
        case cmd::kCut:
        case cmd::kClear: on = edit->hasSelectedText() && !edit->isReadOnly(); break;
        case cmd::kCopy: on = edit->hasSelectedText(); break;
        case cmd::kPaste: on = !edit->isReadOnly(); break;
        default: on = !edit->text().isEmpty(); break;
      }
    } else if (menuShown) {
      on = false;
      if (front != nullptr) {
        switch (command) {
          case cmd::kUndo: on = front->CanUndo(); break;
          case cmd::kRedo: on = front->CanRedo(); break;
          case cmd::kCut: on = front->CanCut(); break;
          case cmd::kCopy: on = front->CanCopy(); break;
          case cmd::kPaste: on = front->CanPaste(); break;
          case cmd::kClear: on = front->CanClear(); break;
          default: on = front->CanSelectAll(); break;
        }
      }
    }
    item->setEnabled(on);
  }
}

// The answer must be handed back to ResumeWaiting. When one dialog opens another, the outer gets
// TRUE and the inner FALSE, so the inner one's ResumeWaiting changes nothing and the busy mark
// returns only when the outer one ends.
LOGICAL GuiApplication::SuspendWaiting() {
  if (waitingMode != 1 || waitingSuspended) return FALSE;
  waitingSuspended = true;
  return TRUE;
}

void GuiApplication::ResumeWaiting(LOGICAL suspended) {
  if (suspended) waitingSuspended = false;
}

// Tries a visible modal dialog first, then the front document, then the start window, and stops at
// the first one found. Activating a document while a dialog is open would put its window over the
// dialog that blocks it.
void GuiApplication::ReturnFocus() {
  OnMainThread([this] {
    // A dialog that opened another (a font panel, an alert, a choice) keeps the keyboard
    // and stays above the windows once the inner one has gone.
    if (QWidget* outer = QApplication::activeModalWidget(); outer != nullptr && outer->isVisible()) {
      outer->raise();
      outer->activateWindow();
    } else if (EDocument* front = documents.FrontDocument()) {
      front->DoActivate();
    } else if (startWindow_ != nullptr && startWindow_->isVisible()) {
      startWindow_->raise();
      startWindow_->activateWindow();
    }
  });
}

// While work runs, TRUE only says that the quit is under way: the documents have not been asked
// yet and may still refuse later. Without running work, the answer is the documents' own.
LOGICAL GuiApplication::ControlledQuit() {
  if (WorkRunning()) {
    // The interpreter is asked to stop and the quit goes on once it has; the GUI thread
    // keeps serving events meanwhile (the interpreter may still need an answer).
    StopWork();
    // A second Quit during the wait repeats the stop request but starts no second timer. The
    // status is read when the work has ended, so a QuitRequested(1) arriving during the wait of an
    // ordinary Quit makes the program end with 1.
    if (!quitPending_) {
      quitPending_ = true;
      auto* poll = new QTimer(this);
      connect(poll, &QTimer::timeout, this, [this, poll] {
        if (WorkRunning()) return;
        poll->deleteLater();
        quitPending_ = false;
        ContinueQuit(pendingStatus_);
      });
      poll->start(kQuitPollMs);
    }
    return TRUE;
  }
  return ContinueQuit(pendingStatus_);
}

void GuiApplication::QuitRequested(int status) {
  pendingStatus_ = status;
  ControlledQuit();
}

LOGICAL GuiApplication::ContinueQuit(int status) {
  if (!documents.CloseDescendants(nullptr, FALSE)) {
    pendingStatus_ = 0;  // refused: the program goes on, and a later Quit ends with 0
    return FALSE;
  }
  // The status is stored only after the documents have agreed, and before PostQuit, so it is in
  // place when the loop ends.
  exitStatus_ = status;
  PrepareToExit();
  PostQuit();
  return TRUE;
}

void GuiApplication::Broadcast(int code, void* argument) {
  for (EDocument* d = documents.FirstDocument(); d != nullptr;) {
    EDocument* next = d->nextDoc;  // the document may close itself
    d->DoSpecialFunction(code, argument);
    d = next;
  }
  documents.EndSpecialMessages();
}

void GuiApplication::DrawToolbar(EDocument* doc) {
  if (doc != nullptr && doc->toolbar != nullptr) doc->toolbar->Draw();
}

// Called for each move of the drag. oldDragDoc_ and oldDragPt_ remember where the last valid
// target was shown, so that it can be withdrawn by passing a null new point with the old one.
LOGICAL GuiApplication::CheckInternalDrag(short flags, const void* source) {
  EPOINT point;
  EDocument* doc = DocumentUnderMouse(point);
  if (oldDragDoc_ != nullptr && oldDragDoc_ != doc) {
    oldDragDoc_->ShowDragTarget(nullptr, &oldDragPt_);
    oldDragDoc_ = nullptr;
  }
  if (doc == nullptr) {
    SetCursorType(kCursorNotAllowed);
    return FALSE;
  }
  if (!doc->CanAcceptDropFrom(flags, source)) {
    doc->CheckMouseScroll(point);
    SetCursorType(kCursorNotAllowed);
    return FALSE;
  }
  // The first valid point in a document has no earlier one, so null is passed as the old point;
  // later moves pass the point stored by the move before.
  if (doc->IsValidDrop(flags, source, point)) {
    doc->ShowDragTarget(&point, oldDragDoc_ != nullptr ? &oldDragPt_ : nullptr);
    SetCursorType(kCursorDragCopy);
    oldDragDoc_ = doc;
    oldDragPt_ = point;
    return TRUE;
  }
  if (oldDragDoc_ != nullptr) {
    oldDragDoc_->ShowDragTarget(nullptr, &oldDragPt_);
    oldDragDoc_ = nullptr;
  }
  doc->CheckMouseScroll(point);
  SetCursorType(kCursorNotAllowed);
  // Still TRUE although this point is no valid drop: the document takes drops from the source,
  // only not here. The cursor tells the user the difference.
  return TRUE;
}

void GuiApplication::CheckNews() { StartNewsCheck(); }

void GuiApplication::PageSetup() {
  if (BasePrinter* printer = ThePrinter()) printer->Setup(TRUE);
}

// The kind is recorded before the shape is chosen, so CursorType also reports a kind that has no
// shape here. The waiting kind keeps the plain arrow.
void GuiApplication::SetCursorType(CURSORTYPE kind) {
  cursor_ = kind;
  Qt::CursorShape shape;
  switch (kind) {
    case kCursorStandard:
    case kCursorWaiting: shape = Qt::ArrowCursor; break;
    case kCursorNotAllowed: shape = Qt::ForbiddenCursor; break;
    case kCursorDragCopy: shape = Qt::DragCopyCursor; break;
    case kCursorText: shape = Qt::IBeamCursor; break;
    default: return;  // recorded, no shape
  }
  // Override cursors form a stack in Qt. Changing the top one keeps the depth as it is, however
  // often the kind changes during a drag; setting a new one each time would need as many restores.
  if (QGuiApplication::overrideCursor() != nullptr) {
    QGuiApplication::changeOverrideCursor(QCursor(shape));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(shape));
  }
}

void GuiApplication::DocumentsChanged() {
  if (startWindow_ == nullptr) return;
  if (documents.FirstDocument() != nullptr) {
    startWindow_->hide();
  } else if (quitting_.load() == 0) {
    startWindow_->show();
  }
}

}  // namespace zota
