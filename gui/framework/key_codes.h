// Keys and modifiers as views, lists and grids take them: the platform codes the framework's
// tables are written in (arrows from 0xF700, Enter 3, Return 13, ...), the modifier flags,
// and the movement each key stands for. Qt's keys are translated once, here; Ctrl plays the
// part of Command.
#pragma once

#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace zota {

enum : int {
  kKeyUp = 0xF700,
  kKeyDown = 0xF701,
  kKeyLeft = 0xF702,
  kKeyRight = 0xF703,
  kKeyHome = 0xF729,
  kKeyEnd = 0xF72B,
  kKeyPageUp = 0xF72C,
  kKeyPageDown = 0xF72D,
  kKeyEnter = 3,
  kKeyReturn = 13,
  kKeyEscape = 27,
  kKeySpace = 32,
};

enum : unsigned long {
  kModShift = 0x20000,
  kModOption = 0x80000,
  kModCommand = 0x100000,
};

// Movements of keys, shared by axes, lists and grids.
enum MOVEMENT : int {
  kMoveNone = 0,
  kMoveUp = 1,
  kMoveDown = 2,
  kMoveLeft = 3,
  kMoveRight = 4,
  kMovePageUp = 5,
  kMovePageDown = 6,
  kMoveHome = 7,
  kMoveEnd = 8,
  kMoveEnter = 11,  // Enter and Return
  kMoveEscape = 12,
  kMoveSpace = 13,
};

// The platform code of a key event: the keys above by their codes, any other key its first
// character (0 when it has none).
int PlatformKeyCode(const QKeyEvent& event);
int PlatformKeyCode(int qtKey, char16_t firstCharacter);
unsigned long PlatformModifiers(Qt::KeyboardModifiers modifiers);
MOVEMENT MovementOfKey(int platformCode);

}  // namespace zota
