// A stepper: two small arrows, up and down, whose value moves by its increment within its
// range on each click (held at the ends unless it wraps). Dialogs read the value as the
// direction of the last click.
#pragma once

#include <QWidget>

class QToolButton;

namespace zota {

class EStepper : public QWidget {
  Q_OBJECT

 public:
  explicit EStepper(QWidget* parent = nullptr);

  void Setup(int minimum, int maximum, int increment, bool wraps);
  int value() const { return value_; }
  void setValue(int v) { value_ = v; }
  // A click on an arrow: +1 up, -1 down.
  void Step(int direction);
  QSize sizeHint() const override;

 signals:
  void clicked();

 private:
  QToolButton* up_;
  QToolButton* down_;
  int minimum_ = -1;
  int maximum_ = 1;
  int increment_ = 2;
  bool wraps_ = false;
  int value_ = 0;
};

}  // namespace zota
