// The working window of long work: a title, a changing subtitle, a bar of nested ranges or
// an animated one, the time remaining, and a Cancel that asks the work to stop. Each thread
// keeps its own state in its record (the progress area's reference), so no lock is needed;
// every change to the window runs on the GUI thread while the caller waits.
#pragma once

#include <QDialog>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

#include "base/object.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zota {

class EThread;
class EProgressHandler;

// The window, made in code. Controls carry the tags the working window has always had, as
// the property "tag": 1 Cancel, 2 title, 3 subtitle, 5 time remaining.
class ProgressDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kBarMaximum = 32767;
  explicit ProgressDialog(EProgressHandler* handler);

  QWidget* ControlForTag(int tag) const;
  QProgressBar* Bar() const { return bar_; }
  // Moves the bar when the position is at least 300 units past the one shown (or behind it:
  // a new range starts again from its low end).
  void UpdateProgress(double position);
  void ShowTime(const QString& text);
  void EraseTime();
  void Alter(const QString& subtitle);
  void UnhideProgress();
  void StartAnimation();
  void EndAnimation();
  void Detach() { handler_ = nullptr; }

 protected:
  // Escape (and a close from the window manager) is the Cancel button: only hiding the
  // window would leave the work running unseen.
  void reject() override { OnCancel(); }

 private:
  void OnCancel();
  void OnApplicationState(Qt::ApplicationState state);
  EProgressHandler* handler_;  // not owned; null once the window is forgotten
  QLabel* title_;
  QLabel* subtitle_;
  QLabel* time_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  bool hiddenAway_ = false;  // hidden while another program is in front
};

class EProgressHandler : public EObject {
 public:
  static constexpr int kLevels = 10;
  struct Level {
    double low = 0, high = 0, value = 0, base = 0, scale = 0, position = 0;
    double lastPosition = 0, startTime = 0, lastTime = 0;  // level 0 only
  };

  explicit EProgressHandler(EThread* owner) : owner_(owner) {}
  ~EProgressHandler() override;
  void KillSubObject(void*) override {}

  void BeginWorking(const char* text);
  void AlterWorking(const char* text);
  int EndWorking();
  void ClearWorking();
  void BeginProgress(double low, double high);
  void AlterProgress(double value);
  void BeginIndeterminate();
  void EndIndeterminate();
  // The Cancel button: closes the window at once and sets the owner's break flag. GUI thread.
  void Cancel();

  int16_t Depth() const { return depth_; }
  bool WindowOpen() const { return windowOpen_ != 0; }
  const Level& LevelAt(int i) const { return levels_[i]; }
  ProgressDialog* Dialog() const { return dialog_; }
  // The last time-remaining text given to the window (empty: hidden).
  const QString& TimeText() const { return timeText_; }

 private:
  void Open(const char* title);
  void Close();
  void UpdateTimeRemaining();

  Level levels_[kLevels];
  // Written by Cancel on the GUI thread as well as by the working thread.
  std::atomic<int16_t> depth_{-1};
  std::atomic<int16_t> windowOpen_{0};
  double sentPosition_ = 0;  // the last position handed to the window
  int16_t barShown_ = 0;
  ProgressDialog* dialog_ = nullptr;  // made, used and deleted on the GUI thread
  EThread* owner_;
  QString timeText_;
};

// The calling thread's handler, made with the first call; null for a thread with no record.
EProgressHandler* CallingProgressHandler();

// The clock the time remaining is measured with, in seconds (tests inject one; null: the
// steady clock).
void SetProgressClock(std::function<double()> clock);
// That clock's time.
double ProgressNow();

}  // namespace zota
