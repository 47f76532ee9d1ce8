/*
 * Shows long work in a floating window and turns nested progress ranges into one bar position. A
 * working thread takes its handler from CallingProgressHandler, opens a level with BeginWorking,
 * sets a range with BeginProgress, reports through AlterProgress and closes the level with
 * EndWorking. The outermost level opens and closes the window; an inner level fills one unit of
 * its parent's range. Callbacks that change an open window test dialog_ on the GUI thread, because
 * Cancel may have cleared it there.
 */
#include "gui/framework/progress/progress.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "base/thread.h"
#include "base/user_interface.h"
#include "gui/framework/main_thread.h"

namespace zota {

namespace {

std::function<double()>& Clock() {
  static std::function<double()> clock;
  return clock;
}

double Now() {
  if (Clock()) return Clock()();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

constexpr double kBar = ProgressDialog::kBarMaximum;

}  // namespace

void SetProgressClock(std::function<double()> clock) { Clock() = std::move(clock); }

double ProgressNow() { return Now(); }

// ---- the window ----

ProgressDialog::ProgressDialog(EProgressHandler* handler)
    : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      handler_(handler) {
  setModal(false);
  setWindowTitle(QStringLiteral("Working"));
  title_ = new QLabel(this);
  subtitle_ = new QLabel(this);
  time_ = new QLabel(this);
  bar_ = new QProgressBar(this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setProperty("tag", 1);
  title_->setProperty("tag", 2);
  subtitle_->setProperty("tag", 3);
  time_->setProperty("tag", 5);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  bar_->setRange(0, kBarMaximum);
  bar_->setTextVisible(false);
  bar_->setFixedSize(468, 20);
  bar_->hide();
  subtitle_->hide();
  time_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->addWidget(title_);
  layout->addWidget(subtitle_);
  layout->addWidget(bar_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(time_, 1);
  bottom->addWidget(cancel_);
  layout->addLayout(bottom);
  setMinimumWidth(508);
  connect(cancel_, &QPushButton::clicked, this, &ProgressDialog::OnCancel);
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &ProgressDialog::OnApplicationState);
}

// A floating window would stay over the program the user turned to: it steps aside while
// the program is in the background and comes back with it.
void ProgressDialog::OnApplicationState(Qt::ApplicationState state) {
  if (state == Qt::ApplicationActive) {
    if (hiddenAway_) {
      hiddenAway_ = false;
      show();
      raise();
    }
  } else if (isVisible()) {
    hiddenAway_ = true;
    hide();
  }
}

QWidget* ProgressDialog::ControlForTag(int tag) const {
  for (QWidget* w : {static_cast<QWidget*>(cancel_), static_cast<QWidget*>(title_),
                     static_cast<QWidget*>(subtitle_), static_cast<QWidget*>(time_)}) {
    if (w->property("tag").toInt() == tag) return w;
  }
  return nullptr;
}

void ProgressDialog::UpdateProgress(double position) {
  // A reset bar reports -1 and counts as 0. From 1000, a position of 1299 is ignored, while 1300
  // and 999 both move the bar.
  const int shown = bar_->value() < 0 ? 0 : bar_->value();
  if (position >= shown + 300 || position < shown) bar_->setValue(int(position));
}

void ProgressDialog::ShowTime(const QString& text) {
  time_->setText(text);
  time_->show();
}

void ProgressDialog::EraseTime() { time_->hide(); }

void ProgressDialog::Alter(const QString& subtitle) {
  subtitle_->setText(subtitle);
  subtitle_->show();
}

void ProgressDialog::UnhideProgress() {
  bar_->setRange(0, kBarMaximum);
  bar_->setValue(0);
  bar_->show();
}

void ProgressDialog::StartAnimation() {
  // The range 0 to 0 makes QProgressBar show a busy animation instead of a position.
  bar_->setRange(0, 0);
  bar_->show();
}

void ProgressDialog::EndAnimation() {
  bar_->hide();
  bar_->setRange(0, kBarMaximum);
}

void ProgressDialog::OnCancel() {
  if (handler_ != nullptr) handler_->Cancel();
}

// ---- the handler ----

EProgressHandler::~EProgressHandler() {
  // The record may go on any thread; the window is deleted on its own.
  if (dialog_ != nullptr) {
    // Detach comes first: the window outlives this object until the event loop deletes it, and a
    // click in between would reach a dead handler.
    dialog_->Detach();
    dialog_->deleteLater();
  }
}

void EProgressHandler::Open(const char* title) {
  const QString text = QString::fromUtf8(title != nullptr ? title : "");
  OnMainThread([&] {
    dialog_ = new ProgressDialog(this);
    static_cast<QLabel*>(dialog_->ControlForTag(2))->setText(text);
    dialog_->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      // Centred across, its bottom two thirds of the free height up from the bottom.
      const QRect free = screen->availableGeometry();
      const int x = free.left() + (free.width() - dialog_->width()) / 2;
      // With 1080 free from the top of the screen and a window 180 high, spare is 900, bottom is
      // 1079 - 600 = 479 and the window's top lands at 299.
      const int spare = free.height() - dialog_->height();
      const int bottom = free.bottom() - spare * 2 / 3;
      dialog_->move(x, bottom - dialog_->height());
    }
    dialog_->show();
    dialog_->raise();
  });
}

void EProgressHandler::Close() {
  OnMainThread([this] {
    if (dialog_ == nullptr) return;
    // close() on a visible QDialog calls reject(), which here means Cancel; without Detach first,
    // the ordinary end of work would set the break flag.
    dialog_->Detach();
    dialog_->close();
    delete dialog_;
    dialog_ = nullptr;
  });
}

void EProgressHandler::BeginWorking(const char* text) {
  if (ProgressSuppressed().load() != 0) return;
  // The array holds depths 0 to 9; at depth 10 and beyond BeginProgress and AlterProgress return
  // early.
  if (depth_ >= kLevels - 1) {
    ++depth_;  // counted, so that the ends still balance; nothing more is drawn
    return;
  }
  const bool opening = depth_ < 0;
  ++depth_;
  Level& level = levels_[depth_];
  if (opening) {
    Open(text);
    windowOpen_ = 1;
    sentPosition_ = 0;
    barShown_ = 0;
    level.base = 0;
    level.scale = 1;
    level.startTime = level.lastTime = Now();
    level.lastPosition = 0;
    timeText_.clear();
    OnMainThread([this] { if (dialog_ != nullptr) dialog_->EraseTime(); });
  } else {
    if (text != nullptr && *text != 0) AlterWorking(text);
    const Level& parent = levels_[depth_ - 1];
    // The child starts where the parent stands and fills one unit of the parent's range. With a
    // parent range of 0 to 4 at value 1, base is 8191.75 and scale is 4, so half of the child's
    // range adds 32767 / 8 = 4095.875.
    level.base = parent.position;
    level.scale = (parent.high - parent.low) * parent.scale;
  }
  // Until BeginProgress sets a range the level counts as a single unit, so a level nested directly
  // in it fills the same stretch of the bar.
  level.low = 0;
  level.high = 1;
  level.position = level.base;
}

void EProgressHandler::AlterWorking(const char* text) {
  if (depth_ < 0 || windowOpen_ == 0) return;
  const QString subtitle = QString::fromUtf8(text != nullptr ? text : "");
  OnMainThread([&] {
    if (dialog_ != nullptr) dialog_->Alter(subtitle);
  });
}

// Returns the depth left, -1 once the outermost level has ended. After a Cancel the depth is
// already -1, so outstanding calls leave it alone. BeginWorking and EndWorking both skip under
// suppression, so a pair must run with the same setting or the depth drifts.
int EProgressHandler::EndWorking() {
  if (ProgressSuppressed().load() != 0) return 0;
  if (depth_ <= 0 && windowOpen_ != 0) {
    Close();
    windowOpen_ = 0;
  }
  if (depth_ < 0) return depth_;
  return --depth_;
}

void EProgressHandler::ClearWorking() {
  if (ProgressSuppressed().load() != 0) return;
  if (windowOpen_ != 0) Close();
  windowOpen_ = 0;
  depth_ = -1;
}

void EProgressHandler::BeginProgress(double low, double high) {
  if (ProgressSuppressed().load() != 0 || depth_ < 0 || depth_ >= kLevels) return;
  if (barShown_ == 0) {
    OnMainThread([this] { if (dialog_ != nullptr) dialog_->UnhideProgress(); });
    barShown_ = 1;
  }
  // A reversed range collapses onto low, and an empty one is widened downward to keep zero out of
  // the divisor in AlterProgress: 5 to 5 becomes 4 to 5, starting at value 4.
  high = std::max(low, high);
  if (high == low) low -= 1;
  Level& level = levels_[depth_];
  level.low = low;
  level.high = high;
  level.value = low;
  // Only the outermost level restarts the clock here and sends its low end, which puts a bar left
  // over from an earlier range back to 0.
  if (depth_ == 0) {
    level.startTime = level.lastTime = Now();
    level.lastPosition = 0;
    timeText_.clear();
    OnMainThread([this] { if (dialog_ != nullptr) dialog_->EraseTime(); });
    if (windowOpen_ != 0) AlterProgress(low);
  }
}

void EProgressHandler::AlterProgress(double value) {
  if (ProgressSuppressed().load() != 0 || depth_ < 0 || depth_ >= kLevels || windowOpen_ == 0) return;
  Level& level = levels_[depth_];
  value = std::clamp(value, level.low, level.high);
  level.value = value;
  level.position = std::min(kBar, (value - level.low) * kBar / ((level.high - level.low) * level.scale) + level.base);
  // The window shows a move of 300 units or more (or back); smaller ones cost no hand-off.
  const double position = level.position;
  // Compared with the last position sent, not the last computed, so small steps add up: with steps
  // of 100 from 0, the third one is sent.
  if (position >= sentPosition_ + 300 || position < sentPosition_) {
    sentPosition_ = position;
    OnMainThread([this, position] {
      if (dialog_ != nullptr) dialog_->UpdateProgress(position);
    });
  }
  UpdateTimeRemaining();
}

void EProgressHandler::UpdateTimeRemaining() {
  Level& top = levels_[0];
  const double p = levels_[depth_].position;
  // Only a move of more than half a percent of the bar is worth a new forecast.
  if ((p - top.lastPosition) * 200 <= kBar) return;
  // Stored before the ten-second test, so moves made in that time also use up the threshold of
  // about 164 units.
  top.lastPosition = p;
  const double now = Now();
  top.lastTime = now;
  const double elapsed = now - top.startTime;
  if (elapsed <= 10 || p <= 0) return;
  // Assumes the rest goes at the average pace so far: a quarter done after 20 seconds gives 20 * 3
  // + 1 = 61, shown as 1 minutes and 01 seconds.
  const double remaining = elapsed * (kBar / p - 1) + 1;
  const long hours = long(remaining / 3600);
  const double rest = remaining - double(hours) * 3600;
  const long minutes = long(rest / 60);
  const long seconds = long(rest - double(minutes) * 60);
  char text[96];
  if (hours >= 1) {
    std::snprintf(text, sizeof text, "Time remaining: %ld hours and %02ld minutes", hours, minutes);
  } else if (minutes >= 1) {
    std::snprintf(text, sizeof text, "Time remaining: %ld minutes and %02ld seconds", minutes, seconds);
  } else {
    std::snprintf(text, sizeof text, "Time remaining: %ld seconds", seconds);
  }
  timeText_ = QString::fromUtf8(text);
  OnMainThread([this] { if (dialog_ != nullptr) dialog_->ShowTime(timeText_); });
}

void EProgressHandler::BeginIndeterminate() {
  if (depth_ < 0 || windowOpen_ == 0) return;
  OnMainThread([this] {
    if (dialog_ != nullptr) dialog_->StartAnimation();
  });
}

void EProgressHandler::EndIndeterminate() {
  if (depth_ < 0 || windowOpen_ == 0) return;
  OnMainThread([this] {
    if (dialog_ != nullptr) dialog_->EndAnimation();
  });
}

void EProgressHandler::Cancel() {
  if (ProgressSuppressed().load() == 0) {
    if (windowOpen_ != 0 && dialog_ != nullptr) {
      ProgressDialog* dialog = dialog_;
      // With dialog_ cleared, callbacks the worker has already handed over find null and leave the
      // window alone.
      dialog_ = nullptr;
      dialog->Detach();
      dialog->hide();
      dialog->deleteLater();  // the click that got here is still being delivered to it
      windowOpen_ = 0;
    }
    depth_ = -1;
  }
  if (owner_ != nullptr) owner_->breakFlag.store(1);
}

EProgressHandler* CallingProgressHandler() {
  EThread* self = EThreadManager::CallingThreadIfAny();
  if (self == nullptr) return nullptr;
  // The cast below needs progress.reference to hold nothing but an EProgressHandler.
  if (self->progress.reference == nullptr) self->progress.reference = new EProgressHandler(self);
  return static_cast<EProgressHandler*>(self->progress.reference);
}

}  // namespace zota
