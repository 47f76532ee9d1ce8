// The nine colour roles every drawing surface uses, taken from the application's palette and
// packed as 0x00BBGGRR (red in the low byte), and a colour picker over QColorDialog.
#pragma once

#include <QColor>
#include <cstdint>

#include "base/types.h"

namespace zota {

uint32_t PackColour(const QColor& colour);
QColor UnpackColour(uint32_t packed);

class EColorManager {
 public:
  virtual ~EColorManager() = default;
  virtual uint32_t StdBackgroundColor() const;
  virtual uint32_t StdTextColor() const;
  virtual uint32_t HighlightBackgroundColor() const;
  virtual uint32_t HighlightTextColor() const;
  virtual uint32_t HeaderBackgroundColor() const;
  virtual uint32_t HeaderTextColor() const;
  virtual uint32_t DistinctBackgroundColor() const;
  virtual uint32_t DistinctTextColor() const;
  virtual uint32_t HotSpotColor() const;
};

// The colour manager of the run (the application's; a plain one before it exists).
const EColorManager& Colours();

// The colour picker: the starting colour, and the dialog ("Change" keeps the chosen colour,
// "Revert" the starting one). GUI thread.
class DoColor {
 public:
  void setColor(uint32_t packed) { colour_ = UnpackColour(packed); }
  // The chosen colour, packed.
  uint32_t getColor();

 private:
  QColor colour_;
};

}  // namespace zota
