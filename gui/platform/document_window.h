// The Qt half of a document's window: a top-level QMainWindow with its own menu bar, whose
// close box asks the document, whose activation changes reach the document manager, and
// whose resizes by the user end, after a short pause, in the document's layout loop. It holds
// a non-owning pointer back to the window half, cleared when that goes.
#pragma once

#include <QMainWindow>
#include <QTimer>

namespace zota {

class EWindow;

class ENSWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit ENSWindow(EWindow* owner);
  ~ENSWindow() override;

  EWindow* owner;  // not owned; null once the document is gone
  bool modifiedTag = false;
  // A frame set by the program, not a resize by the user, and the size it asked for.
  bool programFrame = false;
  QSize expectedSize;
  // Deletes the window now, or after the event it is handling.
  void BringDown();
  bool InLiveResize() const { return liveResize_.isActive(); }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A request no view of the window took: the document's own menu.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void EndLiveResize();
  // Shift+F10 and the Menu key: a keyboard request to the focused view, at its focus.
  void RequestContextMenu();

  QTimer liveResize_;
  int handling_ = 0;  // depth of events being handled
  bool dying_ = false;
};

// The window's root content view: holds the scroll view.
class ENSRootView : public QWidget {
  Q_OBJECT

 public:
  explicit ENSRootView(QWidget* parent);
};

// Deletes a top-level window now. Qt hands a window's new focus widget to the application
// through a queued call that carries a plain pointer (the input method reads it): that call
// is delivered first, so it never reaches a destroyed widget.
void DestroyTopLevel(QWidget* window);

}  // namespace zota
