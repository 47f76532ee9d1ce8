// The two-arrow stepper.
#include "gui/dialogs/stepper.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace zota {

// Both arrows feed Step, which moves value_, keeps it within the range given to Setup and then
// emits clicked, so a slot that reads value() sees the new value. Holding an arrow down repeats
// the click and with it the step.
EStepper::EStepper(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (QToolButton* arrow : {up_, down_}) {
    arrow->setArrowType(arrow == up_ ? Qt::UpArrow : Qt::DownArrow);
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setFixedSize(16, 11);
    layout->addWidget(arrow);
  }
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void EStepper::Setup(int minimum, int maximum, int increment, bool wraps) {
  minimum_ = minimum;
  maximum_ = maximum;
  increment_ = increment;
  wraps_ = wraps;
}

void EStepper::Step(int direction) {
  int next = value_ + direction * increment_;
  // With the defaults (-1 to 1 by 2, no wrap), up from 0 gives 2, held at 1, and down from there
  // gives -1. With wrapping, up from 1 gives 3 and lands on -1.
  if (next > maximum_) next = wraps_ ? minimum_ : maximum_;
  if (next < minimum_) next = wraps_ ? maximum_ : minimum_;
  value_ = next;
  emit clicked();
}

QSize EStepper::sizeHint() const { return QSize(16, 22); }

}  // namespace zota
