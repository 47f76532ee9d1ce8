// Font codes over the face registry, Qt fonts of codes and the font dialogs.
#include "gui/framework/fonts.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <cmath>
#include <cstring>

#include "graphics/value_lists.h"
#include "gui/framework/gui_application.h"

namespace zota {

long FONTMAP::Make(long face, long size, bool bold, bool italic) {
  if (face < 0 || face > kMaxFace) return -1;
  return long(uint16_t(size + (bold ? kBold : 0) + (italic ? kItalic : 0) + (face << kFaceShift)));
}

long FONTMAP::DialogSize(double points) {
  const long size = long(std::trunc(points));
  if (size < 5) return 4;
  return size > 127 ? 127 : size;
}

long FONTMAP::FaceRegister(const char* name) {
  if (name == nullptr) return 0;
  const int face = FontFaceRegister(name);
  // A full registry answers face 0 for a family that is not face 0's.
  if (face == 0 && std::strcmp(name, FontFaceName(0)) != 0) return -1;
  return face;
}

const char* FONTMAP::FaceName(long face) { return FontFaceName(int(face)); }

QString PlatformFamily(const char* face) { return QString::fromStdString(DeviceFontFamily(face)); }

QFont FontFromCode(long code) {
  const FONTMAP map{uint16_t(code)};
  QFont font(PlatformFamily(FONTMAP::FaceName(map.Face())));
  font.setBold(map.Bold());
  font.setItalic(map.Italic());
  if (map.Size() > 0) font.setPointSize(map.Size());
  return font;
}

long CodeFromFont(const QFont& font, long oldCode) {
  const FONTMAP old{uint16_t(oldCode)};
  // The family a stored face is shown in keeps that face: a font left as it was keeps its code.
  long face = old.Face();
  if (font.family() != PlatformFamily(FONTMAP::FaceName(face))) {
    face = FONTMAP::FaceRegister(font.family().toUtf8().constData());
  }
  const long code = FONTMAP::Make(face, FONTMAP::DialogSize(font.pointSizeF()), font.bold(), font.italic());
  // A face the code cannot hold would be read as another family: the old font stays.
  return code < 0 ? oldCode : code;
}

namespace {

void RunFontDialog(void (*changer)(void* info, long code), void* info, long code) {
  QFontDialog dialog(FontFromCode(code));
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  bool reverted = false;
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("Change"));
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) {
      cancel->setText(QStringLiteral("Revert"));
      QObject::connect(cancel, &QAbstractButton::clicked, [&reverted] { reverted = true; });
    }
  }
  const int result = dialog.exec();
  if (theGui != nullptr) theGui->ReturnFocus();
  if (changer == nullptr) return;
  if (result == QDialog::Accepted) {
    changer(info, CodeFromFont(dialog.selectedFont(), code));
  } else if (reverted) {
    // Revert tells the caller the starting font again.
    changer(info, code);
  }
}

}  // namespace

void SelectTextFontDialog(void (*changer)(void* info, long code), void* info, long code) {
  RunFontDialog(changer, info, code);
}

void SelectGraphFontDialog(void (*changer)(void* info, long code), void* info, long code) {
  RunFontDialog(changer, info, code);
}

}  // namespace zota
