// The window half of every document: its top-level QMainWindow (made and changed on the GUI
// thread only; calls from another thread are handed over), the title with its role marker,
// the modified mark, frame and content size, zoom and minimise, and the first realization of
// the window's content.
#pragma once

#include <QRect>
#include <string>

#include "base/types.h"
#include "gui/framework/display.h"
#include "gui/framework/event_zone.h"
#include "gui/framework/scroll_axis.h"

class QMainWindow;

namespace zota {

class ENSWindow;  // gui/platform/document_window.h

// Titles of a path longer than this are abbreviated.
constexpr int kTitlePathWidth = 70;

class EWindow : public virtual EEventHandler, public virtual HViewScroll, public virtual VViewScroll {
 public:
  // Makes the platform window (on the GUI thread, waiting) in the manager's next frame.
  EWindow();
  ~EWindow() override;

  LOGICAL hasToolbar = FALSE;  // the document's toolbar strip was built
  double pendingHeight = 0;    // content size in inches waiting for the content
  double pendingWidth = 0;
  LOGICAL sizePending = FALSE;
  LOGICAL spare = TRUE;

  virtual void InstallShellHandlers() {}
  // 0: the window gets the standard root view.
  virtual int WindowCreateType() { return 0; }
  virtual ENSScrollView* AddContent() { return scrollView; }
  virtual void InsertContent() {}
  virtual void InstallContextMenuHandlers() {}
  virtual void InstallContentHandlers() {}
  LOGICAL NeedsResize() const override { return needsResize; }
  // Builds the content on first activation and applies a pending content size.
  void WhenRealized() override;
  virtual void OnOSActivation() {}
  virtual void OnOSDeactivation() {}

  // The title, of any length; a path of more than 70 characters keeps what follows the first
  // "/" among its last 71, and is cut to 33 + "..." + 33 when that is still too long.
  void SetTitle(const char* text, LOGICAL isPath);
  // Up to 3 characters shown in braces after the title ("Output{io}"); empty for none.
  void SetRoleMarker(const char* marker);
  void ResetDisplayTitle();
  const std::string& GetTitle() const { return title_; }
  const std::string& GetRoleMarker() const { return marker_; }
  std::string GetDisplayTitle() const;
  // Moves and sizes the window's frame, measured from the top left of the main screen's work
  // zone. Under Wayland, where clients cannot place windows, only the size is set.
  void ResetFrame(QRect frame);
  // Sizes the window so that its content measures width by height inches on its screen.
  void SetContentSize(double width, double height);
  // The window made width pixels wide, as far as the screen reaches from where the window
  // stands; a window already wider stays so unless narrow. The height stays.
  void SetWidthWithinScreen(int width, bool narrow);
  // The window's width beside the width its scrolled content shows: what a content of a
  // given width needs the window to be wide is that width plus this. 0 without content.
  int ChromeWidth() const;
  // The frame as ResetFrame takes it; empty without a platform window.
  QRect Frame() const;
  // Raises the window and gives it the keyboard (X input focus included), then the zone's
  // own keyboard focus.
  void GiveFocus();
  void Show();
  void ShowModifiedState(LOGICAL modified);
  virtual void Zoom(LOGICAL toggle);
  virtual void Minimize();
  virtual void Activate();
  void Deactivate() { OnOSDeactivation(); }
  void CreatePhysicalWindow();

  QMainWindow* Window() const;
  ENSWindow* PlatformWindow() const { return platform_; }

 private:
  std::string title_;
  std::string marker_;
  ENSWindow* platform_ = nullptr;
};

// The title shown for a path: whole up to 70 characters, else abbreviated as SetTitle does.
std::string AbbreviatedPath(const std::string& path, size_t width = kTitlePathWidth);

}  // namespace zota
