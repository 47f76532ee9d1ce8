// Font codes as the system stores them (graph settings, preferences, text windows): a packed
// 16-bit FONTMAP of point size, bold and italic flags and a face number in the face registry;
// the Qt font of a code, and the font dialogs that change a code. Mac family names map to
// the fonts a Debian system carries.
#pragma once

#include <QFont>
#include <cstdint>

#include "base/types.h"

namespace zota {

struct FONTMAP {
  uint16_t code = 0;

  static constexpr uint16_t kBold = 0x100;
  static constexpr uint16_t kItalic = 0x200;
  static constexpr int kFaceShift = 12;
  static constexpr int kMaxFace = 15;

  int Size() const { return code & 0xFF; }
  bool Bold() const { return (code & kBold) != 0; }
  bool Italic() const { return (code & kItalic) != 0; }
  int Face() const { return code >> kFaceShift; }

  // The code of a face, size and traits; -1 when the face cannot be expressed (above 15).
  static long Make(long face, long size, bool bold, bool italic);
  // The size a font dialog reports: whole points, 4 below 5, at most 127.
  static long DialogSize(double points);
  // The number of a family (registered when new); -1 when the registry has no room.
  static long FaceRegister(const char* name);
  static const char* FaceName(long face);
};

// The family a stored face name is drawn in here.
QString PlatformFamily(const char* face);
// The Qt font of a code (face family, traits, the size bits as points).
QFont FontFromCode(long code);
// The code of a chosen font; the old code when its face cannot be expressed.
long CodeFromFont(const QFont& font, long oldCode);

// Runs the font dialog for code; an accepted change, and "Revert" (with the starting code),
// are reported as changer(info, newCode). GUI thread.
void SelectTextFontDialog(void (*changer)(void* info, long code), void* info, long code);
void SelectGraphFontDialog(void (*changer)(void* info, long code), void* info, long code);

}  // namespace zota
