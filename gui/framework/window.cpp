// The window half of a document: the platform window made and changed on the GUI thread,
// titles, frames in work-zone coordinates, the content size in inches and realization.
#include "gui/framework/window.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QString>
#include <algorithm>

#include "gui/framework/document.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/platform/document_window.h"
#include "gui/platform/scroll_view.h"

namespace zota {

namespace {

// Clients cannot place their windows under Wayland: frames there only size.
bool CanPlaceWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// A title as Qt shows it, with the place of the modified mark; a literal "[*]" stays one.
QString WindowTitleText(const std::string& display) {
  QString title = QString::fromUtf8(display.c_str());
  title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
  return title + QLatin1String("[*]");
}

}  // namespace

std::string AbbreviatedPath(const std::string& path, size_t width) {
  // Counted in characters, not bytes, so that no character is cut in two.
  const QString whole = QString::fromUtf8(path.c_str());
  if (size_t(whole.size()) <= width) return path;
  const qsizetype tail = qsizetype(width) + 1;
  QString kept = whole;
  const QString last = whole.right(tail);
  const qsizetype slash = last.indexOf(QLatin1Char('/'));
  if (slash >= 0) kept = last.mid(slash + 1);
  if (kept.size() >= tail) {
    const qsizetype half = qsizetype(width - 4) / 2;  // 33 for 70
    kept = kept.left(half) + QLatin1String("...") + kept.right(half);
  }
  return kept.toStdString();
}

EWindow::EWindow() {
  hasToolbar = FALSE;
  sizePending = FALSE;
  CreatePhysicalWindow();
  buildPhase = 0;
  drawingView = nullptr;
  spare = TRUE;
}

void EWindow::CreatePhysicalWindow() {
  OnMainThread([this] {
    auto* frame = new ENSWindow(this);
    platform_ = frame;
    window = frame;
    if (theGui != nullptr) frame->setMenuBar(theGui->menus.MakeMenuBar(frame));
    const QRect proposed = theGui != nullptr ? theGui->documents.NextDocumentRect() : QRect(0, 0, 640, 480);
    if (WindowCreateType() == 0) {
      auto* root = new ENSRootView(frame);
      frame->setCentralWidget(root);
      contentView = root;
    }
    ResetFrame(proposed);
  });
}

EWindow::~EWindow() {
  DetachViews();
  if (platform_ != nullptr) {
    ENSWindow* frame = platform_;
    platform_ = nullptr;
    OnMainThread([frame] { frame->BringDown(); });
  }
}

QMainWindow* EWindow::Window() const { return platform_; }

void EWindow::SetTitle(const char* text, LOGICAL isPath) {
  const std::string given = text != nullptr ? text : "";
  title_ = isPath ? AbbreviatedPath(given) : given;
  ResetDisplayTitle();
}

void EWindow::SetRoleMarker(const char* marker) {
  marker_ = marker != nullptr ? std::string(marker).substr(0, 3) : std::string();
  ResetDisplayTitle();
}

std::string EWindow::GetDisplayTitle() const {
  return marker_.empty() ? title_ : title_ + "{" + marker_ + "}";
}

// Work for the window that goes without waiting: done at once on the GUI thread, else
// queued, and dropped there when the window is no longer this one's.
template <typename Work>
void EWindowLater(EWindow* self, ENSWindow* frame, Work work) {
  if (OnGuiThread()) {
    work();
    return;
  }
  PostToMainThread([self, frame, work] {
    if (theGui == nullptr) return;
    for (EDocument* d = theGui->documents.FirstDocument(); d != nullptr; d = d->nextDoc) {
      if (static_cast<EWindow*>(d) == self && d->PlatformWindow() == frame) {
        work();
        return;
      }
    }
  });
}

void EWindow::ResetDisplayTitle() {
  ENSWindow* frame = platform_;
  if (frame == nullptr) return;
  const QString shown = WindowTitleText(GetDisplayTitle());
  EWindowLater(this, frame, [frame, shown] { frame->setWindowTitle(shown); });
}

void EWindow::ShowModifiedState(LOGICAL modified) {
  ENSWindow* frame = platform_;
  if (frame == nullptr) return;
  frame->modifiedTag = modified != FALSE;
  EWindowLater(this, frame, [frame] { frame->setWindowModified(frame->modifiedTag); });
}

void EWindow::ResetFrame(QRect r) {
  needsResize = TRUE;
  ENSWindow* frame = platform_;
  if (frame == nullptr) return;
  OnMainThread([frame, r] {
    const QRect zone = EDocumentManager::WorkZone();
    // The frame is the window with its decorations; Qt sizes the window without them.
    const QSize decorations = frame->frameGeometry().size() - frame->geometry().size();
    const QSize inner(std::max(1, r.width() - decorations.width()), std::max(1, r.height() - decorations.height()));
    frame->programFrame = true;
    frame->expectedSize = inner;
    if (CanPlaceWindows()) frame->move(zone.topLeft() + r.topLeft());
    frame->resize(inner);
    frame->programFrame = false;
  });
}

void EWindow::SetWidthWithinScreen(int width, bool narrow) {
  ENSWindow* frame = platform_;
  if (frame == nullptr) return;
  OnMainThread([frame, width, narrow] {
    const QRect zone = EDocumentManager::WorkZone();
    const int decorations = frame->frameGeometry().width() - frame->width();
    const int left = CanPlaceWindows() ? std::max(zone.left(), frame->frameGeometry().left()) : zone.left();
    const int room = zone.left() + zone.width() - left - decorations;
    const int wanted = std::max(1, std::min(width, room));
    if (wanted == frame->width() || (!narrow && wanted < frame->width())) return;
    frame->programFrame = true;
    frame->expectedSize = QSize(wanted, frame->height());
    frame->resize(frame->expectedSize);
    frame->programFrame = false;
  });
}

int EWindow::ChromeWidth() const {
  ENSWindow* frame = platform_;
  ENSScrollView* view = scrollView;
  if (frame == nullptr || view == nullptr) return 0;
  return OnMainThread([frame, view] {
    // Before the window first shows, its layout has not sized the content yet.
    if (frame->layout() != nullptr) frame->layout()->activate();
    return frame->width() - view->viewport()->width();
  });
}

QRect EWindow::Frame() const {
  ENSWindow* frame = platform_;
  if (frame == nullptr) return QRect();
  return OnMainThread([frame] {
    return frame->frameGeometry().translated(-EDocumentManager::WorkZone().topLeft());
  });
}

void EWindow::SetContentSize(double width, double height) {
  if (scrollView == nullptr) {
    pendingWidth = width;
    pendingHeight = height;
    sizePending = TRUE;
    return;
  }
  ENSWindow* frame = platform_;
  if (frame != nullptr) {
    OnMainThread([frame, width, height] {
      QScreen* screen = frame->screen() != nullptr ? frame->screen() : QGuiApplication::primaryScreen();
      // Inches on the screen by its logical resolution: a screen may report no physical size.
      const double dpiX = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
      const double dpiY = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
      const QSize content(int(width * dpiX), int(height * dpiY));
      QWidget* central = frame->centralWidget();
      // Before the window first shows, its layout has not sized the content yet.
      if (frame->layout() != nullptr) frame->layout()->activate();
      const QSize around = central != nullptr ? frame->size() - central->size() : QSize();
      frame->programFrame = true;
      frame->expectedSize = content + around;
      frame->resize(content + around);
      frame->programFrame = false;
    });
  }
  needsResize = TRUE;
  sizePending = FALSE;
}

void EWindow::GiveFocus() {
  ENSWindow* frame = platform_;
  if (frame != nullptr) {
    StdDocZone* view = drawingView;
    OnMainThread([frame, view] {
      frame->show();
      frame->raise();
      // Without a window manager nothing gives a new window the keyboard: it takes it. A
      // window already active asks nothing: its activation brought it here, and asking again
      // would queue another (two windows each asking again would take turns for ever).
      if (!frame->isActiveWindow()) frame->activateWindow();
      if (view != nullptr && frame->focusWidget() == nullptr) view->setFocus();
    });
  }
  GiveKeyboardFocus();
}

void EWindow::Show() {
  ENSWindow* frame = platform_;
  if (frame == nullptr) return;
  OnMainThread([frame] {
    frame->show();
    frame->raise();
  });
}

void EWindow::Zoom(LOGICAL) {
  ENSWindow* frame = platform_;
  if (frame == nullptr) return;
  OnMainThread([frame] {
    if (frame->isMaximized()) {
      frame->showNormal();
    } else {
      frame->showMaximized();
    }
  });
  if (scrollView != nullptr) Invalidate();
  needsResize = TRUE;
}

void EWindow::Minimize() {
  ENSWindow* frame = platform_;
  if (frame != nullptr) OnMainThread([frame] { frame->showMinimized(); });
}

void EWindow::Activate() {
  if ((buildPhase & kBuildRealized) == 0) WhenRealized();
  OnOSActivation();
  GiveKeyboardFocus();
}

void EWindow::WhenRealized() {
  if (scrollView == nullptr) CreateContent();
  if (scrollView != nullptr) {
    HViewScroll::SetView(scrollView);
    VViewScroll::SetView(scrollView);
    SetDisplayReference(scrollView);
    if ((buildPhase & kBuildRealized) == 0) {
      SetBuildPhase(kBuildRealized);
      constexpr WBUILD built = kBuildRealized | kBuildMapped | kBuildSized;
      if ((buildPhase & built) == built) {
        FinalPrep();
        SetBuildPhase(kBuildFinished);
      }
    }
    StdDocZone* view = drawingView;
    if (view != nullptr) OnMainThread([view] { view->setFocus(); });
  }
  ResetDisplayTitle();
  if (sizePending) SetContentSize(pendingWidth, pendingHeight);
}

}  // namespace zota
