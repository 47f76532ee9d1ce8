// Qt's keys as the platform codes the framework's tables use.
#include "gui/framework/key_codes.h"

#include <QKeyEvent>

namespace zota {

// Keys outside the list go by their character, so the A key gives 97 for "a" and 65 with Shift.
int PlatformKeyCode(int qtKey, char16_t firstCharacter) {
  switch (qtKey) {
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    // Enter and Return stay apart here, as 3 and 13, so tables can tell them from each other;
    // MovementOfKey joins them.
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Return: return kKeyReturn;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Space: return kKeySpace;
    default: return int(firstCharacter);
  }
}

int PlatformKeyCode(const QKeyEvent& event) {
  const QString text = event.text();
  // A key such as Shift alone has no text, and reading its first character would be out of range;
  // it passes 0 instead.
  return PlatformKeyCode(event.key(), text.isEmpty() ? u'\0' : char16_t(text.at(0).unicode()));
}

unsigned long PlatformModifiers(Qt::KeyboardModifiers modifiers) {
  // Flags add up: Shift with Ctrl gives 0x120000. Other modifiers, such as the keypad's, are
  // dropped.
  unsigned long flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= kModShift;
  if (modifiers & Qt::AltModifier) flags |= kModOption;
  if (modifiers & Qt::ControlModifier) flags |= kModCommand;
  return flags;
}

// Takes codes from PlatformKeyCode, not Qt's own: Qt::Key_Up passed directly would give kMoveNone.
MOVEMENT MovementOfKey(int code) {
  switch (code) {
    case kKeyUp: return kMoveUp;
    case kKeyDown: return kMoveDown;
    case kKeyLeft: return kMoveLeft;
    case kKeyRight: return kMoveRight;
    case kKeyPageUp: return kMovePageUp;
    case kKeyPageDown: return kMovePageDown;
    case kKeyHome: return kMoveHome;
    case kKeyEnd: return kMoveEnd;
    case kKeyEnter:
    case kKeyReturn: return kMoveEnter;
    case kKeyEscape: return kMoveEscape;
    case kKeySpace: return kMoveSpace;
    default: return kMoveNone;
  }
}

}  // namespace zota
