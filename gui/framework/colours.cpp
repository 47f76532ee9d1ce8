// Colour roles from the application's palette, packed 0x00BBGGRR, and the colour picker.
#include "gui/framework/colours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPalette>
#include <QPushButton>
#include <cmath>

#include "gui/framework/gui_application.h"

namespace zota {

// Colours travel through the program as packed integers and become QColor only at the edges, where
// Qt supplies or needs one. The role methods read the palette afresh on each call, so a palette
// change shows at the next drawing. Colours picks the object that answers for the roles, and
// DoColor runs the picker on the same packed form.
uint32_t PackColour(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  // Parts are cut down, not rounded: full red with half green gives 255 + 256 * 127 = 0x7FFF,
  // since 127.5 becomes 127.
  auto byte = [](float part) { return uint32_t(std::trunc(double(part) * 255.0)); };
  return byte(rgb.redF()) + 256 * byte(rgb.greenF()) + 65536 * byte(rgb.blueF());
}

QColor UnpackColour(uint32_t packed) {
  // The top byte is ignored: 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF));
}

namespace {

// The Active group is named explicitly, so the colours stay the same when a window loses
// activation.
uint32_t Role(QPalette::ColorRole role) { return PackColour(QApplication::palette().color(QPalette::Active, role)); }

}  // namespace

uint32_t EColorManager::StdBackgroundColor() const { return Role(QPalette::Base); }
uint32_t EColorManager::StdTextColor() const { return Role(QPalette::Text); }
uint32_t EColorManager::HighlightBackgroundColor() const { return Role(QPalette::Highlight); }
uint32_t EColorManager::HighlightTextColor() const { return Role(QPalette::HighlightedText); }
uint32_t EColorManager::HeaderBackgroundColor() const { return Role(QPalette::Mid); }
uint32_t EColorManager::HeaderTextColor() const { return Role(QPalette::WindowText); }
uint32_t EColorManager::DistinctBackgroundColor() const { return Role(QPalette::Button); }
uint32_t EColorManager::DistinctTextColor() const { return Role(QPalette::ButtonText); }
uint32_t EColorManager::HotSpotColor() const { return Role(QPalette::Link); }

const EColorManager& Colours() {
  static const EColorManager plain;
  // Tested on every call, so callers move from the plain manager to the application's as soon as
  // it exists; a reference should not be kept from before that.
  if (theGui != nullptr) return *theGui;
  return plain;
}

uint32_t DoColor::getColor() {
  QColorDialog dialog(colour_);
  // Qt's own dialog is built from child widgets, so its button box can be found and relabelled
  // below; a native dialog offers no such buttons.
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("Change"));
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) cancel->setText(QStringLiteral("Revert"));
  }
  const bool changed = dialog.exec() == QDialog::Accepted;
  // Focus goes back after either answer, before the result is packed. The stored colour_ is not
  // changed by a choice.
  if (theGui != nullptr) theGui->ReturnFocus();
  // Revert leaves the starting colour.
  return PackColour(changed ? dialog.selectedColor() : colour_);
}

}  // namespace zota
